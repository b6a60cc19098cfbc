#include "StandInMounts.h"

#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace StandInMounts {

quint64 deviceOf(const QString &szPath)
{
    struct stat st;
    return ::stat(QFile::encodeName(szPath).constData(), &st) == 0 ? quint64(st.st_dev) : 0;
}

namespace {
// The block devices' nodes in /dev, each with its device, in name order.
QList<QPair<QString, quint64>> blockDeviceNodes()
{
    const QDir stDev(QStringLiteral("/dev"));
    QList<QPair<QString, quint64>> stNodes;
    for (const QString &szName : stDev.entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat st;
        const QString szNode = stDev.filePath(szName);
        // lstat() does not follow links, so a symbolic link to a block device is left out. st_rdev
        // is the device the node stands for; st_dev would be that of /dev itself.
        if (::lstat(QFile::encodeName(szNode).constData(), &st) == 0 && S_ISBLK(st.st_mode))
            stNodes.append({szNode, quint64(st.st_rdev)});
    }
    return stNodes;
}
} // namespace

QString blockDeviceNode(quint64 nDevice)
{
    const QList<QPair<QString, quint64>> stNodes = blockDeviceNodes();
    for (const auto &stNode : stNodes) {
        if (stNode.second == nDevice)
            return stNode.first;
    }
    return stNodes.isEmpty() ? QString() : stNodes.first().first;
}

QString otherBlockDeviceNode(quint64 nDevice)
{
    for (const auto &stNode : blockDeviceNodes()) {
        if (stNode.second != nDevice)
            return stNode.first;
    }
    return QString();
}

QString mountLine(quint64 nDevice, const QString &szMountPoint, const QString &szFsType, const QString &szSource)
{
    // The device is split into its two numbers, as the kernel prints it: major 8 and minor 1
    // appear as 8:1.
    return QStringLiteral("736 29 %1:%2 / %3 rw,nosuid,nodev,relatime shared:402 - %4 %5 rw")
        .arg(major(dev_t(nDevice)))
        .arg(minor(dev_t(nDevice)))
        .arg(szMountPoint, szFsType, szSource);
}

} // namespace StandInMounts
