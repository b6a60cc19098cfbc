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
    QDir().mkpath(QFileInfo(strPath).absolutePath());
    const QByteArray path = QFile::encodeName(strPath);
    // Made with its final mode, never open to others for a moment.
    if (::mkdir(path.constData(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    struct stat stInfo{};
    if (::lstat(path.constData(), &stInfo) != 0 || !S_ISDIR(stInfo.st_mode) || stInfo.st_uid != ::geteuid())
        return false;
    return (stInfo.st_mode & 077) == 0 || ::chmod(path.constData(), S_IRWXU) == 0;
}

bool makePrivateFile(const QString &strPath)
{
    if (strPath.isEmpty())
        return false;
    const QByteArray path = QFile::encodeName(strPath);
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK,
                          S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    struct stat stInfo{};
    bool blOk = ::fstat(fd, &stInfo) == 0 && S_ISREG(stInfo.st_mode) && stInfo.st_uid == ::geteuid();
    if (blOk && (stInfo.st_mode & 077) != 0)
        blOk = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0;
    ::close(fd);
    return blOk;
}
