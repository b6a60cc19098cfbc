#pragma once

#include "IVolumeInfo.h"

// Places for tests: installs itself while it lives. Free space and
// writability of a path are those of the listed volume with the longest root
// that holds it, else defaultFree and writable. A name limit is the one set
// for the longest root that holds the folder, else the native file system's.
class CFakeVolumeInfo : public IVolumeInfo
{
public:
    CFakeVolumeInfo();
    ~CFakeVolumeInfo() override;

    QList<VolumeEntry> volumes;
    quint64 defaultFree = 0;

    void addVolume(const QString &szRoot, EmDriveType emType, quint64 nFree, bool blWritable = true);
    // The file system under szRoot reports names of nBytes.
    void setNameLimit(const QString &szRoot, int nBytes);

    QList<VolumeEntry> userVolumes() const override;
    quint64 bytesAvailable(const QString &szPath) const override;
    bool mayWriteInto(const QString &szFolder) const override;
    int maxNameBytes(const QString &szFolder) const override;

private:
    // The listed volume holding szPath, null when none does.
    const VolumeEntry *volumeOf(const QString &szPath) const;

    IVolumeInfo *m_lpPrevious;
    QList<QPair<QString, int>> m_nameLimits; // root ending in '/', bytes
};
