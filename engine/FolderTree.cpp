#include "FolderTree.h"

#include "FileSystem.h"
#include "FileDeletion.h"
#include "IFileSystem.h"
#include "NameLimits.h"
#include "WinError.h"

#include <QDir>
#include <QFileInfo>
#include <QVector>

namespace {

QString childPath(const QString &szFolder, const QString &szName)
{
    return szFolder.endsWith(QLatin1Char('/')) ? szFolder + szName : szFolder + QLatin1Char('/') + szName;
}

// A folder of the source, held, and its copy, held: where the entries of one
// level of the copy are taken from and made in, by name.
struct CCopyLevel
{
    QString relative; // in the copy, "" the copy itself
    CHeldFolder from;
    CHeldFolder to;
};

// Whether a folder that could not be made says why itself: the system ran out
// of what it needs (descriptors, memory), where "cannot be made" would send the
// user looking at the disk.
bool saysItsReason(int nCode)
{
    return WinError::systemFailureOf(nCode) == WinError::EmSystemFailure::NoResources;
}

// Makes the folder szName in stIn, held in stHeld; stMade gets its identity,
// read through the hold. A folder put in its place meanwhile, or anything else
// there, is taken (183): never recorded as made, so no undo takes it for the
// copy's. Where it may have been made but could not be held, nothing goes into
// it and blUnheld is set, the code 82, or the system's where it ran out of
// descriptors or memory: the clean-up takes it once the levels of the copy are
// let go.
int makeFolder(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld, CEntryId &stMade, bool &blUnheld)
{
    const int nCode = fileSystem().makeHeldDirIn(stIn, szName, stHeld, &stMade);
    if (nCode == WinError::Success && stHeld.isNull()) {
        blUnheld = true;
        return WinError::CannotMake;
    }
    blUnheld = saysItsReason(nCode);
    return nCode;
}

// Holds the source folder szName of stIn to copy from, and reads its identity
// through the hold into stId; given a non-null stListed (what the listing read
// of it), only while it is that folder: 0, or the code (SourceChanged where
// anything else is there now).
int holdSourceLevel(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld, CEntryId &stId,
                    const CEntryId &stListed = CEntryId())
{
    IFileSystem &fs = fileSystem();
    int nCode = fs.holdFolderIn(stIn, szName, stHeld);
    stId = stHeld.id();
    if (nCode == WinError::Success && !stListed.isNull()
        && stId.judge(stListed, CEntryId::EmAsk::Entry) != CEntryId::EmVerdict::Same)
        nCode = WinError::SourceChanged;
    return nCode == WinError::AlreadyExists ? int(WinError::SourceChanged) : nCode;
}

struct CPlannedEntry
{
    QString relative;
    EmEntryKind kind;
    // A folder's, as read through its hold when it was listed; a link's, as
    // read by name in its held level then: what is copied is that very one.
    CEntryId id;
};

// Lists the tree of the folder stFolder holds (szRelative in the copy), a
// folder before its contents, before anything is copied, each level listed
// through a hold on it: 0, 1223 when stopped, kUndecodableName, or the code of
// a folder that cannot be listed. Pipes, sockets and devices are left out.
int planEntries(const CHeldFolder &stFolder, const QString &szRelative, QVector<CPlannedEntry> &stPlan,
                const std::function<bool()> &fnKeepGoing)
{
    QList<CDirEntry> stEntries;
    int nCode = fileSystem().listHeldDir(stFolder, stEntries);
    if (nCode != WinError::Success)
        return nCode;
    for (const CDirEntry &entry : stEntries) {
        // Its copy would get another name, or meet a like-named one.
        if (entry.undecodable)
            return kUndecodableName;
    }
    for (const CDirEntry &entry : stEntries) {
        if (entry.kind != EmEntryKind::Folder && entry.kind != EmEntryKind::File && entry.kind != EmEntryKind::Link)
            continue;
        const QString szRelChild = szRelative.isEmpty() ? entry.name : childPath(szRelative, entry.name);
        stPlan.append({szRelChild, entry.kind, CEntryId()});
        if (entry.kind == EmEntryKind::Link) {
            // Another link put in its place before the copy reaches it (one
            // to a private file of the user's, say) is not copied.
            nCode = fileSystem().entryIdIn(stFolder, entry.name, stPlan.last().id);
            if (nCode != WinError::Success)
                return nCode;
        }
        if (entry.kind != EmEntryKind::Folder)
            continue;
        if (!fnKeepGoing())
            return WinError::Cancelled;
        CHeldFolder held;
        nCode = holdSourceLevel(stFolder, entry.name, held, stPlan.last().id);
        if (nCode == WinError::Success)
            nCode = planEntries(held, szRelChild, stPlan, fnKeepGoing);
        if (nCode != WinError::Success)
            return nCode;
    }
    return WinError::Success;
}

// Whether every planned entry fits, under szDst, the limits of the file system the
// copy goes to: 0, or the code of the first that does not (nothing is made then).
int checkPlannedLimits(const QString &szDst, const QVector<CPlannedEntry> &stPlan)
{
    CNameLimits stLimits;
    const QString szParent = QFileInfo(szDst).path();
    for (const CPlannedEntry &entry : stPlan) {
        const QString szTo = childPath(szDst, entry.relative);
        const int nSlash = szTo.lastIndexOf(QLatin1Char('/'));
        const EmNameLimit emLimit = stLimits.check(szTo.left(nSlash), szTo.mid(nSlash + 1), szParent);
        if (emLimit != EmNameLimit::Fits)
            return emLimit == EmNameLimit::NameTooLong ? kNameTooLong : WinError::PathTooLong;
    }
    return WinError::Success;
}

// Copies the planned entries into the copy stTop made, noting each entry made.
// Each is taken by name from its held source folder and made by name in its
// held copy, the levels held as they are walked (a folder before its contents).
// A level made that could not be opened (makeFolder) sets blUnheld and szUnheld.
int copyPlanned(const CCopyLevel &stTop, const QVector<CPlannedEntry> &stPlan, CMadeEntries &stMade,
                const std::function<bool()> &fnKeepGoing, bool &blUnheld, QString &szUnheld)
{
    IFileSystem &fs = fileSystem();
    QVector<CCopyLevel> stLevels{stTop};
    for (const CPlannedEntry &entry : stPlan) {
        if (!fnKeepGoing())
            return WinError::Cancelled;
        const int nSlash = entry.relative.lastIndexOf(QLatin1Char('/'));
        const QString szIn = nSlash < 0 ? QString() : entry.relative.left(nSlash);
        const QString szName = entry.relative.mid(nSlash + 1);
        while (stLevels.size() > 1 && stLevels.last().relative != szIn)
            stLevels.removeLast();
        const CCopyLevel stLevel = stLevels.last();
        const QString szFrom = stLevel.from.pathOf(szName);
        const QString szTo = stLevel.to.pathOf(szName);
        int nCode = WinError::Success;
        CEntryId made;
        CCopyLevel stNext{entry.relative, CHeldFolder(), CHeldFolder()};
        if (entry.kind == EmEntryKind::Folder) {
            // The level listed, or nothing is copied from it.
            CEntryId idNow;
            nCode = holdSourceLevel(stLevel.from, szName, stNext.from, idNow, entry.id);
            if (nCode != WinError::Success)
                return nCode;
            nCode = makeFolder(stLevel.to, szName, stNext.to, made, blUnheld);
            if (blUnheld)
                szUnheld = entry.relative;
            if (nCode != WinError::Success && !WinError::isTargetTaken(nCode) && nCode != WinError::PathTooLong
                && nCode != WinError::FolderMoved && !saysItsReason(nCode))
                nCode = WinError::CannotMake;
        } else if (entry.kind == EmEntryKind::File) {
            // Listed as a regular file: a link or anything else there by now is
            // not what was listed, and is never followed.
            nCode = fs.copyFileIn(stLevel.from, szName, CEntryId(), stLevel.to, szName, &made);
            if (nCode == WinError::NotRegularFile)
                nCode = WinError::SourceChanged;
        } else {
            // Only the link the plan read: another there by now is not what was listed.
            nCode = fs.copyLinkIn(stLevel.from, szName, entry.id, stLevel.to, szName, &made);
            if (nCode == WinError::EntryReplaced || nCode == WinError::EntryChanged)
                nCode = WinError::SourceChanged;
        }
        nCode = lengthFailure(nCode, szFrom, szTo);
        // Our own copy holds the name already: names that differ only in case on a
        // file system that ignores it, or that the target stores alike.
        if (WinError::isTargetTaken(nCode))
            return kNameClashInside;
        if (nCode != WinError::Success)
            return nCode;
        // Each is known by what was read through it right as it was made: one put
        // in its place at once is never taken for it.
        stMade.insert(entry.relative, made);
        if (entry.kind == EmEntryKind::Folder)
            stLevels.append(stNext);
    }
    return WinError::Success;
}

// A removal of what a copy made: what it met on the way.
struct CMadeRemoval
{
    const CMadeEntries &made;
    const std::function<bool()> &keepGoing;
    const QString &source; // the folder copied
    CTimesRenewals *putBack;
    // A level the copy made but could not open (null: none; "" the copy
    // itself): taken for the one made only as a folder of this user's, held
    // now, and removed only while empty, as a folder made is taken when it is made.
    const QString *unheld;
    bool foreignKept = false;
    bool failed = false;
    bool stopped = false;
    // A folder held was no longer at its path: nothing more is removed.
    bool moved = false;

    bool isOver() const { return stopped || moved; }
    // Notes what the removal of one entry answered.
    void note(int nCode)
    {
        switch (nCode) {
        case WinError::Success:
            break;
        case WinError::Cancelled:
            stopped = true;
            break;
        case WinError::FolderMoved:
            moved = true;
            break;
        // Another entry, one changed since, or entries put into a folder since: they stay.
        case kReplacedSince:
        case kChangedSince:
        case WinError::DirNotEmpty:
            foreignKept = true;
            break;
        default:
            failed = true;
        }
    }
    // Whether the look at an entry (nCode, stNow) found the one made under
    // szRelative, as it was made; what it found otherwise is noted.
    bool isMade(int nCode, const CEntryId &stNow, const QString &szRelative)
    {
        const auto it = made.constFind(szRelative);
        if (nCode == WinError::Success && it != made.constEnd() && madeEntryCode(stNow, *it) == WinError::Success)
            return true;
        foreignKept = foreignKept || nCode == WinError::Success;
        failed = failed || nCode != WinError::Success;
        return false;
    }
};

bool isGone(int nCode)
{
    return nCode == WinError::FileNotFound || nCode == WinError::PathNotFound;
}

bool removeMadeFolder(CMadeRemoval &stRun, const CHeldFolder &stIn, const QString &szName, const QString &szRelative);

// Deletes szName of stIn, a file or link (or anything but a folder), when it is
// the one made under szRelative and still holds what the copy wrote: whether it
// is gone.
bool removeMadeFile(CMadeRemoval &stRun, const CHeldFolder &stIn, const QString &szName, const QString &szRelative)
{
    CEntryId id;
    const int nCode = fileSystem().madeEntryIdIn(stIn, szName, id);
    if (isGone(nCode))
        return true;
    if (!stRun.isMade(nCode, id, szRelative))
        return false;
    // At the top, the listed link to a folder copied as a link: its source is the link itself.
    const QString szFrom = szRelative.isEmpty() ? stRun.source : childPath(stRun.source, szRelative);
    const CBytesProof stBytes = CBytesProof::forMade(stRun.made.value(szRelative), [&]() { return szFrom; });
    const int nDeleted = deleteIfStillIn(stIn, szName, id, stBytes, stRun.keepGoing, stRun.putBack);
    stRun.note(nDeleted);
    return nDeleted == WinError::Success;
}

// Deletes szName of stIn when it is the folder made under szRelative: held (a
// link never followed), proven through the hold, its entries removed by name
// inside it, and then, only while empty and still the folder held, itself by
// name from stIn. Anything but a folder there goes to removeMadeFile. Whether
// it is gone.
bool removeMadeFolder(CMadeRemoval &stRun, const CHeldFolder &stIn, const QString &szName, const QString &szRelative)
{
    IFileSystem &fs = fileSystem();
    const bool blUnheld = stRun.unheld && szRelative == *stRun.unheld;
    CHeldFolder level;
    const int nHold = blUnheld ? fs.holdOwnFolderIn(stIn, szName, level) : fs.holdFolderIn(stIn, szName, level);
    if (nHold == WinError::AlreadyExists && blUnheld) {
        stRun.foreignKept = true;
        return false;
    }
    if (nHold == WinError::AlreadyExists)
        return removeMadeFile(stRun, stIn, szName, szRelative);
    if (isGone(nHold))
        return true;
    const CEntryId &id = level.id();
    const int nCode = nHold;
    if (blUnheld && nCode != WinError::Success) {
        stRun.failed = true;
        return false;
    }
    if (!blUnheld && !stRun.isMade(nCode, id, szRelative))
        return false;
    QList<CDirEntry> stEntries;
    if (fs.listHeldDir(level, stEntries) != WinError::Success) {
        stRun.failed = true;
        return false;
    }
    for (const CDirEntry &entry : stEntries) {
        if (!stRun.keepGoing()) {
            stRun.stopped = true;
            return false;
        }
        // A copy never makes such a name: it is not ours, and its text does not reach it.
        if (entry.undecodable) {
            stRun.foreignKept = true;
            continue;
        }
        const QString szRelChild = szRelative.isEmpty() ? entry.name : childPath(szRelative, entry.name);
        if (entry.kind == EmEntryKind::Folder)
            removeMadeFolder(stRun, level, entry.name, szRelChild);
        else
            removeMadeFile(stRun, level, entry.name, szRelChild);
        if (stRun.isOver())
            return false;
    }
    // Only while empty, and only the folder held: two looks taken now at a held inode.
    const int nRemoved = fs.removeIfProvenIn(stIn, szName, QStringLiteral("~velmo-undo-"), [&](const CAsideEntry &stAside) {
        CEntryId idNow;
        return fs.heldFolderId(level, idNow) == WinError::Success
                && idNow.judgeHeld(stAside.id, CEntryId::EmAsk::Entry) == CEntryId::EmVerdict::Same
            ? int(WinError::Success)
            : int(WinError::EntryReplaced);
    });
    stRun.note(nRemoved);
    return nRemoved == WinError::Success;
}

// szPath with its existing part resolved through links; the part that does not
// exist yet is appended as it stands.
QString resolvedPath(const QString &szPath)
{
    QString szExisting = QDir::cleanPath(QDir::current().absoluteFilePath(szPath));
    QString szRest;
    QString szReal;
    while (fileSystem().realPath(szExisting, szReal) != WinError::Success) {
        const int nSlash = szExisting.lastIndexOf(QLatin1Char('/'));
        if (nSlash <= 0)
            return QDir::cleanPath(szPath);
        szRest.prepend(szExisting.mid(nSlash));
        szExisting.truncate(nSlash);
    }
    return szReal + szRest;
}

// removeMadeTreeIn, lpUnheld a level the copy made but could not open (CMadeRemoval::unheld).
int removeMadeTree(const CHeldFolder &stIn, const QString &szName, const CMadeEntries &stMade,
                   const std::function<bool()> &fnKeepGoing, const QString &szSource, CTimesRenewals *lpPutBack,
                   const QString *lpUnheld)
{
    // The copy itself, unheld, has no identity to prove: the walk takes it as
    // such a level.
    if (!lpUnheld || !lpUnheld->isEmpty()) {
        CEntryId id;
        const int nCode = fileSystem().madeEntryIdIn(stIn, szName, id);
        if (isGone(nCode))
            return WinError::FileNotFound;
        if (nCode != WinError::Success)
            return nCode;
        if (!id.proven(stMade.value(QString()), CEntryId::EmAsk::Status))
            return kReplacedSince;
    }
    CMadeRemoval stRun{stMade, fnKeepGoing, szSource, lpPutBack, lpUnheld};
    if (removeMadeFolder(stRun, stIn, szName, QString()))
        return WinError::Success;
    // Stopped, what is left waits for the next undo.
    if (stRun.stopped)
        return WinError::Cancelled;
    if (stRun.moved)
        return WinError::FolderMoved;
    return stRun.foreignKept && !stRun.failed ? kForeignKept : -1;
}

} // namespace

bool isSameOrInside(const QString &szPath, const QString &szFolder)
{
    const QString szInner = resolvedPath(szPath);
    QString szOuter = resolvedPath(szFolder);
    if (szInner == szOuter)
        return true;
    if (!szOuter.endsWith(QLatin1Char('/')))
        szOuter += QLatin1Char('/');
    return szInner.startsWith(szOuter);
}

int copyFolderTree(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stListed,
                   const CHeldFolder &stTo, const QString &szNewName, const std::function<bool()> &fnKeepGoing,
                   CMadeEntries *lpMade)
{
    IFileSystem &fs = fileSystem();
    const QString szSrc = stFrom.pathOf(szName);
    const QString szDst = stTo.pathOf(szNewName);
    CMadeEntries stMade;
    CEntryId idThere;
    if (fs.entryIdIn(stTo, szNewName, idThere) == WinError::Success)
        return WinError::AlreadyExists;
    // A listed link to a folder is copied as the link it is.
    if (stListed.isLink()) {
        CEntryId made;
        const int nCode = fs.copyLinkIn(stFrom, szName, stListed, stTo, szNewName, &made);
        if (nCode == WinError::Success && lpMade)
            lpMade->insert(QString(), made);
        return nCode;
    }
    // Held as the folder listed, or nothing is copied from it: a link or
    // another folder put in its place since its proof is never walked.
    CCopyLevel stTop;
    CEntryId idTop;
    int nCode = holdSourceLevel(stFrom, szName, stTop.from, idTop, stListed);
    if (nCode != WinError::Success)
        return nCode;
    // A target inside the source would be walked while it grows.
    if (isSameOrInside(szDst, szSrc))
        return kTargetInsideSource;
    QVector<CPlannedEntry> stPlan;
    nCode = planEntries(stTop.from, QString(), stPlan, fnKeepGoing);
    if (nCode == WinError::Success)
        nCode = checkPlannedLimits(szDst, stPlan);
    if (nCode != WinError::Success)
        return nCode;
    // The look above only chooses the answer: the folder itself is made exclusively,
    // so that a folder made meanwhile by someone else is never copied into. Made
    // by name in the held folder: one no longer at its path says so.
    CEntryId made;
    bool blUnheld = false;
    const int nMade = makeFolder(stTo, szNewName, stTop.to, made, blUnheld);
    if (nMade == WinError::PathTooLong)
        return lengthFailure(nMade, szSrc, szDst);
    QString szUnheld; // a level made but not opened, "" the copy itself
    bool blLevelUnheld = false;
    if (nMade == WinError::Success) {
        stMade.insert(QString(), made);
        nCode = copyPlanned(stTop, stPlan, stMade, fnKeepGoing, blLevelUnheld, szUnheld);
    } else if (!blUnheld) {
        return nMade == WinError::AlreadyExists || nMade == WinError::FolderMoved || saysItsReason(nMade)
            ? nMade
            : int(WinError::CannotMake);
    }
    // A row that failed or was stopped has nothing to undo: its partial copy goes
    // now, or it would stay behind where no undo reaches it. The levels of the
    // copy were let go on the way back: a level that could not be opened for
    // want of descriptors can be now.
    if (nCode != WinError::Success || blUnheld) {
        removeMadeTree(stTo, szNewName, stMade, []() { return true; }, szSrc, nullptr,
                       blUnheld || blLevelUnheld ? &szUnheld : nullptr);
        stMade.clear();
    }
    if (lpMade)
        *lpMade = stMade;
    if (blUnheld)
        return saysItsReason(nMade) ? nMade : int(WinError::CannotMake);
    return nCode;
}

int removeMadeTreeIn(const CHeldFolder &stIn, const QString &szName, const CMadeEntries &stMade,
                     const std::function<bool()> &fnKeepGoing, const QString &szSource, CTimesRenewals *lpPutBack)
{
    return removeMadeTree(stIn, szName, stMade, fnKeepGoing, szSource, lpPutBack, nullptr);
}

bool CUndecodablePaths::contains(const QString &szPath)
{
    if (!szPath.contains(QChar::ReplacementCharacter))
        return false;
    const QString szClean = QDir::cleanPath(szPath);
    for (int nSlash = szClean.indexOf(QLatin1Char('/')); nSlash >= 0;) {
        const int nNext = szClean.indexOf(QLatin1Char('/'), nSlash + 1);
        const QString szName = szClean.mid(nSlash + 1, nNext < 0 ? -1 : nNext - nSlash - 1);
        if (szName.contains(QChar::ReplacementCharacter)) {
            const QString szFolder = nSlash == 0 ? QStringLiteral("/") : szClean.left(nSlash);
            auto it = m_byFolder.find(szFolder);
            if (it == m_byFolder.end()) {
                Folder stFolder;
                QList<CDirEntry> stEntries;
                stFolder.listed = fileSystem().listDir(szFolder, stEntries) == WinError::Success;
                for (const CDirEntry &entry : stEntries) {
                    if (entry.undecodable)
                        stFolder.undecodable.insert(entry.name);
                }
                it = m_byFolder.insert(szFolder, stFolder);
            }
            // A folder that cannot be listed cannot vouch for the name either.
            if (!it->listed || it->undecodable.contains(szName))
                return true;
        }
        nSlash = nNext;
    }
    return false;
}
