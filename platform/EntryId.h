#pragma once

#include "EntryStamps.h"

#include <QtGlobal>

// What a file held when the program wrote it: 128 bits of a hash of its bytes,
// keyed afresh by each process (BytesDigest), so the process that took it can
// tell later whether the file still holds them, whatever became of the file it
// was copied from. All zero where none was taken (and where one came out so,
// which is as good as never: it then proves nothing, as none does).
struct CBytesDigest
{
    quint64 low = 0;
    quint64 high = 0;

    bool isKnown() const { return (low | high) != 0; }
    // Both known and the same.
    bool matches(const CBytesDigest &st) const { return isKnown() && low == st.low && high == st.high; }
};

// Which entry a path led to at one moment: its device and inode, and its
// creation time where the file system keeps one, since a freed inode number
// is soon given to the next new entry. Creation times tick coarsely (a few
// milliseconds), so an entry made within the same tick on a reused inode
// needs more to be told apart: the inode generation, where the file system
// gives one, and for what the run wrote itself, the size and last-write time
// it left and the change time (ctime), which moves with every write, rename
// or mode change and which nobody can set back. These are read only where it
// pays (IFileSystem::madeEntryId) and compared only where both sides hold
// them. A null id stands for none.
//
// Device and inode numbers last only while the disk stays mounted: a disk
// mounted again, or a stick plugged in again, gets another device number, and
// FAT, exFAT, FUSE and network file systems number an entry anew once the kernel
// forgets it. So the disk is known by its file system's UUID where one is read
// (volume), and on a disk whose numbers do not last an entry read later is proven
// by what it holds (provenAs).
struct CEntryId
{
    // How far an entry read later proves itself the one read before: the same,
    // another, on a disk that cannot be told the same, or nothing proves it.
    enum class EmProof { Same, Other, UnknownDisk, Unproven };

    quint64 device = 0;
    quint64 volume = 0; // from the disk's file system UUID; 0 when not known
    bool inodeFleeting = false; // the disk numbers entries anew once it forgets them
    quint64 inode = 0;
    qint64 birthNs = 0; // nanoseconds since 1970, 0 when not kept
    // A file's or link's size and last-write time (nanoseconds since 1970), when writtenKnown.
    qint64 size = 0;
    qint64 writeNs = 0;
    // The last change of the entry or its status (ctime) in nanoseconds since 1970;
    // 0 when not read (always for folders, whose change time moves with their contents).
    qint64 changeNs = 0;
    quint32 generation = 0;
    bool generationKnown = false;
    bool writtenKnown = false;
    // The kind of entry (file, folder, link, pipe ...) as the system numbers it; 0 when not read.
    quint8 type = 0;
    // Its stamps were read a whole tick of the file system's clock after its last
    // change, or the file system stamps finely: any later change moves them
    // (stampsTellChangesAfter). On a file system keeping whole seconds (or FAT's
    // two) a write within the second of the run leaves every stamp as it was.
    bool stampsFine = false;
    // Of a file a copy wrote, where its stamps may not prove it unchanged later
    // (provesUnchanged): its bytes as written (IFileSystem::copyFile's lpMade).
    // Not part of its identity: no comparison of entries looks at it.
    CBytesDigest bytes;

    bool isNull() const { return inode == 0 && device == 0; }
    // On the same disk: by its UUID where both know it, else by the device number.
    bool sameDisk(const CEntryId &st) const
    {
        return volume != 0 && st.volume != 0 ? volume == st.volume : device == st.device;
    }
    // The same disk, inode number and creation time, and the same generation and
    // kind where both hold one: what the numbers tell. No equality of entries: an
    // entry read without a generation or kind matches any, and on a disk whose
    // numbers do not last (inodeFleeting) or between two mounts of one, another
    // entry may bear them (provenAs tells there).
    bool sameNumbers(const CEntryId &st) const
    {
        return sameDisk(st) && inode == st.inode && birthNs == st.birthNs
            && (!generationKnown || !st.generationKnown || generation == st.generation)
            && (type == 0 || st.type == 0 || type == st.type);
    }
    // The size and last-write time stThen holds, where both hold them: a rename
    // or a mode change leaves them, a write moves them.
    bool holdsWrite(const CEntryId &stThen) const
    {
        return !writtenKnown || !stThen.writtenKnown || (size == stThen.size && writeNs == stThen.writeNs);
    }
    // The same entry as stThen, not written to since (its size and last-write
    // time as then) and, where neither a generation nor a creation time tells a
    // reused inode apart, with the change time it had then (where both hold one):
    // what a time change wrote to, before anyone else wrote to it or made it anew.
    // A rename away and back keeps it.
    bool isStill(const CEntryId &stThen) const
    {
        return sameNumbers(stThen) && holdsWrite(stThen)
            && ((generationKnown && stThen.generationKnown) || birthTellsNewEntries() || changeNs == 0
                || stThen.changeNs == 0 || changeNs == stThen.changeNs);
    }
    // Whether this entry, read now, is still the one stThen was read of, as a
    // WinError code: 0 when it is. On the same disk with numbers that last, as
    // isStill tells (EntryChanged for that entry changed since, EntryReplaced for
    // another); on another disk, or one whose numbers do not last, as provenAs
    // tells (proofCode): a file written since cannot be told from another there.
    int stillCode(const CEntryId &stThen) const;
    // The same entry, nothing written to it nor its status changed since stMade
    // was read: what a run made may be removed only then, not once another has
    // written over it (even keeping its size and last-write time).
    // Where the disk's numbers do not last, what it holds is all there is to
    // compare (provenAs), and only its bytes prove it unchanged.
    bool isUnchanged(const CEntryId &stMade) const
    {
        if (inodeFleeting || stMade.inodeFleeting)
            return provenAs(stMade) == EmProof::Same;
        return sameNumbers(stMade) && holdsWrite(stMade)
            && (changeNs == 0 || stMade.changeNs == 0 || changeNs == stMade.changeNs);
    }
    // Whether, read when the run made the entry, its identity alone proves it
    // unchanged later (isUnchanged): it tells a new entry on the freed inode
    // (a generation or a creation time) and any later write moves its stamps.
    // Where not, only its bytes can.
    bool provesUnchanged() const
    {
        return !inodeFleeting && stampsFine && (generationKnown || birthTellsNewEntries());
    }
    // Whether this entry, read now at the path where stThen was read (the disk
    // perhaps mounted again since), is that entry: on another disk it is Other;
    // where the disk is not known and its device number changed, UnknownDisk, and
    // so where this disk forgets numbers and the one stThen was read on keeps
    // them (what it holds proves nothing there: a mount that names the disk may
    // be another's). Where
    // the disk keeps its numbers, the identity tells (sameNumbers). Where it does
    // not, the name is all that leads to it: another kind or creation time is
    // Other; a folder of the same kind is Same (a move back of it replaces
    // nothing); a file is Same only while it holds the size and last-write time
    // then read (at the disk's clock's tick), else Unproven, as a file written to
    // since cannot be told from another put there.
    EmProof provenAs(const CEntryId &stThen) const;
    // Whether this entry, read now, is the one stThen was read of by numbers alone
    // (provenAs): only on a disk whose numbers last. Where they do not, any folder
    // of the same kind passes provenAs, so nothing proves one there.
    bool provenByNumbers(const CEntryId &stThen) const
    {
        return !stThen.isNull() && !inodeFleeting && !stThen.inodeFleeting && provenAs(stThen) == EmProof::Same;
    }
    // Whether its creation time tells an entry made anew on its inode: one kept
    // finely (stampTickNs; FAT and exFAT keep hundredths and give a freed inode
    // number to the next entry in the folder).
    bool birthTellsNewEntries() const { return stampTickNs(birthNs) == 0; }
};

// The WinError code of a proof that an entry is the one read before: 0 for the
// same, EntryReplaced for another, UnprovenDisk and UnprovenEntry where nothing
// proves it either way.
int proofCode(CEntryId::EmProof emProof);
