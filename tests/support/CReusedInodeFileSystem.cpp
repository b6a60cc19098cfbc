/*
 * Lays a second change over the base class's identities: an entry's device and inode, looked up
 * when the test names it, become the key under which later identities get the removed entry's
 * inode.
 */
#include "CReusedInodeFileSystem.h"

CReusedInodeFileSystem::CReusedInodeFileSystem(bool blGenerations)
    : CNoBirthTimeFileSystem(blGenerations)
{
}

bool CReusedInodeFileSystem::giveInode(const QString &szPath, const CEntryId &stRemoved)
{
    CEntryId stNow;
    if (entryId(szPath, stNow) != 0)
        return false;
    // Locked only after the entry was read, as keptIdentity takes this same non-recursive mutex.
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_given.insert({stNow.device, stNow.inode}, stRemoved.inode);
    return true;
}

CEntryId CReusedInodeFileSystem::keptIdentity(const CEntryId &stId) const
{
    CEntryId id = CNoBirthTimeFileSystem::keptIdentity(stId);
    const std::lock_guard<std::mutex> lock(m_mutex);
    id.inode = m_given.value({id.device, id.inode}, id.inode);
    return id;
}
