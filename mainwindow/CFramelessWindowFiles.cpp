#include "CFramelessWindow.h"

#include "CQDlgTipSimple.h"
#include "CQFileTableView.h"
#include "CRowSteps.h"
#include "CWorkerProgress.h"
#include "FileInfoParser.h"
#include "FilePickers.h"
#include "OperParamStore.h"
#include "RecordRelease.h"
#include "OverFileList.h"
#include "PanelVisibility.h"
#include "ui_CFramelessWindow.h"

#include <utility>

// Adding files and folders.

namespace {
// True when the view shows the rows in the order they were listed.
bool viewFollowsRows(const QSortFilterProxyModel *lpProxy)
{
    for (int i = 0; i < lpProxy->rowCount(); ++i) {
        if (lpProxy->mapToSource(lpProxy->index(i, 0)).row() != i)
            return false;
    }
    return true;
}
}

void CFramelessWindow::selectFiles()
{
    const QObject *lpSender = sender();
    if (lpSender == ui->btnAddFile || lpSender == ui->btnDragFile) {
        addPaths(getOpenFileNamesNative(this, true, QString(), QString(), QString(), 0), false, false);
    } else if (lpSender == ui->btnDragDir) {
        addPaths(getExistingDirectoriesNative(this, true, QString(), QString()), false, false);
    } else if (lpSender == ui->btnAddDir) {
        addFolders(getExistingDirectoriesNative(this, true, QString(), QString()));
    }
}

void CFramelessWindow::addPaths(const QStringList &stPaths, bool blExpandDirs, bool blRecursive)
{
    startGathering(stPaths.isEmpty(), [=] { addPaths(stPaths, blExpandDirs, blRecursive); },
                   [=](EmBusinessType nType) {
                       setGatherSwitches(blExpandDirs, listsFiles(nType), listsFolders(nType), blRecursive);
                       fileInfoParser->setParseList(stPaths);
                   });
}

void CFramelessWindow::addUrls(const QList<QUrl> &stUrls, bool blExpandDirs, bool blRecursive)
{
    startGathering(stUrls.isEmpty(), [=] { addUrls(stUrls, blExpandDirs, blRecursive); },
                   [=](EmBusinessType nType) {
                       setGatherSwitches(blExpandDirs, listsFiles(nType), listsFolders(nType), blRecursive);
                       fileInfoParser->setParseList(stUrls);
                   });
}

void CFramelessWindow::addFolders(const QStringList &stDirs)
{
    startGathering(stDirs.isEmpty(), [=] { addFolders(stDirs); }, [=](EmBusinessType nType) {
        const bool blFiles = listsFiles(nType);
        setGatherSwitches(false, blFiles, listsFolders(nType), blFiles);
        // The file types take the files below the folders, the folder types the folders themselves.
        if (blFiles)
            fileInfoParser->setParseDir(stDirs);
        else
            fileInfoParser->setParseList(stDirs);
    });
}

void CFramelessWindow::setGatherSwitches(bool blExpandDirs, bool blSkipDirs, bool blSkipFiles, bool blRecursive)
{
    fileInfoParser->setExpandDirs(blExpandDirs);
    fileInfoParser->setSkipDirs(blSkipDirs);
    fileInfoParser->setSkipFiles(blSkipFiles);
    fileInfoParser->setRecursive(blRecursive);
}

void CFramelessWindow::startGathering(bool blNothing, const std::function<void()> &fnRetry,
                                      const std::function<void(EmBusinessType)> &fnHandOver)
{
    if (blNothing)
        return;
    // One gathering at a time: its table's proxy stays detached until its result.
    if (parseWatch->isRunning()) {
        busyGate.whenIdle(fnRetry);
        return;
    }
    const EmBusinessType nType = operParamStore().businessType;
    CFileTable *lpTable = operParamStore().currentTable();
    if (!lpTable)
        return;
    // The gathering adds entries the rows' steps would otherwise still hold.
    rowSteps->settle();

    parseBusyDialog->setGeometry(OverFileList::busyRing(ui->divFileList));
    parseBusyDialog->setValue(0);
    ui->divFileList->setCurrentIndex(operationBarState(nType, 0, false).listPage);
    fileInfoParser->enableParse();
    fnHandOver(nType);
    // Rows arrive in batches; the view is spared them until the gathering ends.
    currentProxyModel()->setSourceModel(nullptr);
    fileInfoParser->parse(*lpTable);
    parseWatch->start(100);
}

void CFramelessWindow::importFinished(QList<FileInfo>)
{
    showImportNotice(fileInfoParser->skippedCount() + fileInfoParser->repeatedCount());

    OperParam *lpRec = currentOperParam();
    bool blListed = false;
    if (lpRec) {
        const CRecordLock locker(*lpRec);
        blListed = !lpRec->files.isEmpty();
    }
    if (blListed)
        refreshOperationBar();
    if (CQFileTableView *lpView = currentFileView())
        lpView->restoreWidths = true;
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    if (lpProxy)
        lpProxy->setSourceModel(currentFileModel());

    RuleFlags stFlagsUsed;
    if (lpRec) {
        const CRecordLock locker(*lpRec);
        stFlagsUsed = lpRec->ruleFlags;
    }
    collectBaseNameParams();
    collectExtNameParams();
    updateSpinBoxLimits();
    refreshPanels();
    bool blRulesChanged = std::exchange(previewOwed, false);
    if (lpRec && isRenameBusiness(operParamStore().businessType)) {
        const CRecordLock locker(*lpRec);
        blRulesChanged = blRulesChanged || lpRec->ruleFlags != stFlagsUsed;
    }
    // The gathering numbered the new rows on from the last one in the order
    // they were listed, with the rules of its request; a view in another order,
    // or rules collected anew since, give every row its name again.
    if (lpRec && lpProxy && (blRulesChanged || !viewFollowsRows(lpProxy))) {
        restartNumbering(lpRec, true);
        updatePreview(true);
    } else {
        // The gathering gave the rules' names alone: the new rows may clash with
        // one another, with the rows listed before and with the output folder.
        refreshNextRun();
    }
    // The window stays locked until the rows are shown, a step at a time.
    rowSteps->add(operParamStore().currentTable(), {}, [this] { parseWatch->finish(); });
}

void CFramelessWindow::showImportNotice(int nFiltered)
{
    if (nFiltered == 0)
        return;
    importTipDialog = new CQDlgTipSimple(this);
    importTipDialog->setSingleButton();
    importTipDialog->setTitle(tr("tip"));
    CQDlgTipSimple *lpDialog = importTipDialog;
    connect(lpDialog, &QDialog::finished, this, [this, lpDialog] {
        lpDialog->deleteLater();
        if (importTipDialog == lpDialog)
            importTipDialog = nullptr;
    });
    importTipDialog->setModal(true);
    importTipDialog->setText(nFiltered == 1
                                 ? tr("Cannot add file, or the file already exists in the list")
                                 : tr("%1 files that cannot be added or already exist in the list have been filtered for you")
                                       .arg(nFiltered));
    importTipDialog->show();
}
