#include "CNoBirthTimeFileSystem.h"

#include "FileSystem.h"
#include "TestFiles.h"

#include <QDateTime>

CNoBirthTimeFileSystem::CNoBirthTimeFileSystem(bool blGenerations, qint64 nTickNs)
    : m_generations(blGenerations)
    , m_tickNs(nTickNs)
    // From the start of the second: on a disk that itself keeps whole seconds
    // (a test folder on such an ext4), what is made from now on is never
    // stamped before the first tick.
    , m_originNs(QDateTime::currentMSecsSinceEpoch() / 1000 * kSecondNs)
    , m_lpPrevious(setFileSystem(this))
{
}

CNoBirthTimeFileSystem::~CNoBirthTimeFileSystem()
{
    setFileSystem(m_lpPrevious);
}

qint64 CNoBirthTimeFileSystem::ticked(qint64 nNs) const
{
    const qint64 nSince = nNs - m_originNs;
    const qint64 nTicks = nSince >= 0 ? nSince / m_tickNs : (nSince - m_tickNs + 1) / m_tickNs;
    return m_originNs + nTicks * m_tickNs;
}

CEntryId CNoBirthTimeFileSystem::keptIdentity(const CEntryId &stId) const
{
    CEntryId id = stId;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        id.inode = m_given.value(id.inode, id.inode);
    }
    id.birthNs = 0;
    if (!m_generations) {
        id.generation = 0;
        id.generationKnown = false;
    }
    if (m_tickNs > 0) {
        if (id.writtenKnown)
            id.writeNs = ticked(id.writeNs);
        if (id.changeNs != 0) {
            id.changeNs = ticked(id.changeNs);
            // Read within the tick of the last change, as the run reads what it made.
            id.stampsFine = QDateTime::currentMSecsSinceEpoch() * 1000000 >= id.changeNs + m_tickNs;
        }
    }
    return id;
}

bool CNoBirthTimeFileSystem::giveFreedInode(quint64 nFreed, quint64 nNew)
{
    if (TestFiles::openHere(nFreed))
        return false;
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_given.insert(nNew, nFreed);
    return true;
}
