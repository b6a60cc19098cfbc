/*
 * Works out, in bounded pieces, the names and outcomes the next rename run would give the rows in
 * view, and writes only what differs from the cells. Control goes through advance(): ReadRows
 * collects the rows, AddTargets feeds the forecast with their paths, folder entries and new names,
 * and Foresee asks it about each row once all targets are in. m_next is the place within the
 * current phase. step() locks the record and applies the writes itself; after finishLocked() they
 * wait for takeWrites().
 */
#include "CNextRunSteps.h"

#include "CFileTable.h"
#include "CQFileTableApplier.h"
#include "ClashForecast.h"
#include "ClashNames.h"
#include "FileSystem.h"
#include "FileTableLayout.h"
#include "NameLimits.h"
#include "OperParamStore.h"

#include <QSortFilterProxyModel>

#include <climits>

using namespace FileTableLayout;
using NextRunRows::EmChange;

// A table that is not for renaming, or whose proxy does not stand on its own model, starts at
// Done: the first step() then returns true and writes nothing.
CNextRunSteps::CNextRunSteps(const CFileTable &stTable, EmChange emChange)
    : m_table(stTable), m_change(emChange), m_phase(EmPhase::ReadRows)
{
    const CQFileRowStore *lpModel = stTable.model();
    const QSortFilterProxyModel *lpProxy = stTable.proxy();
    if (!isRenameBusiness(stTable.businessType()) || !lpModel || !lpProxy || lpProxy->sourceModel() != lpModel) {
        m_phase = EmPhase::Done;
        return;
    }
    m_rows.reserve(lpProxy->rowCount());
}

CNextRunSteps::~CNextRunSteps() = default;

// Returns true once all phases are done. nRows is a budget across phases: with 100 and 30 rows
// left to read, the other 70 go to AddTargets. Each advance() costs at least 1, so an empty phase
// or the opening of a folder cannot keep the loop going for free.
bool CNextRunSteps::step(int nRows)
{
    if (m_phase != EmPhase::Done) {
        const CRecordLock locker(m_table.record());
        // A phase that ends early leaves the rest of the step to the next.
        for (int nLeft = qMax(1, nRows); nLeft > 0 && m_phase != EmPhase::Done;)
            nLeft -= qMax(1, advance(nLeft));
    }
    // The record's lock is already released here; it covers only the block above.
    if (!m_writes.isEmpty())
        CQFileTableApplier::of(m_table.model())->apply(takeWrites());
    return m_phase == EmPhase::Done;
}

// Takes no lock: the caller holds the record's for the whole call.
void CNextRunSteps::finishLocked()
{
    while (m_phase != EmPhase::Done)
        advance(INT_MAX);
}

CFileRowBatch CNextRunSteps::takeWrites()
{
    CFileRowBatch stWrites;
    stWrites.swap(m_writes);
    return stWrites;
}

// Does one piece of the current phase and returns how many rows or folder entries it took, which
// may be 0.
int CNextRunSteps::advance(int nRows)
{
    if (!m_table.model()) {
        m_phase = EmPhase::Done;
        return 0;
    }
    // An open folder is read to its end first; the row that needed it waits at m_next.
    if (m_listing)
        return listPiece(nRows);
    const int nCount = m_phase == EmPhase::ReadRows ? m_table.proxy()->rowCount()
                       : m_phase == EmPhase::AddTargets ? m_rows.size()
                                                        : m_shown.size();
    // Written as a subtraction because m_next + nRows would overflow for the INT_MAX of
    // finishLocked(). At m_next 10 of 50, 20 rows lead to 30 and INT_MAX to 50.
    int nTo = nRows >= nCount - m_next ? nCount : m_next + nRows;
    switch (m_phase) {
    case EmPhase::ReadRows:
        readRows(nTo);
        break;
    case EmPhase::AddTargets:
        // May stop short of the rows asked for, to list a folder; m_next then stays on the first
        // row not yet added.
        nTo = addTargets(nTo);
        break;
    case EmPhase::Foresee:
        foresee(nTo);
        break;
    case EmPhase::Done:
        return 0;
    }
    const int nDone = nTo - m_next;
    m_next = nTo;
    if (m_next < nCount)
        return nDone;
    m_next = 0;
    m_phase = m_phase == EmPhase::ReadRows ? EmPhase::AddTargets
              : m_phase == EmPhase::AddTargets ? EmPhase::Foresee
                                               : EmPhase::Done;
    return nDone;
}

void CNextRunSteps::readRows(int nTo)
{
    const CQFileRowStore &stModel = *m_table.model();
    const QSortFilterProxyModel &stProxy = *m_table.proxy();
    OperParam &stRec = m_table.record();
    for (int i = m_next; i < nTo; ++i) {
        const int nRow = stProxy.mapToSource(stProxy.index(i, 0)).row();
        if (nRow < 0 || !stModel.hasCell(nRow, Rename::OldName))
            continue;
        QString szPath = stModel.value(nRow, Rename::OldName, PathRole).toString();
        // The pointer into the record's files is used in later steps, so those entries must stay
        // in place until the last phase ends. A path without an entry keeps a null one and gets no
        // target later.
        const auto it = stRec.files.find(szPath);
        m_rows.append({nRow, i, std::move(szPath), it == stRec.files.end() ? nullptr : &*it});
    }
}

const QString &CNextRunSteps::folderOf(const FileInfo &stInfo) const
{
    return m_table.record().saveAsType != EmSaveAsType::InPlace ? m_output : stInfo.absolutePath;
}

int CNextRunSteps::addTargets(int nTo)
{
    const CQFileRowStore &stModel = *m_table.model();
    const OperParam &stRec = m_table.record();
    // Set up once, on the first piece. A run into an output folder lists that folder before any
    // row, so this piece takes none.
    if (!m_forecast) {
        const CJobSettings stSettings = m_table.jobSettings();
        m_output = stSettings.foreseenOutputFolder(stRec.saveToDir);
        m_forecast.reset(new CClashForecast(stRec.saveAsType, stSettings.autoRename, m_rows.size()));
        m_shown.reserve(m_rows.size());
        if (stRec.saveAsType != EmSaveAsType::InPlace) {
            beginListing(m_output);
            return m_next;
        }
    }
    // The rows with a new name to show: an entry, a new-name and a status cell.
    for (int i = m_next; i < nTo; ++i) {
        // In place, each source folder is listed before its first row is added. For rows in A, A,
        // B the phase stops at the first, lists A, adds two rows, stops at the third and lists B.
        const NextRunRows::Row &stRow = m_rows.at(i);
        if (stRec.saveAsType == EmSaveAsType::InPlace && stRow.info && isUnlisted(stRow.info->absolutePath)) {
            beginListing(stRow.info->absolutePath);
            return i;
        }
        // Rows without an entry or a new-name cell are made known to the forecast too, though they
        // get no target.
        m_forecast->addListed(stRow.path);
        if (!stRow.info || !stModel.hasCell(stRow.model, Rename::NewName))
            continue;
        const bool blStatus = stModel.hasCell(stRow.model, Rename::Status);
        // Read ahead of the name, which does not wait for them: the cells' reads
        // are under way while the name is worked out.
        Shown stShown;
        if (blStatus) {
            stShown = {i, stModel.text(stRow.model, Rename::NewName),
                       stModel.value(stRow.model, Rename::Status, NextRunRole).toString(),
                       stModel.value(stRow.model, Rename::Status, StatusRole).toInt(),
                       m_change == EmChange::Run
                           && NextRunRows::holdsRunOutcome(stModel, stRow.model, Rename::Status, stRec.runId)};
        }
        // Must come before newName is read below, for the comparison and for the target.
        if (m_name)
            m_name(*stRow.info, stRow.view);
        if (!blStatus)
            continue;
        // Compared while both names are at hand.
        stShown.sameName = stShown.name == stRow.info->newName;
        m_shown.append(std::move(stShown));
        m_forecast->addTarget(stRow.info->absoluteFilePath, folderOf(*stRow.info), stRow.info->newName);
    }
    return nTo;
}

void CNextRunSteps::beginListing(const QString &szFolder)
{
    // Noted before the opening is tried, so a folder that cannot be opened is not tried again for
    // each of its rows.
    m_listedFolders.insert(szFolder);
    m_listingFolder = szFolder;
    // One that cannot be opened adds nothing. Entries another program adds or
    // removes meanwhile may be read or not, as in a listing read at once.
    fileSystem().openDirStream(szFolder, m_listing);
}

int CNextRunSteps::listPiece(int nEntries)
{
    QList<CDirEntry> stPiece;
    // The last read can still bring entries, so the piece is added below even when the stream ends
    // here.
    if (!m_listing->read(nEntries, stPiece))
        m_listing.reset();
    const int nRead = stPiece.size();
    m_forecast->addFolderEntries(m_listingFolder, std::move(stPiece));
    return nRead;
}

// Not a plain question: it remembers the folder, and asking again at once gives false. A true
// answer must therefore be followed by beginListing(). The row that stopped for the listing passes
// on its second visit this way.
bool CNextRunSteps::isUnlisted(const QString &szFolder)
{
    // Rows of one folder mostly come together: the set is asked once per run of them.
    if (szFolder == m_lastFolder)
        return false;
    m_lastFolder = szFolder;
    return !m_listedFolders.contains(szFolder);
}

void CNextRunSteps::foresee(int nTo)
{
    const OperParam &stRec = m_table.record();
    const EmSaveAsType emMode = stRec.saveAsType;
    m_writes.reserve(m_writes.size() + (nTo - m_next));
    for (int n = m_next; n < nTo; ++n) {
        const Shown &stNow = m_shown.at(n);
        const NextRunRows::Row &stRow = m_rows.at(stNow.row);
        const int nRow = stRow.model;
        const FileInfo &stInfo = *stRow.info;
        const CClashForecast::Outcome stNext =
            m_forecast->row(stInfo.absoluteFilePath, stInfo.fileName, stInfo.isDir, folderOf(stInfo), stInfo.newName,
                            stInfo.newBaseName, stInfo.newSuffix);
        // A renumbered row shows the forecast's name instead of newName, so sameName, which was
        // worked out against newName, serves only the other rows. A row that shows the outcome of
        // the run just made keeps its name.
        const bool blRenumbered = stNext.outcome == CClashForecast::EmOutcome::Renumbered;
        const QString &szShown = blRenumbered ? stNext.name : stInfo.newName;
        const bool blRenamed = !stNow.runShown && (blRenumbered ? stNow.name != stNext.name : !stNow.sameName);
        if (blRenamed)
            m_writes.append({nRow, Rename::NewName, Qt::DisplayRole, szShown});
        // An earlier outcome stands beside the name and target it was for.
        bool blMadePending = false;
        switch (m_change) {
        case EmChange::Names:
            blMadePending = blRenamed;
            break;
        // A new output folder matters only in a mode that uses one, a new mode in each case. An
        // entry that would stay where it is keeps its status unless its shown name changes.
        case EmChange::SaveMode:
        case EmChange::OutputFolder:
            // Each entry the next run takes now goes elsewhere, its name changed or not.
            blMadePending = blRenamed
                            || ((m_change == EmChange::SaveMode || emMode != EmSaveAsType::InPlace)
                                && !staysInPlace(emMode, stInfo.absoluteFilePath, joinFolder(folderOf(stInfo), szShown)));
            break;
        // After a run or an undo the status cells stay as they are; only names and next-run texts
        // are brought up to date.
        case EmChange::Run:
        case EmChange::Undo:
            break;
        }
        if (blMadePending && stNow.status != StatusPending)
            NextRunRows::appendPending(m_writes, nRow, Rename::Status);
        // Compared even when the new text is empty, so that a forecast that no longer holds is
        // cleared.
        if (stNow.nextRun != stNext.text)
            m_writes.append({nRow, Rename::Status, NextRunRole, stNext.text});
    }
}
