#include "CLinuxFileSystem.h"

#include "EntryStamps.h"
#include "WinError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Path = QByteArray;

// How often a link rewritten while it is read is read again.
constexpr int kLinkReadTries = 8;

Path encode(const QString &szPath)
{
    return QFile::encodeName(szPath);
}

int lastCode()
{
    return WinError::fromErrno(errno);
}

// Nanoseconds since 1970, counted modulo 2^64: a last-write time past 2262 (ext4
// keeps them up to 2446, and a time run may set one) has more than a signed count
// holds, and what is asked of it is only whether it equals another.
qint64 nanosOf(const struct statx_timestamp &stTime)
{
    return qint64(quint64(stTime.tv_sec) * 1000000000ULL + stTime.tv_nsec);
}

CEntryId idOf(const struct statx &stx)
{
    CEntryId id;
    id.device = (quint64(stx.stx_dev_major) << 32) | stx.stx_dev_minor;
    id.inode = quint64(stx.stx_ino);
    if (stx.stx_mask & STATX_BTIME)
        id.birthNs = nanosOf(stx.stx_btime);
    if (stx.stx_mask & STATX_TYPE)
        id.type = quint8((stx.stx_mode & S_IFMT) >> 12);
    return id;
}

// Whether a change after this moment gets another change time than stChange.
bool stampsTellLaterChanges(const struct statx_timestamp &stChange)
{
    struct timespec stNow;
    ::clock_gettime(CLOCK_REALTIME, &stNow);
    return stampsTellChangesAfter(nanosOf(stChange), qint64(stNow.tv_sec) * 1000000000 + stNow.tv_nsec);
}

// Adds to stId the inode generation of the entry fd is open on, where the file
// system gives one.
void addGeneration(int fd, CEntryId &stId)
{
    long nGeneration = 0; // the kernel writes an int into it
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETVERSION, &nGeneration) == 0) {
        stId.generation = quint32(nGeneration);
        stId.generationKnown = true;
    }
}

constexpr unsigned kMadeIdMask = STATX_TYPE | STATX_INO | STATX_BTIME | STATX_SIZE | STATX_MTIME | STATX_CTIME;

// The identity of an entry a run made, from a look (kMadeIdMask) at it and, where
// fd is open on it, the inode generation: ext4 gives every new inode a generation
// of its own, where a new entry on a freed inode may well get the old one's
// creation time, to the tick. Read after the program's own last change of it.
CEntryId madeIdOf(const struct statx &stx, int fd)
{
    CEntryId id = idOf(stx);
    addGeneration(fd, id);
    // A folder's size and times change with what is put in it: only files and links
    // keep what the run wrote.
    if (!S_ISDIR(stx.stx_mode) && (stx.stx_mask & STATX_SIZE) && (stx.stx_mask & STATX_MTIME)) {
        id.size = qint64(stx.stx_size);
        id.writeNs = nanosOf(stx.stx_mtime);
        id.writtenKnown = true;
    }
    // Nor can the change time be set back: a write that keeps size and last-write
    // time (a touch -r after it, a copy keeping times) or an entry made anew on the
    // freed inode moves it, where the file system's clock has ticked since.
    if (!S_ISDIR(stx.stx_mode) && (stx.stx_mask & STATX_CTIME)) {
        id.changeNs = nanosOf(stx.stx_ctime);
        id.stampsFine = stampsTellLaterChanges(stx.stx_ctime);
    }
    return id;
}

// madeIdOf of the entry fd is open on.
bool madeIdOfOpen(int fd, CEntryId &stId)
{
    struct statx stx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, kMadeIdMask, &stx) != 0)
        return false;
    stId = madeIdOf(stx, fd);
    return true;
}

// Copies the bytes of one open file into another; false with errno set on failure.
bool copyData(int fdIn, int fdOut)
{
    bool blKernelCopy = true;
    for (;;) {
        if (blKernelCopy) {
            const ssize_t n = ::copy_file_range(fdIn, nullptr, fdOut, nullptr, 1 << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            // Not offered for this pair of files: copy through a buffer from here.
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            blKernelCopy = false;
        }
        char stBuffer[1 << 16];
        const ssize_t nRead = ::read(fdIn, stBuffer, sizeof stBuffer);
        if (nRead == 0)
            return true;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t nDone = 0; nDone < nRead;) {
            const ssize_t nWritten = ::write(fdOut, stBuffer + nDone, size_t(nRead - nDone));
            if (nWritten < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            nDone += nWritten;
        }
    }
}

// A failure to keep an extended attribute or access list that loses nothing the
// move could keep: the target takes none, or not from this user (as the owner).
bool isNotKept(int nErrno)
{
    return nErrno == ENOTSUP || nErrno == EOPNOTSUPP || nErrno == ENOSYS || nErrno == EPERM || nErrno == EACCES;
}

// Collects the first failure the attribute and access-list copies report that
// is more than isNotKept.
struct CKeepFailure : error_context
{
    int nErrno = 0;

    CKeepFailure() : error_context{&CKeepFailure::note, nullptr, nullptr} {}
    static void note(error_context *lpContext, const char *, ...)
    {
        auto *lpThis = static_cast<CKeepFailure *>(lpContext);
        if (lpThis->nErrno == 0 && !isNotKept(errno))
            lpThis->nErrno = errno;
    }
    // After a copy that returned nResult: true, or false with errno set.
    bool passed(int nResult)
    {
        if (nResult != 0 && nErrno == 0 && errno != 0 && !isNotKept(errno))
            nErrno = errno;
        errno = nErrno;
        return nErrno == 0;
    }
};

// What a move keeps besides data, owner, mode and times, as mv keeps it: the
// extended attributes and the access list, after the owner and mode (a change of
// owner drops some attributes). True, or false with errno set.
bool keepAttributes(const Path &szSrc, int fdIn, const Path &szDst, int fdOut)
{
    CKeepFailure stFailure;
    if (!stFailure.passed(attr_copy_fd(szSrc.constData(), fdIn, szDst.constData(), fdOut, nullptr, &stFailure)))
        return false;
    return stFailure.passed(perm_copy_fd(szSrc.constData(), fdIn, szDst.constData(), fdOut, &stFailure));
}

// What a move keeps of a link (stSrc its look) besides its target, as mv keeps
// it: owner, extended attributes and times. A link has no mode nor access list
// and cannot be opened. True, or false with errno set.
bool keepLinkAttributes(const Path &szSrc, const struct stat &stSrc, const Path &szDst)
{
    if (::lchown(szDst.constData(), stSrc.st_uid, stSrc.st_gid) != 0)
        errno = 0;
    CKeepFailure stFailure;
    if (!stFailure.passed(attr_copy_file(szSrc.constData(), szDst.constData(), nullptr, &stFailure)))
        return false;
    const struct timespec stTimes[2] = {stSrc.st_atim, stSrc.st_mtim};
    return ::utimensat(AT_FDCWD, szDst.constData(), stTimes, AT_SYMLINK_NOFOLLOW) == 0 || isNotKept(errno);
}

// What copyRegular keeps besides the data, owner, mode and times.
enum class EmKeep { Basics, AsMoved };

// Copies a regular file to a new path: the target is made exclusively and removed
// again on any failure. Pipes, sockets and devices are refused unopened (5).
int copyRegular(const Path &szSrc, const Path &szDst, CEntryId *lpMade = nullptr, EmKeep emKeep = EmKeep::Basics)
{
    struct stat stSrc;
    if (::stat(szSrc.constData(), &stSrc) != 0)
        return lastCode();
    if (!S_ISREG(stSrc.st_mode))
        return WinError::AccessDenied;
    const int fdIn = ::open(szSrc.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fdIn < 0)
        return lastCode();
    struct stat stOpened;
    if (::fstat(fdIn, &stOpened) != 0 || !S_ISREG(stOpened.st_mode)
        || stOpened.st_ino != stSrc.st_ino || stOpened.st_dev != stSrc.st_dev) {
        ::close(fdIn);
        return WinError::AccessDenied;
    }
    // Owner-only until the copy is complete, so nobody reads a partial file.
    const int fdOut = ::open(szDst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fdOut < 0) {
        const int nCode = lastCode();
        ::close(fdIn);
        return nCode;
    }
    const struct timespec stTimes[2] = {stOpened.st_atim, stOpened.st_mtim};
    bool blOk = copyData(fdIn, fdOut);
    if (blOk) {
        // Ownership can only be kept with the right to change it; that is no failure.
        if (::fchown(fdOut, stOpened.st_uid, stOpened.st_gid) != 0)
            errno = 0;
        // Nor can a mode be kept where the file system stores modes of its own (FAT, exFAT).
        if (::fchmod(fdOut, stOpened.st_mode & 07777) != 0 && errno != EPERM && errno != EOPNOTSUPP)
            blOk = false;
        blOk = blOk && (emKeep == EmKeep::Basics || keepAttributes(szSrc, fdIn, szDst, fdOut));
        blOk = blOk && ::futimens(fdOut, stTimes) == 0;
        // Read from the copy still open, after the last change made to it here (its
        // change time with it): nobody else's entry can be taken for it.
        blOk = blOk && (!lpMade || madeIdOfOpen(fdOut, *lpMade));
    }
    const int nSaved = errno;
    ::close(fdIn);
    if (::close(fdOut) != 0 && blOk) {
        blOk = false;
    } else {
        errno = nSaved;
    }
    if (blOk)
        return WinError::Success;
    const int nCode = lastCode();
    ::unlink(szDst.constData());
    return nCode == WinError::Success ? WinError::AccessDenied : nCode;
}

bool sameEntry(const struct stat &stA, const struct stat &stB)
{
    return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

// The same entry, unchanged between the two looks.
bool sameLook(const struct stat &stA, const struct stat &stB)
{
    return sameEntry(stA, stB) && stA.st_size == stB.st_size && stA.st_ctim.tv_sec == stB.st_ctim.tv_sec
        && stA.st_ctim.tv_nsec == stB.st_ctim.tv_nsec;
}

// A target that "exists" only because the file system ignores case: the same entry
// under a name that differs in case alone. Hard links are not taken for that.
bool isCaseOnlyRename(const QString &szExisting, const QString &szNew)
{
    if (QString::compare(szExisting, szNew, Qt::CaseInsensitive) != 0)
        return false;
    struct stat stA, stB;
    if (::lstat(encode(szExisting).constData(), &stA) != 0
        || ::lstat(encode(szNew).constData(), &stB) != 0)
        return false;
    return sameEntry(stA, stB) && (S_ISDIR(stA.st_mode) || stA.st_nlink == 1);
}

} // namespace

int CLinuxFileSystem::readWholeLink(const QByteArray &szPath, QByteArray &szTarget, struct stat &stLink)
{
    for (int nTry = 0; nTry < kLinkReadTries; ++nTry) {
        if (nTry > 0 && ::lstat(szPath.constData(), &stLink) != 0)
            return lastCode();
        if (!S_ISLNK(stLink.st_mode))
            return WinError::SharingViolation;
        // Some file systems give links no size; their targets still end within a path.
        const qint64 nSize = stLink.st_size > 0 ? qint64(stLink.st_size) : qint64(PATH_MAX);
        szTarget.resize(int(nSize) + 1);
        const qint64 nRead = readLinkInto(szPath, szTarget.data(), nSize + 1);
        if (nRead < 0)
            return lastCode();
        // Whole (the byte beyond the size stayed free), and of the link looked at:
        // a link is never rewritten in place, so the same entry with the same change
        // time still holds the target read.
        struct stat stAfter;
        if (nRead <= nSize && ::lstat(szPath.constData(), &stAfter) == 0 && sameLook(stAfter, stLink)
            && (stLink.st_size <= 0 || nRead == qint64(stLink.st_size))) {
            szTarget.truncate(int(nRead));
            return WinError::Success;
        }
    }
    // Rewritten on every read: nothing that is not the link itself is copied.
    return WinError::SharingViolation;
}

qint64 CLinuxFileSystem::readLinkInto(const QByteArray &szPath, char *lpBuffer, qint64 nSize)
{
    return qint64(::readlink(szPath.constData(), lpBuffer, size_t(nSize)));
}

// Moves to another file system: a file or link is recreated without replacing
// anything, then its source is removed (or the copy, when the source stays).
int CLinuxFileSystem::moveAcrossDevices(const QByteArray &szSrc, const QByteArray &szDst)
{
    struct stat st;
    if (::lstat(szSrc.constData(), &st) != 0)
        return lastCode();
    int nCode = WinError::Success;
    if (S_ISDIR(st.st_mode)) {
        return WinError::NotSameDevice;
    } else if (S_ISLNK(st.st_mode)) {
        QByteArray szTarget;
        nCode = readWholeLink(szSrc, szTarget, st);
        if (nCode != WinError::Success)
            return nCode;
        nCode = ::symlink(szTarget.constData(), szDst.constData()) == 0 ? 0 : lastCode();
        if (nCode == WinError::Success && !keepLinkAttributes(szSrc, st, szDst)) {
            nCode = lastCode();
            ::unlink(szDst.constData());
        }
    } else if (S_ISREG(st.st_mode)) {
        nCode = copyRegular(szSrc, szDst, nullptr, EmKeep::AsMoved);
    } else {
        return WinError::AccessDenied;
    }
    if (nCode != WinError::Success)
        return nCode;
    // Written, rewritten or replaced since it was read: the copy is not what
    // would be deleted, so the source stays and the copy goes.
    struct stat stNow;
    if (::lstat(szSrc.constData(), &stNow) != 0 || !sameLook(stNow, st)) {
        ::unlink(szDst.constData());
        return WinError::SharingViolation;
    }
    if (::unlink(szSrc.constData()) != 0) {
        nCode = lastCode();
        ::unlink(szDst.constData());
    }
    return nCode;
}

// For file systems without an atomic no-replace rename: a hard link cannot replace
// anything; where links are not offered either, an exclusively made placeholder of
// our own is what the plain rename replaces.
int CLinuxFileSystem::moveWithoutNoReplace(const QByteArray &szSrc, const QByteArray &szDst)
{
    struct stat st;
    if (::lstat(szSrc.constData(), &st) != 0)
        return lastCode();
    if (!S_ISDIR(st.st_mode)) {
        if (::link(szSrc.constData(), szDst.constData()) == 0) {
            if (::unlink(szSrc.constData()) == 0)
                return WinError::Success;
            const int nCode = lastCode();
            ::unlink(szDst.constData());
            return nCode;
        }
        // Another file system after all: moved the way every cross-device move is.
        if (errno == EXDEV)
            return moveAcrossDevices(szSrc, szDst);
        if (errno != EPERM && errno != EOPNOTSUPP && errno != ENOSYS)
            return lastCode();
        const int fd = ::open(szDst.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return lastCode();
        ::close(fd);
    } else if (::mkdir(szDst.constData(), 0700) != 0) {
        return lastCode();
    }
    if (::rename(szSrc.constData(), szDst.constData()) == 0)
        return WinError::Success;
    const int nCode = lastCode();
    if (S_ISDIR(st.st_mode))
        ::rmdir(szDst.constData());
    else
        ::unlink(szDst.constData());
    return nCode;
}

// Whether cleaning could change szPath: a ".", ".." or empty part, or a trailing separator.
// One pass: it runs twice for every entry a run renames.
static bool mayNeedCleaning(const QString &szPath)
{
    const QChar *lpChars = szPath.constData();
    const int nSize = szPath.size();
    if (nSize == 0)
        return false;
    if (lpChars[0] == QLatin1Char('.') || lpChars[nSize - 1] == QLatin1Char('/'))
        return true;
    for (int i = 1; i < nSize; ++i) {
        if (lpChars[i - 1] == QLatin1Char('/') && (lpChars[i] == QLatin1Char('.') || lpChars[i] == QLatin1Char('/')))
            return true;
    }
    return false;
}

int CLinuxFileSystem::moveFile(const QString &szExisting, const QString &szNew)
{
    if (szExisting == szNew
        || ((mayNeedCleaning(szExisting) || mayNeedCleaning(szNew)) && QDir::cleanPath(szExisting) == QDir::cleanPath(szNew)))
        return WinError::Success;
    const Path szSrc = encode(szExisting);
    const Path szDst = encode(szNew);
    if (renameNoReplace(szSrc, szDst) == 0)
        return WinError::Success;
    switch (errno) {
    case EEXIST:
        if (isCaseOnlyRename(szExisting, szNew))
            return ::rename(szSrc.constData(), szDst.constData()) == 0 ? 0 : lastCode();
        return WinError::AlreadyExists;
    case EXDEV: {
        const int nCode = moveAcrossDevices(szSrc, szDst);
        return nCode == WinError::FileExists ? WinError::AlreadyExists : nCode;
    }
    case EINVAL:
    case ENOSYS: {
        const int nCode = moveWithoutNoReplace(szSrc, szDst);
        if (nCode == WinError::AlreadyExists && isCaseOnlyRename(szExisting, szNew))
            return ::rename(szSrc.constData(), szDst.constData()) == 0 ? 0 : lastCode();
        return nCode == WinError::FileExists ? WinError::AlreadyExists : nCode;
    }
    default:
        return lastCode();
    }
}

int CLinuxFileSystem::renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst)
{
    return ::renameat2(AT_FDCWD, szSrc.constData(), AT_FDCWD, szDst.constData(), RENAME_NOREPLACE);
}

int CLinuxFileSystem::copyFile(const QString &szExisting, const QString &szNew, CEntryId *lpMade)
{
    const int nCode = copyRegular(encode(szExisting), encode(szNew), lpMade);
    if (nCode == WinError::Success && lpMade)
        *lpMade = keptIdentity(*lpMade);
    return nCode == WinError::AlreadyExists ? WinError::FileExists : nCode;
}

int CLinuxFileSystem::deleteFile(const QString &szPath)
{
    return ::unlink(encode(szPath).constData()) == 0 ? 0 : lastCode();
}

int CLinuxFileSystem::ownerWritable(const QString &szPath, bool &blWritable)
{
    struct stat st;
    if (::stat(encode(szPath).constData(), &st) != 0)
        return lastCode();
    blWritable = (st.st_mode & S_IWUSR) != 0;
    return WinError::Success;
}

int CLinuxFileSystem::setOwnerWritable(const QString &szPath, bool blWritable)
{
    const Path sz = encode(szPath);
    struct stat st;
    if (::stat(sz.constData(), &st) != 0)
        return lastCode();
    const mode_t nMode = blWritable ? (st.st_mode | S_IWUSR) : (st.st_mode & ~mode_t(S_IWUSR));
    return ::chmod(sz.constData(), nMode & 07777) == 0 ? 0 : lastCode();
}

// nSubMillis: the nanoseconds below the time's millisecond.
static struct timespec toTimespec(const QDateTime &dt, qint32 nSubMillis = 0)
{
    struct timespec st;
    if (dt.isValid()) {
        const qint64 nMs = dt.toMSecsSinceEpoch();
        st.tv_sec = time_t(nMs / 1000);
        st.tv_nsec = long(nMs % 1000) * 1000000L + qBound(0, nSubMillis, 999999);
        if (st.tv_nsec < 0) {
            st.tv_sec -= 1;
            st.tv_nsec += 1000000000L;
        }
    } else {
        st.tv_sec = 0;
        st.tv_nsec = UTIME_OMIT;
    }
    return st;
}

// Sets the times of the entry fd leads to (opened with O_PATH, so without the right
// to read it); 0 or -1 with errno set.
static int setTimesOfOpen(int fd, const struct timespec stTimes[2])
{
    if (::utimensat(fd, "", stTimes, AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // Kernels before 5.8 take no empty path here; the descriptor's own link leads
    // to the same entry.
    const QByteArray szOwn = "/proc/self/fd/" + QByteArray::number(fd);
    return ::utimensat(AT_FDCWD, szOwn.constData(), stTimes, 0);
}

// An open descriptor that can be asked for the inode generation, on the file or
// folder fdPath (opened with O_PATH) leads to; -1 for other kinds, which are not
// opened (opening a device may act on it), and where it cannot be read.
static int reopenForGeneration(int fdPath, const struct statx &stx)
{
    if (!S_ISREG(stx.stx_mode) && !S_ISDIR(stx.stx_mode))
        return -1;
    const QByteArray szOwn = "/proc/self/fd/" + QByteArray::number(fdPath);
    return ::open(szOwn.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

int CLinuxFileSystem::setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                                   const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                                   const CEntryId &stOnlyIf, CTimesChange *lpChange)
{
    // One opened entry, links followed, for the look and the write: the entry
    // checked is the entry changed.
    const int fd = ::open(encode(szPath).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return lastCode();
    int nCode = WinError::Success;
    struct statx stx;
    const struct timespec stTimes[2] = {toTimespec(dtLastAccess, stSubMillis.lastAccess),
                                        toTimespec(dtLastWrite, stSubMillis.lastWrite)};
    int fdGeneration = -1;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, kMadeIdMask, &stx) != 0) {
        nCode = lastCode();
    } else {
        // The generation tells an entry made anew on the freed inode where the
        // file system keeps no creation time; it costs an open, so only when asked.
        if (lpChange || stOnlyIf.generationKnown)
            fdGeneration = reopenForGeneration(fd, stx);
        const CEntryId idBefore = keptIdentity(madeIdOf(stx, fdGeneration));
        if (lpChange)
            lpChange->before = idBefore;
        if (!stOnlyIf.isNull() && !idBefore.isStill(stOnlyIf)) {
            nCode = idBefore == stOnlyIf ? WinError::EntryChanged : WinError::EntryReplaced;
        } else if (dtCreation.isValid()
                   && (!(stx.stx_mask & STATX_BTIME)
                       || qint64(stx.stx_btime.tv_sec) != toTimespec(dtCreation).tv_sec)) {
            // The creation time cannot be written here: asking for the one the entry
            // already has is done, any other fails before anything is changed.
            nCode = WinError::NotSupported;
        } else if ((stTimes[0].tv_nsec != UTIME_OMIT || stTimes[1].tv_nsec != UTIME_OMIT)
                   && setTimesOfOpen(fd, stTimes) != 0) {
            nCode = lastCode();
        }
    }
    // Read after the change, which moved the change time.
    if (lpChange) {
        lpChange->after = CEntryId();
        if (nCode == WinError::Success
            && ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, kMadeIdMask, &stx) == 0)
            lpChange->after = keptIdentity(madeIdOf(stx, fdGeneration));
    }
    if (fdGeneration >= 0)
        ::close(fdGeneration);
    ::close(fd);
    return nCode;
}

int CLinuxFileSystem::makeDir(const QString &szPath)
{
    return ::mkdir(encode(szPath).constData(), 0777) == 0 ? 0 : lastCode();
}

int CLinuxFileSystem::makePath(const QString &szPath)
{
    const QString szClean = QDir::cleanPath(szPath);
    const Path sz = encode(szClean);
    struct stat st;
    if (::stat(sz.constData(), &st) == 0)
        return S_ISDIR(st.st_mode) ? 0 : WinError::AlreadyExists;
    const int nSlash = szClean.lastIndexOf(QLatin1Char('/'));
    if (nSlash > 0) {
        const int nCode = makePath(szClean.left(nSlash));
        if (nCode != WinError::Success)
            return nCode;
    }
    if (::mkdir(sz.constData(), 0777) == 0)
        return WinError::Success;
    // Made meanwhile by someone else: as good as made here.
    const int nCode = lastCode();
    return ::stat(sz.constData(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : nCode;
}

int CLinuxFileSystem::removeDir(const QString &szPath)
{
    return ::rmdir(encode(szPath).constData()) == 0 ? 0 : lastCode();
}

int CLinuxFileSystem::createNewFile(const QString &szPath, CEntryId *lpMade)
{
    const int fd = ::open(encode(szPath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int nCode = lastCode();
        return nCode == WinError::AlreadyExists ? WinError::FileExists : nCode;
    }
    struct statx stx;
    if (lpMade && ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &stx) != 0) {
        const int nCode = lastCode();
        ::close(fd);
        return nCode;
    }
    // With its generation: a file made later on the freed inode, within the same
    // tick of the creation time, is another.
    if (lpMade) {
        *lpMade = idOf(stx);
        addGeneration(fd, *lpMade);
        *lpMade = keptIdentity(*lpMade);
    }
    return ::close(fd) == 0 ? 0 : lastCode();
}

// The identity of the entry fd is open on (stx a look at it), with its generation when asked.
static CEntryId openedId(int fd, const struct statx &stx, bool blGeneration)
{
    CEntryId stId = idOf(stx);
    if (blGeneration)
        addGeneration(fd, stId);
    return stId;
}

int CLinuxFileSystem::writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf)
{
    // Emptied only once it is known to be the file meant: opening with O_TRUNC
    // would empty whatever had taken its place.
    const int fd = ::open(encode(szPath).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        // A link or a folder in place of the file: what Windows calls access denied.
        return errno == ELOOP || errno == EISDIR ? WinError::AccessDenied : lastCode();
    struct statx stx;
    int nCode = WinError::Success;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0
        || !S_ISREG(stx.stx_mode))
        nCode = WinError::AccessDenied;
    else if (!stOnlyIf.isNull() && keptIdentity(openedId(fd, stx, stOnlyIf.generationKnown)) != stOnlyIf)
        nCode = WinError::EntryReplaced;
    else if (::ftruncate(fd, 0) != 0)
        nCode = lastCode();
    const bool blReservedEmptied = nCode == WinError::Success && !stOnlyIf.isNull();
    const char *lpData = szData.constData();
    for (qint64 nLeft = szData.size(); nCode == WinError::Success && nLeft > 0;) {
        const ssize_t n = ::write(fd, lpData, size_t(nLeft));
        if (n < 0) {
            if (errno != EINTR)
                nCode = lastCode();
            continue;
        }
        lpData += n;
        nLeft -= n;
    }
    // A file of the caller's own left empty again rather than cut short (a full
    // disk gets its space back); the descriptor is still the entry checked above.
    if (nCode != WinError::Success && blReservedEmptied && ::ftruncate(fd, 0) != 0)
        errno = 0;
    if (::close(fd) != 0 && nCode == WinError::Success)
        nCode = lastCode();
    return nCode;
}

static EmEntryKind kindOfMode(mode_t nMode)
{
    if (S_ISREG(nMode))
        return EmEntryKind::File;
    if (S_ISDIR(nMode))
        return EmEntryKind::Folder;
    if (S_ISLNK(nMode))
        return EmEntryKind::Link;
    return EmEntryKind::Special;
}

// The kind of a listed entry itself: from the listing where the file system tells
// it, else from a look at the entry.
static EmEntryKind kindOfDirEntry(int fdDir, const struct dirent &stEntry)
{
    switch (stEntry.d_type) {
    case DT_REG:
        return EmEntryKind::File;
    case DT_DIR:
        return EmEntryKind::Folder;
    case DT_LNK:
        return EmEntryKind::Link;
    case DT_UNKNOWN:
        break;
    default:
        return EmEntryKind::Special;
    }
    struct stat st;
    return ::fstatat(fdDir, stEntry.d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 ? kindOfMode(st.st_mode)
                                                                          : EmEntryKind::None;
}

int CLinuxFileSystem::entryKind(const QString &szPath, EmEntryKind &emKind)
{
    emKind = EmEntryKind::None;
    struct stat st;
    if (::lstat(encode(szPath).constData(), &st) == 0) {
        emKind = kindOfMode(st.st_mode);
        return WinError::Success;
    }
    return errno == ENOENT ? WinError::Success : lastCode();
}

int CLinuxFileSystem::entryId(const QString &szPath, CEntryId &stId)
{
    stId = CEntryId();
    struct statx stx;
    if (::statx(AT_FDCWD, encode(szPath).constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0)
        return lastCode();
    stId = keptIdentity(idOf(stx));
    return WinError::Success;
}

int CLinuxFileSystem::madeEntryId(const QString &szPath, CEntryId &stId)
{
    stId = CEntryId();
    const Path sz = encode(szPath);
    struct statx stx;
    if (::statx(AT_FDCWD, sz.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, kMadeIdMask, &stx) != 0)
        return lastCode();
    // Only files and folders are opened for their generation (links cannot be,
    // and opening a device may act on it); read once opened, the look and the
    // generation are of one entry. Not opened (no right to read it), it is known
    // by the rest.
    if (S_ISREG(stx.stx_mode) || S_ISDIR(stx.stx_mode)) {
        const int fd = ::open(sz.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            const bool blRead = madeIdOfOpen(fd, stId);
            ::close(fd);
            if (blRead) {
                stId = keptIdentity(stId);
                return WinError::Success;
            }
        }
    }
    stId = keptIdentity(madeIdOf(stx, -1));
    return WinError::Success;
}

int CLinuxFileSystem::madeEntryIdOfOpen(int fd, CEntryId &stId) const
{
    stId = CEntryId();
    if (!madeIdOfOpen(fd, stId))
        return lastCode();
    stId = keptIdentity(stId);
    return WinError::Success;
}

namespace {

// Opens the regular file at szPath for reading, a link not followed; -1 with errno
// set, EINVAL for another kind.
int openRegular(const Path &szPath, struct stat &st)
{
    const int fd = ::open(szPath.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    return fd;
}

// Reads up to nSize bytes, fewer only at the end; -1 with errno set.
ssize_t readFully(int fd, char *lpBuffer, size_t nSize)
{
    size_t nDone = 0;
    while (nDone < nSize) {
        const ssize_t n = ::read(fd, lpBuffer + nDone, nSize - nDone);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        nDone += size_t(n);
    }
    return ssize_t(nDone);
}

// Whether two open regular files hold the same bytes, fnKeepGoing (when given)
// asked before each piece: 0, 1223 when it said no, or the code of a failed read.
int sameBytes(int fdA, int fdB, bool &blSame, const std::function<bool()> &fnKeepGoing)
{
    constexpr size_t kPiece = 1 << 16;
    QByteArray stA(int(kPiece), Qt::Uninitialized);
    QByteArray stB(int(kPiece), Qt::Uninitialized);
    blSame = false;
    for (;;) {
        if (fnKeepGoing && !fnKeepGoing())
            return WinError::Cancelled;
        const ssize_t nA = readFully(fdA, stA.data(), kPiece);
        const ssize_t nB = readFully(fdB, stB.data(), kPiece);
        if (nA < 0 || nB < 0)
            return lastCode();
        if (nA != nB || std::memcmp(stA.constData(), stB.constData(), size_t(nA)) != 0)
            return WinError::Success;
        // Fewer than a piece: both files ended.
        if (size_t(nA) < kPiece) {
            blSame = true;
            return WinError::Success;
        }
    }
}

} // namespace

int CLinuxFileSystem::sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                                   const std::function<bool()> &fnKeepGoing)
{
    blSame = false;
    const Path szA = encode(szPath);
    const Path szB = encode(szOther);
    struct stat stA, stB;
    if (::lstat(szA.constData(), &stA) != 0 || ::lstat(szB.constData(), &stB) != 0)
        return lastCode();
    if (S_ISLNK(stA.st_mode) || S_ISLNK(stB.st_mode)) {
        QByteArray szTargetA, szTargetB;
        if (!S_ISLNK(stA.st_mode) || !S_ISLNK(stB.st_mode))
            return WinError::Success;
        int nCode = readWholeLink(szA, szTargetA, stA);
        if (nCode == WinError::Success)
            nCode = readWholeLink(szB, szTargetB, stB);
        blSame = nCode == WinError::Success && szTargetA == szTargetB;
        return nCode;
    }
    if (!S_ISREG(stA.st_mode) || !S_ISREG(stB.st_mode) || stA.st_size != stB.st_size)
        return WinError::Success;
    const int fdA = openRegular(szA, stA);
    if (fdA < 0)
        return errno == EINVAL ? int(WinError::Success) : lastCode();
    const int fdB = openRegular(szB, stB);
    if (fdB < 0) {
        const int nCode = errno == EINVAL ? int(WinError::Success) : lastCode();
        ::close(fdA);
        return nCode;
    }
    const int nCode = sameBytes(fdA, fdB, blSame, fnKeepGoing);
    ::close(fdA);
    ::close(fdB);
    return nCode;
}

int CLinuxFileSystem::listDir(const QString &szPath, QList<CDirEntry> &stEntries)
{
    stEntries.clear();
    const Path szFolder = encode(szPath);
    // O_NOFOLLOW: a link in place of the folder is not walked into.
    const int fd = ::open(szFolder.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lastCode();
    DIR *lpDir = ::fdopendir(fd);
    if (!lpDir) {
        const int nCode = lastCode();
        ::close(fd);
        return nCode;
    }
    int nCode = WinError::Success;
    for (;;) {
        errno = 0;
        const struct dirent *lpEntry = ::readdir(lpDir);
        if (!lpEntry) {
            nCode = errno ? lastCode() : WinError::Success;
            break;
        }
        const char *szName = lpEntry->d_name;
        if (std::strcmp(szName, ".") == 0 || std::strcmp(szName, "..") == 0)
            continue;
        CDirEntry entry;
        entry.name = QFile::decodeName(szName);
        // Only a name read with a replacement character can have failed to decode.
        if (entry.name.contains(QChar::ReplacementCharacter))
            entry.undecodable = encode(entry.name) != szName;
        entry.kind = kindOfDirEntry(fd, *lpEntry);
        // One that vanished meanwhile is left out.
        if (entry.kind != EmEntryKind::None)
            stEntries.append(entry);
    }
    ::closedir(lpDir);
    return nCode;
}

int CLinuxFileSystem::readLink(const QString &szPath, QString &szTarget)
{
    const Path sz = encode(szPath);
    QByteArray szBuffer(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlink(sz.constData(), szBuffer.data(), size_t(szBuffer.size()));
        if (n < 0)
            return lastCode();
        if (n < szBuffer.size()) {
            szBuffer.truncate(int(n));
            szTarget = QFile::decodeName(szBuffer);
            return WinError::Success;
        }
        szBuffer.resize(szBuffer.size() * 2);
    }
}

int CLinuxFileSystem::makeLink(const QString &szTarget, const QString &szPath)
{
    return ::symlink(encode(szTarget).constData(), encode(szPath).constData()) == 0 ? 0 : lastCode();
}

int CLinuxFileSystem::realPath(const QString &szPath, QString &szReal)
{
    char *lpReal = ::realpath(encode(szPath).constData(), nullptr);
    if (!lpReal)
        return lastCode();
    szReal = QFile::decodeName(lpReal);
    ::free(lpReal);
    return WinError::Success;
}

// Offset of local time from UTC at a moment. Offsets only change on whole quarter
// hours, so one look-up per quarter hour serves every moment in it: building a
// local date-time for each entry would cost several microseconds.
static int localOffsetAt(qint64 nSecs)
{
    thread_local QHash<qint64, int> s_offsets;
    const qint64 nQuarter = nSecs >= 0 ? nSecs / 900 : (nSecs - 899) / 900;
    const auto it = s_offsets.constFind(nQuarter);
    if (it != s_offsets.constEnd())
        return *it;
    const time_t nStart = time_t(nQuarter * 900);
    struct tm stLocal;
    const int nOffset = ::localtime_r(&nStart, &stLocal) ? int(stLocal.tm_gmtoff) : 0;
    if (s_offsets.size() > 4096)
        s_offsets.clear();
    s_offsets.insert(nQuarter, nOffset);
    return nOffset;
}

static QDateTime localTimeOf(const struct statx_timestamp &stTime)
{
    const qint64 nMs = qint64(stTime.tv_sec) * 1000 + stTime.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(nMs, Qt::OffsetFromUTC, localOffsetAt(stTime.tv_sec));
}

int CLinuxFileSystem::entryStatus(const QString &szPath, CEntryStatus &stStatus)
{
    stStatus = CEntryStatus();
    const Path sz = encode(szPath);
    const unsigned nMask = STATX_TYPE | STATX_INO | STATX_BTIME | STATX_MTIME | STATX_ATIME;
    struct statx stx;
    // The entry itself first: for all but a link that one look is the whole answer.
    if (::statx(AT_FDCWD, sz.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, nMask, &stx) != 0)
        return lastCode();
    stStatus.id = keptIdentity(idOf(stx));
    if (S_ISLNK(stx.stx_mode) && ::statx(AT_FDCWD, sz.constData(), AT_STATX_SYNC_AS_STAT, nMask, &stx) != 0)
        return lastCode();
    stStatus.targetId = keptIdentity(idOf(stx)); // a link's target, after the second look
    stStatus.kind = kindOfMode(stx.stx_mode);
    if (stx.stx_mask & STATX_BTIME)
        stStatus.creation = localTimeOf(stx.stx_btime);
    if (stx.stx_mask & STATX_MTIME) {
        stStatus.lastWrite = localTimeOf(stx.stx_mtime);
        stStatus.subMillis.lastWrite = qint32(stx.stx_mtime.tv_nsec % 1000000);
    }
    if (stx.stx_mask & STATX_ATIME) {
        stStatus.lastAccess = localTimeOf(stx.stx_atime);
        stStatus.subMillis.lastAccess = qint32(stx.stx_atime.tv_nsec % 1000000);
    }
    return WinError::Success;
}

int CLinuxFileSystem::replaceEntry(const QString &szNew, const QString &szPath)
{
    return ::rename(encode(szNew).constData(), encode(szPath).constData()) == 0 ? 0 : lastCode();
}
