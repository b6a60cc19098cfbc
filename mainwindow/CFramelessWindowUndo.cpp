#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CFocusBeforeClick.h"
#include "CQDlgTipSimple.h"
#include "CRowSteps.h"
#include "CWorkerProgress.h"
#include "FileInfoOperator.h"
#include "FolderTree.h"
#include "KeyboardReturn.h"
#include "OperParamStore.h"
#include "OverFileList.h"
#include "RecordAccess.h"
#include "RunRows.h"
#include "RunSteps.h"
#include "ui_CFramelessWindow.h"

#include <memory>
#include <utility>

// Undo of the last rename or time change, after a confirmation.

namespace {

// The note of nCount entries an undo left for a later one: the reason their
// rows give (nReasons, EmUndoWait bits), or, where they differ, their rows.
QString waitingNote(int nCount, int nReasons)
{
    switch (nReasons) {
    case UndoWaitUnproven:
        return CFramelessWindow::tr("%1 entries were left as they are: nothing proved them the ones the run left; "
                                    "undo can be tried again for them")
            .arg(nCount);
    case UndoWaitFolderMoved:
        return CFramelessWindow::tr("%1 entries were left where the run put them: their folder was moved or "
                                    "replaced after it was checked; undo can be tried again for them")
            .arg(nCount);
    case UndoWaitNotItsFolder:
        return CFramelessWindow::tr("%1 entries were left where the run put them: the folder where they go back is "
                                    "not the one they left; undo can be tried again for them")
            .arg(nCount);
    case UndoWaitFolderUnproven:
        return CFramelessWindow::tr("%1 entries were left where the run put them: the disk cannot prove that the "
                                    "folder where they go back is the one they left; undo can be tried again for them")
            .arg(nCount);
    case UndoWaitFolderGone:
        return CFramelessWindow::tr("%1 entries were left where the run put them: the folder they left is gone and "
                                    "cannot be made again where it was; undo can be tried again for them")
            .arg(nCount);
    default:
        break;
    }
    return CFramelessWindow::tr("%1 entries were left as they are, each for the reason its row gives; undo can be "
                                "tried again for them")
        .arg(nCount);
}

} // namespace

void CFramelessWindow::prepareUndoOperation()
{
    auto *lpDialog = new CQDlgTipSimple(this);
    lpDialog->setTitle(tr("Tip"));
    lpDialog->setText(isRenameBusiness(operParamStore().businessType)
                          ? tr("Are you sure you want to withdraw the operation?")
                          : QString::fromUtf8("确认要撤回时间属性修改吗？"));
    // The keys go back where the user was typing before the click on 撤销.
    const CKeyboardReturn stKeyboard(this, focusBeforeClick->keyboardControl());
    const int nResult = lpDialog->exec();
    lpDialog->deleteLater();
    stKeyboard.giveBack();
    if (nResult != 0)
        undoOperation();
}

void CFramelessWindow::undoOperation()
{
    const EmBusinessType nType = operParamStore().businessType;
    const bool blRename = isRenameBusiness(nType);
    OperParam *lpRec = currentOperParam();
    if (!lpRec || (!blRename && !isTimeBusiness(nType))
        || busy()->isBusy())
        return;
    // The undo changes the entries the rows' steps hold.
    rowSteps->settle();
    fileInfoOperator->enableOperation();
    stepRunId(*lpRec, 1);
    CFileTable &stTable = *operParamStore().currentTable();
    if (blRename)
        fileInfoOperator->undo(stTable);
    else
        fileInfoOperator->undoChangeFileAttr(stTable);
    QWidget *lpDialog = operationProgress()->widget();
    lpDialog->move(OverFileList::nearBottom(ui->divFileList, lpDialog->size()));
    // Undo polls its progress less often than a run.
    operationProgress()->start(100);
}

void CFramelessWindow::undoOperationFinished()
{
    const int nProcessed = fileInfoOperator->processedCount();
    OperParam &stRec = *currentOperParam();
    // A stopped undo says how far it went; the rest waits for the next undo. An
    // empty output folder it left, as nothing showed it the run's own, is said too.
    RunCounts stCounts;
    stCounts.processed = nProcessed;
    stCounts.total = fileInfoOperator->totalCount();
    QStringList stNotes;
    if (const int nKept = fileInfoOperator->keptFolderCount())
        stNotes << tr("%1 empty output folders were kept: nothing showed they were the ones the run made").arg(nKept);
    if (const int nAside = fileInfoOperator->asideFolderCount())
        stNotes << tr("%1 output folders were filled by another while they were being removed and another took their "
                      "names; each is kept beside it, named as before with ~velmo-made- and a random ending")
                       .arg(nAside);
    if (const int nWaiting = fileInfoOperator->waitingCount())
        stNotes << waitingNote(nWaiting, fileInfoOperator->waitingReasons());
    showStoppedToast(stCounts, stNotes);
    if (nProcessed == 0 && nProcessed < stCounts.total) {
        stepRunId(stRec, -1);
        operationProgress()->finish();
        return;
    }
    ui->btnUndo->setEnabled(hasUndo(stRec));
    if (isRenameBusiness(operParamStore().businessType)) {
        rebuildUndoneRows();
        return;
    }
    RunRows::rebuildAfterTimeUndo(*currentProxyModel(), stRec);
    {
        const CRecordLock locker(stRec);
        if (!stRec.undoResults.isEmpty())
            stRec.undoResults.pop();
    }
    collectFileAttrParams();
    operationProgress()->finish();
    refreshPanels();
}

void CFramelessWindow::rebuildUndoneRows()
{
    // In steps, each a short turn away from the event loop; the progress stays
    // up and the window locked until the last.
    const CFileTable *lpTable = operParamStore().currentTable();
    const QSortFilterProxyModel *lpProxy = currentProxyModel();
    OperParam *lpRec = currentOperParam();
    auto lpNext = std::make_shared<int>(0); // the next view row
    const auto fnRows = [this, lpProxy, lpRec, lpNext](int nRows) {
        const int nFrom = *lpNext;
        *lpNext = nFrom + qMin(nRows, lpProxy->rowCount());
        return RunRows::rebuildAfterRenameUndo(*lpProxy, *lpRec, undoRebuildHash, nFrom, *lpNext);
    };
    rowSteps->add(lpTable, fnRows, [this, lpTable, lpRec] {
        // The entries the rows had and the undo's results go, a step at a time.
        rowSteps->add(lpTable, CRowSteps::freeing(std::exchange(undoRebuildHash, {})));
        QHash<QString, UndoResult> stResults;
        {
            const CRecordLock locker(*lpRec);
            if (!lpRec->undoResults.isEmpty())
                stResults = lpRec->undoResults.pop();
        }
        rowSteps->add(lpTable, CRowSteps::freeing(std::move(stResults)));
        collectBaseNameParams();
        collectExtNameParams();
        const auto fnEnd = [this] {
            operationProgress()->finish();
            refreshPanels();
        };
        if (previewSuspended || !lpTable)
            rowSteps->add(lpTable, {}, fnEnd);
        else
            showNextRunInSteps(*lpTable, NextRunRows::EmChange::Undo, fnEnd);
    });
}
