#include "MadeFolders.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QDir>
#include <QHash>
#include <mutex>

namespace MadeFolders {

namespace {

struct CMadeList
{
    std::mutex mutex;
    QHash<QString, CEntryId> ids;
};

CMadeList &madeList()
{
    static CMadeList s_list;
    return s_list;
}

void forget(const QString &szPath)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    stList.ids.remove(szPath);
}

// The parent of a clean absolute path; empty for the root.
QString parentOf(const QString &szPath)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    return nSlash > 0 ? szPath.left(nSlash) : QString();
}

} // namespace

void note(const QString &szPath, const CEntryId &stId)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    stList.ids.insert(szPath, stId);
}

bool isMade(const QString &szPath, const CEntryId &stId)
{
    if (stId.isNull())
        return false;
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    const auto it = stList.ids.constFind(szPath);
    return it != stList.ids.constEnd() && *it == stId;
}

int makePath(const QString &szPath, QStringList *lpMade)
{
    IFileSystem &fs = fileSystem();
    const QString szClean = QDir::cleanPath(szPath);
    QStringList stMissing; // deepest first
    EmEntryKind emKind = EmEntryKind::None;
    for (QString szLevel = szClean; !szLevel.isEmpty(); szLevel = parentOf(szLevel)) {
        if (fs.entryKind(szLevel, emKind) == WinError::Success && emKind != EmEntryKind::None)
            break;
        stMissing.append(szLevel);
    }
    for (int i = stMissing.size() - 1; i >= 0; --i) {
        const QString &szLevel = stMissing.at(i);
        // Taken (183) is someone else's folder, made since the look, or no folder:
        // the last look below tells.
        if (fs.makeDir(szLevel) != WinError::Success)
            continue;
        CEntryId stId;
        if (fs.entryId(szLevel, stId) != WinError::Success)
            continue;
        note(szLevel, stId);
        if (lpMade)
            lpMade->append(szLevel);
    }
    return fs.makePath(szClean);
}

void removeWhileEmpty(const QString &szFolder)
{
    IFileSystem &fs = fileSystem();
    for (QString szLevel = QDir::cleanPath(szFolder); !szLevel.isEmpty(); szLevel = parentOf(szLevel)) {
        CEntryId stId;
        if (fs.entryId(szLevel, stId) != WinError::Success || !isMade(szLevel, stId)
            || fs.removeDir(szLevel) != WinError::Success)
            return;
        forget(szLevel);
    }
}

} // namespace MadeFolders
