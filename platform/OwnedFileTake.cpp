/*
 * Takes a file out of a folder in one pass: the folder is resolved and the name vetted, the file
 * is opened, judged and read through its descriptor, and its name is unlinked last. Type, owner
 * and size are asked of the open descriptor, so a file swapped in under the name afterwards cannot
 * pass on the strength of the old one. The caller's buffer is written only once those checks hold.
 */
#include "OwnedFileTake.h"

#include <QFileInfo>

#include <cerrno>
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

bool takeOwnedFile(const QString &strFolder, const QString &strName, qint64 nMaxBytes, QByteArray *lpData)
{
    // Links in the folder's own path are resolved here, since O_NOFOLLOW refuses a link only in
    // the last part of a path. A missing folder gives an empty string.
    const QString strCanonical = QFileInfo(strFolder).canonicalFilePath();
    if (strCanonical.isEmpty() || !isPlainName(strName) || !lpData)
        return false;
    const QByteArray path = (strCanonical + QLatin1Char('/') + strName).toLocal8Bit();
    // O_NONBLOCK: a pipe put in the file's place must not hold the reader.
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat stInfo{};
    const bool blOk = ::fstat(fd, &stInfo) == 0 && S_ISREG(stInfo.st_mode) && stInfo.st_uid == ::geteuid() &&
                      stInfo.st_size <= nMaxBytes && readAll(fd, stInfo.st_size, lpData);
    ::close(fd);
    if (!blOk)
        return false;
    // Removed only while the name still holds the file that was read.
    struct stat stNow{};
    if (::lstat(path.constData(), &stNow) == 0 && stNow.st_dev == stInfo.st_dev && stNow.st_ino == stInfo.st_ino)
        ::unlink(path.constData());
    return true;
}
