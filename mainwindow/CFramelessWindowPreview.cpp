#include "CFramelessWindow.h"

#include "CFileRowBatch.h"
#include "CFileTable.h"
#include "CNextRunSteps.h"
#include "CQFileTableApplier.h"
#include "CQFileTableView.h"
#include "CreatePreviewRows.h"
#include "CRowSteps.h"
#include "FileTableLayout.h"
#include "NewName.h"
#include "NextRunRows.h"
#include "OperParamStore.h"
#include "RuleFileNames.h"
#include "ui_CFramelessWindow.h"

#include <memory>
#include <utility>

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
    CQFileRowStore *lpModel = fileModel(nType);
    QSortFilterProxyModel *lpProxy = proxyModel(nType);
    // A detached proxy means the rows are being gathered: there is no view order
    // yet, so the preview is made when the gathering ends.
    if (!lpModel || !lpProxy || lpProxy->sourceModel() != lpModel) {
        previewOwed = lpModel && lpProxy;
        return;
    }
    const CFileTable *lpTable = operParamStore().table(nType);
    OperParam &rec = lpTable->record();
    // A preview still under way gives way to this one, and gives back the
    // numbers it took; one that numbered afresh leaves this one to do so.
    previewRecountDropped = false;
    rowSteps->dropPreview(lpTable);
    blRecount = blRecount || std::exchange(previewRecountDropped, false);
    qint64 nNameNumber = kNoNumber;
    qint64 nSuffixNumber = kNoNumber;
    {
        const CRecordLock locker(rec);
        rec.unmatchedPaths.clear();
        nNameNumber = rec.name.numCurrent;
        nSuffixNumber = rec.ext.numCurrent;
    }
    // The rows are named as the forecast takes them, in view order, and show
    // the names as the run will take them, clashes included.
    auto lpSteps = std::make_shared<CNextRunSteps>(*lpTable, NextRunRows::EmChange::Names);
    lpSteps->nameRows([&rec, blRecount](FileInfo &stInfo, int nView) {
        stInfo.importedName.clear();
        applyRuleFileName(rec, stInfo, nView);
        applyNewName(rec, stInfo, numberHints(blRecount, stInfo.nameNumber, stInfo.suffixNumber));
    });
    const auto fnDropped = [this, &rec, blRecount, nNameNumber, nSuffixNumber] {
        const CRecordLock locker(rec);
        // A number started afresh since stays so.
        if (rec.name.numCurrent != kNoNumber)
            rec.name.numCurrent = nNameNumber;
        if (rec.ext.numCurrent != kNoNumber)
            rec.ext.numCurrent = nSuffixNumber;
        previewRecountDropped = blRecount;
    };
    // The panels count the rows a rule file left unmatched: a preview done in
    // steps tells them once it is through; one done at once leaves that to the caller.
    auto lpAtOnce = std::make_shared<bool>(true);
    const auto fnDone = [this, lpAtOnce] {
        if (!*lpAtOnce)
            refreshPanels();
    };
    rowSteps->addPreview(lpTable, [lpSteps](int nRows) { return lpSteps->step(nRows); }, fnDone, fnDropped);
    *lpAtOnce = false;
}

bool CFramelessWindow::rowsSettled() const
{
    return rowSteps->isIdle();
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
            showNextRunInSteps(*lpTable, emChange);
    }
}

void CFramelessWindow::showNextRunInSteps(const CFileTable &stTable, NextRunRows::EmChange emChange,
                                         const std::function<void()> &fnDone)
{
    auto lpSteps = std::make_shared<CNextRunSteps>(stTable, emChange);
    rowSteps->add(&stTable, [lpSteps](int nRows) { return lpSteps->step(nRows); }, fnDone);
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
    CQFileRowStore *lpModel = fileModel(BusinessCreateFile);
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
            if (!lpModel->hasCell(i, Create::Name))
                continue;
            const qint64 nNameNumber = lpModel->value(i, Create::Name, NameNumberRole).toLongLong();
            const qint64 nSuffixNumber = lpModel->value(i, Create::Name, SuffixNumberRole).toLongLong();
            const NewNameResult stNew = createRowName(rec, i, numberHints(blRecount, nNameNumber, nSuffixNumber));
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
    CQFileRowStore *lpModel = fileModel(BusinessCreateFile);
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
            rec.name.numCurrent = lpModel->value(nFirst - 1, Create::Name, NameNumberRole).toLongLong();
            rec.ext.numCurrent = lpModel->value(nFirst - 1, Create::Name, SuffixNumberRole).toLongLong();
        }
        lpModel->insertRows(nFirst, nCount - nFirst);
        for (int i = nFirst; i < nCount; ++i) {
            const NewNameResult stNew = createRowName(rec, i, NewNameHints());
            // Written quietly: the view is detached, and the rows are announced once below.
            lpModel->writeQuietly(i, Create::Name, stNew.name);
            lpModel->writeQuietly(i, Create::Name, szDir + stNew.name, PathRole);
            lpModel->writeQuietly(i, Create::Name, rec.createType == EmCreateType::Folder, FolderRole);
            lpModel->writeQuietly(i, Create::Name, stNew.nameNumber, NameNumberRole);
            lpModel->writeQuietly(i, Create::Name, stNew.suffixNumber, SuffixNumberRole);
            lpModel->writeQuietly(i, Create::Name, stNew.baseName, NewBaseNameRole);
            lpModel->writeQuietly(i, Create::Path, szDir);
            lpModel->writeQuietly(i, Create::Status, int(StatusPending), StatusRole);
            lpModel->writeQuietly(i, Create::Status, rec.runId, RunIdRole);
        }
    }
    if (nCount > nFirst)
        emit lpModel->dataChanged(lpModel->index(nFirst, 0), lpModel->index(nCount - 1, lpModel->columnCount() - 1));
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
