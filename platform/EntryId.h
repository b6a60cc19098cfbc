#pragma once

#include <QtGlobal>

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
struct CEntryId
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 birthNs = 0; // nanoseconds since 1970, 0 when not kept
    quint32 generation = 0;
    bool generationKnown = false;
    // A file's or link's size and last-write time mixed into one number; 0 when not read.
    quint64 written = 0;
    // The last change of the entry or its status (ctime) in nanoseconds since 1970;
    // 0 when not read (always for folders, whose change time moves with their contents).
    qint64 changeNs = 0;

    bool isNull() const { return inode == 0 && device == 0; }
    // The same entry: generations compared where both are known.
    bool operator==(const CEntryId &st) const
    {
        return device == st.device && inode == st.inode && birthNs == st.birthNs
            && (!generationKnown || !st.generationKnown || generation == st.generation);
    }
    bool operator!=(const CEntryId &st) const { return !(*this == st); }
    // The same entry as stThen and, where no generation tells a reused inode
    // apart, with the change time it had then (where both hold one): what a
    // time change wrote to, before anyone else changed it or made it anew.
    bool isStill(const CEntryId &stThen) const
    {
        return *this == stThen
            && ((generationKnown && stThen.generationKnown) || changeNs == 0 || stThen.changeNs == 0
                || changeNs == stThen.changeNs);
    }
    // The same entry, nothing written to it nor its status changed since stMade
    // was read: what a run made may be removed only then, not once another has
    // written over it (even keeping its size and last-write time).
    bool isUnchanged(const CEntryId &stMade) const
    {
        return *this == stMade && (written == 0 || stMade.written == 0 || written == stMade.written)
            && (changeNs == 0 || stMade.changeNs == 0 || changeNs == stMade.changeNs);
    }
};
