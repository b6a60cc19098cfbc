#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CQDlgDeleteTip.h"
#include "CQFileNameEdit.h"
#include "CQFileRead.h"
#include "CQFileTableView.h"
#include "CQFileTimeEdit.h"
#include "CQThemeMgr.h"
#include "CRowSteps.h"
#include "ChineseConversions.h"
#include "DialogPlacement.h"
#include "FileListPages.h"
#include "FileTableLayout.h"
#include "FolderShowing.h"
#include "NameLengths.h"
#include "OperParamStore.h"
#include "ProductName.h"
#include "RecordRelease.h"
#include "NextRunRows.h"
#include "RowEdits.h"
#include "myToolTips.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/FreedMemory.h"
#include "platform/filesystem/IFileSystem.h"
#include "ui_CFramelessWindow.h"

#include <QDir>
#include <QHeaderView>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <memory>
#include <utility>

// Row actions and in-cell editing of the file tables. Row slots take view
// rows; an open editor is tied to its entry, so a sort or a row move while it
// is open never lets its result land on another row.

using namespace FileTableLayout;

namespace {

void hideTip(myToolTips *lpTip)
{
    if (lpTip && lpTip->isVisible())
        lpTip->hide();
}
}

int CFramelessWindow::editedViewRow(int iRow)
{
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    const bool blOwnEditor = cellEditor && sender() == cellEditor;
    if (!lpProxy || !blOwnEditor)
        return iRow;
    // The row the editor was opened on, wherever it stands now (-1 once removed).
    const QModelIndex stSource = cellEditRow;
    cellEditRow = QPersistentModelIndex();
    cellEditor = nullptr;
    return stSource.isValid() ? lpProxy->mapFromSource(stSource).row() : -1;
}

void CFramelessWindow::openCellEditor(QWidget *lpEditor, const QModelIndex &index)
{
    // The editor starts from the name the rules give, and its edit is not undone by a step left.
    rowSteps->settle();
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    cellEditRow = lpProxy->mapToSource(lpProxy->index(index.row(), 0));
    cellEditor = lpEditor;
    currentFileView()->setIndexWidget(index, lpEditor);
    cellEditEnded = true;
}

void CFramelessWindow::onFileViewClicked(QModelIndex index)
{
    const EmBusinessType nType = operParamStore().businessType;
    CQFileTableView *lpView = currentFileView();
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    OperParam *lpRec = currentOperParam();
    if (!lpView || !lpRec || index.model() != lpProxy)
        return;
    const int nRow = index.row();
    const int nColumn = index.column();
    const QModelIndex stSource0 = lpProxy->mapToSource(lpProxy->index(nRow, 0));
    const QString szPath = stSource0.data(PathRole).toString();

    if (isRenameBusiness(nType) && nColumn == Rename::NewName) {
        FileInfo stInfo;
        {
            const CRecordLock locker(*lpRec);
            if (!lpRec->files.contains(szPath))
                return;
            stInfo = lpRec->files.value(szPath);
        }
        hideTip(illegalNameTip);
        auto *lpEditor = new CQFileNameEdit(lpView->viewport());
        connect(lpEditor, SIGNAL(cursorPositionChanged(int, int)), this, SLOT(closeIllegalNameTip()));
        connect(lpEditor, SIGNAL(enterIllegalName(QPoint)), this, SLOT(showIllegalNameTip(QPoint)));
        connect(lpEditor, SIGNAL(editFinished(QString, int, bool)), this, SLOT(editBaseNameFinished(QString, int, bool)));
        // Nothing of the old text shows through the editor; it comes back when the edit changes nothing.
        cellEditShownName = stSource0.siblingAtColumn(Rename::NewName).data().toString();
        currentFileModel()->setData(stSource0.siblingAtColumn(Rename::NewName), QString(), Qt::DisplayRole);
        openCellEditor(lpEditor, index);
        lpEditor->setData(stInfo.newBaseName, stInfo.newSuffix, nRow, stInfo.isDir);
        return;
    }

    if (isTimeBusiness(nType) && (nColumn == Time::Created || nColumn == Time::Modified)) {
        hideTip(illegalNameTip);
        auto *lpEditor = new CQFileTimeEdit(lpView->viewport());
        connect(lpEditor, SIGNAL(editFinished(QDateTime, int, int, bool)), this,
                SLOT(editDateTimeAttrFinished(QDateTime, int, int, bool)));
        openCellEditor(lpEditor, index);
        // The panel's time when the panel sets this time, else the entry's own.
        const EmTimeAttr emAttr = nColumn == Time::Created ? EmTimeAttr::Created : EmTimeAttr::Modified;
        QDateTime stStart = stSource0.siblingAtColumn(nColumn).data(ShownTimeRole).toDateTime();
        {
            const CRecordLock locker(*lpRec);
            if (lpRec->ruleFlags.testFlag(EmRuleFlag::Times) && lpRec->timeAttrFlags.testFlag(emAttr))
                stStart = emAttr == EmTimeAttr::Created ? lpRec->createdTime : lpRec->modifiedTime;
        }
        lpEditor->setDateTime(stStart, nRow, nColumn);
    }
}

QModelIndex CFramelessWindow::closeCellEditor(int iRow, int iColumn)
{
    iRow = editedViewRow(iRow);
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    const QModelIndex i0 = lpProxy && currentOperParam() ? lpProxy->index(iRow, 0) : QModelIndex();
    if (!i0.isValid())
        return {};
    if (CQFileTableView *lpView = currentFileView())
        lpView->setIndexWidget(lpProxy->index(iRow, iColumn), nullptr);
    return lpProxy->mapToSource(i0);
}

void CFramelessWindow::editBaseNameFinished(QString szText, int iRow, bool bChanged)
{
    rowSteps->settle();
    const QModelIndex stEntry = closeCellEditor(iRow, Rename::NewName);
    if (!stEntry.isValid())
        return;
    OperParam *lpRec = currentOperParam();
    const QString szPath = stEntry.data(PathRole).toString();
    QString szShown;
    bool blRenamed = false;
    {
        const CRecordLock locker(*lpRec);
        auto it = lpRec->files.find(szPath);
        if (it == lpRec->files.end())
            return;
        // An unchanged report leaves the entry as it was.
        const QString szBefore = it->newName;
        if (bChanged && applyEditedName(*it, szText))
            lpRec->ruleFlags |= EmRuleFlag::NameRule;
        szShown = it->newName;
        blRenamed = szShown != szBefore;
    }
    const QModelIndex stNewName = stEntry.siblingAtColumn(Rename::NewName);
    const QString szBeforeEdit = std::exchange(cellEditShownName, QString());
    if (blRenamed) {
        currentFileModel()->setData(stNewName, szShown, Qt::DisplayRole);
        // An earlier run's outcome belongs to the name it was for: the row's own,
        // and any other row's whose name changes with it (a clash it makes or ends).
        NextRunRows::makePending(*currentFileModel(), stEntry.row(), Rename::Status);
        refreshNextRun(NextRunRows::EmChange::Names);
    } else if (stNewName.data().toString().isEmpty()) {
        // A name left as it was shows again what the editor covered: the numbered
        // name foreseen, or the name a run gave, beside that run's outcome.
        currentFileModel()->setData(stNewName, szBeforeEdit, Qt::DisplayRole);
    }
    hideTip(illegalNameTip);
}

void CFramelessWindow::editDateTimeAttrFinished(QDateTime stDateTime, int iRow, int iColumn, bool bChanged)
{
    const QModelIndex stEntry = closeCellEditor(iRow, iColumn);
    if (!stEntry.isValid())
        return;
    OperParam *lpRec = currentOperParam();
    if (bChanged) {
        uint nStamp = 0;
        if (auto *lpTimeRec = dynamic_cast<TimeAttrOperParam *>(lpRec)) {
            const CRecordLock locker(*lpRec);
            if (iColumn == Time::Created)
                nStamp = uint(lpTimeRec->createdEditStamp);
            else if (iColumn == Time::Modified)
                nStamp = uint(lpTimeRec->modifiedEditStamp);
            lpRec->ruleFlags |= EmRuleFlag::Times;
        }
        const QModelIndex stCell = stEntry.siblingAtColumn(iColumn);
        currentFileModel()->setData(stCell, stDateTime, TypedTimeRole);
        currentFileModel()->setData(stCell, nStamp, EditStampRole);
        // The row's last outcome was for other times.
        NextRunRows::makePending(*currentFileModel(), stEntry.row(), Time::Status);
    }
    hideTip(illegalNameTip);
}

void CFramelessWindow::onFileViewEntered(QModelIndex index)
{
    auto *lpView = qobject_cast<CQFileTableView *>(sender());
    if (!lpView)
        lpView = currentFileView();
    if (!lpView || lpView->mode() == BusinessNone)
        return;
    const EmBusinessType nType = lpView->mode();
    const int nColumn = index.column();
    const bool blEditable = (isRenameBusiness(nType) && nColumn == Rename::NewName)
                            || (isTimeBusiness(nType) && (nColumn == Time::Created || nColumn == Time::Modified));
    // A press on an editable cell opens its editor, never a row drag.
    if (blEditable)
        lpView->setDragDropMode(QAbstractItemView::NoDragDrop);
    else if (nType != BusinessCreateFile)
        lpView->setDragDropMode(QAbstractItemView::InternalMove);
    if (CQThemeMgr *lpTheme = CQThemeMgr::instance()) {
        const QString szStyle = CQFileRead::readFile(lpTheme->themeFilePath(QStringLiteral("qss/QTableViewItemNormal.qss")));
        if (!szStyle.isEmpty())
            lpView->setStyleSheet(szStyle);
    }
    if (cellToolTipPopup) {
        if (cellToolTipPopup->isVisible())
            cellToolTipPopup->close();
        cellToolTipPopup->setWordWrap(false);
    }
    if (cellToolTipTimer && cellToolTipTimer->isActive())
        cellToolTipTimer->stop();
    ui->scrollAreaSetting->verticalScrollBar()->hide();
    if (!index.isValid())
        return;
    hoverCellPos = QCursor::pos();
    if (cellToolTipTimer)
        cellToolTipTimer->start(2000);
    hoverRow = index.row();
    if (auto *lpProxy = qobject_cast<const QSortFilterProxyModel *>(index.model()))
        hoverSourceRow = lpProxy->mapToSource(lpProxy->index(hoverRow, 0)).row();
}

void CFramelessWindow::showEmptyFileList()
{
    const EmBusinessType nType = operParamStore().businessType;
    ui->divFileList->setCurrentIndex(FileListPages::emptyPage(nType));
    showSaveStrip(false);
    for (QWidget *lpWidget : {static_cast<QWidget *>(ui->btnClearFileList), static_cast<QWidget *>(ui->btnUndo),
                              static_cast<QWidget *>(ui->btnRenameTip)})
        lpWidget->hide();
    ui->btnStartOperation->setEnabled(false);
    if (OperParam *lpRec = currentOperParam()) {
        const CRecordLock locker(*lpRec);
        lpRec->undoStack.clear();
    }
}

void CFramelessWindow::deleteRow(int iRow)
{
    // The rows' steps hold the entries and rows this removes.
    rowSteps->settle();
    const EmBusinessType nType = operParamStore().businessType;
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    OperParam *lpRec = currentOperParam();
    if (!lpProxy || !lpRec)
        return;
    const QModelIndex i0 = lpProxy->index(iRow, 0);
    if (!i0.isValid())
        return;
    const QString szPath = i0.data(PathRole).toString();
    lpProxy->removeRow(iRow);
    ui->labelFileCount->setText(QString::number(lpProxy->rowCount()));

    bool blMeasure = false;
    {
        const CRecordLock locker(*lpRec);
        if (szPath == lpRec->longestNamePath) {
            lpRec->longestNameLength = 0;
            lpRec->longestNamePath.clear();
            blMeasure = true;
        }
        if (szPath == lpRec->longestPinyinPath) {
            lpRec->longestPinyinLength = 0;
            lpRec->longestPinyinPath.clear();
            blMeasure = true;
        }
        lpRec->name.numCurrent = kNoNumber;
        lpRec->ext.numCurrent = kNoNumber;
        lpRec->files.remove(szPath);
        if (isRenameBusiness(nType))
            lpRec->unmatchedPaths.remove(szPath);
    }

    if (lpProxy->rowCount() == 0) {
        showEmptyFileList();
        // The rename, time and export types keep their rules: the panels still
        // show them, and the next files added take them.
        if (nType == BusinessCreateFile) {
            const CRecordLock locker(*lpRec);
            lpRec->ruleFlags = {};
        }
    } else if (nType <= BusinessExtractDir && blMeasure) {
        remeasureNameLengths();
    }
    if (isRenameBusiness(nType) && lpProxy->rowCount() > 0)
        updatePreview(true);
    collectBaseNameParams();
    updateSpinBoxLimits();
    if (isRenameBusiness(nType))
        refreshPanels();
}

void CFramelessWindow::remeasureNameLengths()
{
    OperParam *lpRec = currentOperParam();
    const CRecordLock locker(*lpRec);
    for (const FileInfo &stInfo : qAsConst(lpRec->files))
        noteNameLengths(*lpRec, stInfo, convertToPinyin(measuredName(stInfo), false));
}

void CFramelessWindow::openDirOfRow(int iRow)
{
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    const QModelIndex i0 = lpProxy ? lpProxy->index(iRow, 0) : QModelIndex();
    if (!i0.isValid())
        return;
    revealOrReportMissing(i0.data(PathRole).toString());
}

void CFramelessWindow::revealOrReportMissing(const QString &szPath)
{
    EmEntryKind emKind = EmEntryKind::None;
    if (fileSystem().entryKind(szPath, emKind) == 0 && emKind != EmEntryKind::None) {
        FolderShowing::revealFile(QDir::toNativeSeparators(szPath), folderNotShownTip());
        return;
    }
    QMessageBox stBox(QMessageBox::Critical, productDisplayName(),
                      tr("Cannot find '%1'. Please check that the path is correct").arg(QDir::toNativeSeparators(szPath)),
                      QMessageBox::Ok, this);
    stBox.button(QMessageBox::Ok)->setText(QStringLiteral("确定"));
    stBox.exec();
}

void CFramelessWindow::prepareClearAllFiles()
{
    CQDlgDeleteTip stDialog;
    connect(&stDialog, SIGNAL(okClicked()), this, SLOT(clearAllFiles()));
    stDialog.resize(284, 120);
    QWidget *lpButton = ui->btnClearFileList;
    const QPoint stButton = lpButton->parentWidget()->mapToGlobal(lpButton->pos());
    stDialog.move(stButton.x() + lpButton->width() - stDialog.width(), stButton.y() + lpButton->height());
    // Near the bottom of the screen it moves up, so it stays whole on screen.
    DialogPlacement::keepInsideScreen(&stDialog);
    stDialog.setModal(true);
    stDialog.exec();
}

void CFramelessWindow::clearAllFiles()
{
    rowSteps->settle();
    const EmBusinessType nType = operParamStore().businessType;
    CFileTable *lpTable = operParamStore().currentTable();
    OperParam *lpRec = currentOperParam();
    CQFileRowStore *lpModel = currentFileModel();
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    if (!lpTable || !lpRec || !lpModel || !lpProxy)
        return;
    // The rows go at once: the table takes a new, empty model, and nothing
    // added or run from now on can meet an old row. What the old rows, their
    // entries and the undo's batches held is freed a step at a time (at once,
    // 100,000 rows keep the window from its events for long), then given back
    // to the system.
    QStack<QList<FileInfo>> stUndo;
    {
        const CRecordLock locker(*lpRec);
        stUndo.swap(lpRec->undoStack);
    }
    CListedEntries stEntries = takeListedEntries(*lpRec);
    cellEditRow = QPersistentModelIndex();
    hoverRow = -1;
    hoverSourceRow = -1;
    lpModel->setParent(nullptr);
    std::unique_ptr<CQFileRowStore> lpOld(lpModel);
    CQFileRowStore *lpEmpty = makeFileModel(nType, currentFileView());
    lpProxy->setSourceModel(lpEmpty);
    lpTable->setModels(lpEmpty, lpProxy);
    rowSteps->add(lpTable, CRowSteps::deleting(std::move(lpOld)));
    rowSteps->add(lpTable, CRowSteps::freeing(std::move(stEntries.files)));
    rowSteps->add(lpTable, CRowSteps::freeing(std::move(stEntries.unmatchedPaths)));
    for (QList<FileInfo> &stBatch : stUndo)
        rowSteps->add(lpTable, CRowSteps::freeing(std::move(stBatch)));
    rowSteps->add(lpTable, {}, [] { returnFreedMemory(); });

    ui->divSetting->setCurrentIndex(0);
    showEmptyFileList();
    ui->labelFileCount->setText(QString::number(lpEmpty->rowCount()));
    collectBaseNameParams();
    updateSpinBoxLimits();
    if (isRenameBusiness(operParamStore().businessType))
        refreshPanels();
}

void CFramelessWindow::showIllegalNameTip(QPoint stEditPos)
{
    if (!illegalNameTip)
        return;
    illegalNameTip->setWordWrap(true);
    illegalNameTip->setText(tr("The file name cannot contain any of the following characters:")
                            + QStringLiteral("\n\\ / | \" * : ? < >"));
    illegalNameTip->setGeometry(stEditPos.x() - 50, stEditPos.y() - 100, 200, 100);
    // The editor keeps the focus: losing it would end the edit.
    illegalNameTip->setAttribute(Qt::WA_ShowWithoutActivating);
    illegalNameTip->show();
}

void CFramelessWindow::closeIllegalNameTip()
{
    if (illegalNameTip)
        illegalNameTip->close();
}

void CFramelessWindow::focusOut()
{
    hideTip(illegalNameTip);
    if (cellToolTipPopup && cellToolTipPopup->isVisible())
        cellToolTipPopup->close();
    if (cellToolTipTimer && cellToolTipTimer->isActive())
        cellToolTipTimer->stop();
}

void CFramelessWindow::slotHeaderClicked(int nSection)
{
    // The rows' steps hold the rows in the order they found.
    rowSteps->settle();
    CQFileTableSortFilterProxyModel *lpProxy = currentProxyModel();
    if (!lpProxy)
        return;
    // The time tables sort through their view; the rename and export tables are
    // sorted here, in the order the header has just flipped to. The creation
    // table keeps the order of creation.
    CQFileTableView *lpView = currentFileView();
    if (lpView && !lpView->isSortingEnabled() && operParamStore().businessType != BusinessCreateFile)
        lpProxy->sort(nSection, lpView->horizontalHeader()->sortIndicatorOrder());
    if (hoverSourceRow >= 0)
        hoverRow = lpProxy->mapFromSource(currentFileModel()->index(hoverSourceRow, 0)).row();
    if (isRenameBusiness(operParamStore().businessType)) {
        restartNumbering(currentOperParam());
        updatePreview(true);
    }
}
