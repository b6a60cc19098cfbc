#pragma once

#include "IVolumeInfo.h"

// Volumes from /proc/self/mountinfo, free space from statvfs. Drive types: a
// writable local disk file system on a non-removable block device is fixed;
// network file systems are remote, optical ones CD-ROM, memory ones RAM disks,
// removable or USB block devices removable, read-only or system mounts unknown.
class CLinuxVolumeInfo : public IVolumeInfo
{
public:
    QList<VolumeEntry> mountedVolumes() const override;
    quint64 bytesAvailable(const QString &szPath) const override;
    QString homePath() const override;

    // Drive type of one mountinfo line (exposed for tests); szSysBlock is the
    // sysfs folder of block devices.
    static int driveTypeOf(const QString &szMountInfoLine, const QString &szSysBlock = QStringLiteral("/sys/dev/block"));
    // The mount point of a mountinfo line, unescaped, ending in '/'.
    static QString mountPointOf(const QString &szMountInfoLine);
};
