#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CQDlgTipSimple.h"
#include "CRowSteps.h"
#include "CWorkerProgress.h"
#include "DataUpload.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "OverFileList.h"
#include "RunResultDialog.h"
#include "RunRows.h"
#include "RunSteps.h"
#include "ui_CFramelessWindow.h"

#include <QCheckBox>
#include <QDir>
#include <QScopedValueRollback>

#include <memory>

// Finishing a run: the worker's counts reported, the rows and the operation bar
// brought up to date, the progress dialog closed.

using RunResultDialog::EmOutcome;

CFramelessWindow::RunCounts CFramelessWindow::takeRunCounts(bool blCreate)
{
    RunCounts stCounts;
    if (blCreate) {
        stCounts.processed = fileCreator->processedCount();
        stCounts.total = fileCreator->totalCount();
        stCounts.failed = fileCreator->failedCount();
        stCounts.taken = fileCreator->takenCount();
    } else {
        stCounts.processed = fileInfoOperator->processedCount();
        stCounts.total = fileInfoOperator->totalCount();
        stCounts.failed = fileInfoOperator->failedCount();
        stCounts.unchanged = fileInfoOperator->unchangedCount();
    }
    stCounts.outcome = int(RunResultDialog::outcome(stCounts.processed, stCounts.total, stCounts.failed));
    // A run that did nothing gives its run id back: every row reads as before.
    // Not an export's: the rows' marks of the one before tell of another file,
    // and this one wrote none; they read as waiting.
    if (stCounts.outcome == int(EmOutcome::Nothing)) {
        if (!isExtractBusiness(operParamStore().businessType))
            stepRunId(*currentOperParam(), -1);
        (blCreate ? createProgress() : operationProgress())->finish();
        // Stopped before its first entry: said, as after any stop.
        showStoppedToast(stCounts);
    }
    return stCounts;
}

void CFramelessWindow::endRun(CWorkerProgress *lpProgress, const RunCounts &stCounts)
{
    lpProgress->finish();
    DataUpload::instance()->sendParameterEvent(stCounts.total, stCounts.processed - stCounts.failed - stCounts.unchanged,
                                               stCounts.failed);
}

void CFramelessWindow::showStoppedToast(const RunCounts &stCounts, const QStringList &stNotes)
{
    QStringList stLines;
    const QString szStopped = RunResultDialog::stoppedText(stCounts.processed, stCounts.total);
    if (!szStopped.isEmpty())
        stLines << szStopped;
    stLines << stNotes;
    if (!stLines.isEmpty())
        OverFileList::showToast(this, ui->divFileList, stLines, true);
}

void CFramelessWindow::showRunToast(const RunCounts &stCounts, const QString &szSucceeded, const QString &szFailed,
                                    const QString &szAllDone, const QString &szWhere)
{
    QStringList stWhere;
    if (!szWhere.isEmpty())
        stWhere << szWhere;
    // A stopped run says how far it went; one where every row failed leaves its rows to tell.
    if (stCounts.outcome != int(EmOutcome::Complete)) {
        showStoppedToast(stCounts, stWhere);
        return;
    }
    if (stCounts.failed == 0 && stCounts.unchanged == 0) {
        OverFileList::showToast(this, ui->divFileList, QStringList{szAllDone} + stWhere, false);
        return;
    }
    // Rows left as they were count as neither: the toast says how many there were.
    const int nSucceeded = stCounts.processed - stCounts.failed - stCounts.unchanged;
    QStringList stLines;
    if (nSucceeded > 0 || stCounts.unchanged == 0)
        stLines << szSucceeded.arg(nSucceeded);
    if (stCounts.unchanged > 0)
        stLines << tr("%1 files left as they were").arg(stCounts.unchanged);
    if (stCounts.failed > 0)
        stLines << szFailed.arg(stCounts.failed);
    stLines << stWhere;
    OverFileList::showToast(this, ui->divFileList, stLines, stCounts.failed > 0 || nSucceeded == 0);
}

void CFramelessWindow::renameFinished(const QString &szFilled)
{
    const RunCounts stCounts = takeRunCounts(false);
    if (stCounts.outcome == int(EmOutcome::Nothing))
        return;
    // Where the entries went: the folder made may be a numbered other of the product sub-folder.
    const QString szWhere = szFilled.isEmpty() ? QString() : outputFolderText(currentOperParam()->saveAsType, szFilled);
    showRunToast(stCounts, tr("Succeed to rename %1 files!"), tr("Failed to rename %1 files!"),
                 tr("Renaming file successful"), szWhere);
    ui->btnUndo->setEnabled(hasUndo(*currentOperParam()));
    refreshRenamedRows(stCounts);
}

void CFramelessWindow::refreshRenamedRows(const RunCounts &stCounts)
{
    // In steps, each a short turn away from the event loop; the progress stays
    // up and the window locked until the last.
    const CFileTable *lpTable = operParamStore().table(operParamStore().businessType);
    const QSortFilterProxyModel *lpProxy = currentProxyModel();
    OperParam *lpRec = currentOperParam();
    auto lpNext = std::make_shared<int>(0); // the next view row
    const auto fnRows = [lpProxy, lpRec, lpNext](int nRows) {
        const int nFrom = *lpNext;
        *lpNext = nFrom + qMin(nRows, lpProxy->rowCount());
        RunRows::refreshAfterRename(*lpProxy, *lpRec, nFrom, *lpNext);
        return *lpNext >= lpProxy->rowCount();
    };
    const auto fnEnd = [this, stCounts] {
        refreshPanels();
        endRun(operationProgress(), stCounts);
        // The bar's folder and its open button show the folder the run filled.
        refreshOperationBar();
    };
    rowSteps->add(lpTable, fnRows, [this, lpTable, fnEnd] {
        collectBaseNameParams();
        collectExtNameParams();
        if (previewSuspended || !lpTable)
            fnEnd();
        else
            showNextRunInSteps(*lpTable, NextRunRows::EmChange::Run, fnEnd);
    });
}

void CFramelessWindow::changeFileAttrFinished()
{
    const RunCounts stCounts = takeRunCounts(false);
    if (stCounts.outcome == int(EmOutcome::Nothing))
        return;
    showRunToast(stCounts, tr("Succeed to modify %1 files!"), tr("Failed to modify %1 files!"),
                 tr("Modify file successful"));
    const bool blUndo = hasUndo(*currentOperParam());
    ui->btnUndo->setEnabled(blUndo);
    ui->btnUndo->setVisible(blUndo);
    // The times just written are not offered for the next run; the rows keep
    // this run's outcome.
    {
        const QScopedValueRollback<bool> stRowsKept(previewSuspended, true);
        ui->checkFileAttrCreateTime->setChecked(false);
        ui->checkFileAttrModificationTime->setChecked(false);
    }
    refreshOperationBar();
    endRun(operationProgress(), stCounts);
}

void CFramelessWindow::extractNameFinished(QString szDstFilePath)
{
    const RunCounts stCounts = takeRunCounts(false);
    if (stCounts.outcome == int(EmOutcome::Nothing))
        return;
    endRun(operationProgress(), stCounts);
    RunResultDialog::show(RunResultDialog::EmRun::ExtractNames, this, stCounts.processed, stCounts.total,
                          stCounts.failed, szDstFilePath, QString(), [this]() { bottomBar.sltOnlineKeFu(); },
                          folderNotShownTip());
}

void CFramelessWindow::createFileFinished(QString szDstDir)
{
    const RunCounts stCounts = takeRunCounts(true);
    if (stCounts.outcome == int(EmOutcome::Nothing))
        return;
    endRun(createProgress(), stCounts);
    // The bar's folder and its open button show the folder the run filled.
    refreshPanels();
    RunResultDialog::show(RunResultDialog::EmRun::CreateFiles, this, stCounts.processed, stCounts.total,
                          stCounts.failed, szDstDir, takenNamesAdvice(stCounts), [this]() { bottomBar.sltOnlineKeFu(); },
                          folderNotShownTip());
}

QString CFramelessWindow::takenNamesAdvice(const RunCounts &stCounts)
{
    if (stCounts.taken == 0 || stCounts.taken != stCounts.failed)
        return QString();
    // Only the custom setting numbers a clash; names from a rule file are taken as they stand.
    const CJobSettings stSettings = operParamStore().table(BusinessCreateFile)->jobSettings();
    if (stSettings.settingType == EmSettingType::Custom && !stSettings.autoRename)
        return tr("The names are taken in the folder. Turn on solving name clashes automatically in the "
                  "common settings, or choose another name or folder, and create again.");
    return tr("The names are taken in the folder. Choose another name or folder and create again.");
}

IFileRevealer::NotShown CFramelessWindow::folderNotShownTip()
{
    // Told later, maybe after the window went.
    return [lpWindow = QPointer<CFramelessWindow>(this)](const QString &szFolder) {
        if (!lpWindow)
            return;
        auto *lpTip = new CQDlgTipSimple(lpWindow);
        lpTip->setObjectName(QStringLiteral("folderNotShownTip"));
        lpTip->setSingleButton();
        lpTip->setTitle(tr("Tip"));
        lpTip->setText(tr("The folder could not be opened: %1").arg(QDir::toNativeSeparators(szFolder)));
        lpTip->setAttribute(Qt::WA_DeleteOnClose);
        lpTip->show();
    };
}
