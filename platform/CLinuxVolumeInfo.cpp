#include "CLinuxVolumeInfo.h"

#include "PathLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>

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

} // namespace

bool CLinuxVolumeInfo::volumeOfLine(const QString &szMountInfoLine, VolumeEntry &stVolume)
{
    static const QSet<QString> s_pseudo = {
        QStringLiteral("proc"),    QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),   QStringLiteral("devpts"),
        QStringLiteral("cgroup"),  QStringLiteral("cgroup2"),   QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"), QStringLiteral("pstore"),    QStringLiteral("bpf"),        QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"),   QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"), QStringLiteral("nsfs")};
    MountLine stLine;
    if (!parseLine(szMountInfoLine, stLine) || s_pseudo.contains(stLine.fsType) || isSystemMount(stLine.mountPoint))
        return false;
    stVolume.rootPath = stLine.mountPoint.endsWith(QLatin1Char('/')) ? stLine.mountPoint
                                                                      : stLine.mountPoint + QLatin1Char('/');
    stVolume.writable = !stLine.options.contains(QStringLiteral("ro"));
    return true;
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
        VolumeEntry stEntry;
        if (!parseLine(szLine, stLine) || !volumeOfLine(szLine, stEntry))
            continue;
        // Files bind-mounted into containers are no volumes to write into, and a
        // device mounted twice (bind mounts) is listed once, at its first mount.
        if (!QFileInfo(stEntry.rootPath).isDir() || stSeenDevices.contains(stLine.device))
            continue;
        stSeenDevices.insert(stLine.device);
        stEntry.driveType = driveType(stEntry.rootPath);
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

EmDriveType CLinuxVolumeInfo::driveTypeOf(const QString &szPath) const
{
    const QStorageInfo stInfo(szPath);
    return stInfo.isValid() ? driveType(stInfo.rootPath()) : DriveNoRootDir;
}

int CLinuxVolumeInfo::maxNameBytes(const QString &szFolder) const
{
    return ::maxNameBytes(szFolder);
}
