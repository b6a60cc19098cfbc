#include "CRemountedFileSystem.h"

#include "FileSystem.h"

namespace {

constexpr qint64 kHundredthNs = 10000000;
constexpr qint64 kTwoSecondsNs = 2000000000;

qint64 cutTo(qint64 nNs, qint64 nTick)
{
    return nNs - ((nNs % nTick) + nTick) % nTick;
}

} // namespace

CRemountedFileSystem::CRemountedFileSystem(bool blUuidRead, bool blNumbersLast)
    : m_uuidRead(blUuidRead)
    , m_numbersLast(blNumbersLast)
    , m_lpPrevious(setFileSystem(this))
{
}

CRemountedFileSystem::~CRemountedFileSystem()
{
    setFileSystem(m_lpPrevious);
}

CEntryId CRemountedFileSystem::keptIdentity(const CEntryId &stId) const
{
    CEntryId id = stId;
    const quint64 nMounts = quint64(m_mounts.load());
    // A UUID of each real disk's own, the same at every mount.
    id.volume = m_uuidRead ? (0x46415420766f6cULL ^ stId.device) : 0;
    id.device += nMounts << 20;
    if (m_numbersLast)
        return id;
    id.inodeFleeting = true;
    id.generation = 0;
    id.generationKnown = false;
    if (id.birthNs != 0)
        id.birthNs = cutTo(id.birthNs, kHundredthNs);
    if (nMounts == 0)
        return id;
    // Mounted again: every entry numbered anew (the numbers of the mount before
    // go to other entries), and the times as the disk keeps them, FAT having no
    // change time of its own.
    id.inode = id.inode * 7 + nMounts;
    if (id.writtenKnown)
        id.writeNs = cutTo(id.writeNs, kTwoSecondsNs);
    if (id.changeNs != 0)
        id.changeNs = id.writtenKnown ? id.writeNs : cutTo(id.changeNs, kTwoSecondsNs);
    id.stampsFine = false;
    return id;
}
