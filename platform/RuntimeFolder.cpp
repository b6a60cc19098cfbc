#include "RuntimeFolder.h"

#include "EntryAside.h"
#include "LinuxPaths.h"
#include "OwnEntry.h"
#include "PrivateFiles.h"
#include "WinError.h"

#include <QDir>
#include <QMutex>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr int kStandInNames = 16;

// A real folder (not a link) of this user that only this user may enter.
bool isPrivateFolder(const QString &strPath)
{
    if (strPath.isEmpty() || !QDir::isAbsolutePath(strPath))
        return false;
    // This user's own folder open to others is closed again.
    return closeOwnFolder(strPath);
}

// The names standing in for strPath where it is blocked: "<strPath>~2" … "~16".
QStringList standInNames(const QString &strPath)
{
    QStringList stNames;
    for (int n = 2; n <= kStandInNames; ++n)
        stNames << strPath + QStringLiteral("~%1").arg(n);
    return stNames;
}

// Says once per process what is blocked (strBlocked, the entry and why) and
// what stands in for it.
void warnBlocked(const QString &strBlocked, const QString &strUsed)
{
    static QMutex stMutex;
    static QSet<QString> stWarned;
    const QMutexLocker stLock(&stMutex);
    if (stWarned.contains(strBlocked))
        return;
    stWarned.insert(strBlocked);
    if (strUsed.isEmpty())
        qWarning("%s; no other name is free", qPrintable(strBlocked));
    else
        qWarning("%s; %s is used instead", qPrintable(strBlocked), qPrintable(strUsed));
}

// A folder "Velmo-runtime-<uid>" of this user alone in the shared temporary
// folder. Another user may hold that name there (a folder, a socket, a link, a
// pipe), and nobody but its owner can remove it: the stand-in names take its
// place, as for the entries of the runtime folder. Every process of this user
// takes the same one: a folder this user already has under one of the names
// comes first (a name before it may have been freed since), else the first
// that can be made, in one step with its final mode.
QString ownFallbackFolder()
{
    const QString strPath = QDir::tempPath() + QStringLiteral("/Velmo-runtime-%1").arg(::geteuid());
    const QStringList stNames = QStringList{strPath} + standInNames(strPath);
    QString strFound;
    for (const QString &strName : stNames) {
        if (isPrivateFolder(strName)) {
            strFound = strName;
            break;
        }
    }
    for (int i = 0; strFound.isEmpty() && i < stNames.size(); ++i) {
        const QByteArray path = LinuxPaths::encode(stNames[i]);
        if ((::mkdir(path.constData(), S_IRWXU) == 0 || errno == EEXIST) && isPrivateFolder(stNames[i]))
            strFound = stNames[i];
    }
    if (strFound != strPath)
        warnBlocked(QStringLiteral("runtime folder %1 is not a folder of this user alone").arg(strPath), strFound);
    return strFound;
}
}

bool isUsableRuntimeEntry(int fdFolder, const QByteArray &szName, const EntryAside::CCalls &stCalls)
{
    struct statx stx;
    if (::statx(fdFolder, szName.constData(), AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_UID, &stx) != 0
        || OwnEntry::isOwn(stx))
        return true;
    const int nCode = EntryAside::removeIfProven(
        fdFolder, szName, "~velmo-planted-",
        [](int, const QByteArray &, const struct statx &stAside) {
            return !OwnEntry::isOwn(stAside) ? int(WinError::Success) : int(WinError::EntryReplaced);
        },
        nullptr, stCalls);
    // Gone, or this user's own by now.
    return nCode == WinError::Success || nCode == WinError::FileNotFound || nCode == WinError::EntryReplaced;
}

QString runtimeFolder()
{
    const QString strXdg = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(strXdg))
        return strXdg;
    return ownFallbackFolder();
}

QString runtimeEntryPath(const QString &strName, const QStringList &stCompanions)
{
    const QString strFolder = runtimeFolder();
    if (strFolder.isEmpty() || strName.isEmpty() || strName.contains(QLatin1Char('/')) || strName == QLatin1String(".")
        || strName == QLatin1String(".."))
        return QString();
    const QString strPath = strFolder + QLatin1Char('/') + strName;
    // Entries are looked at and removed through the folder opened once, never
    // through a link put in its place.
    const int fdFolder =
        ::open(LinuxPaths::encode(strFolder).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fdFolder < 0)
        return QString();
    // The first entry of a candidate and its companions that stays blocked.
    const auto blocked = [&stCompanions, &strFolder, fdFolder](const QString &strCandidate) {
        for (const QString &strSuffix : QStringList{QString()} + stCompanions) {
            if (!isUsableRuntimeEntry(fdFolder, LinuxPaths::encode(strCandidate + strSuffix)))
                return strFolder + QLatin1Char('/') + strCandidate + strSuffix;
        }
        return QString();
    };
    QString strUsed;
    const QString strBlocked = blocked(strName);
    if (strBlocked.isEmpty()) {
        strUsed = strPath;
    } else {
        // The same stand-in for every process of this user: the folder is closed,
        // so which names are blocked no longer changes.
        for (const QString &strStandIn : standInNames(strName)) {
            if (blocked(strStandIn).isEmpty()) {
                strUsed = strFolder + QLatin1Char('/') + strStandIn;
                break;
            }
        }
        warnBlocked(QStringLiteral("runtime entry %1 is another user's and cannot be removed").arg(strBlocked),
                    strUsed);
    }
    ::close(fdFolder);
    return strUsed;
}
