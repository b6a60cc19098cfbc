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

void applyUndoStatus(QStandardItem *lpName, QStandardItem *lpStatus, const QString &szPath,
                     const QHash<QString, UndoResult> *lpResults)
{
    if (lpResults) {
        const auto it = lpResults->constFind(szPath);
        if (it != lpResults->constEnd()) {
            lpStatus->setData(it->status, StatusRole);
            lpStatus->setText(it->texts.value(0));
            if (it->status == StatusFailure)
                lpName->setData(it->texts.value(1), UndoPathRole);
            return;
        }
        const QString szRemembered = lpName->data(UndoPathRole).toString();
        const auto itMissing = szRemembered.isEmpty() ? lpResults->constEnd() : lpResults->constFind(szRemembered);
        if (itMissing != lpResults->constEnd() && itMissing->status == StatusMissing) {
            lpName->setData(itMissing->texts.value(1), UndoPathRole);
            return;
        }
    }
    lpStatus->setData(StatusPending, StatusRole);
    lpStatus->setText(QString());
}

void rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch)
{
    QStandardItemModel *lpModel = sourceOf(stProxy);
    if (!lpModel)
        return;
    const CRecordLock locker(stRec);
    const QHash<QString, UndoResult> *lpResults = stRec.undoResults.isEmpty() ? nullptr : &stRec.undoResults.top();
    resetNameBookkeeping(stRec);
    stScratch.clear();
    stScratch.reserve(stRec.files.size());
    for (int i = 0, n = stProxy.rowCount(); i < n; ++i) {
        const int nRow = modelRow(stProxy, i);
        QStandardItem *lpName = lpModel->item(nRow, Rename::OldName);
        QStandardItem *lpNewName = lpModel->item(nRow, Rename::NewName);
        QStandardItem *lpLocation = lpModel->item(nRow, Rename::Location);
        QStandardItem *lpStatus = lpModel->item(nRow, Rename::Status);
        if (!lpName || !lpNewName || !lpStatus)
            continue;
        const QString szPath = lpName->data(PathRole).toString();
        const auto it = stRec.files.find(szPath);
        if (it != stRec.files.end()) {
            FileInfo &stEntry = *it;
            noteAndRenumber(stRec, stEntry);
            lpNewName->setText(stEntry.newName);
            lpName->setText(stEntry.fileName);
            lpName->setData(stEntry.absoluteFilePath, PathRole);
            if (lpLocation)
                lpLocation->setText(locationText(stEntry.absolutePath));
            stScratch.insert(stEntry.absoluteFilePath, stEntry);
        }
        lpStatus->setData(stRec.runId, RunIdRole);
        applyUndoStatus(lpName, lpStatus, szPath, lpResults);
    }
    stRec.files.swap(stScratch);
    stScratch.clear();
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
