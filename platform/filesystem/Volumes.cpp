/*
 * Sorts a mount point into the Windows drive types by asking Qt for the mounted file system. The
 * type name decides first, for network, optical, memory and kernel file systems; what remains is
 * split into removable and fixed by the sysfs flag of its block device.
 */
#include "Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

namespace {

bool isRemovableBlockDevice(const QByteArray &szDevice)
{
    // /dev/sdb1 -> /sys/class/block/sdb1, whose disk (itself or its parent) says removable.
    if (!szDevice.startsWith("/dev/"))
        return false;
    const QFileInfo stBlock(QStringLiteral("/sys/class/block/") + QString::fromLocal8Bit(szDevice.mid(5)));
    if (!stBlock.exists())
        return false;
    // The class entry is a symbolic link, so it is resolved first: the parent must be the disk's
    // folder, not /sys/class/block. For sdb1 the first round finds no flag and the second reads
    // the one of sdb.
    QDir dir(stBlock.canonicalFilePath());
    for (int i = 0; i < 2; ++i) {
        QFile f(dir.filePath(QStringLiteral("removable")));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed() == "1";
        if (!dir.cdUp())
            break;
    }
    return false;
}

} // namespace

EmDriveType driveType(const QString &szRootPath)
{
    const QStorageInfo stInfo(szRootPath);
    // Qt answers for the mount that contains the path, so a plain folder such as /home/u on the
    // root file system reports "/" and is turned away here.
    if (!stInfo.isValid() || QDir::cleanPath(stInfo.rootPath()) != QDir::cleanPath(QFileInfo(szRootPath).absoluteFilePath()))
        return DriveNoRootDir;
    const QByteArray szType = stInfo.fileSystemType().toLower();
    if (szType.startsWith("nfs") || szType == "cifs" || szType.startsWith("smb") || szType == "fuse.sshfs"
        || szType == "9p")
        return DriveRemote;
    if (szType == "iso9660" || szType == "udf")
        return DriveCdRom;
    if (szType == "tmpfs" || szType == "ramfs")
        return DriveRamDisk;
    static const QList<QByteArray> stPseudo{"proc", "sysfs", "devtmpfs", "devpts", "cgroup", "cgroup2",
                                            "securityfs", "debugfs", "tracefs", "pstore", "bpf",
                                            "mqueue", "hugetlbfs", "configfs", "fusectl", "autofs",
                                            "binfmt_misc", "efivarfs", "nsfs"};
    if (stPseudo.contains(szType))
        return DriveUnknown;
    return isRemovableBlockDevice(stInfo.device()) ? DriveRemovable : DriveFixed;
}
