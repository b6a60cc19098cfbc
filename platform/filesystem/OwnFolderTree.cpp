#include "OwnFolderTree.h"

#include "OwnEntry.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

const char *notOwnEntryReason(const struct stat &stInfo, bool blFolderToo, unsigned nFileBits)
{
    const bool blFolder = S_ISDIR(stInfo.st_mode);
    if (S_ISLNK(stInfo.st_mode))
        return "a link";
    if (!S_ISREG(stInfo.st_mode) && !(blFolderToo && blFolder))
        return blFolderToo ? "neither a file nor a folder" : "not a regular file";
    if (!OwnEntry::isOwn(stInfo))
        return blFolder ? "another user's folder" : "another user's file";
    // A folder others may read or enter keeps them in once it is closed: a
    // working folder or a descriptor held inside outlives the change.
    const mode_t nOthers = stInfo.st_mode & (blFolder ? mode_t(S_IRWXG | S_IRWXO) : mode_t(nFileBits));
    if ((nOthers & (S_IWGRP | S_IWOTH)) != 0)
        return "writable by others";
    if (nOthers != 0)
        return "readable by others";
    // A second name would be written through from elsewhere.
    if (!blFolder && stInfo.st_nlink != 1)
        return "a file with another name too";
    return nullptr;
}

namespace {
// Deeper than the web engine's own folders go; each level holds a descriptor.
constexpr int kMaxDepth = 32;
// Group and others' read and write bits of a file.
constexpr mode_t kFileBits = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

// The read and write bits of group and others that this process's umask
// takes away: no file it makes has them. Read, never set: setting it to read
// it back would race with the engine's threads making files.
mode_t bitsMaskedOff()
{
    QFile stStatus(QStringLiteral("/proc/self/status"));
    if (stStatus.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : stStatus.readAll().split('\n')) {
            bool blOk = false;
            const uint nMask = line.startsWith("Umask:") ? line.mid(6).trimmed().toUInt(&blOk, 8) : 0;
            if (blOk)
                return mode_t(nMask) & kFileBits;
        }
    }
    return kFileBits;
}

QString inside(const QString &strWhere, const char *lpReason)
{
    return strWhere.isEmpty() ? QString::fromLatin1(lpReason)
                              : strWhere + QStringLiteral(" inside it is ") + QLatin1String(lpReason);
}

// The reason for the folder fdOwned (closed here) or for anything below it.
QString folderReason(int fdOwned, const QString &strWhere, int nDepth, mode_t nFileBits)
{
    struct stat stInfo{};
    if (::fstat(fdOwned, &stInfo) != 0) {
        ::close(fdOwned);
        return inside(strWhere, "not to be looked at");
    }
    if (const char *lpReason = notOwnEntryReason(stInfo, true)) {
        ::close(fdOwned);
        return inside(strWhere, lpReason);
    }
    DIR *lpList = ::fdopendir(fdOwned);
    if (!lpList) {
        ::close(fdOwned);
        return inside(strWhere, "not to be read");
    }
    const int fdFolder = ::dirfd(lpList);
    QString strReason;
    while (strReason.isEmpty()) {
        errno = 0;
        const struct dirent *lpEntry = ::readdir(lpList);
        if (!lpEntry) {
            if (errno != 0)
                strReason = inside(strWhere, "not to be read");
            break;
        }
        const char *lpName = lpEntry->d_name;
        if (std::strcmp(lpName, ".") == 0 || std::strcmp(lpName, "..") == 0)
            continue;
        const QString strEntry = (strWhere.isEmpty() ? QString() : strWhere + QLatin1Char('/')) + QFile::decodeName(lpName);
        struct stat stEntry{};
        if (::fstatat(fdFolder, lpName, &stEntry, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                strReason = inside(strEntry, "not to be looked at");
            continue;
        }
        if (!S_ISDIR(stEntry.st_mode)) {
            if (const char *lpReason = notOwnEntryReason(stEntry, true, nFileBits))
                strReason = inside(strEntry, lpReason);
            continue;
        }
        if (nDepth >= kMaxDepth) {
            strReason = inside(strEntry, "too deep to be looked through");
            continue;
        }
        // The folder is judged by its descriptor's own stat, not by the name's.
        const int fdChild = ::openat(fdFolder, lpName, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
        if (fdChild < 0) {
            if (errno != ENOENT)
                strReason = inside(strEntry, errno == ELOOP ? "a link" : "not to be opened");
            continue;
        }
        strReason = folderReason(fdChild, strEntry, nDepth + 1, nFileBits);
    }
    ::closedir(lpList);
    return strReason;
}
} // namespace

QString notOwnFolderTreeReason(int fdFolder)
{
    // A description of its own: the caller's descriptor and its offset stay as they are.
    const int fdOwned = ::openat(fdFolder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    return fdOwned < 0 ? QStringLiteral("not to be read") : folderReason(fdOwned, QString(), 0, bitsMaskedOff());
}
