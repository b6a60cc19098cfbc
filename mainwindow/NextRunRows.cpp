#include "NextRunRows.h"

#include "CFileRowBatch.h"
#include "CFileTable.h"
#include "CQFileTableApplier.h"
#include "ClashForecast.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"

#include <QDir>
#include <QVector>

using namespace FileTableLayout;

namespace NextRunRows {

namespace {

void appendPending(CFileRowBatch &stBatch, int nRow, int nStatusColumn)
{
    stBatch.append({nRow, nStatusColumn, StatusRole, int(StatusPending)});
    stBatch.append({nRow, nStatusColumn, Qt::DisplayRole, QString()});
}

} // namespace

void show(const CFileTable &stTable, bool blKeepOutcomes)
{
    QStandardItemModel *lpModel = stTable.model();
    QSortFilterProxyModel *lpProxy = stTable.proxy();
    if (!isRenameBusiness(stTable.businessType()) || !lpModel || !lpProxy || lpProxy->sourceModel() != lpModel)
        return;
    const CJobSettings stSettings = stTable.jobSettings();
    OperParam &stRec = stTable.record();
    const int nRows = lpProxy->rowCount();
    QVector<int> stModelRows;
    stModelRows.reserve(nRows);
    for (int i = 0; i < nRows; ++i)
        stModelRows.append(lpProxy->mapToSource(lpProxy->index(i, 0)).row());

    CFileRowBatch stBatch;
    {
        const CRecordLock locker(stRec);
        const EmSaveAsType emMode = stRec.saveAsType;
        const QString szOutput = QDir::cleanPath(stSettings.outputFolder(stRec.saveToDir));
        const auto folderOf = [&](const FileInfo &stInfo) -> const QString & {
            return emMode != EmSaveAsType::InPlace ? szOutput : stInfo.absolutePath;
        };
        CClashForecast stForecast(emMode, stSettings.autoRename, nRows);
        struct Row
        {
            int model;
            const FileInfo *info;
        };
        QVector<Row> stRows;
        stRows.reserve(nRows);
        for (const int nRow : qAsConst(stModelRows)) {
            const QStandardItem *lpName = lpModel->item(nRow, Rename::OldName);
            if (!lpName)
                continue;
            const QString szPath = lpName->data(PathRole).toString();
            stForecast.addListed(szPath);
            if (!lpModel->item(nRow, Rename::NewName) || !lpModel->item(nRow, Rename::Status))
                continue;
            const auto it = stRec.files.constFind(szPath);
            if (it == stRec.files.constEnd())
                continue;
            const FileInfo &stInfo = *it;
            stRows.append({nRow, &stInfo});
            stForecast.addTarget(stInfo.absoluteFilePath, folderOf(stInfo), stInfo.newName);
        }

        stBatch.reserve(nRows);
        for (const Row &stRow : qAsConst(stRows)) {
            const int nRow = stRow.model;
            const FileInfo &stInfo = *stRow.info;
            const QStandardItem *lpNewName = lpModel->item(nRow, Rename::NewName);
            const QStandardItem *lpStatus = lpModel->item(nRow, Rename::Status);
            const CClashForecast::Outcome stNext =
                stForecast.row(stInfo.absoluteFilePath, stInfo.fileName, stInfo.isDir, folderOf(stInfo),
                               stInfo.newName, stInfo.newBaseName, stInfo.newSuffix);
            const QString &szShown =
                stNext.outcome == CClashForecast::EmOutcome::Renumbered ? stNext.name : stInfo.newName;
            if (lpNewName->text() != szShown) {
                stBatch.append({nRow, Rename::NewName, Qt::DisplayRole, szShown});
                if (!blKeepOutcomes && lpStatus->data(StatusRole).toInt() != StatusPending)
                    appendPending(stBatch, nRow, Rename::Status);
            }
            if (lpStatus->data(NextRunRole).toString() != stNext.text)
                stBatch.append({nRow, Rename::Status, NextRunRole, stNext.text});
        }
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
}

void makePending(QStandardItemModel &stModel, int nRow, int nStatusColumn)
{
    CFileRowBatch stBatch;
    appendPending(stBatch, nRow, nStatusColumn);
    CQFileTableApplier::of(&stModel)->apply(stBatch);
}

} // namespace NextRunRows
