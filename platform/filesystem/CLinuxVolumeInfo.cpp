#include "CLinuxVolumeInfo.h"

#include "LinuxPaths.h"
#include "MountLines.h"
#include "PathLimits.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStorageInfo>
#include <QVector>

#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

// Pseudo file systems, and those that live in memory and go with the next
// start: no place to keep files.
bool isNoPlaceForFiles(const QString &szType)
{
    static const QSet<QString> s_types = {
        QStringLiteral("proc"),    QStringLiteral("sysfs"),     QStringLiteral("devtmpfs"),   QStringLiteral("devpts"),
        QStringLiteral("cgroup"),  QStringLiteral("cgroup2"),   QStringLiteral("securityfs"), QStringLiteral("debugfs"),
        QStringLiteral("tracefs"), QStringLiteral("pstore"),    QStringLiteral("bpf"),        QStringLiteral("mqueue"),
        QStringLiteral("hugetlbfs"), QStringLiteral("configfs"), QStringLiteral("fusectl"),   QStringLiteral("autofs"),
        QStringLiteral("binfmt_misc"), QStringLiteral("efivarfs"), QStringLiteral("nsfs"),    QStringLiteral("tmpfs"),
        QStringLiteral("ramfs")};
    return s_types.contains(szType);
}

bool isInOrUnder(const QString &szPath, const QStringList &szFolders)
{
    for (const QString &szFolder : szFolders) {
        if (szPath == szFolder || szPath.startsWith(szFolder + QLatin1Char('/')))
            return true;
    }
    return false;
}

QString withSlash(const QString &szPath)
{
    return szPath.endsWith(QLatin1Char('/')) ? szPath : szPath + QLatin1Char('/');
}

// Whether this user may make entries in the folder path, on a volume whose
// flags are stVolume: asked, never tried.
bool mayWriteOn(const QByteArray &path, const struct statvfs &stVolume)
{
    return (stVolume.f_flag & ST_RDONLY) == 0 && ::faccessat(AT_FDCWD, path.constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Looks at the place szRoot (the home folder when blHome): false when it is
// no folder or cannot be read. May block as long as its file system does.
bool lookAt(const QString &szRoot, bool blHome, VolumeEntry &stEntry)
{
    const QByteArray path = LinuxPaths::encode(szRoot);
    struct stat stInfo{};
    struct statvfs stVolume{};
    // A file bind-mounted into a container is no place to write into.
    if (::stat(path.constData(), &stInfo) != 0 || !S_ISDIR(stInfo.st_mode) || ::statvfs(path.constData(), &stVolume) != 0)
        return false;
    stEntry.bytesAvailable = quint64(stVolume.f_bavail) * quint64(stVolume.f_frsize);
    stEntry.writable = stEntry.writable && mayWriteOn(path, stVolume);
    if (!blHome) {
        stEntry.driveType = driveType(szRoot);
        return true;
    }
    // The home folder is seldom a mount of its own: the type of the disk holding it.
    const QStorageInfo stStorage(szRoot);
    stEntry.driveType = stStorage.isValid() ? driveType(stStorage.rootPath()) : DriveNoRootDir;
    return true;
}

// The looks of one call, shared with their threads, which may outlive it.
struct CLooks
{
    std::mutex mutex;
    std::condition_variable answered;
    QVector<bool> done;
    QVector<bool> found;
    QVector<VolumeEntry> entries;
};

// Places whose look has not answered yet, from any call: not looked at again
// until it does, so a stuck mount holds one thread, not one per check. Never
// freed: a stuck look may end after the program's statics are gone.
std::mutex &stuckMutex()
{
    static auto *const s_lpMutex = new std::mutex;
    return *s_lpMutex;
}

QSet<QString> &stuckPlaces()
{
    static auto *const s_lpPlaces = new QSet<QString>;
    return *s_lpPlaces;
}

// Starts looking at szRoot, the place nIndex of lpLooks, by fnLook on a thread
// of its own; false when it is still stuck from before or no thread could be had.
bool startLook(const std::shared_ptr<CLooks> &lpLooks, int nIndex, const QString &szRoot,
               const CLinuxVolumeInfo::Look &fnLook)
{
    {
        std::lock_guard<std::mutex> lock(stuckMutex());
        if (stuckPlaces().contains(szRoot))
            return false;
        stuckPlaces().insert(szRoot);
    }
    try {
        std::thread([lpLooks, nIndex, szRoot, fnLook]() {
            VolumeEntry stEntry;
            {
                std::lock_guard<std::mutex> lock(lpLooks->mutex);
                stEntry = lpLooks->entries.at(nIndex);
            }
            const bool blFound = fnLook(szRoot, nIndex == 0, stEntry);
            {
                std::lock_guard<std::mutex> lock(stuckMutex());
                stuckPlaces().remove(szRoot);
            }
            std::lock_guard<std::mutex> lock(lpLooks->mutex);
            lpLooks->entries[nIndex] = stEntry;
            lpLooks->found[nIndex] = blFound;
            lpLooks->done[nIndex] = true;
            lpLooks->answered.notify_all();
        }).detach();
    } catch (const std::system_error &) {
        std::lock_guard<std::mutex> lock(stuckMutex());
        stuckPlaces().remove(szRoot);
        return false;
    }
    return true;
}

} // namespace

CLinuxVolumeInfo::CLinuxVolumeInfo(const QStringList &szMountFolders, int nTimeLimitMs, Look fnLook)
    : m_mountFolders(szMountFolders)
    , m_nTimeLimitMs(nTimeLimitMs)
    , m_look(fnLook ? std::move(fnLook) : Look(lookAt))
{
}

QStringList CLinuxVolumeInfo::defaultMountFolders()
{
    return {QStringLiteral("/media"), QStringLiteral("/run/media"), QStringLiteral("/mnt")};
}

bool CLinuxVolumeInfo::volumeOfLine(const QString &szMountInfoLine, const QStringList &szMountFolders,
                                    VolumeEntry &stVolume)
{
    CMountLine stLine;
    if (!MountLines::parse(szMountInfoLine, stLine) || isNoPlaceForFiles(stLine.fsType)
        || !isInOrUnder(QDir::cleanPath(stLine.mountPoint), szMountFolders))
        return false;
    stVolume.rootPath = withSlash(stLine.mountPoint);
    stVolume.writable = !stLine.options.contains(QStringLiteral("ro"));
    return true;
}

QList<VolumeEntry> CLinuxVolumeInfo::userVolumes() const
{
    // The list itself comes from the kernel and never waits on a mount.
    auto lpLooks = std::make_shared<CLooks>();
    VolumeEntry stHome;
    stHome.rootPath = withSlash(QDir::homePath());
    lpLooks->entries.append(stHome);
    QSet<QString> stSeenDevices;
    for (const QString &szLine : MountLines::current()) {
        CMountLine stLine;
        VolumeEntry stEntry;
        // A device mounted twice (bind mounts) is listed once, at its first mount.
        if (!MountLines::parse(szLine, stLine) || !volumeOfLine(szLine, m_mountFolders, stEntry)
            || stSeenDevices.contains(stLine.device) || stEntry.rootPath == stHome.rootPath)
            continue;
        stSeenDevices.insert(stLine.device);
        lpLooks->entries.append(stEntry);
    }
    const int nPlaces = lpLooks->entries.size();
    lpLooks->done.fill(false, nPlaces);
    lpLooks->found.fill(false, nPlaces);
    QStringList stRoots;
    for (const VolumeEntry &stEntry : qAsConst(lpLooks->entries))
        stRoots << stEntry.rootPath;
    QVector<bool> stStarted(nPlaces, false);
    for (int i = 0; i < nPlaces; ++i)
        stStarted[i] = startLook(lpLooks, i, stRoots.at(i), m_look);

    QList<VolumeEntry> stVolumes;
    std::unique_lock<std::mutex> lock(lpLooks->mutex);
    lpLooks->answered.wait_for(lock, std::chrono::milliseconds(m_nTimeLimitMs), [&]() {
        for (int i = 0; i < nPlaces; ++i) {
            if (stStarted.at(i) && !lpLooks->done.at(i))
                return false;
        }
        return true;
    });
    for (int i = 0; i < nPlaces; ++i) {
        if (lpLooks->done.at(i) && lpLooks->found.at(i))
            stVolumes.append(lpLooks->entries.at(i));
    }
    return stVolumes;
}

quint64 CLinuxVolumeInfo::bytesAvailable(const QString &szPath) const
{
    struct statvfs stInfo;
    if (::statvfs(LinuxPaths::encode(szPath).constData(), &stInfo) != 0)
        return 0;
    return quint64(stInfo.f_bavail) * quint64(stInfo.f_frsize);
}

bool CLinuxVolumeInfo::mayWriteInto(const QString &szFolder) const
{
    const QByteArray path = LinuxPaths::encode(szFolder);
    struct statvfs stVolume{};
    return ::statvfs(path.constData(), &stVolume) == 0 && mayWriteOn(path, stVolume);
}

int CLinuxVolumeInfo::maxNameBytes(const QString &szFolder) const
{
    return ::maxNameBytes(szFolder);
}
