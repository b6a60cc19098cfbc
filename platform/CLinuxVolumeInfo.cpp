/*
 * Turns the lines of the mount table into a list of volumes and answers questions about space,
 * drive type and name length for a single path. mountedVolumes() passes each line through
 * volumeOfLine(), which judges the text alone, and then applies the checks that need the live file
 * system or the lines seen before. The only data kept between calls here are the two constant
 * filter lists.
 */
#include "CLinuxVolumeInfo.h"

#include "MountLines.h"
#include "PathLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

#include <sys/statvfs.h>

namespace {

// Whole path components are compared: "/dev" and "/dev/shm" match, "/devel" does not.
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

} // namespace

// Sets only the root path and the writable flag, and leaves stVolume untouched when it returns
// false; mountedVolumes() fills in the drive type and free space.
bool CLinuxVolumeInfo::volumeOfLine(const QString &szMountInfoLine, VolumeEntry &stVolume)
{
    static const QSet<QString> s_pseudo = {
        QStringLiteral("proc"),    QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),   QStringLiteral("devpts"),
        QStringLiteral("cgroup"),  QStringLiteral("cgroup2"),   QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"), QStringLiteral("pstore"),    QStringLiteral("bpf"),        QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"),   QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"), QStringLiteral("nsfs")};
    CMountLine stLine;
    if (!MountLines::parse(szMountInfoLine, stLine) || s_pseudo.contains(stLine.fsType) || isSystemMount(stLine.mountPoint))
        return false;
    stVolume.rootPath = stLine.mountPoint.endsWith(QLatin1Char('/')) ? stLine.mountPoint
                                                                      : stLine.mountPoint + QLatin1Char('/');
    stVolume.writable = !stLine.options.contains(QStringLiteral("ro"));
    return true;
}

QList<VolumeEntry> CLinuxVolumeInfo::mountedVolumes() const
{
    QList<VolumeEntry> stVolumes;
    QSet<QString> stSeenDevices;
    for (const QString &szLine : MountLines::current()) {
        CMountLine stLine;
        VolumeEntry stEntry;
        // Parsed here as well because volumeOfLine() does not hand out the device, which the
        // duplicate check needs.
        if (!MountLines::parse(szLine, stLine) || !volumeOfLine(szLine, stEntry))
            continue;
        // Files bind-mounted into containers are no volumes to write into, and a
        // device mounted twice (bind mounts) is listed once, at its first mount.
        if (!QFileInfo(stEntry.rootPath).isDir() || stSeenDevices.contains(stLine.device))
            continue;
        // Noted only once a mount has passed every check, so a skipped mount, say below /var/lib,
        // does not hide a later usable one of the same device.
        stSeenDevices.insert(stLine.device);
        stEntry.driveType = driveType(stEntry.rootPath);
        stEntry.bytesAvailable = bytesAvailable(stEntry.rootPath);
        stVolumes.append(stEntry);
    }
    return stVolumes;
}

// A failed query also gives 0, so callers cannot tell it from a full volume.
quint64 CLinuxVolumeInfo::bytesAvailable(const QString &szPath) const
{
    struct statvfs stInfo;
    if (::statvfs(QFile::encodeName(szPath).constData(), &stInfo) != 0)
        return 0;
    // Widened before multiplying, since 2,000,000 blocks of 4096 bytes already exceed 32 bits.
    return quint64(stInfo.f_bavail) * quint64(stInfo.f_frsize);
}

QString CLinuxVolumeInfo::homePath() const
{
    QString szHome = QDir::homePath();
    if (!szHome.endsWith(QLatin1Char('/')))
        szHome.append(QLatin1Char('/'));
    return szHome;
}

EmDriveType CLinuxVolumeInfo::driveTypeOf(const QString &szPath) const
{
    const QStorageInfo stInfo(szPath);
    return stInfo.isValid() ? driveType(stInfo.rootPath()) : DriveNoRootDir;
}

int CLinuxVolumeInfo::maxNameBytes(const QString &szFolder) const
{
    // The leading :: picks the free function; without it this method would call itself endlessly.
    return ::maxNameBytes(szFolder);
}
