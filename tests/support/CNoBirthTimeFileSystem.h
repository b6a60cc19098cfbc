#pragma once

#include "CLinuxFileSystem.h"

// Stands in, while it lives, a file system that keeps no creation times (an ext4
// with small inodes, an overlay over one, many FUSE and network file systems):
// the real one underneath, with the creation time left out of every identity
// read. A new entry on a freed inode is then told apart only by what else the
// identity holds.
class CNoBirthTimeFileSystem : public CLinuxFileSystem
{
public:
    CNoBirthTimeFileSystem();
    ~CNoBirthTimeFileSystem() override;

    CEntryId keptIdentity(const CEntryId &stId) const override;

private:
    IFileSystem *m_lpPrevious;
};
