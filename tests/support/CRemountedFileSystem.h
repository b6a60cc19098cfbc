#pragma once

#include "CLinuxFileSystem.h"

#include <atomic>

// Stands in, while it lives, a FAT disk (or a stick holding one) that can be
// mounted again: the real file system underneath, read as FAT reads. It keeps
// no inode generations, creation times to the hundredth and last-write and
// change times in two seconds on the disk, finer only while the kernel
// remembers an entry. Each remount() numbers every entry anew and gives the
// disk another device number, as a remount or a stick plugged in again does;
// the disk's UUID stays, where the system lets it be read.
class CRemountedFileSystem : public CLinuxFileSystem
{
public:
    explicit CRemountedFileSystem(bool blUuidRead);
    ~CRemountedFileSystem() override;

    void remount() { ++m_mounts; }

    CEntryId keptIdentity(const CEntryId &stId) const override;

    // The UUID-based volume it reads while the UUID can be read.
    static constexpr quint64 kVolume = 0x46415420766f6cULL;

private:
    bool m_uuidRead;
    std::atomic<int> m_mounts{0};
    IFileSystem *m_lpPrevious;
};
