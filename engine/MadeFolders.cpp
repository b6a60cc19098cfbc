#include "MadeFolders.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <mutex>

namespace MadeFolders {

namespace {

// A made folder as the list keeps it: its hold only while its run keeps it.
struct CNoted
{
    CEntryId id;
    QByteArray mark;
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
    stList.folders.insert(stMade.path, {stMade.id, stMade.mark, CHeldFolder::Weak(stMade.held)});
}

bool findNoted(const QString &szPath, CMadeFolder &stMade)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    const auto it = stList.folders.constFind(szPath);
    if (it == stList.folders.constEnd())
        return false;
    stMade = {szPath, it->id, it->mark, it->held.lock()};
    return true;
}

// Forgets stMade, unless the list knows another folder made at its path since.
void forget(const CMadeFolder &stMade)
{
    CMadeList &stList = madeList();
    const std::lock_guard<std::mutex> locker(stList.mutex);
    const auto it = stList.folders.find(stMade.path);
    if (it != stList.folders.end() && it->id.sameNumbers(stMade.id) && it->mark == stMade.mark)
        stList.folders.erase(it);
}

// A mark of one run: 128 bits from the system's own source, which nobody guesses.
QByteArray newMark()
{
    quint32 nWords[4];
    QRandomGenerator::system()->fillRange(nWords);
    return QByteArray(reinterpret_cast<const char *>(nWords), int(sizeof nWords)).toHex();
}

// Whether anything but its run's hold can prove stMade the folder made: its mark,
// or a creation time that tells a folder made again on its freed inode.
bool isProvable(const CMadeFolder &stMade)
{
    return !stMade.mark.isEmpty() || stMade.id.birthTellsNewEntries();
}

// A hold on the folder at the path of stMade while it is proven that very folder,
// else a null one: held by its run, the path leads to what is held; later, the
// folder there has the identity it had and carries its mark (or, unmarked, the
// same fine creation time).
CHeldFolder provenHold(IFileSystem &fs, const CMadeFolder &stMade)
{
    if (!stMade.held.isNull()) {
        bool blSame = false;
        return fs.isHeldFolder(stMade.path, stMade.held, blSame) == WinError::Success && blSame ? stMade.held
                                                                                                 : CHeldFolder();
    }
    CHeldFolder held;
    CEntryId stNow;
    QByteArray szMark;
    if (!isProvable(stMade) || fs.holdDir(stMade.path, held, stNow, szMark) != WinError::Success
        || !stNow.sameNumbers(stMade.id) || szMark != stMade.mark)
        return CHeldFolder();
    return held;
}

// Whether szPath is an empty folder now (a link not followed).
bool isEmptyFolder(IFileSystem &fs, const QString &szPath)
{
    EmEntryKind emKind = EmEntryKind::None;
    QList<CDirEntry> stEntries;
    return fs.entryKind(szPath, emKind) == WinError::Success && emKind == EmEntryKind::Folder
        && fs.listDir(szPath, stEntries) == WinError::Success && stEntries.isEmpty();
}

// Makes the folder szPath, as makeHeldDir does, and notes, holds and marks it with
// szMark, prepended to lpMade, when it was made here: makeHeldDir's code.
int makeOne(IFileSystem &fs, const QString &szPath, const QByteArray &szMark, CMadeFolders *lpMade)
{
    CMadeFolder stMade;
    stMade.path = szPath;
    // Its identity is read through the hold, with the inode generation: a folder
    // made again on the same inode number later (carrying a copy of the mark, as
    // cp -a gives it) is told from it.
    const int nCode = fs.makeHeldDir(stMade.path, stMade.held, &stMade.id);
    if (nCode != WinError::Success || stMade.id.isNull())
        return nCode;
    // The hold proves it only while the run lasts; the mark, where the file
    // system keeps it, for as long as the folder is there.
    if (!stMade.held.isNull() && fs.markHeldDir(stMade.path, stMade.held, szMark) == WinError::Success)
        stMade.mark = szMark;
    note(stMade);
    if (lpMade)
        lpMade->prepend(stMade);
    return nCode;
}

// Whether szPath is a folder of this user's, a link not followed.
bool isOwnFolder(IFileSystem &fs, const QString &szPath)
{
    bool blOwn = false;
    return fs.isOwnFolder(szPath, blOwn) == WinError::Success && blOwn;
}

// How many other names makeOwnSubFolder tries before it gives up.
constexpr int kOtherNames = 99;

// The parent of a clean absolute path; empty for the root.
QString parentOf(const QString &szPath)
{
    const int nSlash = szPath.lastIndexOf(QLatin1Char('/'));
    return nSlash > 0 ? szPath.left(nSlash) : QString();
}

} // namespace

int makePath(const QString &szPath, CMadeFolders *lpMade, QString *lpRefused)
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
    const QByteArray szMark = newMark();
    for (int i = stMissing.size() - 1; i >= 0; --i) {
        // Taken (183) since the look: by this user, it serves; by anyone else, or
        // anything but a folder, it would receive what the run puts there.
        if (makeOne(fs, stMissing.at(i), szMark, lpMade) == WinError::AlreadyExists
            && !isOwnFolder(fs, stMissing.at(i))) {
            if (lpRefused)
                *lpRefused = stMissing.at(i);
            return WinError::AlreadyExists;
        }
    }
    return fs.makePath(szClean);
}

int makeOwnSubFolder(const QString &szParent, const QString &szName, QString &szFolder, CMadeFolders *lpMade,
                     QString *lpRefused)
{
    IFileSystem &fs = fileSystem();
    const QString szClean = QDir::cleanPath(szParent);
    const QString szIn = szClean.endsWith(QLatin1Char('/')) ? szClean : szClean + QLatin1Char('/');
    szFolder = szIn + szName;
    int nCode = makePath(szClean, lpMade, lpRefused);
    if (nCode != WinError::Success)
        return nCode;
    const QByteArray szMark = newMark();
    for (int n = 0; n <= kOtherNames; ++n) {
        const QString szTry = n == 0 ? szFolder : QStringLiteral("%1%2(%3)").arg(szIn, szName).arg(n);
        nCode = makeOne(fs, szTry, szMark, lpMade);
        if (nCode == WinError::AlreadyExists && isOwnFolder(fs, szTry))
            nCode = WinError::Success;
        if (nCode != WinError::AlreadyExists) {
            if (nCode == WinError::Success)
                szFolder = szTry;
            return nCode;
        }
    }
    if (lpRefused)
        *lpRefused = szFolder;
    return WinError::AlreadyExists;
}

CMadeFolders madeFrom(const QString &szFolder)
{
    IFileSystem &fs = fileSystem();
    CMadeFolders stChain;
    CMadeFolder stMade;
    for (QString szLevel = QDir::cleanPath(szFolder);
         !szLevel.isEmpty() && findNoted(szLevel, stMade) && !provenHold(fs, stMade).isNull();
         szLevel = parentOf(szLevel)) {
        stMade.held = CHeldFolder();
        stChain.append(stMade);
    }
    return stChain;
}

EmKeptFolder removeWhileEmpty(const CMadeFolders &stMade)
{
    IFileSystem &fs = fileSystem();
    for (const CMadeFolder &stLevel : stMade) {
        const CHeldFolder held = provenHold(fs, stLevel);
        if (held.isNull())
            return isProvable(stLevel) || !isEmptyFolder(fs, stLevel.path) ? EmKeptFolder::None
                                                                            : EmKeptFolder::Unproven;
        const int nCode = fs.removeHeldDir(stLevel.path, held);
        if (nCode == WinError::FolderKeptAside)
            return EmKeptFolder::Aside;
        if (nCode != WinError::Success)
            return EmKeptFolder::None;
        forget(stLevel);
    }
    return EmKeptFolder::None;
}

} // namespace MadeFolders
