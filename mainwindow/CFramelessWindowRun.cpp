#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CFileTableSnapshot.h"
#include "CInputHold.h"
#include "CRowSteps.h"
#include "CWorkerProgress.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "OperParamStore.h"
#include "OutputDirCheck.h"
#include "OutputFolderText.h"
#include "OverFileList.h"
#include "RunSteps.h"
#include "ui_CFramelessWindow.h"

#include <QDir>

#include <memory>

// Running an operation of the current business type on every row of its table.

namespace {
// Free room an output folder must offer before a run writes into it.
constexpr quint64 kMinOutputFreeBytes = 104857600;
}

void CFramelessWindow::prepareOperation()
{
    doOperation();
}

void CFramelessWindow::doOperation()
{
    const EmBusinessType nType = operParamStore().businessType;
    OperParam *lpRec = currentOperParam();
    // One job at a time: a run never starts under a gathering, a rule-file read
    // or another run, nor twice while the output folder is checked.
    if (!lpRec || !operParamStore().currentTable() || busy()->isBusy())
        return;
    const QString szProblem = runInputProblem(nType, *lpRec);
    if (!szProblem.isEmpty()) {
        OverFileList::showToast(this, ui->divFileList, {szProblem}, true);
        return;
    }
    // The check may wait for a disk that does not answer: the window keeps
    // answering meanwhile, its rows and rules left as they are until the run
    // has started (or the user cancelled it).
    busyGate.enter();
    inputHold->hold();
    resolveOutputFolder(nType, [this, nType](bool blGo) {
        if (blGo)
            startRun(nType);
        inputHold->release();
        busyGate.leave();
    });
}

void CFramelessWindow::startRun(EmBusinessType emBusinessType)
{
    const bool blCreate = emBusinessType == BusinessCreateFile;
    CWorkerProgress *lpProgress = blCreate ? createProgress() : operationProgress();
    if (blCreate)
        fileCreator->enableOperation();
    else
        fileInfoOperator->enableOperation();
    stepRunId(*operParamStore().param(emBusinessType), 1);
    requestRun(emBusinessType);
    // Modal until the finish slot of the run ends it.
    lpProgress->widget()->move(OverFileList::nearBottom(ui->divFileList, lpProgress->widget()->size()));
    lpProgress->start(1);
}

void CFramelessWindow::requestRun(EmBusinessType emBusinessType)
{
    // The run takes the rows as the rules name them, every step done.
    rowSteps->settle();
    CFileTable &stTable = *operParamStore().table(emBusinessType);
    const bool blCreate = emBusinessType == BusinessCreateFile;
    // Only this thread reads the table, a part of the rows each step: read at
    // once, 100,000 rows would keep the window from its events for long. The
    // window stays locked until the run is over, and whatever would change the
    // rows settles the steps first.
    auto lpRows = std::make_shared<CFileTableSnapshotTaker>(
        stTable.model(), stTable.proxy(),
        blCreate ? FileCreator::runKeys() : FileInfoOperator::runKeys(emBusinessType));
    rowSteps->add(&stTable, [lpRows](int nRows) { return lpRows->readRows(nRows); },
                  [this, &stTable, blCreate, lpRows] {
                      // A stop asked for while the rows were read is the run's: it
                      // ends before its first row, as one asked for at its start.
                      const bool blStopped = (blCreate ? createProgress() : operationProgress())->isStopping();
                      if (blCreate)
                          fileCreator->createRows(stTable, lpRows->take(), blStopped);
                      else
                          fileInfoOperator->runRows(stTable, lpRows->take(), blStopped);
                  });
}

void CFramelessWindow::resolveOutputFolder(EmBusinessType emBusinessType, const std::function<void(bool)> &fnGo)
{
    OperParam &stRec = *operParamStore().param(emBusinessType);
    QString *lpFolder = nullptr;
    QLabel *lpLabel = nullptr;
    if (isRenameBusiness(emBusinessType)) {
        // In place and moves write nowhere new; only copies are checked.
        if (stRec.saveAsType == EmSaveAsType::Copy) {
            lpFolder = &stRec.saveToDir;
            lpLabel = ui->labelSaveToDir;
        }
    } else if (auto *lpExtract = dynamic_cast<ExtractOperParam *>(&stRec)) {
        lpFolder = &lpExtract->exportDir;
        lpLabel = ui->labelExtractFileNameOutputDir;
    } else if (auto *lpCreate = dynamic_cast<CreateOperParam *>(&stRec)) {
        lpFolder = &lpCreate->createDir;
        lpLabel = ui->labelCreateFileOutputDir;
    }
    if (!lpFolder) {
        fnGo(true);
        return;
    }

    const QString szDir = OutputFolderText::runFolder(*lpFolder);
    checkOutputDir(szDir, kMinOutputFreeBytes, QString(), this,
                   [this, emBusinessType, lpFolder, lpLabel, szDir, fnGo](const QString &szChecked) {
        if (szChecked.isEmpty()) {
            fnGo(false);
            return;
        }
        QString szRunDir = szDir;
        // The check answers with the folder cleaned; only another folder is a new choice.
        if (szChecked != QDir::cleanPath(szDir)) {
            {
                const CRecordLock locker(*operParamStore().param(emBusinessType));
                *lpFolder = szChecked;
            }
            szRunDir = OutputFolderText::runFolder(szChecked);
        }
        OutputFolderText::showIn(lpLabel, OutputFolderText::shownText(szRunDir));
        // The creation rows show the folder they go into.
        if (emBusinessType == BusinessCreateFile)
            updateCreatePreview(false);
        fnGo(true);
    });
}
