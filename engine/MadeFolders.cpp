#include "MadeFolders.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QDir>
#include <QHash>
#include <mutex>

namespace MadeFolders {

namespace {

// A made folder as the list keeps it: its hold only while someone else keeps it.
struct CNoted
{
    CEntryId id;
    CHeldFolder::Weak held;
};

struct CMadeList
{
    std::mutex mutex;
    QHash<QString, CNoted> folders;
};

CMadeList &madeList()
{
    static CMadeList s_list;
    return s_list;
}

void note(const CMadeFolder &stMade)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    stList.folders.insert(stMade.path, {stMade.id, CHeldFolder::Weak(stMade.held)});
}

bool findNoted(const QString &szPath, CMadeFolder &stMade)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    const auto it = stList.folders.constFind(szPath);
    if (it == stList.folders.constEnd())
        return false;
    stMade = {szPath, it->id, it->held.lock()};
    return true;
}

// Forgets stMade, unless the list knows another folder made at its path since.
void forget(const CMadeFolder &stMade)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    const auto it = stList.folders.find(stMade.path);
    if (it != stList.folders.end() && it->held.lock().hold() == stMade.held.hold() && it->id == stMade.id)
        stList.folders.erase(it);
}

// Whether the path of stMade leads to that very folder now: held, the path leads
// to what is held; held no longer, only a creation time can tell it from a folder
// made again on its freed inode.
bool isStill(IFileSystem &fs, const CMadeFolder &stMade)
{
    if (!stMade.held.isNull()) {
        bool blSame = false;
        return fs.isHeldFolder(stMade.path, stMade.held, blSame) == WinError::Success && blSame;
    }
    CEntryId stNow;
    return stMade.id.birthTellsNewEntries() && fs.entryId(stMade.path, stNow) == WinError::Success
        && stNow == stMade.id;
}

int removeOne(IFileSystem &fs, const CMadeFolder &stMade)
{
    if (!stMade.held.isNull())
        return fs.removeHeldDir(stMade.path, stMade.held);
    return isStill(fs, stMade) ? fs.removeDir(stMade.path) : WinError::EntryReplaced;
}

// The parent of a clean absolute path; empty for the root.
QString parentOf(const QString &szPath)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    return nSlash > 0 ? szPath.left(nSlash) : QString();
}

} // namespace

int makePath(const QString &szPath, CMadeFolders *lpMade)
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
        CMadeFolder stMade;
        stMade.path = stMissing.at(i);
        // Past the cap a folder is made unheld: its undo leaves it unless its
        // creation time proves it the same.
        const int nCode = CHeldFolder::heldCount() < kMaxHeld ? fs.makeHeldDir(stMade.path, stMade.held)
                                                               : fs.makeDir(stMade.path);
        // Taken (183) is someone else's folder, made since the look, or no folder:
        // the last look below tells.
        if (nCode != WinError::Success || fs.entryId(stMade.path, stMade.id) != WinError::Success)
            continue;
        // Where its creation time tells it from a folder made again on its inode,
        // that proves it, and nothing is held: a held folder keeps its disk from
        // being unmounted.
        if (stMade.id.birthTellsNewEntries())
            stMade.held = CHeldFolder();
        note(stMade);
        if (lpMade)
            lpMade->prepend(stMade);
    }
    return fs.makePath(szClean);
}

CMadeFolders madeFrom(const QString &szFolder)
{
    IFileSystem &fs = fileSystem();
    CMadeFolders stChain;
    CMadeFolder stMade;
    for (QString szLevel = QDir::cleanPath(szFolder); !szLevel.isEmpty() && findNoted(szLevel, stMade)
                                                      && isStill(fs, stMade);
         szLevel = parentOf(szLevel))
        stChain.append(stMade);
    return stChain;
}

void removeWhileEmpty(const CMadeFolders &stMade)
{
    IFileSystem &fs = fileSystem();
    for (const CMadeFolder &stLevel : stMade) {
        if (removeOne(fs, stLevel) != WinError::Success)
            return;
        forget(stLevel);
    }
}

} // namespace MadeFolders
