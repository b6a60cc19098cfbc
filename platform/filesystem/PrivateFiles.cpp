#include "PrivateFiles.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "LinuxPaths.h"
#include "OwnEntry.h"
#include "OwnFolderTree.h"
#include "WinError.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

bool makePrivateFolder(const QString &strPath)
{
    if (strPath.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    const QByteArray path = LinuxPaths::encode(strPath);
    // Made with its final mode, never open to others for a moment.
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    return closeOwnFolder(strPath);
}

bool closeOwnFolder(const QString &strPath)
{
    // Opened without the right to read it, which its owner may have taken away;
    // the descriptor's own link leads to that very folder.
    const int fd = ::open(LinuxPaths::encode(strPath).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const QByteArray szOwn = LinuxPaths::throughDescriptor(fd);
    struct stat stInfo{};
    const bool blOk = ::fstat(fd, &stInfo) == 0 && OwnEntry::isOwn(stInfo, S_IFDIR)
        && ((stInfo.st_mode & 077) == 0 || ::chmod(szOwn.constData(), S_IRWXU) == 0);
    ::close(fd);
    return blOk;
}

namespace {
// Group and others' read and write bits: a file to be added to has none, since
// one they could once read may still be open to them.
constexpr unsigned kAppendFileBits = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// Opens strPath for writing without following a link, as this user's regular
// file closed to others; -1 for anything else. With blRefuseOpened, a file
// group or others may read or write is refused rather than closed: closing it
// would not reach a descriptor they opened before.
int openPrivateFile(const QString &strPath, int nFlags, bool blRefuseOpened = false)
{
    if (strPath.isEmpty())
        return -1;
    const QByteArray path = LinuxPaths::encode(strPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | nFlags,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    struct stat stInfo{};
    // A second name would be written through, and closed to others with it.
    bool blOk = ::fstat(fd, &stInfo) == 0 && OwnEntry::isOwn(stInfo, S_IFREG)
        && stInfo.st_nlink == 1 && !(blRefuseOpened && (stInfo.st_mode & kAppendFileBits) != 0);
    if (blOk && (stInfo.st_mode & 077) != 0)
        blOk = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    if (!blOk) {
        ::close(fd);
        return -1;
    }
    return fd;
}
}

bool makePrivateFile(const QString &strPath)
{
    const int fd = openPrivateFile(strPath, 0);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool appendToPrivateFile(const QString &strPath, const QByteArray &data)
{
    const int fd = openPrivateFile(strPath, O_APPEND, true);
    if (fd < 0)
        return false;
    const bool blWritten = LinuxPaths::writeAll(fd, data);
    return ::close(fd) == 0 && blWritten;
}

namespace {
// Renames strPath aside without replacing anything (the system's own move,
// never a test's stand-in); its new path, empty when it stays.
QString setAside(const QString &strPath)
{
    const QString strStem = strPath + QStringLiteral(".set-aside-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n <= 100; ++n) {
        const QString strAside = n == 1 ? strStem : strStem + QStringLiteral("-%1").arg(n);
        const int nCode = nativeFileSystem().moveFile(strPath, strAside);
        if (nCode == WinError::Success)
            return strAside;
        if (nCode != WinError::AlreadyExists)
            break;
    }
    return QString();
}

// Sets strPath aside for the reason, with a warning; false when it stays.
// lpAside, when given, receives where it went.
bool setAsideWithWarning(const QString &strPath, const QString &strReason, QString *lpAside = nullptr)
{
    const QString strAside = setAside(strPath);
    if (strAside.isEmpty()) {
        qWarning("%s not used: %s, and it could not be set aside", qPrintable(QDir::toNativeSeparators(strPath)),
                 qPrintable(strReason));
        return false;
    }
    // Nobody else can put anything in the private folder: the name stays free.
    qWarning("%s not used: %s; set aside as %s", qPrintable(QDir::toNativeSeparators(strPath)), qPrintable(strReason),
             qPrintable(QDir::toNativeSeparators(strAside)));
    if (lpAside)
        *lpAside = strAside;
    return true;
}

// Whether the folder of strPath is missing (nothing there to use), or now this
// user's alone; false, with a warning, when it cannot be.
bool closeFolderOf(const QString &strPath, bool *lpMissing)
{
    const QString strFolder = QFileInfo(strPath).absolutePath();
    struct stat stFolder{};
    *lpMissing = ::lstat(LinuxPaths::encode(strFolder).constData(), &stFolder) != 0 && errno == ENOENT;
    // Where others may still put or change entries, no check would last; this
    // user's own folder is closed first.
    if (*lpMissing || makePrivateFolder(strFolder))
        return true;
    qWarning("%s not used: its folder is not this user's alone", qPrintable(QDir::toNativeSeparators(strPath)));
    return false;
}
}

bool keepOnlyOwnFolder(const QString &strPath)
{
    if (makePrivateFolder(strPath))
        return true;
    // Only inside a folder that already is this user's alone: this one is not
    // closed here, as it may be a shared one such as the temporary folder.
    struct stat stInfo{};
    if (strPath.isEmpty() || ::lstat(LinuxPaths::encode(QFileInfo(strPath).absolutePath()).constData(), &stInfo) != 0
        || !OwnEntry::isOwn(stInfo, S_IFDIR) || (stInfo.st_mode & 077) != 0)
        return false;
    if (::lstat(LinuxPaths::encode(strPath).constData(), &stInfo) != 0)
        return false;
    const char *lpReason = S_ISLNK(stInfo.st_mode) ? "a link"
        : !S_ISDIR(stInfo.st_mode)                 ? "not a folder"
        : !OwnEntry::isOwn(stInfo)                 ? "another user's folder"
                                                   : "not to be made private";
    return setAsideWithWarning(strPath, QLatin1String(lpReason)) && makePrivateFolder(strPath);
}

namespace {
// Why the entry lpName of the folder fdParent is not a folder tree of this
// user's own (notOwnFolderTreeReason); empty when it is. Only in a folder
// nobody else may change: the name keeps leading to what was looked at.
QString notOwnFolderTreeAt(int fdParent, const char *lpName)
{
    const int fd = ::openat(fdParent, lpName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        struct stat stInfo{};
        if (::fstatat(fdParent, lpName, &stInfo, AT_SYMLINK_NOFOLLOW) != 0)
            return QStringLiteral("not to be looked at");
        const char *lpReason = S_ISLNK(stInfo.st_mode) ? "a link"
            : !S_ISDIR(stInfo.st_mode)                 ? "not a folder"
                                                       : notOwnEntryReason(stInfo, true);
        return QLatin1String(lpReason ? lpReason : "not to be opened");
    }
    const QString strReason = notOwnFolderTreeReason(fd);
    ::close(fd);
    return strReason;
}
} // namespace

bool keepOnlyOwnFolderTree(const QString &strPath, QString *lpSetAsideAs, bool *lpStuck)
{
    if (lpSetAsideAs)
        lpSetAsideAs->clear();
    if (lpStuck)
        *lpStuck = false;
    if (strPath.isEmpty())
        return false;
    const QFileInfo stPath(strPath);
    QDir().mkpath(stPath.absolutePath());
    // Where nobody else may put, rename or remove entries.
    const int fdParent = ::open(LinuxPaths::encode(stPath.absolutePath()).constData(),
                                O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    struct stat stParent{};
    if (fdParent < 0 || ::fstat(fdParent, &stParent) != 0 || !OwnEntry::isOwn(stParent, S_IFDIR)
        || (stParent.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        if (fdParent >= 0)
            ::close(fdParent);
        return false;
    }
    const QByteArray name = LinuxPaths::encode(stPath.fileName());
    bool blOwn = false;
    // A folder set aside is made anew once; one found wrong again stays unused.
    for (int nTry = 0; nTry < 2 && !blOwn; ++nTry) {
        // Made with its final mode, never open to others for a moment.
        if (::mkdirat(fdParent, name.constData(), S_IRWXU) != 0 && errno != EEXIST)
            break;
        const QString strReason = notOwnFolderTreeAt(fdParent, name.constData());
        blOwn = strReason.isEmpty();
        // Set aside only where keepOnlyOwnFolder would: in a folder of this user's alone.
        if (blOwn || nTry > 0 || (stParent.st_mode & 077) != 0)
            break;
        if (!setAsideWithWarning(strPath, strReason, lpSetAsideAs)) {
            if (lpStuck)
                *lpStuck = true;
            break;
        }
    }
    ::close(fdParent);
    return blOwn;
}

namespace {
// keepOnlyOwnFile, where a file with any of nFileBits is not the user's own
// either; lpAside, when given, receives where it went (empty when it stayed).
bool keepOnlyOwnFileWith(const QString &strPath, unsigned nFileBits, QString *lpAside)
{
    if (lpAside)
        lpAside->clear();
    bool blMissing = false;
    if (strPath.isEmpty() || !closeFolderOf(strPath, &blMissing))
        return false;
    if (blMissing)
        return true;
    // O_PATH: the entry itself is looked at, never opened for reading (a pipe
    // would hold the program) and never followed (a link is seen as one).
    const int fd = ::open(LinuxPaths::encode(strPath).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT;
    struct stat stInfo{};
    const bool blStat = ::fstat(fd, &stInfo) == 0;
    ::close(fd);
    if (!blStat)
        return false;
    const char *lpReason = notOwnEntryReason(stInfo, false, nFileBits);
    return !lpReason || setAsideWithWarning(strPath, QLatin1String(lpReason), lpAside);
}

QMutex g_setAsideMutex;
QStringList g_setAsideAppendFiles;
} // namespace

bool keepOnlyOwnFile(const QString &strPath, bool *lpSetAside)
{
    QString strAside;
    const bool blKept = keepOnlyOwnFileWith(strPath, 022, &strAside);
    if (lpSetAside)
        *lpSetAside = !strAside.isEmpty();
    return blKept;
}

bool keepOnlyOwnAppendFile(const QString &strPath)
{
    QString strAside;
    const bool blKept = keepOnlyOwnFileWith(strPath, kAppendFileBits, &strAside);
    if (!strAside.isEmpty()) {
        QMutexLocker lock(&g_setAsideMutex);
        g_setAsideAppendFiles.append(strAside);
    }
    return blKept;
}

QStringList takeSetAsideAppendFiles()
{
    QMutexLocker lock(&g_setAsideMutex);
    return std::exchange(g_setAsideAppendFiles, QStringList());
}

bool appendToOwnFile(const QString &strPath, const QByteArray &data)
{
    return keepOnlyOwnAppendFile(strPath) && appendToPrivateFile(strPath, data);
}
