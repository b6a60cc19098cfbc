#include "CRenameUndoJob.h"

#include "COperatorJobContext.h"
#include "CWorkerJob.h"
#include "FileSystem.h"
#include "FileDeletion.h"
#include "FileNames.h"
#include "FolderPath.h"
#include "FolderTree.h"
#include "IFileSystem.h"
#include "MadeFolders.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RecordAccess.h"
#include "WinError.h"

#include <QDir>

namespace {

// What a file copy read: the copy of a listed link holds the bytes of the file it
// leads to, so where the run's record holds no digest of them, its bytes are
// compared with that file's.
QString copiedFrom(const FileInfo &stInfo)
{
    QString szReal;
    return fileSystem().realPath(stInfo.absoluteFilePath, szReal) == WinError::Success ? szReal
                                                                                       : stInfo.absoluteFilePath;
}

// The code of a hold (nHold) of a folder the run left entries in (stThen, as
// the run read it): FolderMoved where nothing or another folder is at its path
// now, as the entries went with the folder. Only what proves another folder
// says so; blStrict: what proves it nothing either way too (verdictCode), as
// an output folder is taken only as the one the run put its entries in.
int leftInCode(const CHeldFolder &stHeld, int nHold, const CEntryId &stThen, bool blStrict)
{
    if (nHold == WinError::FileNotFound || nHold == WinError::PathNotFound)
        return WinError::FolderMoved;
    if (nHold != WinError::Success)
        return nHold;
    // The identity the hold carries: read as it was held. Every hold made
    // carries one; a hold without proves nothing.
    const CEntryId &id = stHeld.id();
    if (id.isNull())
        return blStrict ? int(WinError::EntryReplaced) : nHold;
    const CEntryId::EmVerdict emVerdict = id.judge(stThen, CEntryId::EmAsk::Entry);
    if (emVerdict == CEntryId::EmVerdict::Other)
        return WinError::FolderMoved;
    return blStrict ? verdictCode(emVerdict) : nHold;
}

} // namespace

CRenameUndoJob::CRenameUndoJob(const COperatorJobContext &stContext)
    : m_context(stContext)
    , m_rec(stContext.job.rec)
{
}

void CRenameUndoJob::run()
{
    // Only rename batches: read as one, a time batch would move entries about.
    if (!m_rec || !isRenameBusiness(m_context.job.businessType))
        return;
    runUndoBatch(*m_rec, m_context, [this](const FileInfo &stInfo) { return undoItem(stInfo); });
    m_wayBack = CHeldFolder();
    m_output = CHeldFolder();
    m_inPlace = CHeldFolder();
    m_renewals.apply(*m_rec);
    m_putBack.renewStack(*m_rec);
    removeMadeOutputFolders();
}

void CRenameUndoJob::removeMadeOutputFolders()
{
    for (auto it = m_madeOutputs.constBegin(); it != m_madeOutputs.constEnd(); ++it) {
        // Only the folders the program made, and only empty (removing a folder never
        // takes anything with it): what is left in one keeps it, and those above
        // it, for the next undo.
        if (outputFolderProof(it.key(), it->first) != WinError::Success)
            continue;
        switch (MadeFolders::removeWhileEmpty(it->second)) {
        case MadeFolders::EmKeptFolder::Unproven:
            m_context.count(m_context.keptFolderCount);
            break;
        case MadeFolders::EmKeptFolder::Aside:
            m_context.count(m_context.asideFolderCount);
            sayFolderAside(m_madeOutputRows.value(it.key()));
            break;
        case MadeFolders::EmKeptFolder::None:
            break;
        }
    }
}

void CRenameUndoJob::sayFolderAside(const QStringList &stKeys)
{
    const CRecordLock locker(*m_rec);
    if (m_rec->undoResults.isEmpty())
        return;
    QHash<QString, UndoResult> &stResults = m_rec->undoResults.top();
    const QString szText = operatorErrorText(WinError::FolderKeptAside, TextSetUndo);
    for (const QString &szKey : stKeys) {
        const auto itResult = stResults.find(szKey);
        // Back where it was: only where to find the folder is said, with a notice.
        if (itResult != stResults.end() && itResult->status == UndoRestored) {
            itResult->status = UndoFailed;
            itResult->texts = QStringList{szText, itResult->texts.value(1)};
        }
    }
}

QPair<QString, UndoResult> CRenameUndoJob::undoItem(const FileInfo &stInfo)
{
    const bool blCopy = stInfo.saveAsType == EmSaveAsType::Copy;
    const QString &szOld = stInfo.absoluteFilePath;
    const QString szBase = stInfo.saveAsType != EmSaveAsType::InPlace ? stInfo.saveToDir : stInfo.absolutePath;
    const QString szNow = szBase + QLatin1Char('/') + stInfo.newName;

    // The folders go with the job: the record of the item may go before they do.
    if (!stInfo.madeFolders.isEmpty() && stInfo.saveAsType != EmSaveAsType::InPlace)
        m_madeOutputs.insert(stInfo.saveToDir, {stInfo.madeInFolder, stInfo.madeFolders});
    if (!blCopy && !isListed(*m_rec, szNow))
        return {szNow, UndoResult{UndoNotListed, {QString(), szOld}}};

    int nCode = WinError::Success;
    QString szText;
    // The old name is checked against where it goes back to as a new name is.
    const EmNameRefusal emRefusal = limitRefusal(m_limits.checkPath(szOld));
    if (emRefusal != EmNameRefusal::None) {
        nCode = emRefusal == EmNameRefusal::NameTooLong ? kNameTooLong : WinError::PathTooLong;
        szText = nameRefusalText(emRefusal);
    } else {
        nCode = undoEntry(stInfo);
        // -1 of a move is a name the system finds too long, of a deletion a folder still there.
        if (nCode == WinError::PathTooLong && !blCopy)
            szText = pathTooLongText();
        else if (isWayBackRefused(nCode) && nCode != WinError::FolderMoved)
            szText = wayBackRefusedText(nCode, m_wayBackRefused);
        else if (nCode == WinError::FolderMoved && blCopy)
            szText = copyFolderMovedText();
        else if (nCode != WinError::Success)
            szText = operatorErrorText(nCode, TextSetUndo);
    }

    // The record describes the entry at its old path again; the window re-keys it.
    // Moved back from another folder it may have been copied across volumes, so
    // its identity is no longer known.
    if (!blCopy && nCode == WinError::Success) {
        FileInfo stRestored = stInfo;
        if (stInfo.saveAsType == EmSaveAsType::Move)
            stRestored.id = CEntryId();
        // Back where it was, it is in no folder the program made.
        stRestored.madeFolders.clear();
        storeListed(*m_rec, szNow, std::move(stRestored));
    }
    m_context.count(m_context.processedCount);
    if (nCode == WinError::Success && !stInfo.madeFolders.isEmpty() && stInfo.saveAsType != EmSaveAsType::InPlace)
        m_madeOutputRows[stInfo.saveToDir].append(blCopy ? szOld : szNow);
    // A stop within the removal of a copy (the comparison of its bytes) put it back
    // as it was: its row says so, as a run's row stopped in its midst does, and the
    // next undo takes it up. (A system's own 1223 is no stop.)
    const bool blStopped = blCopy && nCode == WinError::Cancelled && !m_context.keepGoing();
    // An entry nothing proves either way is left, and so is its undo, for later;
    // so is a moved one without its way back, where the run put it.
    const bool blWaits =
        isUnproven(nCode) || (stInfo.saveAsType == EmSaveAsType::Move && isWayBackRefused(nCode));
    if (blWaits)
        m_context.countWaiting(undoWaitReason(nCode));
    return {blCopy ? szOld : szNow,
            UndoResult{nCode == WinError::Success ? UndoRestored : UndoFailed, {szText, szOld}, blStopped, blWaits}};
}

int CRenameUndoJob::outputFolderProof(const QString &szFolder, const CEntryId &stMade)
{
    CHeldFolder held;
    return holdOutputFolder(szFolder, stMade, held);
}

int CRenameUndoJob::holdOutputFolder(const QString &szFolder, const CEntryId &stMade, CHeldFolder &stHeld)
{
    // Held and proven once for the rows of one folder: the proof is read through
    // the very hold the rows' looks and acts then go through.
    if (m_output.isNull() || m_output.path() != QDir::cleanPath(szFolder)) {
        m_output = CHeldFolder();
        CHeldFolder held;
        m_outputCode = fileSystem().holdFolder(szFolder, held);
        // A record without the folder's identity proves no folder: none is
        // taken. With it, a folder gone from its path took the run's entries
        // along: the rows say so, and the undo of a move waits for it.
        if (stMade.isNull())
            m_outputCode = m_outputCode == WinError::Success ? int(WinError::EntryReplaced) : m_outputCode;
        else
            m_outputCode = leftInCode(held, m_outputCode, stMade, true);
        m_output = held;
    }
    stHeld = m_outputCode == WinError::Success ? m_output : CHeldFolder();
    return m_outputCode;
}

int CRenameUndoJob::holdInPlaceFolder(const QString &szFolder, const CEntryId *lpRenamedIn, CHeldFolder &stHeld)
{
    if (m_inPlace.isNull() || m_inPlace.path() != QDir::cleanPath(szFolder)) {
        m_inPlace = CHeldFolder();
        m_inPlaceCode = fileSystem().holdFolder(szFolder, m_inPlace);
        // Its entries went with a folder moved away since: the row says so
        // rather than that the entry is missing.
        if (lpRenamedIn)
            m_inPlaceCode = leftInCode(m_inPlace, m_inPlaceCode, *lpRenamedIn, false);
    }
    stHeld = m_inPlace;
    return m_inPlaceCode;
}

int CRenameUndoJob::undoEntry(const FileInfo &stInfo)
{
    IFileSystem &fs = fileSystem();
    const bool blCopy = stInfo.saveAsType == EmSaveAsType::Copy;
    // The folder the entry is in now, held: the look that proves the entry and
    // the act on it go to that one folder, whatever its path leads to meanwhile.
    // An output folder is reached as the run found it, not through a link or
    // another folder put in its place since.
    CHeldFolder held;
    const int nFolder = stInfo.saveAsType == EmSaveAsType::InPlace
        ? holdInPlaceFolder(stInfo.absolutePath, stInfo.leftFolder ? &stInfo.leftFolder->id : nullptr, held)
        : holdOutputFolder(stInfo.saveToDir, stInfo.madeInFolder, held);
    if (nFolder != WinError::Success)
        return nFolder;
    if (blCopy && stInfo.isDir)
        return removeMadeTreeIn(held, stInfo.newName, stInfo.madeInside, m_context.keepGoing, stInfo.absoluteFilePath,
                                &m_putBack);
    CEntryId id;
    if (blCopy) {
        // Deleted only while it holds what the copy wrote and nobody changed it since:
        // where the stamps cannot tell, while its bytes are still those written.
        const int nCode = fs.madeEntryIdIn(held, stInfo.newName, id);
        if (nCode != WinError::Success)
            return nCode;
        const int nProof = madeEntryCode(id, stInfo.madeEntry);
        if (nProof != WinError::Success)
            return nProof;
        return deleteIfStillIn(held, stInfo.newName, id,
                               CBytesProof::forMade(stInfo.madeEntry, [&]() { return copiedFrom(stInfo); }),
                               m_context.keepGoing, &m_putBack);
    }
    const int nCode = fs.entryIdIn(held, stInfo.newName, id);
    if (nCode != WinError::Success)
        return nCode;
    const int nProof = verdictCode(id.judge(stInfo.madeEntry, CEntryId::EmAsk::Entry));
    if (nProof != WinError::Success)
        return nProof;
    if (stInfo.saveAsType != EmSaveAsType::Move)
        return fs.moveIn(held, stInfo.newName, id, held, stInfo.fileName);
    const int nBack = holdWayBack(stInfo.absolutePath, stInfo.leftFolder.get());
    if (nBack != WinError::Success)
        return nBack;
    CEntryId idBack;
    const int nMoved = fs.moveIn(held, stInfo.newName, id, m_wayBack, stInfo.fileName, &idBack);
    // Moved back across file systems it is a copy: the undo of the runs before
    // this one must know it by its new identity (told once, at the end: one walk
    // over the stack per entry would make a large undo quadratic).
    // Read by the move itself where the single rename made it; else looked at now.
    if (nMoved == WinError::Success && idBack.isNull())
        fs.entryIdIn(m_wayBack, stInfo.fileName, idBack);
    if (nMoved == WinError::Success && !idBack.isNull() && !idBack.sameNumbers(id)) {
        m_renewals.note(stInfo.id, idBack);
        // Copied back from a disk that keeps modes of its own (FAT, exFAT), the
        // file takes back the ones it had before the run; a mode that cannot be
        // given back leaves the file where it is all the same.
        if (stInfo.mode >= 0 && !stInfo.isDir)
            fs.setFileMode(stInfo.absoluteFilePath, stInfo.mode, idBack);
    }
    return nMoved;
}

int CRenameUndoJob::holdWayBack(const QString &szFolder, const CLeftFolder *lpLeft)
{
    const QString szClean = QDir::cleanPath(szFolder);
    if (!m_wayBack.isNull() && m_wayBack.path() == szClean)
        return WinError::Success;
    m_wayBack = CHeldFolder();
    m_wayBackRefused = szClean;
    // The folder the entry left may be gone, or another member of a shared folder
    // may have put a link or a folder of theirs under its name, or under the name
    // of a folder above it: the entry goes back only into the very folder it left
    // (even a team folder a colleague owns), or one made again in its place, and
    // in through a hold on it.
    IFileSystem &fs = fileSystem();
    CHeldFolder held;
    int nCode = WinError::Success;
    if (lpLeft && !lpLeft->id.isNull()) {
        nCode = holdLeftFolder(szClean, *lpLeft, held);
    } else {
        // Nothing known of the folder it left: only into a folder of this user's.
        nCode = fs.makePath(szClean);
        if (nCode == WinError::Success)
            nCode = fs.holdOwnFolder(szClean, held);
    }
    if (nCode == WinError::Success)
        m_wayBack = held;
    return nCode == WinError::AlreadyExists ? kForeignFolder : nCode;
}

int CRenameUndoJob::holdLeftFolder(const QString &szFolder, const CLeftFolder &stLeft, CHeldFolder &stHeld)
{
    IFileSystem &fs = fileSystem();
    int nCode = fs.holdOwnFolder(szFolder, stHeld, stLeft.id);
    if (nCode != WinError::FileNotFound)
        return leftFolderCode(nCode);
    // Gone: made again only inside the folder that held it, where that is still
    // there, this user's own (never through a link) and proven the one it was:
    // in another, whoever owns it, or may write in it, would reach the entry.
    // Where that is gone too, it is made again the same way in the one that
    // held it, as far up as the run read the levels; the levels then below are
    // made each in the one just made. stLevels: the paths of the levels gone,
    // the folder first.
    QStringList stLevels{szFolder};
    CHeldFolder above;
    for (;;) {
        const int nAbove = stLevels.size();
        const QString szAbove = FolderPath::parentOf(stLevels.last());
        const CEntryId idRecorded = stLeft.levelId(nAbove);
        nCode = idRecorded.isNull() || szAbove.isEmpty() ? int(WinError::FileNotFound)
                                                         : fs.holdOwnFolder(szAbove, above);
        if (nCode == WinError::AlreadyExists) {
            m_wayBackRefused = szAbove;
            return kForeignFolder;
        }
        // Gone as well, and what held it recorded: made again too (never the root).
        if (nCode == WinError::FileNotFound && !szAbove.isEmpty() && !stLeft.levelId(nAbove + 1).isNull()) {
            stLevels << szAbove;
            continue;
        }
        // The identity the hold carries, read as it was held.
        if (nCode == WinError::FileNotFound
            || (nCode == WinError::Success && !above.id().proven(idRecorded, CEntryId::EmAsk::Entry)))
            return kLeftFolderGone;
        if (nCode != WinError::Success)
            return nCode;
        break;
    }
    for (int nLevel = stLevels.size() - 1; nLevel >= 0; --nLevel) {
        const QString &szLevel = stLevels.at(nLevel);
        CHeldFolder made;
        nCode = makeLeftLevel(above, szLevel, stLeft.levelId(nLevel), stLeft.levelMode(nLevel), made);
        if (nCode != WinError::Success) {
            // A level made above it stays, empty: it was there before the run.
            if (nLevel > 0)
                m_wayBackRefused = szLevel;
            return nCode;
        }
        above = made;
    }
    stHeld = above;
    return WinError::Success;
}

int CRenameUndoJob::makeLeftLevel(const CHeldFolder &stIn, const QString &szLevel, const CEntryId &stRecorded,
                                  int nMode, CHeldFolder &stHeld)
{
    IFileSystem &fs = fileSystem();
    // As closed to others as it was (where that is not known, to all of them).
    const QString szName = szLevel.mid(szLevel.lastIndexOf(QLatin1Char('/')) + 1);
    int nCode = fs.makeHeldDirIn(stIn, szName, stHeld, nullptr, nMode >= 0 ? nMode : 0700);
    if (nCode == WinError::Success && stHeld.isNull())
        nCode = fs.holdOwnFolderIn(stIn, szName, stHeld);
    // Made there meanwhile: judged as a folder found there is.
    else if (nCode == WinError::AlreadyExists)
        nCode = leftFolderCode(fs.holdOwnFolder(szLevel, stHeld, stRecorded));
    return nCode;
}

int CRenameUndoJob::leftFolderCode(int nCode)
{
    switch (nCode) {
    case WinError::AlreadyExists:
        return kForeignFolder;
    case WinError::EntryReplaced:
        return kNotLeftFolder;
    case WinError::UnprovenDisk:
    case WinError::UnprovenEntry:
        return kUnprovenFolder;
    default:
        break;
    }
    return nCode;
}
