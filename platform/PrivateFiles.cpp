/*
 * Makes folders and files closed to other users, and tightens ones this user already has. Folders
 * are judged by path with lstat, files through the descriptor that openPrivateFile returns, which
 * both file functions share and must close. Ownership is checked before any mode is changed.
 */
#include "PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool makePrivateFolder(const QString &strPath)
{
    if (strPath.isEmpty())
        return false;
    // Parents get the default mode; only the last folder is made 0700. A failure here shows up in
    // the mkdir below.
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    const QByteArray path = QFile::encodeName(strPath);
    // Made with its final mode, never open to others for a moment.
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat stInfo{};
    if (::lstat(path.constData(), &stInfo) != 0 || !S_ISDIR(stInfo.st_mode) || stInfo.st_uid != ::geteuid())
        return false;
    // An existing 0750 folder gives 0750 & 077 = 050, so it is set to 0700.
    return (stInfo.st_mode & 077) == 0 || ::chmod(path.constData(), S_IRWXU) == 0;
}

namespace {
// Opens strPath for writing without following a link, as this user's regular
// file closed to others; -1 for anything else.
int openPrivateFile(const QString &strPath, int nFlags)
{
    if (strPath.isEmpty())
        return -1;
    const QByteArray path = QFile::encodeName(strPath);
    // With O_NONBLOCK, opening a pipe that has no reader fails at once instead of waiting for one.
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | nFlags,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return -1;
    struct stat stInfo{};
    bool blOk = ::fstat(fd, &stInfo) == 0 && S_ISREG(stInfo.st_mode) && stInfo.st_uid == ::geteuid();
    // The mode given to open counts only for a new file: an existing 0644 one gives 044 here and
    // is set to 0600.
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
    const int fd = openPrivateFile(strPath, O_APPEND);
    if (fd < 0)
        return false;
    const qint64 nSize = data.size();
    qint64 nDone = 0;
    while (nDone < nSize) {
        const ssize_t nWritten = ::write(fd, data.constData() + nDone, size_t(nSize - nDone));
        if (nWritten < 0 && errno == EINTR)
            continue;
        if (nWritten <= 0)
            break;
        nDone += qint64(nWritten);
    }
    // The close comes first in the condition so that the descriptor is released after a short
    // write too.
    return ::close(fd) == 0 && nDone == nSize;
}
