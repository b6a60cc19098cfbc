/*
 * Refuses the plain rename with EXDEV, as between two file systems, and disturbs the copying calls
 * as the public fields say before passing them on.
 */
#include "CInterferedCopyFileSystem.h"

#include "TestFiles.h"

#include <QFile>

#include <cerrno>
#include <utility>

int CInterferedCopyFileSystem::renameNoReplace(const QByteArray &, const QByteArray &)
{
    errno = EXDEV;
    return -1;
}

bool CInterferedCopyFileSystem::copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester)
{
    if (!replaced.isEmpty()) {
        QFile::remove(replaced);
        // Emptying the field as it is read limits the replacement to one copy, until a test sets
        // it again.
        TestFiles::write(std::exchange(replaced, QString()), "theirs");
    }
    if (writeErrno != 0) {
        errno = writeErrno;
        return false;
    }
    return CLinuxFileSystem::copyBytes(fdIn, fdOut, lpDigester);
}

int CInterferedCopyFileSystem::changeModeOfOpen(int fd, unsigned nMode)
{
    if (modeErrno != 0) {
        errno = modeErrno;
        return -1;
    }
    return CLinuxFileSystem::changeModeOfOpen(fd, nMode);
}
