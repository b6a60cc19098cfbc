#include "NextRunRows.h"

#include "CFileRowBatch.h"
#include "CFileTable.h"
#include "CQFileTableApplier.h"
#include "ClashForecast.h"
#include "ClashNames.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "NameLimits.h"
#include "OperParamStore.h"

#include <QDir>
#include <QVector>

using namespace FileTableLayout;

namespace NextRunRows {

void show(const CFileTable &stTable, EmChange emChange)
{
    QStandardItemModel *lpModel = stTable.model();
    QSortFilterProxyModel *lpProxy = stTable.proxy();
    if (!isRenameBusiness(stTable.businessType()) || !lpModel || !lpProxy || lpProxy->sourceModel() != lpModel)
        return;
    OperParam &stRec = stTable.record();
    const int nRows = lpProxy->rowCount();
    CFileRowBatch stBatch;
    {
        const CRecordLock locker(stRec);
        QVector<Row> stRows;
        stRows.reserve(nRows);
        for (int i = 0; i < nRows; ++i) {
            const int nRow = lpProxy->mapToSource(lpProxy->index(i, 0)).row();
            const QStandardItem *lpName = lpModel->item(nRow, Rename::OldName);
            if (!lpName)
                continue;
            QString szPath = lpName->data(PathRole).toString();
            const auto it = stRec.files.constFind(szPath);
            stRows.append({nRow, std::move(szPath), it == stRec.files.constEnd() ? nullptr : &*it});
        }
        stBatch = writesFor(stTable, stRows, emChange);
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
}

CFileRowBatch writesFor(const CFileTable &stTable, const QVector<Row> &stRows, EmChange emChange)
{
    CFileRowBatch stBatch;
    const QStandardItemModel *lpModel = stTable.model();
    if (!lpModel)
        return stBatch;
    const CJobSettings stSettings = stTable.jobSettings();
    const OperParam &stRec = stTable.record();
    const EmSaveAsType emMode = stRec.saveAsType;
    const QString szOutput = QDir::cleanPath(stSettings.outputFolder(stRec.saveToDir));
    const auto folderOf = [&](const FileInfo &stInfo) -> const QString & {
        return emMode != EmSaveAsType::InPlace ? szOutput : stInfo.absolutePath;
    };
    CClashForecast stForecast(emMode, stSettings.autoRename, stRows.size());
    if (emMode != EmSaveAsType::InPlace)
        stForecast.addFolderEntries(szOutput);
    // The rows with a new name to show: an entry, a new-name and a status cell.
    QVector<int> stShown;
    stShown.reserve(stRows.size());
    for (int i = 0; i < stRows.size(); ++i) {
        const Row &stRow = stRows.at(i);
        stForecast.addListed(stRow.path);
        if (!stRow.info || !lpModel->item(stRow.model, Rename::NewName) || !lpModel->item(stRow.model, Rename::Status))
            continue;
        stShown.append(i);
        stForecast.addTarget(stRow.info->absoluteFilePath, folderOf(*stRow.info), stRow.info->newName);
    }

    stBatch.reserve(stShown.size());
    for (const int i : qAsConst(stShown)) {
        const int nRow = stRows.at(i).model;
        const FileInfo &stInfo = *stRows.at(i).info;
        const QStandardItem *lpNewName = lpModel->item(nRow, Rename::NewName);
        const QStandardItem *lpStatus = lpModel->item(nRow, Rename::Status);
        const CClashForecast::Outcome stNext =
            stForecast.row(stInfo.absoluteFilePath, stInfo.fileName, stInfo.isDir, folderOf(stInfo), stInfo.newName,
                           stInfo.newBaseName, stInfo.newSuffix);
        const QString &szShown = stNext.outcome == CClashForecast::EmOutcome::Renumbered ? stNext.name : stInfo.newName;
        // The name the run just gave the row (or tried) stands beside its outcome.
        const bool blRunShown = emChange == EmChange::Run && holdsRunOutcome(*lpStatus, stRec.runId);
        const bool blRenamed = !blRunShown && lpNewName->text() != szShown;
        if (blRenamed)
            stBatch.append({nRow, Rename::NewName, Qt::DisplayRole, szShown});
        // An earlier outcome stands beside the name and target it was for.
        bool blMadePending = false;
        switch (emChange) {
        case EmChange::Names:
            blMadePending = blRenamed;
            break;
        case EmChange::SaveMode:
        case EmChange::OutputFolder:
            // Each entry the next run takes now goes elsewhere, its name changed or not.
            blMadePending = blRenamed
                            || ((emChange == EmChange::SaveMode || emMode != EmSaveAsType::InPlace)
                                && !staysInPlace(emMode, stInfo.absoluteFilePath, joinFolder(folderOf(stInfo), szShown)));
            break;
        case EmChange::Run:
        case EmChange::Undo:
            break;
        }
        if (blMadePending && lpStatus->data(StatusRole).toInt() != StatusPending)
            appendPending(stBatch, nRow, Rename::Status);
        if (lpStatus->data(NextRunRole).toString() != stNext.text)
            stBatch.append({nRow, Rename::Status, NextRunRole, stNext.text});
    }
    return stBatch;
}

void appendPending(CFileRowBatch &stBatch, int nRow, int nStatusColumn)
{
    stBatch.append({nRow, nStatusColumn, StatusRole, int(StatusPending)});
    stBatch.append({nRow, nStatusColumn, Qt::DisplayRole, QString()});
}

bool holdsRunOutcome(const QStandardItem &stStatus, quint32 nRunId)
{
    return !FileTableCells::isPending(stStatus.data(StatusRole).toInt(), stStatus.data(RunIdRole).toUInt(), nRunId);
}

void makePending(QStandardItemModel &stModel, int nRow, int nStatusColumn)
{
    CFileRowBatch stBatch;
    appendPending(stBatch, nRow, nStatusColumn);
    CQFileTableApplier::of(&stModel)->apply(stBatch);
}

namespace {
// Every row whose status fnWhich takes made pending.
template <typename Which> void makePendingWhere(QStandardItemModel &stModel, int nStatusColumn, Which fnWhich)
{
    CFileRowBatch stBatch;
    for (int i = 0; i < stModel.rowCount(); ++i) {
        const QStandardItem *lpStatus = stModel.item(i, nStatusColumn);
        if (lpStatus && fnWhich(lpStatus->data(StatusRole).toInt()))
            appendPending(stBatch, i, nStatusColumn);
    }
    CQFileTableApplier::of(&stModel)->apply(stBatch);
}
}

void makeAllPending(QStandardItemModel &stModel, int nStatusColumn)
{
    makePendingWhere(stModel, nStatusColumn, [](int nStatus) { return nStatus != StatusPending; });
}

void makeFailedPending(QStandardItemModel &stModel, int nStatusColumn)
{
    makePendingWhere(stModel, nStatusColumn, [](int nStatus) { return nStatus == StatusFailure; });
}

} // namespace NextRunRows
