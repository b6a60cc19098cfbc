#include "MadeFolders.h"

#include "FileSystem.h"
#include "FolderPath.h"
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
// folder there is judged the one made (CEntryId::judge: its numbers where they
// last) and carries its mark (or, unmarked, the same fine creation time).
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
        || !stNow.proven(stMade.id, CEntryId::EmAsk::Entry) || szMark != stMade.mark)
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

// What is told of each level made here (FolderPath::MadeLevel): noted, and marked
// with szMark, prepended to lpMade. The hold proves it only while the run lasts;
// the mark, where the file system keeps it, for as long as the folder is there.
FolderPath::MadeLevel noteMade(IFileSystem &fs, const QByteArray &szMark, CMadeFolders *lpMade)
{
    return [&fs, szMark, lpMade](const QString &szPath, const CHeldFolder &stHeld, const CEntryId &stId) {
        CMadeFolder stMade{szPath, stId, QByteArray(), stHeld};
        if (fs.markHeldDir(szPath, stHeld, szMark) == WinError::Success)
            stMade.mark = szMark;
        note(stMade);
        if (lpMade)
            lpMade->prepend(stMade);
    };
}

// How many other names makeOwnSubFolder tries before it gives up.
constexpr int kOtherNames = 99;

} // namespace

int makePath(const QString &szPath, CMadeFolders *lpMade, QString *lpRefused, CHeldFolder *lpHeld)
{
    IFileSystem &fs = fileSystem();
    return FolderPath::make(fs, QDir::cleanPath(szPath), FolderPath::EmThere::AsChosen,
                            noteMade(fs, newMark(), lpMade), lpRefused, lpHeld);
}

namespace {

// szParent cleaned, ending in a separator.
QString subFolderParent(const QString &szParent)
{
    const QString szClean = QDir::cleanPath(szParent);
    return szClean.endsWith(QLatin1Char('/')) ? szClean : szClean + QLatin1Char('/');
}

// The nth name makeOwnSubFolder tries in szIn: szName itself, then szName(1) ...
QString subFolderTry(const QString &szIn, const QString &szName, int n)
{
    return n == 0 ? szIn + szName : QStringLiteral("%1%2(%3)").arg(szIn, szName).arg(n);
}

// Whether szPath is a folder of this user's itself (a link not followed), as
// makeOwnSubFolder would take it: looked at through a hold let go at once.
bool isOwnFolder(IFileSystem &fs, const QString &szPath)
{
    CHeldFolder held;
    return fs.holdOwnFolder(szPath, held) == WinError::Success;
}

} // namespace

QString foreseeOwnSubFolder(const QString &szParent, const QString &szName)
{
    IFileSystem &fs = fileSystem();
    const QString szIn = subFolderParent(szParent);
    for (int n = 0; n <= kOtherNames; ++n) {
        const QString szTry = subFolderTry(szIn, szName, n);
        EmEntryKind emKind = EmEntryKind::None;
        if (fs.entryKind(szTry, emKind) != WinError::Success || emKind == EmEntryKind::None
            || (emKind == EmEntryKind::Folder && isOwnFolder(fs, szTry)))
            return szTry;
    }
    return szIn + szName;
}

int makeOwnSubFolder(const QString &szParent, const QString &szName, QString &szFolder, CMadeFolders *lpMade,
                     QString *lpRefused, CHeldFolder *lpHeld)
{
    IFileSystem &fs = fileSystem();
    const QString szIn = subFolderParent(szParent);
    szFolder = szIn + szName;
    CHeldFolder parent;
    int nCode = makePath(QDir::cleanPath(szParent), lpMade, lpRefused, &parent);
    if (nCode != WinError::Success)
        return nCode;
    const FolderPath::MadeLevel fnMade = noteMade(fs, newMark(), lpMade);
    for (int n = 0; n <= kOtherNames; ++n) {
        const QString szTry = subFolderTry(szIn, szName, n);
        CHeldFolder held;
        nCode = FolderPath::makeLevel(fs, szTry, parent, fnMade, held);
        if (nCode != WinError::AlreadyExists) {
            if (nCode == WinError::Success) {
                szFolder = szTry;
                if (lpHeld)
                    *lpHeld = held;
            }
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
         szLevel = FolderPath::parentOf(szLevel)) {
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
