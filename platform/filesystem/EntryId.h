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
// pays (IFileSystem::madeEntryIdIn) and compared only where both sides hold
// them. A null id stands for none.
//
// Device and inode numbers last only while the disk stays mounted: a disk
// mounted again, or a stick plugged in again, gets another device number, and
// FAT, exFAT, FUSE and network file systems number an entry anew once the kernel
// forgets it. So the disk is known by its file system's UUID where one is read
// (volume), and on a disk whose numbers do not last an entry read later is proven
// by what it holds (judge).
struct CEntryId
{
    // What an entry read now is to the record of one read before (judge): the
    // same, the same but changed since, another, on a disk that cannot be told
    // the same, or nothing proves it either way.
    enum class EmVerdict { Same, Changed, Other, UnknownDisk, Unproven };
    // What a judgement asks besides the entry being the one recorded.
    enum class EmAsk {
        // Nothing more: whatever was written to it since (a rename away and back keeps it).
        Entry,
        // Nothing written to it since (its size and last-write time as then) and,
        // where neither a generation nor a creation time tells a reused inode apart,
        // the change time it had then: what a time change wrote to, before anyone
        // else wrote to it or made it anew. A rename away and back keeps it.
        Written,
        // Neither written to nor its status changed since (the change time too):
        // what a run made may be removed only then, not once another has written
        // over it (even keeping its size and last-write time).
        Status,
        // Proven by its numbers alone: only where they last and a generation or a
        // creation time at a fine tick tells an entry made anew on the freed inode.
        // What a folder another user owns is taken back on: any folder of its kind
        // passes by what it holds, and device and inode alone are soon another's.
        Numbers,
        // Nothing written to it since, though the program itself renamed it since
        // (set aside to be removed, or put back): its size and last-write time,
        // not the change time, which the rename moved. Where the disk numbers
        // entries anew (FAT through FUSE writes a renamed entry's record afresh,
        // stamped with the time of the rename), a moved last-write time proves
        // nothing either way (Unproven): its bytes must; so do numbers that moved,
        // and the same numbers alone prove nothing there.
        Renamed,
    };

    quint64 device = 0;
    quint64 volume = 0; // from the disk's file system UUID; 0 when not known
    bool inodeFleeting = false; // the disk numbers entries anew once it forgets them
    // Who owns it, when ownerKnown: where numbers do not last, what tells an entry
    // another user put under its name, holding the same size and times, from it.
    bool ownerKnown = false;
    quint32 owner = 0;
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
    // (provesUnchanged): its bytes as written (IFileSystem::copyFileIn's lpMade).
    // Not part of its identity: no comparison of entries looks at it.
    CBytesDigest bytes;

    bool isNull() const { return inode == 0 && device == 0; }
    // Whether it was read of a link itself (its kind read).
    bool isLink() const;

    // The one exact test of the same entry, for two looks taken now (or a look and
    // a descriptor open on the entry, whose inode no other entry can get while it
    // is open): the same device and inode, and the same kind and creation time
    // where both looks hold them. No disk's policy enters, as nothing was
    // forgotten between the two: a record read before goes through judge.
    bool isSameEntryNow(const CEntryId &st) const
    {
        return device == st.device && inode == st.inode && (type == 0 || st.type == 0 || type == st.type)
            && (birthNs == 0 || st.birthNs == 0 || birthNs == st.birthNs);
    }

    // The one judgement of this entry, read now, against stThen, read before at the
    // same path (the disk perhaps mounted again since), asking emAsk of it. Each
    // disk's policy lives here:
    // - On another disk it is Other; where the disk is not known and its device
    //   number changed, UnknownDisk, and so where this disk forgets numbers and
    //   the one stThen was read on keeps them (a mount that names the disk may be
    //   another's: what it holds proves nothing there).
    // - Where the disk keeps its numbers, the identity tells (sameNumbers), and
    //   then what emAsk asks (Changed where it fails).
    // - Where it does not, the name is all that leads to it: another kind,
    //   creation time or owner is Other (another user's entry under its name,
    //   sized and stamped alike, is never taken for the run's); a folder of the
    //   same kind is Same (a move back of it replaces nothing); a file is Same
    //   only while it holds the size and last-write time then read (at the
    //   disk's clock's tick), else Unproven, as a file written to since cannot
    //   be told from another put there. Numbers prove nothing there (Unproven);
    //   across the program's own rename (EmAsk::Renamed) they must still be the
    //   same as well.
    // Unproven leaves it to the entry's bytes: no caller takes it for Same.
    EmVerdict judge(const CEntryId &stThen, EmAsk emAsk) const;

    // Whether judge finds it the same (verdictCode tells the other verdicts).
    bool proven(const CEntryId &stThen, EmAsk emAsk) const { return judge(stThen, emAsk) == EmVerdict::Same; }

    // The judgement of this look against stBefore, both taken of one entry held
    // open between them (IOpenedFile: its inode goes to no other entry meanwhile),
    // asking emAsk of it: Other where they are not of one entry (isSameEntryNow);
    // Changed where its size or last-write time moved (EmAsk::Status: or its
    // change time, as nothing renamed it between); for EmAsk::Renamed, a moved
    // last-write time on a disk that numbers entries anew is Unproven, as judge
    // says. Where stBefore's stamps could not tell a later write (read within
    // their clock's tick: stampsFine), a write may have left them all as they
    // were, and Same is Unproven: only its bytes prove it then.
    EmVerdict judgeHeld(const CEntryId &stBefore, EmAsk emAsk) const;

    // On the same disk: by its UUID where both know it, else by the device number.
    bool sameDisk(const CEntryId &st) const
    {
        return volume != 0 && st.volume != 0 ? volume == st.volume : device == st.device;
    }
    // The same disk, inode number and creation time, and the same generation and
    // kind where both hold one: what the numbers tell. No equality of entries: an
    // entry read without a generation or kind matches any, and on a disk whose
    // numbers do not last (inodeFleeting) or between two mounts of one, another
    // entry may bear them (judge tells there). Records are found by it.
    bool sameNumbers(const CEntryId &st) const
    {
        return sameDisk(st) && inode == st.inode && birthNs == st.birthNs
            && (!generationKnown || !st.generationKnown || generation == st.generation)
            && (type == 0 || st.type == 0 || type == st.type);
    }
    // The size and last-write time stThen holds, where both hold them: a rename
    // or a mode change leaves them, a write moves them. Where the disk numbers
    // entries anew once it forgets them, it reads the time on its own tick once it
    // forgot it, finer while the kernel remembers: the same tick is the same time.
    bool holdsWrite(const CEntryId &stThen) const
    {
        if (!writtenKnown || !stThen.writtenKnown)
            return true;
        if (size != stThen.size)
            return false;
        return inodeFleeting || stThen.inodeFleeting ? sameStampAtTick(writeNs, stThen.writeNs)
                                                     : writeNs == stThen.writeNs;
    }
    // Whether this entry, read now, is still the one stThen was read of, nothing
    // written to it since (EmAsk::Written), as a WinError code (verdictCode).
    int stillCode(const CEntryId &stThen) const;
    // Whether, read when the run made the entry, its identity alone proves it
    // unchanged later (judge, EmAsk::Status): it tells a new entry on the freed
    // inode (a generation or a creation time) and any later write moves its
    // stamps. Where not, only its bytes can.
    bool provesUnchanged() const
    {
        return !inodeFleeting && stampsFine && (generationKnown || birthTellsNewEntries());
    }
    // Whether its creation time tells an entry made anew on its inode: one kept
    // finely (stampTickNs; FAT and exFAT keep hundredths and give a freed inode
    // number to the next entry in the folder).
    bool birthTellsNewEntries() const { return stampTickNs(birthNs) == 0; }
};

// The WinError code of a verdict: 0 for the same, EntryChanged for the same entry
// changed since, EntryReplaced for another, UnprovenDisk and UnprovenEntry where
// nothing proves it either way.
int verdictCode(CEntryId::EmVerdict emVerdict);
