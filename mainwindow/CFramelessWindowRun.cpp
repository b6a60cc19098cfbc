#include "CFramelessWindow.h"

#include "CFileTable.h"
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
    // One job at a time: a run never starts under a gathering, a rule-file read or another run.
    if (!lpRec || !operParamStore().currentTable() || busy()->isBusy())
        return;
    const QString szProblem = runInputProblem(nType, *lpRec);
    if (!szProblem.isEmpty()) {
        OverFileList::showToast(this, ui->divFileList, {szProblem}, true);
        return;
    }
    if (!resolveOutputFolder(nType))
        return;

    const bool blCreate = nType == BusinessCreateFile;
    CWorkerProgress *lpProgress = blCreate ? createProgress() : operationProgress();
    if (blCreate)
        fileCreator->enableOperation();
    else
        fileInfoOperator->enableOperation();
    stepRunId(*lpRec, 1);
    requestRun(nType);
    // Modal until the finish slot of the run ends it.
    lpProgress->widget()->move(OverFileList::nearBottom(ui->divFileList, lpProgress->widget()->size()));
    lpProgress->start(1);
}

void CFramelessWindow::requestRun(EmBusinessType emBusinessType)
{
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

bool CFramelessWindow::resolveOutputFolder(EmBusinessType emBusinessType)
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
    if (!lpFolder)
        return true;

    QString szDir = OutputFolderText::runFolder(*lpFolder);
    const QString szChecked = checkOutputDir(szDir, kMinOutputFreeBytes, QString());
    if (szChecked.isEmpty())
        return false;
    // The check answers with the folder cleaned; only another folder is a new choice.
    if (szChecked != QDir::cleanPath(szDir)) {
        {
            const CRecordLock locker(stRec);
            *lpFolder = szChecked;
        }
        szDir = OutputFolderText::runFolder(szChecked);
    }
    OutputFolderText::showIn(lpLabel, OutputFolderText::shownText(szDir));
    // The creation rows show the folder they go into.
    if (emBusinessType == BusinessCreateFile)
        updateCreatePreview(false);
    return true;
}
