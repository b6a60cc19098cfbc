/*
 * Brings the rows of a file table back in step with the record after a run or an undo. Each pass
 * walks the proxy's view rows, maps them to rows of the source store and finds the record's entry
 * through the path kept in the row's name cell. The rename passes recompute new names as they go
 * and collect their cell writes in a batch, while the time pass writes cell by cell. Sliced passes
 * carry their state in the record, and the undo also in the scratch hash, so slices have to run
 * from row 0 upwards without gaps.
 */
#include "RunRows.h"

#include "CFileRowBatch.h"
#include "CQFileRowStore.h"
#include "CQFileTableApplier.h"
#include "ChineseConversions.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "NewName.h"
#include "NextRunRows.h"
#include "OperParamStore.h"

#include <QSortFilterProxyModel>

using namespace FileTableLayout;

namespace RunRows {

namespace {

CQFileRowStore *sourceOf(const QSortFilterProxyModel &stProxy)
{
    // Null when the proxy's source is not a CQFileRowStore; the callers then leave table and
    // record as they are.
    return qobject_cast<CQFileRowStore *>(stProxy.sourceModel());
}

// Model row of view row nViewRow.
int modelRow(const QSortFilterProxyModel &stProxy, int nViewRow)
{
    return stProxy.mapToSource(stProxy.index(nViewRow, 0)).row();
}

// Bookkeeping of a rename table's names started anew, as a gathering starts it.
void resetNameBookkeeping(OperParam &stRec)
{
    // Run only for the slice that holds row 0, since a later reset would restart the numbering in
    // mid-table. Setting the longest length to 0 lets the first non-empty name measured take over
    // longestNamePath.
    stRec.unmatchedPaths.clear();
    stRec.name.numCurrent = kNoNumber;
    stRec.ext.numCurrent = kNoNumber;
    stRec.longestNameLength = 0;
}

// Notes stEntry in the record's unmatched and longest names and gives the new
// name computed afresh; the pinyin of the measured name is made once for both.
void noteAndRenumber(OperParam &stRec, FileInfo &stEntry)
{
    // Unmatched only means something while names are matched from a rule file,
    // the same rule the gathering keeps.
    if (stRec.ruleFileType == EmRuleType::ByMatch && stRec.ruleFileBooks.value(EmRuleType::ByMatch)
        && !stRec.ruleFileNameIndex.contains(stEntry.completeBaseName))
        stRec.unmatchedPaths.insert(stEntry.absoluteFilePath);
    // A folder is measured by its whole name, as a dot in it starts no extension: "v1.2" counts 4
    // characters.
    const QString &szMeasured = stEntry.isDir ? stEntry.fileName : stEntry.completeBaseName;
    // Strictly greater, so the first of equals stays: lengths 5, 8, 8 leave the path of the second
    // entry.
    if (szMeasured.size() > stRec.longestNameLength) {
        stRec.longestNameLength = szMeasured.size();
        stRec.longestNamePath = stEntry.absoluteFilePath;
    }
    NewNameHints stHints;
    stHints.pinyinOf = szMeasured;
    stHints.pinyin = convertToPinyin(szMeasured, false);
    if (stHints.pinyin.size() > stRec.longestPinyinLength) {
        stRec.longestPinyinLength = stHints.pinyin.size();
        stRec.longestPinyinPath = stEntry.absoluteFilePath;
    }
    applyNewName(stRec, stEntry, stHints);
}

} // namespace

void refreshAfterRename(const QSortFilterProxyModel &stProxy, OperParam &stRec)
{
    refreshAfterRename(stProxy, stRec, 0, stProxy.rowCount());
}

void refreshAfterRename(const QSortFilterProxyModel &stProxy, OperParam &stRec, int nFrom, int nTo)
{
    CQFileRowStore *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return;
    // Written in one batch, as the preview writes: a signal per cell would
    // cost more than the names themselves.
    CFileRowBatch stBatch;
    {
        // The inner block ends the lock before the batch is applied to the model; the batch
        // carries its own values and needs nothing more from the record.
        const CRecordLock locker(stRec);
        if (nFrom <= 0)
            resetNameBookkeeping(stRec);
        // Clipped to the table, so a caller may step by a fixed size: with 2500 rows, a slice from
        // 2000 to 3000 ends at 2500.
        const int nLast = qMin(nTo, stProxy.rowCount());
        // At most two writes a row: the cleared undo path and the new name.
        stBatch.reserve(2 * qMax(0, nLast - nFrom));
        for (int i = qMax(0, nFrom); i < nLast; ++i) {
            const int nRow = modelRow(stProxy, i);
            if (!lpModel->hasCell(nRow, Rename::OldName) || !lpModel->hasCell(nRow, Rename::NewName))
                continue;
            // A rename starts a new history: an earlier failed undo no longer applies.
            if (lpModel->value(nRow, Rename::OldName, UndoPathRole).isValid())
                stBatch.append({nRow, Rename::OldName, UndoPathRole, QVariant()});
            const auto it = stRec.files.find(lpModel->value(nRow, Rename::OldName, PathRole).toString());
            if (it == stRec.files.end())
                continue;
            // Computed even for a row whose shown name stays, so that the row takes its turn in
            // the numbering and the rows after it continue from there.
            noteAndRenumber(stRec, *it);
            // A row the run reached shows the name the run gave it, beside its outcome.
            if (!lpModel->hasCell(nRow, Rename::Status)
                || !NextRunRows::holdsRunOutcome(*lpModel, nRow, Rename::Status, stRec.runId))
                stBatch.append({nRow, Rename::NewName, Qt::DisplayRole, it->newName});
        }
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
}

namespace {

// What the undo's result says of a row: its status cell, and the path the row
// remembers for the next undo.
struct UndoStatus
{
    // A status of -1 leaves the row's status cell alone. The remember flag is separate from the
    // path because an empty path can also be the one to remember.
    int status = StatusPending;
    QString text;
    bool remember = false; // the row remembers rememberPath
    QString rememberPath;
};

// Looks under the row's current path first; a failure found there also gives, as its second text,
// the path to remember. Without such a result, the remembered path counts only if its result is
// StatusMissing. Whatever is left, including no result table at all, comes out as pending with no
// text. A text list that is too short yields empty strings.
UndoStatus undoStatusOf(const QString &szRemembered, const QString &szPath, const QHash<QString, UndoResult> *lpResults)
{
    UndoStatus stStatus;
    if (!lpResults)
        return stStatus;
    const auto it = lpResults->constFind(szPath);
    if (it != lpResults->constEnd()) {
        stStatus.status = it->status;
        stStatus.text = it->texts.value(0);
        if (it->status == StatusFailure) {
            stStatus.remember = true;
            stStatus.rememberPath = it->texts.value(1);
        }
        return stStatus;
    }
    const auto itMissing = szRemembered.isEmpty() ? lpResults->constEnd() : lpResults->constFind(szRemembered);
    if (itMissing != lpResults->constEnd() && itMissing->status == StatusMissing) {
        // The status stays as it was.
        stStatus.status = -1;
        stStatus.remember = true;
        stStatus.rememberPath = itMissing->texts.value(1);
    }
    return stStatus;
}

} // namespace

// Reads the remembered path before writing the new one, because the lookup depends on the old
// value. The remembered path is stored even when the status is left as it was.
void applyUndoStatus(CQFileRowStore &stModel, int nRow, int nNameColumn, int nStatusColumn, const QString &szPath,
                     const QHash<QString, UndoResult> *lpResults)
{
    const UndoStatus stStatus =
        undoStatusOf(stModel.value(nRow, nNameColumn, UndoPathRole).toString(), szPath, lpResults);
    if (stStatus.remember)
        stModel.setValue(nRow, nNameColumn, stStatus.rememberPath, UndoPathRole);
    if (stStatus.status < 0)
        return;
    stModel.setValue(nRow, nStatusColumn, stStatus.status, StatusRole);
    stModel.setValue(nRow, nStatusColumn, stStatus.text);
}

void rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch)
{
    rebuildAfterRenameUndo(stProxy, stRec, stScratch, 0, stProxy.rowCount());
    // After the full pass the swap has left the old entries here, so this frees them.
    stScratch.clear();
}

// The record's hash keeps its old keys until the last slice, so rows still to come find their
// entries by the path in their cell. Rows already done hold the restored path, which may no longer
// be a key, so a slice must not be repeated. Without a source store it returns true, which ends a
// caller's slice loop.
bool rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch, int nFrom, int nTo)
{
    CQFileRowStore *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return true;
    const int nLast = qMin(nTo, stProxy.rowCount());
    // Written in one batch: a signal per cell would cost more than the rows.
    CFileRowBatch stBatch;
    // Eight writes a row at most: new name, old name, its path, location, run id, undo path,
    // status and status text.
    stBatch.reserve(8 * qMax(0, nLast - nFrom));
    const CRecordLock locker(stRec);
    // top() needs a non-empty stack. The pointer leads into the record, so it is fetched again for
    // each slice and used only under the lock.
    const QHash<QString, UndoResult> *lpResults = stRec.undoResults.isEmpty() ? nullptr : &stRec.undoResults.top();
    if (nFrom <= 0) {
        resetNameBookkeeping(stRec);
        stScratch.clear();
        stScratch.reserve(stRec.files.size());
    }
    for (int i = qMax(0, nFrom); i < nLast; ++i) {
        const int nRow = modelRow(stProxy, i);
        if (!lpModel->hasCell(nRow, Rename::OldName) || !lpModel->hasCell(nRow, Rename::NewName)
            || !lpModel->hasCell(nRow, Rename::Status))
            continue;
        const QString szPath = lpModel->value(nRow, Rename::OldName, PathRole).toString();
        const auto it = stRec.files.find(szPath);
        if (it != stRec.files.end()) {
            FileInfo &stEntry = *it;
            noteAndRenumber(stRec, stEntry);
            stBatch.append({nRow, Rename::NewName, Qt::DisplayRole, stEntry.newName});
            stBatch.append({nRow, Rename::OldName, Qt::DisplayRole, stEntry.fileName});
            stBatch.append({nRow, Rename::OldName, PathRole, stEntry.absoluteFilePath});
            if (lpModel->hasCell(nRow, Rename::Location))
                stBatch.append({nRow, Rename::Location, Qt::DisplayRole, locationText(stEntry.absolutePath)});
            // Copied after the renumbering, so the copy carries the new name. The key is the
            // restored path: an entry found under "/a/new.txt" whose path is "/a/old.txt" again is
            // filed under "/a/old.txt". If two rows end on one path, the later one's entry stays.
            stScratch.insert(stEntry.absoluteFilePath, stEntry);
        }
        // Written for rows without an entry too, as is the status below, so that an undo's outcome
        // shows even where the record holds nothing for the path.
        stBatch.append({nRow, Rename::Status, RunIdRole, stRec.runId});
        // The model still holds the remembered path from before this pass, because the batch is
        // applied only after the loop.
        const UndoStatus stStatus =
            undoStatusOf(lpModel->value(nRow, Rename::OldName, UndoPathRole).toString(), szPath, lpResults);
        if (stStatus.remember)
            stBatch.append({nRow, Rename::OldName, UndoPathRole, stStatus.rememberPath});
        if (stStatus.status >= 0) {
            stBatch.append({nRow, Rename::Status, StatusRole, stStatus.status});
            stBatch.append({nRow, Rename::Status, Qt::DisplayRole, stStatus.text});
        }
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
    if (nLast < stProxy.rowCount())
        return false;
    // Exchanges the two hashes without copying entries. It has to wait for the last row, since
    // until then the scratch hash holds only part of the table.
    stRec.files.swap(stScratch);
    return true;
}

// Runs in one go, without slices or scratch hash: entries are only read and keep their keys, as
// the paths in the name cells are not rewritten.
void rebuildAfterTimeUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec)
{
    CQFileRowStore *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return;
    const CRecordLock locker(stRec);
    const QHash<QString, UndoResult> *lpResults = stRec.undoResults.isEmpty() ? nullptr : &stRec.undoResults.top();
    for (int i = 0, n = stProxy.rowCount(); i < n; ++i) {
        const int nRow = modelRow(stProxy, i);
        if (!lpModel->hasCell(nRow, Time::Name) || !lpModel->hasCell(nRow, Time::Status))
            continue;
        const QString szPath = lpModel->value(nRow, Time::Name, PathRole).toString();
        const auto it = stRec.files.constFind(szPath);
        lpModel->setValue(nRow, Time::Status, stRec.runId, RunIdRole);
        if (it != stRec.files.constEnd()) {
            // The time columns are checked one by one, so a row lacking either cell still gets the
            // other time and its status.
            if (lpModel->hasCell(nRow, Time::Created))
                lpModel->setValue(nRow, Time::Created, it->birthTime, ShownTimeRole);
            if (lpModel->hasCell(nRow, Time::Modified))
                lpModel->setValue(nRow, Time::Modified, it->lastModified, ShownTimeRole);
        }
        applyUndoStatus(*lpModel, nRow, Time::Name, Time::Status, szPath, lpResults);
    }
}

} // namespace RunRows
