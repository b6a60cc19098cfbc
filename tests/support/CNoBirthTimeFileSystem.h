#pragma once

#include "CLinuxFileSystem.h"

// Stands in, while it lives, a file system that keeps no creation times (an ext4
// with small inodes) nor, when asked, inode generations (an overlay over such an
// ext4, many FUSE and network file systems): the real one underneath, with those
// left out of every identity read. A new entry on a freed inode is then told
// apart only by what else the identity holds.
class CNoBirthTimeFileSystem : public CLinuxFileSystem
{
public:
    explicit CNoBirthTimeFileSystem(bool blGenerations = true);
    ~CNoBirthTimeFileSystem() override;

    CEntryId keptIdentity(const CEntryId &stId) const override;

private:
    bool m_generations;
    IFileSystem *m_lpPrevious;
};
