#pragma once

#include "IVolumeInfo.h"

// Volumes from /proc/self/mountinfo (system mounts such as /proc, /sys, /boot
// and files bind-mounted into containers left out), drive types from
// driveType(), free space from statvfs.
class CLinuxVolumeInfo : public IVolumeInfo
{
public:
    QList<VolumeEntry> mountedVolumes() const override;
    quint64 bytesAvailable(const QString &szPath) const override;
    QString homePath() const override;
    EmDriveType driveTypeOf(const QString &szPath) const override;
    int maxNameBytes(const QString &szFolder) const override;

    // The volume of one mountinfo line: its root path (unescaped, ending in '/')
    // and whether it is mounted writable; false for lines that are no volume
    // to offer (unreadable, system or pseudo mounts).
    static bool volumeOfLine(const QString &szMountInfoLine, VolumeEntry &stVolume);
};
