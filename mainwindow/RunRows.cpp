#include "RunRows.h"

#include "CFileRowBatch.h"
#include "CQFileTableApplier.h"
#include "ChineseConversions.h"
#include "FileTableLayout.h"
#include "FileTableRows.h"
#include "NewName.h"
#include "NextRunRows.h"
#include "OperParamStore.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

using namespace FileTableLayout;

namespace RunRows {

namespace {

QStandardItemModel *sourceOf(const QSortFilterProxyModel &stProxy)
{
    return qobject_cast<QStandardItemModel *>(stProxy.sourceModel());
}

// Model row of view row nViewRow.
int modelRow(const QSortFilterProxyModel &stProxy, int nViewRow)
{
    return stProxy.mapToSource(stProxy.index(nViewRow, 0)).row();
}

// Bookkeeping of a rename table's names started anew, as a gathering starts it.
void resetNameBookkeeping(OperParam &stRec)
{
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
    const QString &szMeasured = stEntry.isDir ? stEntry.fileName : stEntry.completeBaseName;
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
    QStandardItemModel *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return;
    // Written in one batch, as the preview writes: a signal per cell would
    // cost more than the names themselves.
    CFileRowBatch stBatch;
    {
        const CRecordLock locker(stRec);
        if (nFrom <= 0)
            resetNameBookkeeping(stRec);
        const int nLast = qMin(nTo, stProxy.rowCount());
        stBatch.reserve(2 * qMax(0, nLast - nFrom));
        for (int i = qMax(0, nFrom); i < nLast; ++i) {
            const int nRow = modelRow(stProxy, i);
            const QStandardItem *lpName = lpModel->item(nRow, Rename::OldName);
            if (!lpName || !lpModel->item(nRow, Rename::NewName))
                continue;
            // A rename starts a new history: an earlier failed undo no longer applies.
            if (lpName->data(UndoPathRole).isValid())
                stBatch.append({nRow, Rename::OldName, UndoPathRole, QVariant()});
            const auto it = stRec.files.find(lpName->data(PathRole).toString());
            if (it == stRec.files.end())
                continue;
            noteAndRenumber(stRec, *it);
            // A row the run reached shows the name the run gave it, beside its outcome.
            const QStandardItem *lpStatus = lpModel->item(nRow, Rename::Status);
            if (!lpStatus || !NextRunRows::holdsRunOutcome(*lpStatus, stRec.runId))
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
    int status = StatusPending;
    QString text;
    bool remember = false; // the row remembers rememberPath
    QString rememberPath;
};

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

void applyUndoStatus(QStandardItem *lpName, QStandardItem *lpStatus, const QString &szPath,
                     const QHash<QString, UndoResult> *lpResults)
{
    const UndoStatus stStatus = undoStatusOf(lpName->data(UndoPathRole).toString(), szPath, lpResults);
    if (stStatus.remember)
        lpName->setData(stStatus.rememberPath, UndoPathRole);
    if (stStatus.status < 0)
        return;
    lpStatus->setData(stStatus.status, StatusRole);
    lpStatus->setText(stStatus.text);
}

void rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch)
{
    rebuildAfterRenameUndo(stProxy, stRec, stScratch, 0, stProxy.rowCount());
    stScratch.clear();
}

bool rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch, int nFrom, int nTo)
{
    QStandardItemModel *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return true;
    const int nLast = qMin(nTo, stProxy.rowCount());
    // Written in one batch: a signal per cell would cost more than the rows.
    CFileRowBatch stBatch;
    stBatch.reserve(8 * qMax(0, nLast - nFrom));
    const CRecordLock locker(stRec);
    const QHash<QString, UndoResult> *lpResults = stRec.undoResults.isEmpty() ? nullptr : &stRec.undoResults.top();
    if (nFrom <= 0) {
        resetNameBookkeeping(stRec);
        stScratch.clear();
        stScratch.reserve(stRec.files.size());
    }
    for (int i = qMax(0, nFrom); i < nLast; ++i) {
        const int nRow = modelRow(stProxy, i);
        const QStandardItem *lpName = lpModel->item(nRow, Rename::OldName);
        if (!lpName || !lpModel->item(nRow, Rename::NewName) || !lpModel->item(nRow, Rename::Status))
            continue;
        const QString szPath = lpName->data(PathRole).toString();
        const auto it = stRec.files.find(szPath);
        if (it != stRec.files.end()) {
            FileInfo &stEntry = *it;
            noteAndRenumber(stRec, stEntry);
            stBatch.append({nRow, Rename::NewName, Qt::DisplayRole, stEntry.newName});
            stBatch.append({nRow, Rename::OldName, Qt::DisplayRole, stEntry.fileName});
            stBatch.append({nRow, Rename::OldName, PathRole, stEntry.absoluteFilePath});
            if (lpModel->item(nRow, Rename::Location))
                stBatch.append({nRow, Rename::Location, Qt::DisplayRole, locationText(stEntry.absolutePath)});
            stScratch.insert(stEntry.absoluteFilePath, stEntry);
        }
        stBatch.append({nRow, Rename::Status, RunIdRole, stRec.runId});
        const UndoStatus stStatus = undoStatusOf(lpName->data(UndoPathRole).toString(), szPath, lpResults);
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
    stRec.files.swap(stScratch);
    return true;
}

void rebuildAfterTimeUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec)
{
    QStandardItemModel *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return;
    const CRecordLock locker(stRec);
    const QHash<QString, UndoResult> *lpResults = stRec.undoResults.isEmpty() ? nullptr : &stRec.undoResults.top();
    for (int i = 0, n = stProxy.rowCount(); i < n; ++i) {
        const int nRow = modelRow(stProxy, i);
        QStandardItem *lpName = lpModel->item(nRow, Time::Name);
        QStandardItem *lpStatus = lpModel->item(nRow, Time::Status);
        if (!lpName || !lpStatus)
            continue;
        const QString szPath = lpName->data(PathRole).toString();
        const auto it = stRec.files.constFind(szPath);
        lpStatus->setData(stRec.runId, RunIdRole);
        if (it != stRec.files.constEnd()) {
            if (QStandardItem *lpCreated = lpModel->item(nRow, Time::Created))
                lpCreated->setData(it->birthTime, ShownTimeRole);
            if (QStandardItem *lpModified = lpModel->item(nRow, Time::Modified))
                lpModified->setData(it->lastModified, ShownTimeRole);
        }
        applyUndoStatus(lpName, lpStatus, szPath, lpResults);
    }
}

} // namespace RunRows
