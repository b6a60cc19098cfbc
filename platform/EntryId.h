#pragma once

#include <QtGlobal>

// Which entry a path led to at one moment: its device and inode, and its
// creation time where the file system keeps one, since a freed inode number
// is soon given to the next new entry. Creation times tick coarsely (a few
// milliseconds), so an entry made within the same tick on a reused inode
// needs more to be told apart: the inode generation, where the file system
// gives one, and for what the run wrote itself, the size and last-write time
// it left. These two are read only where it pays (IFileSystem::madeEntryId)
// and compared only where both sides hold them. A null id stands for none.
struct CEntryId
{
    quint64 device = 0;
    quint64 inode = 0;
    qint64 birthNs = 0; // nanoseconds since 1970, 0 when not kept
    quint32 generation = 0;
    bool generationKnown = false;
    // A file's or link's size and last-write time mixed into one number; 0 when not read.
    quint64 written = 0;

    bool isNull() const { return inode == 0 && device == 0; }
    // The same entry: generations compared where both are known.
    bool operator==(const CEntryId &st) const
    {
        return device == st.device && inode == st.inode && birthNs == st.birthNs
            && (!generationKnown || !st.generationKnown || generation == st.generation);
    }
    bool operator!=(const CEntryId &st) const { return !(*this == st); }
    // The same entry, still holding what was written when stMade was read: what a
    // run made may be removed only then, not once another has written over it.
    bool isUnchanged(const CEntryId &stMade) const
    {
        return *this == stMade && (written == 0 || stMade.written == 0 || written == stMade.written);
    }
};
