#include "CRenameJob.h"

#include "CFileRowBatcher.h"
#include "ClashNames.h"
#include "COperatorJobContext.h"
#include "CWorkerJob.h"
#include "FileSystem.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "FolderTree.h"
#include "IFileSystem.h"
#include "MadeFolders.h"
#include "NameLimits.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RecordAccess.h"
#include "WinError.h"

#include <QDir>

using namespace FileTableLayout;

namespace {

// Code of a row the program refuses itself; its text is chosen where it is refused.
constexpr int kRefused = -1;
// Code of a row whose entry needs nothing done: it is left as it was.
constexpr int kUnchanged = -100;
// How many levels above the folder a moved entry left are read for its undo:
// a few levels removed together are made again, and each costs a look per
// source folder of the run.
constexpr int kLeftLevelsAbove = 8;

// Where the folder held at szFolder is, for the undo to make it again in its
// place once it is gone: its permission bits and the folder holding it, and so
// on up, each level reached as the ".." of the one below through its hold (a
// path may lead elsewhere), no further than the path names levels (the undo
// makes a level only below one it names). Unread, it is not made again.
void readLeftPlace(const CHeldFolder &stHeld, const QString &szFolder, CLeftFolder &stLeft)
{
    IFileSystem &fs = fileSystem();
    const int nLevels = qMin(kLeftLevelsAbove, int(szFolder.count(QLatin1Char('/'))) - 1);
    CHeldFolder above;
    if (fs.heldFolderPlace(stHeld, stLeft.mode, stLeft.parent, nLevels > 0 ? &above : nullptr)
        != WinError::Success) {
        stLeft.mode = -1;
        stLeft.parent = CEntryId();
        return;
    }
    for (int i = 0; i < nLevels && !above.isNull(); ++i) {
        CLeftLevel level;
        CHeldFolder next;
        if (fs.heldFolderPlace(above, level.mode, level.parent, i + 1 < nLevels ? &next : nullptr)
            != WinError::Success)
            return;
        stLeft.above.append(level);
        above = next;
    }
}

// Why a row was left as it was: its name found no row of the matching rule
// file, or the rules gave it its own name.
QString keptText(OperParam &stRec, const QString &szPath)
{
    const CRecordLock locker(stRec);
    return stRec.unmatchedPaths.contains(szPath) ? unmatchedKeptText() : nameUnchangedText();
}

} // namespace

CRenameJob::CRenameJob(const COperatorJobContext &stContext, CClashNumbers &stClashNumbers)
    : m_context(stContext)
    , m_clashNumbers(stClashNumbers)
    , m_rec(stContext.job.rec)
    , m_statusColumn(FileTableLayout::statusColumn(stContext.job.businessType))
{
}

void CRenameJob::run()
{
    if (!m_rec || !isRenameBusiness(m_context.job.businessType))
        return;
    {
        const CRecordLock locker(*m_rec);
        if (!m_rec->ruleFlags && !m_rec->name.options && m_rec->saveAsType == EmSaveAsType::InPlace)
            return;
        m_mode = m_rec->saveAsType;
        m_outputDir = m_rec->saveToDir;
        m_runId = m_rec->runId;
    }
    // An output folder that is not spelled out would be taken from the process's
    // current folder: entries must never land where nobody chose.
    const bool blOutputGiven = QDir::isAbsolutePath(m_outputDir);
    m_chosenDir = QDir::cleanPath(m_outputDir);
    m_outputDir = QDir::cleanPath(m_context.job.settings.outputFolder(m_outputDir));
    m_autoRename = m_context.job.settings.autoRename;

    const int nRows = m_context.job.rows.rowCount();
    m_context.setTotal(nRows);
    m_batch.reserve(nRows);
    if (m_mode != EmSaveAsType::InPlace) {
        // A folder whose name is not UTF-8 would be made anew under the text read back.
        m_outputUndecodable = m_undecodable.contains(m_outputDir);
        m_outputUsable = !m_outputUndecodable && blOutputGiven;
    }

    for (int i = 0; i < nRows && m_context.keepGoing(); ++i)
        runRow(i);
    sayMovedFolders();

    // Nothing stays held once the run has ended: a hold keeps its disk from
    // being unmounted.
    m_outputHeld = CHeldFolder();
    m_sourceHeld = CHeldFolder();
    m_sourcePath.clear();
    dropUnusedOutputFolder();
    pushUndoBatch(*m_rec, m_batch);
    m_clashNumbers.clear();
}

QString CRenameJob::filledFolder() const
{
    return m_mode != EmSaveAsType::InPlace && !m_batch.isEmpty() ? m_outputDir : QString();
}

bool CRenameJob::readyOutputFolder()
{
    if (!m_outputTried) {
        m_outputTried = true;
        m_outputUsable = makeOutputFolder();
    }
    return m_outputUsable;
}

bool CRenameJob::makeOutputFolder()
{
    // Every missing level of the output folder is made exclusively, so the run
    // knows which it made: its undo removes those again once empty (the automatic
    // sub-folder and, say, a missing ~/Desktop above it), never one that was there.
    // The sub-folder may be a numbered other where its name is someone else's.
    // Checked once, it is held: each entry, and each level of a folder copied,
    // goes in by name through the hold, never by the path, which another member
    // of a shared folder may point at a folder of theirs meanwhile (rows then
    // fail, FolderMoved).
    CHeldFolder held;
    m_outputCode =
        m_context.job.settings.makeOutputFolder(m_chosenDir, m_outputDir, &m_outputMadeHere, &m_outputRefused, &held);
    if (m_outputCode != WinError::Success)
        return false;
    m_outputHeld = held;
    // Read through the hold as it was held: its path may lead elsewhere by now.
    m_outputId = held.id();
    if (m_outputId.isNull()) {
        m_outputCode = WinError::NotSupported;
        return false;
    }
    m_outputMade = MadeFolders::madeFrom(m_outputDir);
    return true;
}

void CRenameJob::dropUnusedOutputFolder()
{
    // Every entry failed or the run was stopped: the folders it made for them go
    // (only while empty, and only the same folders), from the deepest one made:
    // where a level below it could not be made, the output folder is not there.
    // Levels an earlier run made are left to that run's undo.
    if (!m_outputMadeHere.isEmpty() && m_batch.isEmpty())
        MadeFolders::removeWhileEmpty(m_outputMadeHere);
}

QString CRenameJob::baseFolder(const FileInfo &stInfo) const
{
    return m_mode != EmSaveAsType::InPlace ? m_outputDir : stInfo.absolutePath;
}

const CHeldFolder &CRenameJob::targetFolder() const
{
    return m_mode == EmSaveAsType::InPlace ? m_sourceHeld : m_outputHeld;
}

int CRenameJob::holdSource(const QString &szFolder)
{
    if (szFolder == m_sourcePath)
        return m_sourceCode;
    m_sourcePath = szFolder;
    m_sourceHeld = CHeldFolder();
    IFileSystem &fs = fileSystem();
    // The folder the user listed may be reached through a link: it is held as
    // the path leads now, and each entry is proven the listed one through it.
    CHeldFolder held;
    m_sourceCode = fs.holdFolder(szFolder, held);
    CLeftFolder left;
    left.id = held.id();
    if (m_sourceCode != WinError::Success)
        return m_sourceCode;
    // Rows of one folder may come apart in the view: held again, the folder
    // must be the one the earlier rows left (a move records that one).
    const auto it = m_sourceIds.constFind(szFolder);
    if (it == m_sourceIds.constEnd()) {
        // Where the undo finds the folder gone, it makes it again only in the
        // folder that held it and as closed to others as it was: both read
        // through the hold too.
        if (m_mode == EmSaveAsType::Move)
            readLeftPlace(held, szFolder, left);
        m_sourceIds.insert(szFolder, std::make_shared<const CLeftFolder>(left));
    } else if (!left.id.proven((*it)->id, CEntryId::EmAsk::Entry)) {
        return m_sourceCode = WinError::FolderMoved;
    }
    m_sourceHeld = held;
    return m_sourceCode;
}

int CRenameJob::proveListed(FileInfo &stInfo)
{
    IFileSystem &fs = fileSystem();
    CEntryId idNow;
    int nCode = WinError::Success;
    if (m_mode == EmSaveAsType::Move && !stInfo.isDir) {
        // A move may copy it onto a disk that keeps modes of its own (FAT,
        // exFAT): its undo gives back the ones it has now.
        CEntryStatus stNow;
        nCode = fs.entryStatusIn(m_sourceHeld, stInfo.fileName, stNow);
        idNow = stNow.id;
        if (nCode == WinError::Success)
            stInfo.mode = stNow.mode;
    } else {
        nCode = fs.entryIdIn(m_sourceHeld, stInfo.fileName, idNow);
    }
    if (nCode != WinError::Success)
        return nCode;
    // Known before it moves: should its undo come back by copying, the undo
    // of earlier runs learns its new identity from this one.
    if (stInfo.id.isNull()) {
        stInfo.id = idNow;
        return WinError::Success;
    }
    // Another entry under its name (or the folder replaced since the listing):
    // only what the user listed is ever renamed, moved or copied.
    return verdictCode(idNow.judge(stInfo.id, CEntryId::EmAsk::Entry));
}

int CRenameJob::transfer(FileInfo &stInfo, const QString &szPath, const QString &szNewName)
{
    m_movedId = CEntryId();
    const CHeldFolder &stTo = targetFolder();
    // A folder cannot go into itself; said plainly rather than as the system's refusal.
    if (m_mode == EmSaveAsType::Move && stInfo.isDir && isSameOrInside(stTo.pathOf(szNewName), szPath))
        return kTargetInsideSource;
    const int nListed = proveListed(stInfo);
    if (nListed != WinError::Success)
        return nListed;
    IFileSystem &fs = fileSystem();
    if (m_mode != EmSaveAsType::Copy) {
        const int nCode = fs.moveIn(m_sourceHeld, stInfo.fileName, stInfo.id, stTo, szNewName, &m_movedId);
        // The target's path is text for a failure alone: not built for every entry.
        return nCode == WinError::Success ? nCode : lengthFailure(nCode, szPath, stTo.pathOf(szNewName));
    }
    // Copied only as the entry just proven: what is opened or held to be read
    // is judged that entry again, a link never followed in its place.
    const QString szTarget = stTo.pathOf(szNewName);
    if (!stInfo.isDir)
        return lengthFailure(fs.copyFileIn(m_sourceHeld, stInfo.fileName, stInfo.id, stTo, szNewName, &m_madeCopy),
                             szPath, szTarget);
    m_madeInside.clear();
    return copyFolderTree(m_sourceHeld, stInfo.fileName, stInfo.id, stTo, szNewName, m_context.keepGoing,
                          &m_madeInside);
}

CRenameJob::Outcome CRenameJob::outputFailure() const
{
    if (m_outputCode == WinError::FolderMoved)
        return {m_outputCode, folderMovedText()};
    if (!m_outputRefused.isEmpty())
        return {WinError::CannotMake, foreignFolderText(m_outputRefused)};
    // The system's reason, as a rename in place gives it (a write-protected disk,
    // a folder the user may not write): "cannot be made" alone leaves the user guessing.
    // A name taken on the way (a file where a level goes) is no clash of the row's.
    const bool blReason = m_outputCode != WinError::Success && !WinError::isTargetTaken(m_outputCode);
    const QString szReason = blReason ? operatorErrorText(m_outputCode, TextSetRename) : QString();
    return {WinError::CannotMake, szReason.isEmpty() ? createdUnsuccessfullyText() : szReason};
}

CRenameJob::Outcome CRenameJob::attemptFirst(FileInfo &stInfo, const QString &szPath, QString &szTarget)
{
    if (m_outputUndecodable)
        return {kUndecodableName, undecodableNameText()};
    if (!m_outputUsable)
        return outputFailure();
    // An entry that stays where it is needs nothing done, even when its name is one
    // we would refuse to create (such names exist on this system).
    // It is not a success either: the row says it was left as it was.
    if (staysInPlace(m_mode, szPath, szTarget)) {
        takeTarget(szTarget);
        return {kUnchanged, keptText(*m_rec, szPath)};
    }
    // Tested before anything is tried: an invalid name must never reach the disk.
    const EmNameRefusal emRefusal = refusal(stInfo, stInfo.newName);
    if (emRefusal != EmNameRefusal::None)
        return {kRefused, nameRefusalText(emRefusal)};
    if (m_mode != EmSaveAsType::InPlace) {
        if (!readyOutputFolder())
            return outputFailure();
        szTarget = joinFolder(m_outputDir, stInfo.newName);
    }
    const int nCode = transfer(stInfo, szPath, stInfo.newName);
    if (nCode == WinError::Success) {
        takeTarget(szTarget);
        return {};
    }
    return {nCode, operatorErrorText(nCode, TextSetRename)};
}

EmNameRefusal CRenameJob::refusal(const FileInfo &stInfo, const QString &szNewName)
{
    return newNameRefusal(m_limits, baseFolder(stInfo), stInfo.fileName, szNewName, stInfo.isDir);
}

void CRenameJob::takeTarget(const QString &szTarget)
{
    // A name taken without a number starts its clashes at "(1)" again, as an
    // absent one does: forgetting it costs no entry per row.
    m_clashNumbers.noteTaken(szTarget);
}

CRenameJob::Outcome CRenameJob::retryRenumbered(FileInfo &stInfo, const QString &szPath, QString &szTarget)
{
    const QString szClashing = szTarget;
    // A name found free may be taken before the rename by another program making
    // numbered names too: the next number is tried then, a bounded number of times.
    constexpr int kTakenMeanwhileTries = 64;
    for (int nTry = 1;; ++nTry) {
        // The entry's own name is no clash: an entry that already bears the numbered
        // name ("a(1).txt" given "a.txt" again) keeps it rather than moving on to the next.
        const NumberedTarget stFree = m_clashNumbers.next(
            szClashing, baseFolder(stInfo), stInfo.newBaseName, stInfo.newSuffix, [&](const QString &szCandidate) {
                return staysInPlace(m_mode, szPath, szCandidate) ? EmPathProbe::Free : probeExisting(szCandidate);
            });
        if (!stFree.found())
            return {WinError::AlreadyExists,
                    nTry == 1 ? unknownErrorText() : operatorErrorText(WinError::AlreadyExists, TextSetClashRetry)};
        if (staysInPlace(m_mode, szPath, stFree.path))
            return {kUnchanged, keptText(*m_rec, szPath)};
        const EmNameRefusal emRefusal = refusal(stInfo, stFree.name);
        if (emRefusal != EmNameRefusal::None)
            return {kRefused, nameRefusalText(emRefusal)};
        const int nCode = transfer(stInfo, szPath, stFree.name);
        if (nCode == WinError::Success) {
            m_clashNumbers.noteGiven(szClashing, stFree);
            stInfo.newBaseName = stFree.baseName;
            stInfo.newName = stFree.name;
            szTarget = stFree.path;
            return {};
        }
        if (!WinError::isTargetTaken(nCode) || nTry == kTakenMeanwhileTries)
            return {nCode, operatorErrorText(nCode, TextSetClashRetry)};
        // Its number is passed over by the next clash on this name too.
        m_clashNumbers.noteGiven(szClashing, stFree);
    }
}

void CRenameJob::runRow(int nViewRow)
{
    const CFileTableSnapshot::Row &row = m_context.job.rows.row(nViewRow);
    const QString szPath = m_context.job.rows.value(nViewRow, Rename::OldName, PathRole).toString();
    FileInfo info;
    const bool blListed = findListed(*m_rec, szPath, info);
    QString szTarget = joinFolder(baseFolder(info), info.newName);
    m_context.batcher.setCell(row.modelRow, m_statusColumn, RunIdRole, m_runId);

    Outcome outcome;
    if (!blListed) {
        // The window keeps rows and records in step; a row without one is left alone.
        outcome = {kRefused, unknownErrorText()};
    } else if (m_undecodable.contains(szPath)) {
        // Its text leads elsewhere or nowhere: the entry is never touched.
        outcome = {kUndecodableName, undecodableNameText()};
    } else if (const int nHeld = holdSource(info.absolutePath)) {
        outcome = {nHeld, operatorErrorText(nHeld, TextSetRename)};
    } else {
        outcome = attemptFirst(info, szPath, szTarget);
        if (WinError::isTargetTaken(outcome.code) && m_autoRename)
            outcome = retryRenumbered(info, szPath, szTarget);
    }

    m_context.count(m_context.processedCount);
    if (outcome.code == kUnchanged) {
        m_context.batcher.setCell(row.modelRow, m_statusColumn, Qt::DisplayRole, outcome.text);
        m_context.batcher.setCell(row.modelRow, m_statusColumn, StatusRole, StatusUnchanged);
        m_context.count(m_context.unchangedCount);
    } else if (outcome.code != WinError::Success) {
        m_context.batcher.setCell(row.modelRow, m_statusColumn, Qt::DisplayRole, outcome.text);
        m_context.batcher.setCell(row.modelRow, m_statusColumn, StatusRole, StatusFailure);
        m_context.count(m_context.failedCount);
    } else {
        if (m_mode != EmSaveAsType::Copy) {
            m_context.batcher.setCell(row.modelRow, Rename::OldName, Qt::DisplayRole, info.newName);
            m_context.batcher.setCell(row.modelRow, Rename::OldName, PathRole, szTarget);
        }
        // The name given, clash number included: the preview only foresaw it.
        m_context.batcher.setCell(row.modelRow, Rename::NewName, Qt::DisplayRole, info.newName);
        m_context.batcher.setCell(row.modelRow, m_statusColumn, StatusRole, StatusSuccess);
        // A copy's row lists the entry left where it was: it says where the copy went.
        m_context.batcher.setCell(row.modelRow, m_statusColumn, Qt::DisplayRole,
                                  m_mode == EmSaveAsType::Copy ? outputFolderText(m_mode, m_outputDir) : QString());
        m_doneRows[m_mode == EmSaveAsType::InPlace ? info.absolutePath : m_outputDir].append(row.modelRow);
        if (szPath != szTarget)
            recordSuccess(row.modelRow, info, szPath, szTarget);
    }
    m_context.batcher.endRow();
}

void CRenameJob::recordSuccess(int nModelRow, FileInfo &stInfo, const QString &szPath, const QString &szTarget)
{
    // The batch item is the record as it was, with what the undo needs to touch
    // only what this run left there. It is made in place: the batch holds one
    // per renamed entry.
    m_batch.append(stInfo);
    FileInfo &stItem = m_batch.last();
    stItem.saveAsType = m_mode;
    stItem.saveToDir = m_outputDir;
    if (m_mode != EmSaveAsType::InPlace) {
        stItem.madeInFolder = m_outputId;
        stItem.madeFolders = m_outputMade;
    }
    // Read through the hold it left from, before it left: a folder put under
    // its name at any moment is never recorded as the one it left. Its
    // generation, where the disk gives one, tells a folder made anew on the
    // freed inode.
    // Renamed in place, its undo tells the folder moved away since from a
    // missing entry by it.
    if (m_mode != EmSaveAsType::Copy)
        stItem.leftFolder = m_sourceIds.value(stItem.absolutePath);
    // A copy leaves the listed entry as it was. It is known by what the copy read
    // from it while making it: one put in its place at once is never taken for it.
    if (m_mode == EmSaveAsType::Copy) {
        if (stInfo.isDir) {
            stItem.madeEntry = m_madeInside.value(QString());
            stItem.madeInside = m_madeInside;
        } else {
            stItem.madeEntry = m_madeCopy;
        }
        return;
    }
    // Names come from the new path itself. Renamed within its folder the entry
    // keeps its times, but its identity is read at the new path: a rename may copy
    // it up and make it a new entry (overlay file systems). A move may have copied
    // it across volumes, so its whole status is read again.
    // Read through the folder that acted: another member may have put another
    // entry under the path meanwhile, which the undo must never take for this one.
    // The name it was given (clash number included) is the one transfer acted on.
    const QString &szNewName = stInfo.newName;
    if (m_mode == EmSaveAsType::InPlace) {
        // Read by the move itself, right after it: no second look is needed.
        if (!m_movedId.isNull())
            stItem.madeEntry = m_movedId;
        else
            fileSystem().entryIdIn(m_sourceHeld, szNewName, stItem.madeEntry);
        stInfo.id = stItem.madeEntry;
    } else {
        CEntryStatus stStatus;
        if (fileSystem().entryStatusIn(m_outputHeld, szNewName, stStatus) == WinError::Success)
            stInfo.setStatus(stStatus);
        stItem.madeEntry = stStatus.id;
    }
    stInfo.saveAsType = m_mode;
    stInfo.saveToDir = m_outputDir;
    stInfo.takeNewNames(szTarget);
    if (m_mode == EmSaveAsType::Move)
        m_context.batcher.setCell(nModelRow, Rename::Location, Qt::DisplayRole, locationText(stInfo.absolutePath));
    storeListed(*m_rec, szTarget, std::move(stInfo), szPath);
}

void CRenameJob::sayMovedFolders()
{
    // Another member may rename a folder away while its rows are done: every
    // act goes through the hold, so the entries are renamed in that folder (or
    // moved or copied into the output folder), wherever it is now, and their
    // rows would name a path where nothing is. One look per folder at the end,
    // not one per row: a look more per row took the run below its speed. The
    // folders still held are looked at while held, so their numbers cannot be
    // another folder's meanwhile. A copy's row names the entry left where it
    // was: it says where the copy is not.
    const QString szText =
        m_mode == EmSaveAsType::Copy ? copyFolderMovedSinceText(m_outputDir) : folderMovedSinceText();
    for (auto it = m_doneRows.constBegin(); it != m_doneRows.constEnd(); ++it) {
        const std::shared_ptr<const CLeftFolder> lpSource =
            m_mode == EmSaveAsType::InPlace ? m_sourceIds.value(it.key()) : nullptr;
        const CEntryId *lpFirst = lpSource ? &lpSource->id : m_mode == EmSaveAsType::InPlace ? nullptr : &m_outputId;
        if (!lpFirst || lpFirst->isNull() || !movedAway(it.key(), *lpFirst))
            continue;
        for (const int nRow : it.value()) {
            m_context.batcher.setCell(nRow, m_statusColumn, Qt::DisplayRole, szText);
            m_context.batcher.endRow();
        }
    }
    m_doneRows.clear();
}

bool CRenameJob::movedAway(const QString &szFolder, const CEntryId &stFirst)
{
    IFileSystem &fs = fileSystem();
    CHeldFolder held;
    // The folder at the path now, proven by the identity its hold carries.
    const int nCode = fs.holdFolder(szFolder, held);
    const CEntryId &id = held.id();
    if (nCode == WinError::FileNotFound || nCode == WinError::PathNotFound)
        return true;
    // Only what proves another folder there says so: a disk that numbers its
    // entries anew leaves the row as it was.
    return nCode == WinError::Success && id.judge(stFirst, CEntryId::EmAsk::Entry) == CEntryId::EmVerdict::Other;
}
