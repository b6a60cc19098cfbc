#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// A real folder (not a link) of this user that only this user may enter.
bool isPrivateFolder(const QString &strPath)
{
    if (strPath.isEmpty() || !QDir::isAbsolutePath(strPath))
        return false;
    const QByteArray path = QFile::encodeName(strPath);
    struct stat stInfo{};
    if (::lstat(path.constData(), &stInfo) != 0 || !S_ISDIR(stInfo.st_mode) || stInfo.st_uid != ::geteuid())
        return false;
    if ((stInfo.st_mode & 077) == 0)
        return true;
    // This user's own folder open to others is closed again.
    return ::chmod(path.constData(), S_IRWXU) == 0;
}

QString ownFallbackFolder()
{
    const QString strPath = QDir::tempPath() + QStringLiteral("/Velmo-runtime-%1").arg(::geteuid());
    // Made in one step with its final mode; a name someone else holds is refused above.
    if (::mkdir(QFile::encodeName(strPath).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return QString();
    return isPrivateFolder(strPath) ? strPath : QString();
}
}

QString runtimeFolder()
{
    const QString strXdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(strXdg))
        return strXdg;
    return ownFallbackFolder();
}

QString runtimeEntryPath(const QString &strName)
{
    const QString strFolder = runtimeFolder();
    if (strFolder.isEmpty() || strName.isEmpty() || strName.contains(QLatin1Char('/')) || strName == QLatin1String(".")
        || strName == QLatin1String(".."))
        return QString();
    const QString strPath = strFolder + QLatin1Char('/') + strName;
    const QByteArray path = QFile::encodeName(strPath);
    struct stat stInfo{};
    if (::lstat(path.constData(), &stInfo) != 0 || stInfo.st_uid == ::geteuid())
        return strPath;
    // Nobody else can enter the folder any more, so once gone it stays gone.
    const int nResult = S_ISDIR(stInfo.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    return nResult == 0 || errno == ENOENT ? strPath : QString();
}
