#pragma once

#include "IVolumeInfo.h"

#include <QStringList>

#include <functional>

// The home folder and the disks mounted for the user, from
// /proc/self/mountinfo (mount points under the folders where disks are
// mounted for the user; temporary and pseudo file systems left out), each
// looked at on a thread of its own (drive types from driveType(), free space
// and read-only flag from statvfs, writability from access); free space of a
// path from statvfs.
class CLinuxVolumeInfo : public IVolumeInfo
{
public:
    // The look at one place, szRoot (the home folder when blHome), filling in
    // what stEntry holds; false when it is no folder or cannot be read. It may
    // block as long as the place's file system does.
    using Look = std::function<bool(const QString &szRoot, bool blHome, VolumeEntry &stEntry)>;

    // Disks mounted under szMountFolders count as the user's; a place is
    // waited for at most nTimeLimitMs. fnLook, when given, stands in for the
    // look at the disk (a place that never answers, for tests).
    explicit CLinuxVolumeInfo(const QStringList &szMountFolders = defaultMountFolders(), int nTimeLimitMs = 2000,
                              Look fnLook = nullptr);

    QList<VolumeEntry> userVolumes() const override;
    quint64 bytesAvailable(const QString &szPath) const override;
    bool mayWriteInto(const QString &szFolder) const override;
    int maxNameBytes(const QString &szFolder) const override;

    // Where desktops and users mount disks: /media, /run/media, /mnt.
    static QStringList defaultMountFolders();
    // The mount point of one mountinfo line (unescaped, ending in '/') when it
    // is a disk mounted for the user, in or under one of szMountFolders, and
    // whether it is mounted writable; false for any other line (unreadable,
    // elsewhere, temporary or pseudo file systems).
    static bool volumeOfLine(const QString &szMountInfoLine, const QStringList &szMountFolders,
                             VolumeEntry &stVolume);

private:
    QStringList m_mountFolders;
    int m_nTimeLimitMs;
    Look m_look;
};
