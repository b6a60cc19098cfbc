#include "CLinuxVolumeInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <sys/statvfs.h>

namespace {

// Fields of a mountinfo line: before " - " the mount fields, after it the
// file-system type, the source and the super options.
struct MountLine
{
    QString device; // major:minor
    QString mountPoint;
    QStringList options;
    QString fsType;
    QString source;
};

QString unescapeOctal(const QString &szText)
{
    QString szOut;
    for (int i = 0; i < szText.size(); ++i) {
        if (szText.at(i) == QLatin1Char('\\') && i + 3 < szText.size()) {
            bool blOk = false;
            const int nCode = szText.mid(i + 1, 3).toInt(&blOk, 8);
            if (blOk) {
                szOut.append(QChar(nCode));
                i += 3;
                continue;
            }
        }
        szOut.append(szText.at(i));
    }
    return szOut;
}

bool parseLine(const QString &szLine, MountLine &stOut)
{
    const int nDash = szLine.indexOf(QLatin1String(" - "));
    if (nDash < 0)
        return false;
    const QStringList stHead = szLine.left(nDash).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList stTail = szLine.mid(nDash + 3).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (stHead.size() < 6 || stTail.size() < 2)
        return false;
    stOut.device = stHead.at(2);
    // The kernel escapes blanks, tabs, newlines and backslashes as octal.
    stOut.mountPoint = unescapeOctal(stHead.at(4));
    stOut.options = stHead.at(5).split(QLatin1Char(','));
    stOut.fsType = stTail.at(0);
    stOut.source = stTail.at(1);
    return true;
}

bool isSystemMount(const QString &szMountPoint)
{
    static const QStringList s_prefixes = {QStringLiteral("/boot"), QStringLiteral("/efi"), QStringLiteral("/proc"),
                                           QStringLiteral("/sys"), QStringLiteral("/dev"), QStringLiteral("/run"),
                                           QStringLiteral("/snap"), QStringLiteral("/var/lib")};
    for (const QString &szPrefix : s_prefixes) {
        if (szMountPoint == szPrefix || szMountPoint.startsWith(szPrefix + QLatin1Char('/')))
            return true;
    }
    return false;
}

bool isRemovableDevice(const QString &szDevice, const QString &szSysBlock)
{
    const QString szDir = szSysBlock + QLatin1Char('/') + szDevice;
    const QString szReal = QFileInfo(szDir).canonicalFilePath();
    if (szReal.contains(QLatin1String("/usb")))
        return true;
    for (const QString &szFile : {szDir + QStringLiteral("/removable"), szDir + QStringLiteral("/../removable")}) {
        QFile file(szFile);
        if (file.open(QIODevice::ReadOnly))
            return file.readAll().trimmed() == "1";
    }
    return false;
}

} // namespace

int CLinuxVolumeInfo::driveTypeOf(const QString &szMountInfoLine, const QString &szSysBlock)
{
    static const QSet<QString> s_remote = {QStringLiteral("nfs"), QStringLiteral("nfs4"), QStringLiteral("cifs"),
                                           QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("fuse.sshfs"),
                                           QStringLiteral("9p"), QStringLiteral("afs"), QStringLiteral("ceph"),
                                           QStringLiteral("glusterfs"), QStringLiteral("davfs")};
    static const QSet<QString> s_optical = {QStringLiteral("iso9660"), QStringLiteral("udf")};
    static const QSet<QString> s_memory = {QStringLiteral("tmpfs"), QStringLiteral("ramfs")};
    static const QSet<QString> s_disk = {
        QStringLiteral("ext2"),  QStringLiteral("ext3"),  QStringLiteral("ext4"),  QStringLiteral("xfs"),
        QStringLiteral("btrfs"), QStringLiteral("f2fs"),  QStringLiteral("jfs"),   QStringLiteral("reiserfs"),
        QStringLiteral("vfat"),  QStringLiteral("exfat"), QStringLiteral("ntfs"),  QStringLiteral("ntfs3"),
        QStringLiteral("zfs"),   QStringLiteral("fuseblk"), QStringLiteral("overlay")};
    MountLine stLine;
    if (!parseLine(szMountInfoLine, stLine))
        return kDriveUnknown;
    if (s_remote.contains(stLine.fsType) || stLine.fsType.startsWith(QLatin1String("nfs")))
        return kDriveRemote;
    if (s_optical.contains(stLine.fsType))
        return kDriveCdRom;
    if (s_memory.contains(stLine.fsType))
        return kDriveRamDisk;
    if (!s_disk.contains(stLine.fsType))
        return kDriveUnknown;
    if (stLine.options.contains(QStringLiteral("ro")) || isSystemMount(stLine.mountPoint))
        return kDriveUnknown;
    // Overlays (container roots) have no block device of their own.
    if (stLine.fsType != QLatin1String("overlay") && isRemovableDevice(stLine.device, szSysBlock))
        return kDriveRemovable;
    return kDriveFixed;
}

QString CLinuxVolumeInfo::mountPointOf(const QString &szMountInfoLine)
{
    MountLine stLine;
    if (!parseLine(szMountInfoLine, stLine))
        return QString();
    QString szPath = stLine.mountPoint;
    if (!szPath.endsWith(QLatin1Char('/')))
        szPath.append(QLatin1Char('/'));
    return szPath;
}

QList<VolumeEntry> CLinuxVolumeInfo::mountedVolumes() const
{
    QList<VolumeEntry> stVolumes;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return stVolumes;
    QSet<QString> stSeenDevices;
    const QStringList stLines = QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &szLine : stLines) {
        MountLine stLine;
        if (!parseLine(szLine, stLine))
            continue;
        // Files bind-mounted into containers are no volumes to write into.
        if (!QFileInfo(stLine.mountPoint).isDir())
            continue;
        VolumeEntry stEntry;
        stEntry.rootPath = mountPointOf(szLine);
        stEntry.driveType = driveTypeOf(szLine);
        // A device mounted twice (bind mounts) is listed once, at its first mount.
        if (stEntry.driveType == kDriveFixed) {
            if (stSeenDevices.contains(stLine.device))
                continue;
            stSeenDevices.insert(stLine.device);
        }
        stEntry.bytesAvailable = bytesAvailable(stEntry.rootPath);
        stVolumes.append(stEntry);
    }
    return stVolumes;
}

quint64 CLinuxVolumeInfo::bytesAvailable(const QString &szPath) const
{
    struct statvfs stInfo;
    if (::statvfs(QFile::encodeName(szPath).constData(), &stInfo) != 0)
        return 0;
    return quint64(stInfo.f_bavail) * quint64(stInfo.f_frsize);
}

QString CLinuxVolumeInfo::homePath() const
{
    QString szHome = QDir::homePath();
    if (!szHome.endsWith(QLatin1Char('/')))
        szHome.append(QLatin1Char('/'));
    return szHome;
}
