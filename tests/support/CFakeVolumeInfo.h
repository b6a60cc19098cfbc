#pragma once

#include "IVolumeInfo.h"

// Volumes for tests: installs itself while it lives. Free space of a path is
// that of the listed volume with the longest root that holds it, else
// defaultFree.
class CFakeVolumeInfo : public IVolumeInfo
{
public:
    CFakeVolumeInfo();
    ~CFakeVolumeInfo() override;

    QList<VolumeEntry> volumes;
    QString home;
    quint64 defaultFree = 0;

    void addVolume(const QString &szRoot, EmDriveType emType, quint64 nFree, bool blWritable = true);

    QList<VolumeEntry> mountedVolumes() const override;
    quint64 bytesAvailable(const QString &szPath) const override;
    QString homePath() const override;

private:
    IVolumeInfo *m_lpPrevious;
};
