/*
 * Opens regular files and compares two of them in 64 KiB pieces, reading from each descriptor's
 * current offset and leaving both open for the caller to close.
 */
#include "ContentCompare.h"

#include <QByteArray>

#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace LinuxPaths;

namespace {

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
        // A read may return less than asked before the end, so the pieces are gathered until full;
        // otherwise sameBytes would take a short read for the end.
        nDone += size_t(n);
    }
    return ssize_t(nDone);
}

} // namespace

namespace ContentCompare {

int openRegular(const Path &szPath, struct stat &st)
{
    return openRegularAt(AT_FDCWD, szPath, st);
}

int openRegularAt(int fdDir, const QByteArray &szName, struct stat &st)
{
    // O_NONBLOCK keeps a FIFO under this name from blocking the open, as the kind is checked only
    // afterwards.
    const int fd = ::openat(fdDir, szName.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after close, which may change errno itself.
        errno = EINVAL;
        return -1;
    }
    return fd;
}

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
        // Success only says the comparison finished; blSame is still false here. Two equal files
        // of 65536 bytes pass this twice, the second time with 0 bytes each, and then count as the
        // same.
        if (nA != nB || std::memcmp(stA.constData(), stB.constData(), size_t(nA)) != 0)
            return WinError::Success;
        // Fewer than a piece: both files ended.
        if (size_t(nA) < kPiece) {
            blSame = true;
            return WinError::Success;
        }
    }
}

} // namespace ContentCompare
