#include "EntryCopy.h"

#include "CLinuxFileSystem.h"
#include "EntryIdentity.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace LinuxPaths;
using namespace EntryIdentity;

namespace {

// How often a link rewritten while it is read is read again.
constexpr int kLinkReadTries = 8;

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

} // namespace

namespace EntryCopy {

int copyRegular(const Path &szSrc, const Path &szDst, CEntryId *lpMade, EmKeep emKeep)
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

} // namespace EntryCopy

using EntryCopy::EmKeep;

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
        nCode = EntryCopy::copyRegular(szSrc, szDst, nullptr, EmKeep::AsMoved);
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
