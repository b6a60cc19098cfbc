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

const VolumeEntry *CFakeVolumeInfo::volumeOf(const QString &szPath) const
{
    const QString szDir = szPath.endsWith(QLatin1Char('/')) ? szPath : szPath + QLatin1Char('/');
    const VolumeEntry *lpBest = nullptr;
    for (const VolumeEntry &stEntry : volumes) {
        if (szDir.startsWith(stEntry.rootPath) && (!lpBest || stEntry.rootPath.size() > lpBest->rootPath.size()))
            lpBest = &stEntry;
    }
    return lpBest;
}

quint64 CFakeVolumeInfo::bytesAvailable(const QString &szPath) const
{
    const VolumeEntry *lpVolume = volumeOf(szPath);
    return lpVolume ? lpVolume->bytesAvailable : defaultFree;
}

EmDriveType CFakeVolumeInfo::driveTypeOf(const QString &szPath) const
{
    const VolumeEntry *lpVolume = volumeOf(szPath);
    return lpVolume ? lpVolume->driveType : defaultType;
}

QString CFakeVolumeInfo::homePath() const
{
    return home;
}
