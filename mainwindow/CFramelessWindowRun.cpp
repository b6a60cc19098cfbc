#include "CFramelessWindow.h"

#include "CFileTable.h"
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
    switch (emBusinessType) {
    case BusinessRenameFile: case BusinessRenameDir:
        fileInfoOperator->rename(stTable);
        break;
    case BusinessFileTime: case BusinessDirTime:
        fileInfoOperator->changeFileAttr(stTable);
        break;
    case BusinessExtractFile: case BusinessExtractDir:
        fileInfoOperator->extractName(stTable);
        break;
    case BusinessCreateFile:
        fileCreator->create(stTable);
        break;
    default:
        break;
    }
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
