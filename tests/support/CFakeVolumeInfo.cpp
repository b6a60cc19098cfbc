#include "CFakeVolumeInfo.h"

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
    stEntry.rootPath = szRoot.endsWith(QLatin1Char('/')) ? szRoot : szRoot + QLatin1Char('/');
    stEntry.driveType = emType;
    stEntry.writable = blWritable;
    stEntry.bytesAvailable = nFree;
    volumes.append(stEntry);
}

QList<VolumeEntry> CFakeVolumeInfo::mountedVolumes() const
{
    return volumes;
}

quint64 CFakeVolumeInfo::bytesAvailable(const QString &szPath) const
{
    const QString szDir = szPath.endsWith(QLatin1Char('/')) ? szPath : szPath + QLatin1Char('/');
    int nBest = -1;
    quint64 nFree = defaultFree;
    for (const VolumeEntry &stEntry : volumes) {
        if (szDir.startsWith(stEntry.rootPath) && stEntry.rootPath.size() > nBest) {
            nBest = stEntry.rootPath.size();
            nFree = stEntry.bytesAvailable;
        }
    }
    return nFree;
}

QString CFakeVolumeInfo::homePath() const
{
    return home;
}
