#include "RuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>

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

namespace {
constexpr int kStandInNames = 16;

// Whether the entry strPath can serve as this user's: missing, this user's, or
// another user's that could be removed (nobody else can enter the folder any
// more, so once gone it stays gone). Another user's non-empty folder stays.
bool isUsableEntry(const QString &strPath)
{
    const QByteArray path = QFile::encodeName(strPath);
    struct stat stInfo{};
    if (::lstat(path.constData(), &stInfo) != 0 || stInfo.st_uid == ::geteuid())
        return true;
    const int nResult = S_ISDIR(stInfo.st_mode) ? ::rmdir(path.constData()) : ::unlink(path.constData());
    return nResult == 0 || errno == ENOENT;
}

// Says once per process which entry is blocked and what stands in for it.
void warnBlocked(const QString &strBlocked, const QString &strUsed)
{
    static QMutex stMutex;
    static QSet<QString> stWarned;
    const QMutexLocker stLock(&stMutex);
    if (stWarned.contains(strBlocked))
        return;
    stWarned.insert(strBlocked);
    if (strUsed.isEmpty())
        qWarning("runtime entry %s is another user's and cannot be removed; no other name is free",
                 qPrintable(strBlocked));
    else
        qWarning("runtime entry %s is another user's and cannot be removed; %s is used instead",
                 qPrintable(strBlocked), qPrintable(strUsed));
}
}

QString runtimeEntryPath(const QString &strName, const QStringList &stCompanions)
{
    const QString strFolder = runtimeFolder();
    if (strFolder.isEmpty() || strName.isEmpty() || strName.contains(QLatin1Char('/')) || strName == QLatin1String(".")
        || strName == QLatin1String(".."))
        return QString();
    const QString strPath = strFolder + QLatin1Char('/') + strName;
    // The first entry of a candidate and its companions that stays blocked.
    const auto blocked = [&stCompanions](const QString &strCandidate) {
        if (!isUsableEntry(strCandidate))
            return strCandidate;
        for (const QString &strSuffix : stCompanions) {
            if (!isUsableEntry(strCandidate + strSuffix))
                return strCandidate + strSuffix;
        }
        return QString();
    };
    const QString strBlocked = blocked(strPath);
    if (strBlocked.isEmpty())
        return strPath;
    // The same stand-in for every process of this user: the folder is closed,
    // so which names are blocked no longer changes.
    for (int n = 2; n <= kStandInNames; ++n) {
        const QString strStandIn = strPath + QStringLiteral("~%1").arg(n);
        if (blocked(strStandIn).isEmpty()) {
            warnBlocked(strBlocked, strStandIn);
            return strStandIn;
        }
    }
    warnBlocked(strBlocked, QString());
    return QString();
}
