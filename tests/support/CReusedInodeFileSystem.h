#pragma once

#include "CNoBirthTimeFileSystem.h"

#include <QHash>
#include <QPair>
#include <mutex>

// Stands in, while it lives, a file system that keeps no creation times (nor,
// unless asked, inode generations) and gives a freed inode to the next entry, as
// ext4 with small inodes does: an entry made again where one was removed reads as the removed one
// did, once the test says so. Folders held open (IFileSystem::makeHeldDir) are
// told apart by the real inodes underneath, as on such a file system, where an
// inode held open is never given to another entry.
class CReusedInodeFileSystem : public CNoBirthTimeFileSystem
{
public:
    explicit CReusedInodeFileSystem(bool blGenerations = false);

    // The entry now at szPath reads, from now on, as stRemoved did.
    bool giveInode(const QString &szPath, const CEntryId &stRemoved);

    CEntryId keptIdentity(const CEntryId &stId) const override;

private:
    mutable std::mutex m_mutex;
    QHash<QPair<quint64, quint64>, quint64> m_given; // device and inode -> inode read
};
