#pragma once

#include "CLinuxFileSystem.h"

#include <QHash>
#include <mutex>

// Stands in, while it lives, a file system that keeps no creation times (an ext4
// with small inodes) nor, when asked, inode generations (an overlay over such an
// ext4, many FUSE and network file systems): the real one underneath, with those
// left out of every identity read. A new entry on a freed inode is then told
// apart only by what else the identity holds.
//
// Given a tick, its last-write and change times also tick only that often, counted
// from the moment it was made (such an ext4 keeps whole seconds, FAT two): every
// change within one tick leaves them as they were. A tick longer than a test runs
// puts all its changes within the one tick, as a user's edit within the second of
// the run is.
class CNoBirthTimeFileSystem : public CLinuxFileSystem
{
public:
    explicit CNoBirthTimeFileSystem(bool blGenerations = true, qint64 nTickNs = 0);
    ~CNoBirthTimeFileSystem() override;

    CEntryId keptIdentity(const CEntryId &stId) const override;

    // Gives the inode number of a file that is gone to the entry of inode nNew, as
    // ext4 gives a freed number to the next new file, whatever the real one under
    // it did: identities read of it hold nFreed from then on. False, and nothing
    // given, while a descriptor of this process is still open on nFreed (a number
    // in use is never given again).
    bool giveFreedInode(quint64 nFreed, quint64 nNew);

    static constexpr qint64 kSecondNs = 1000000000;
    // Longer than any test runs.
    static constexpr qint64 kHourNs = 3600 * kSecondNs;

private:
    // nNs cut to the start of its tick.
    qint64 ticked(qint64 nNs) const;

    bool m_generations;
    qint64 m_tickNs;
    qint64 m_originNs; // where the ticks are counted from
    IFileSystem *m_lpPrevious;
    // Real inode number -> the freed one it was given; a standard mutex for the thread checker.
    mutable std::mutex m_mutex;
    QHash<quint64, quint64> m_given;
};
