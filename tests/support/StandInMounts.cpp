#include "StandInMounts.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace StandInMounts {

quint64 deviceOf(const QString &szPath)
{
    struct stat st;
    return ::stat(QFile::encodeName(szPath).constData(), &st) == 0 ? quint64(st.st_dev) : 0;
}

QString blockDeviceNode(quint64 nDevice)
{
    const QDir stDev(QStringLiteral("/dev"));
    QString szAny;
    for (const QString &szName : stDev.entryList(QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        struct stat st;
        const QString szNode = stDev.filePath(szName);
        if (::lstat(QFile::encodeName(szNode).constData(), &st) != 0 || !S_ISBLK(st.st_mode))
            continue;
        if (quint64(st.st_rdev) == nDevice)
            return szNode;
        if (szAny.isEmpty())
            szAny = szNode;
    }
    return szAny;
}

QString mountLine(quint64 nDevice, const QString &szMountPoint, const QString &szFsType, const QString &szSource)
{
    return QStringLiteral("736 29 %1:%2 / %3 rw,nosuid,nodev,relatime shared:402 - %4 %5 rw")
        .arg(major(dev_t(nDevice)))
        .arg(minor(dev_t(nDevice)))
        .arg(szMountPoint, szFsType, szSource);
}

} // namespace StandInMounts
