#include "CFramelessWindow.h"

#include "CFileRowBatch.h"
#include "CFileTable.h"
#include "CQFileTableApplier.h"
#include "CQFileTableView.h"
#include "CreatePreviewRows.h"
#include "FileTableLayout.h"
#include "NewName.h"
#include "NextRunRows.h"
#include "OperParamStore.h"
#include "RuleFileNames.h"
#include "ui_CFramelessWindow.h"

// The preview of new names: the new-name column of the rename tables, the rows
// of the creation table and the repaint of the time tables. The names come
// from the engine; this decides which entry, numbers and imported name go in.

using namespace FileTableLayout;

namespace {
// The numbers a recomputed name keeps, or none for fresh ones.
NewNameHints numberHints(bool blRecount, qint64 nNameNumber, qint64 nSuffixNumber)
{
    NewNameHints stHints;
    if (!blRecount) {
        stHints.fixedNameNumber = nNameNumber;
        stHints.fixedSuffixNumber = nSuffixNumber;
    }
    return stHints;
}

// Hands the running numbers a fresh name used on to the record.
void takeNumbers(OperParam &stRec, const NewNameResult &stNew)
{
    if (stNew.nameNumberUsed)
        stRec.name.numCurrent = stNew.nameNumber;
    if (stNew.suffixNumberUsed)
        stRec.ext.numCurrent = stNew.suffixNumber;
}

// The name of creation row nRow, with fresh numbers unless the hints fix them.
NewNameResult createRowName(CreateOperParam &stRec, int nRow, const NewNameHints &stHints)
{
    FileInfo stInfo = createScratchEntry(stRec);
    stInfo.importedName = ruleFileNameAt(stRec, nRow);
    const NewNameResult stNew = computeNewName(&stRec, stInfo, stHints);
    if (!stHints.fixedNameNumber)
        takeNumbers(stRec, stNew);
    return stNew;
}

void setCell(CFileRowBatch &stBatch, int nRow, int nColumn, int nRole, const QVariant &stValue)
{
    stBatch.append({nRow, nColumn, nRole, stValue});
}
}

void CFramelessWindow::updatePreview(bool blRecount)
{
    const EmBusinessType nType = operParamStore().businessType;
    if (previewSuspended || !isRenameBusiness(nType))
        return;
    QStandardItemModel *lpModel = fileModel(nType);
    QSortFilterProxyModel *lpProxy = proxyModel(nType);
    // A detached proxy means the rows are being gathered: there is no view order
    // yet, so the preview is made when the gathering ends.
    if (!lpModel || !lpProxy || lpProxy->sourceModel() != lpModel) {
        previewOwed = lpModel && lpProxy;
        return;
    }
    const CFileTable *lpTable = operParamStore().table(nType);
    OperParam &rec = lpTable->record();
    const int nRows = lpModel->rowCount();
    CFileRowBatch stBatch;
    {
        const CRecordLock locker(rec);
        rec.unmatchedPaths.clear();
        // Every listed row in view order: first their paths, then their
        // entries, then their names. Each walk has so little in it that the
        // reads of many rows are under way at once, where one walk doing all
        // would wait on each read in turn.
        QVector<NextRunRows::Row> stRows;
        stRows.reserve(nRows);
        QVector<QPair<int, FileInfo *>> stEntries; // each row's view index and entry
        stEntries.reserve(nRows);
        for (int i = 0; i < nRows; ++i) {
            const int nRow = lpProxy->mapToSource(lpProxy->index(i, 0)).row();
            const QStandardItem *lpPath = lpModel->item(nRow, Rename::OldName);
            if (nRow < 0 || !lpPath)
                continue;
            stRows.append({nRow, lpPath->data(PathRole).toString(), nullptr});
            stEntries.append({i, nullptr});
        }
        for (int n = 0; n < stRows.size(); ++n) {
            const auto it = rec.files.find(stRows.at(n).path);
            if (it != rec.files.end())
                stRows[n].info = stEntries[n].second = &*it;
        }
        // The rows are named as the forecast takes them, and show the names as
        // the run will take them, clashes included.
        const auto fnName = [&](int nIndex) {
            FileInfo &stInfo = *stEntries.at(nIndex).second;
            stInfo.importedName.clear();
            applyRuleFileName(rec, stInfo, stEntries.at(nIndex).first);
            applyNewName(rec, stInfo, numberHints(blRecount, stInfo.nameNumber, stInfo.suffixNumber));
        };
        stBatch = NextRunRows::writesFor(*lpTable, stRows, NextRunRows::EmChange::Names, fnName);
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
}

void CFramelessWindow::refreshNextRun(NextRunRows::EmChange emChange)
{
    if (previewSuspended)
        return;
    using NextRunRows::EmChange;
    const bool blShared = emChange == EmChange::SaveMode || emChange == EmChange::OutputFolder;
    for (const EmBusinessType nType : {BusinessRenameFile, BusinessRenameDir}) {
        const CFileTable *lpTable = operParamStore().table(nType);
        if (lpTable && (blShared || nType == operParamStore().businessType))
            NextRunRows::show(*lpTable, emChange);
    }
}

void CFramelessWindow::refreshTimePreview()
{
    const EmBusinessType nType = operParamStore().businessType;
    if (!isTimeBusiness(nType))
        return;
    if (CQFileTableView *lpView = currentFileView())
        lpView->viewport()->update();
}

void CFramelessWindow::updateCreatePreview(bool blRecount)
{
    if (previewSuspended || operParamStore().businessType != BusinessCreateFile)
        return;
    QStandardItemModel *lpModel = fileModel(BusinessCreateFile);
    if (!lpModel)
        return;
    CreateOperParam &rec = createFileParam();
    const QString szDir = createFolderText(rec);
    const int nRows = lpModel->rowCount();
    const QStringList stWas = createTargets(*lpModel);
    CFileRowBatch stBatch;
    stBatch.reserve(nRows * 6);
    {
        const CRecordLock locker(rec);
        // The creation table is never sorted: model order is the order of creation.
        for (int i = 0; i < nRows; ++i) {
            const QStandardItem *lpName = lpModel->item(i, Create::Name);
            if (!lpName)
                continue;
            const NewNameResult stNew = createRowName(rec, i, numberHints(blRecount, lpName->data(NameNumberRole).toLongLong(),
                                                                     lpName->data(SuffixNumberRole).toLongLong()));
            setCell(stBatch, i, Create::Name, Qt::DisplayRole, stNew.name);
            setCell(stBatch, i, Create::Name, PathRole, szDir + stNew.name);
            setCell(stBatch, i, Create::Name, FolderRole, rec.createType == EmCreateType::Folder);
            if (blRecount) {
                setCell(stBatch, i, Create::Name, NameNumberRole, stNew.nameNumber);
                setCell(stBatch, i, Create::Name, SuffixNumberRole, stNew.suffixNumber);
            }
            setCell(stBatch, i, Create::Name, NewBaseNameRole, stNew.baseName);
            setCell(stBatch, i, Create::Path, Qt::DisplayRole, szDir);
        }
    }
    CQFileTableApplier::of(lpModel)->apply(stBatch);
    // Rows given one name show what the run will do with the second.
    showCreateNextRun(*operParamStore().table(BusinessCreateFile));
    pendMovedCreateRows(*lpModel, stWas);
}

void CFramelessWindow::setCreateRowCount(int nCount, bool blRebuild)
{
    QStandardItemModel *lpModel = fileModel(BusinessCreateFile);
    QSortFilterProxyModel *lpProxy = proxyModel(BusinessCreateFile);
    if (previewSuspended || !lpModel || !lpProxy)
        return;
    nCount = qMax(0, nCount);
    // Detached while rows come and go, so the view does not follow each one.
    lpProxy->setSourceModel(nullptr);
    const int nHave = lpModel->rowCount();
    if (blRebuild)
        lpModel->removeRows(0, nHave);
    else if (nCount < nHave)
        lpModel->removeRows(nCount, nHave - nCount);
    const int nFirst = lpModel->rowCount();
    if (nCount > nFirst) {
        CreateOperParam &rec = createFileParam();
        const QString szDir = createFolderText(rec);
        const CRecordLock locker(rec);
        if (nFirst > 0) {
            // The new rows go on numbering after the last one.
            const QStandardItem *lpLast = lpModel->item(nFirst - 1, Create::Name);
            rec.name.numCurrent = lpLast ? lpLast->data(NameNumberRole).toLongLong() : 0;
            rec.ext.numCurrent = lpLast ? lpLast->data(SuffixNumberRole).toLongLong() : 0;
        }
        lpModel->insertRows(nFirst, nCount - nFirst);
        for (int i = nFirst; i < nCount; ++i) {
            const NewNameResult stNew = createRowName(rec, i, NewNameHints());
            auto *lpName = new QStandardItem(stNew.name);
            lpName->setData(szDir + stNew.name, PathRole);
            lpName->setData(rec.createType == EmCreateType::Folder, FolderRole);
            lpName->setData(stNew.nameNumber, NameNumberRole);
            lpName->setData(stNew.suffixNumber, SuffixNumberRole);
            lpName->setData(stNew.baseName, NewBaseNameRole);
            lpModel->setItem(i, Create::Name, lpName);
            lpModel->setItem(i, Create::Path, new QStandardItem(szDir));
            auto *lpStatus = new QStandardItem;
            lpStatus->setData(StatusPending, StatusRole);
            lpStatus->setData(rec.runId, RunIdRole);
            lpModel->setItem(i, Create::Status, lpStatus);
        }
    }
    if (blRebuild || nFirst == 0) {
        showCreateNextRun(*operParamStore().table(BusinessCreateFile));
    } else {
        // Another count is another run: the rows kept from before are named by
        // the rules again, where a run may have numbered them, and say what the
        // next run makes of them beside the new rows.
        NextRunRows::makeAllPending(*lpModel, Create::Status);
        updateCreatePreview(false);
    }
    lpProxy->setSourceModel(lpModel);
    ui->createFileView->resetColumnWidths();
}
