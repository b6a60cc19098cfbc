#pragma once

#include "CLinuxFileSystem.h"

#include <atomic>

// Stands in, while it lives, disks that can be mounted again (sticks plugged in
// again): the real file systems underneath, each with a UUID of its own that
// stays, where the system lets it be read, and another device number after each
// remount(). Unless their numbers last (ext4 on the stick), they are read as FAT
// reads: no inode generations, creation times to the hundredth, last-write and
// change times in two seconds on the disk, finer only while the kernel remembers
// an entry, and every entry numbered anew at each remount.
class CRemountedFileSystem : public CLinuxFileSystem
{
public:
    explicit CRemountedFileSystem(bool blUuidRead, bool blNumbersLast = false);
    ~CRemountedFileSystem() override;

    void remount() { ++m_mounts; }

    CEntryId keptIdentity(const CEntryId &stId) const override;

private:
    bool m_uuidRead;
    bool m_numbersLast;
    std::atomic<int> m_mounts{0};
    IFileSystem *m_lpPrevious;
};
