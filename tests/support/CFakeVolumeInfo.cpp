/*
 * Answers questions about places from lists that a test fills. The constructor swaps the object in
 * with setVolumeInfo and the destructor puts back the pointer that call returned, so nested fakes
 * must end in reverse order. Stored roots and queried paths are compared as prefixes, and the
 * longest matching root decides.
 */
#include "CFakeVolumeInfo.h"

#include "PathLimits.h"

CFakeVolumeInfo::CFakeVolumeInfo()
    : m_lpPrevious(setVolumeInfo(this))
{
}

CFakeVolumeInfo::~CFakeVolumeInfo()
{
    setVolumeInfo(m_lpPrevious);
}

void CFakeVolumeInfo::addVolume(const QString &szRoot, EmDriveType emType, quint64 nFree, bool blWritable)
{
    VolumeEntry stEntry;
    // The closing slash keeps the prefix match to whole folder names: "/mnt/a/" holds "/mnt/a/x"
    // but not "/mnt/ab".
    stEntry.rootPath = szRoot.endsWith(QLatin1Char('/')) ? szRoot : szRoot + QLatin1Char('/');
    stEntry.driveType = emType;
    stEntry.writable = blWritable;
    stEntry.bytesAvailable = nFree;
    volumes.append(stEntry);
}

QList<VolumeEntry> CFakeVolumeInfo::userVolumes() const
{
    return volumes;
}

void CFakeVolumeInfo::setNameLimit(const QString &szRoot, int nBytes)
{
    m_nameLimits.append({szRoot.endsWith(QLatin1Char('/')) ? szRoot : szRoot + QLatin1Char('/'), nBytes});
}

int CFakeVolumeInfo::maxNameBytes(const QString &szFolder) const
{
    const QString szDir = szFolder.endsWith(QLatin1Char('/')) ? szFolder : szFolder + QLatin1Char('/');
    // Below the length of any root, so it also tells after the loop that no limit matched. Of two
    // limits for the same root the first stays, as only a longer root replaces it.
    int nRootLength = -1;
    int nBytes = 0;
    for (const auto &stLimit : m_nameLimits) {
        if (szDir.startsWith(stLimit.first) && stLimit.first.size() > nRootLength) {
            nRootLength = stLimit.first.size();
            nBytes = stLimit.second;
        }
    }
    return nRootLength < 0 ? ::maxNameBytes(szFolder) : nBytes;
}

const VolumeEntry *CFakeVolumeInfo::volumeOf(const QString &szPath) const
{
    const QString szDir = szPath.endsWith(QLatin1Char('/')) ? szPath : szPath + QLatin1Char('/');
    const VolumeEntry *lpBest = nullptr;
    for (const VolumeEntry &stEntry : volumes) {
        if (szDir.startsWith(stEntry.rootPath) && (!lpBest || stEntry.rootPath.size() > lpBest->rootPath.size()))
            lpBest = &stEntry;
    }
    // Points into volumes, so it holds only until that list is changed.
    return lpBest;
}

quint64 CFakeVolumeInfo::bytesAvailable(const QString &szPath) const
{
    const VolumeEntry *lpVolume = volumeOf(szPath);
    return lpVolume ? lpVolume->bytesAvailable : defaultFree;
}

bool CFakeVolumeInfo::mayWriteInto(const QString &szFolder) const
{
    const VolumeEntry *lpVolume = volumeOf(szFolder);
    return !lpVolume || lpVolume->writable;
}
