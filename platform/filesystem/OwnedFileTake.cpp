#include "OwnedFileTake.h"

#include "EntryAside.h"
#include "LinuxPaths.h"
#include "OwnEntry.h"
#include "WinError.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
bool isPlainName(const QString &strName)
{
    return !strName.isEmpty() && strName != QLatin1String(".") && strName != QLatin1String("..") &&
           !strName.contains(QLatin1Char('/')) && !strName.contains(QLatin1Char('\\')) &&
           !strName.contains(QChar(0));
}

bool readAll(int fd, qint64 nSize, QByteArray *lpData)
{
    QByteArray data(int(nSize), Qt::Uninitialized);
    qint64 nDone = 0;
    while (nDone < nSize) {
        const ssize_t nRead = ::read(fd, data.data() + nDone, size_t(nSize - nDone));
        if (nRead < 0 && errno == EINTR)
            continue;
        if (nRead <= 0)
            break;
        nDone += nRead;
    }
    data.truncate(int(nDone));
    *lpData = data;
    return true;
}
}

namespace {
// O_NONBLOCK: a pipe put in the file's place must not hold the reader.
int openOwnedRegular(const QByteArray &path, struct stat &stInfo)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &stInfo) == 0 && OwnEntry::isOwn(stInfo, S_IFREG))
        return fd;
    ::close(fd);
    return -1;
}
}

bool takeOwnedFile(const QString &strFolder, const QString &strName, qint64 nMaxBytes, QByteArray *lpData)
{
    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    if (strCanonical.isEmpty() || !isPlainName(strName) || !lpData)
        return false;
    const QByteArray path = LinuxPaths::encode(strCanonical + QLatin1Char('/') + strName);
    struct stat stInfo{};
    const int fd = openOwnedRegular(path, stInfo);
    if (fd < 0)
        return false;
    const bool blOk = stInfo.st_size <= nMaxBytes && readAll(fd, stInfo.st_size, lpData);
    // Removed only once proven, set aside, to be the file that was read, which is
    // still open: its inode cannot have gone to another file meanwhile.
    QByteArray szName;
    const int fdDir = blOk ? LinuxPaths::openParent(path, szName) : -1;
    if (fdDir >= 0) {
        EntryAside::removeIfProven(fdDir, szName, "~velmo-taken-", EntryAside::heldBy(fd, WinError::EntryReplaced));
        ::close(fdDir);
    }
    ::close(fd);
    return blOk;
}

bool readOwnedFile(const QString &strPath, qint64 nMaxBytes, QByteArray *lpData)
{
    struct stat stInfo{};
    const int fd = lpData ? openOwnedRegular(LinuxPaths::encode(strPath), stInfo) : -1;
    if (fd < 0)
        return false;
    readAll(fd, qMin<qint64>(stInfo.st_size, nMaxBytes), lpData);
    ::close(fd);
    return true;
}

int removeStaleOwnedFiles(const QString &strFolder, const std::function<bool(const QString &)> &fnOwnName,
                          qint64 nMinAgeSecs, bool blFolders)
{
    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    if (strCanonical.isEmpty())
        return 0;
    // Names are looked at relative to the folder opened once, never through a link.
    const int nDir = ::open(LinuxPaths::encode(strCanonical).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOFOLLOW);
    if (nDir < 0)
        return 0;
    const qint64 nBefore = qint64(std::time(nullptr)) - nMinAgeSecs;
    int nRemoved = 0;
    const QDir::Filters nKinds = blFolders ? QDir::Files | QDir::Dirs : QDir::Files;
    const QStringList stNames = QDir(strCanonical).entryList(nKinds | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &strName : stNames) {
        if (!isPlainName(strName) || !fnOwnName(strName))
            continue;
        const auto fnOwn = [blFolders](const struct statx &stx) {
            return OwnEntry::isOwn(stx, S_IFREG) || (blFolders && OwnEntry::isOwn(stx, S_IFDIR));
        };
        // A first look spares a file being handed over now its trip aside; the
        // proof is the look once it is aside, where no other file can take its place.
        const QByteArray name = LinuxPaths::encode(strName);
        struct statx stx;
        if (::statx(nDir, name.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID | STATX_MTIME, &stx) != 0
            || !fnOwn(stx) || qint64(stx.stx_mtime.tv_sec) >= nBefore)
            continue;
        // A folder goes once the files in it went, each as stale: each removal
        // inside moves the folder's own last-write time, so that is not asked
        // again aside. One with a folder in it stays.
        const bool blFolder = S_ISDIR(stx.stx_mode);
        if (blFolder)
            removeStaleOwnedFiles(strCanonical + QLatin1Char('/') + strName, [](const QString &) { return true; },
                                  nMinAgeSecs);
        const auto fnProve = [&](int, const QByteArray &, const struct statx &stAside) {
            return fnOwn(stAside) && S_ISDIR(stAside.stx_mode) == blFolder
                    && (blFolder || qint64(stAside.stx_mtime.tv_sec) < nBefore)
                ? int(WinError::Success)
                : int(WinError::EntryChanged);
        };
        if (EntryAside::removeIfProven(nDir, name, "~velmo-stale-", fnProve) == WinError::Success)
            ++nRemoved;
    }
    ::close(nDir);
    return nRemoved;
}
