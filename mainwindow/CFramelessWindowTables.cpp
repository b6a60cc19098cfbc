/*
 * Sets up a file table for each business type and offers lookups for its view, models and error
 * list. Rows live in a CQFileRowStore, a sort proxy stands between it and the view, and both are
 * registered with the table in OperParamStore, where fileModel and proxyModel fetch them again.
 * initFileTables does this registration, so it has to come before the lookups. The variants for
 * the current table follow the business type kept in the store.
 */
#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CQFileTableItemDelegate.h"
#include "CQFileTableView.h"
#include "FileTableLayout.h"
#include "FileTableWidths.h"
#include "OperParamStore.h"
#include "SpinBoxStyle.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QHeaderView>
#include <QListView>
#include <QScrollBar>

// The file tables and their error lists.

namespace {
// Header, look and scrolling shared by every file table.
void setUpFileView(CQFileTableView *lpView, const QString &szScrollBarStyle)
{
    lpView->setShowGrid(false);
    lpView->setSelectionMode(QAbstractItemView::SingleSelection);
    lpView->verticalHeader()->setDefaultSectionSize(53);
    lpView->verticalHeader()->hide();
    lpView->setTextElideMode(Qt::ElideNone);
    lpView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lpView->setAlternatingRowColors(true);
    lpView->horizontalScrollBar()->setStyleSheet(szScrollBarStyle);
    lpView->verticalScrollBar()->setStyleSheet(szScrollBarStyle);
    // Rows are 53 pixels high, so scrolling by item would jump a whole row at a time.
    lpView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    lpView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    QHeaderView *lpHeader = lpView->horizontalHeader();
    lpHeader->setMinimumHeight(50);
    lpHeader->setIconSize(QSize(20, 20));
    lpHeader->setMinimumSectionSize(FileTableWidths::kMinimumSection);
    lpHeader->setTextElideMode(Qt::ElideRight);
    lpHeader->setSectionResizeMode(QHeaderView::Interactive);
    // Overrides the Interactive mode for the last column, which fills the width left over instead
    // of keeping a dragged one.
    lpHeader->setStretchLastSection(true);
    lpHeader->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lpHeader->setHighlightSections(false);
}
}

CQFileTableView *CFramelessWindow::fileView(EmBusinessType emBusinessType) const
{
    if (!ui || emBusinessType == BusinessNone)
        return nullptr;
    // The order must follow the codes of EmBusinessType, starting at 1: code 1 gives
    // renameFileView and code 7 createFileView. BusinessNone has no view and is turned away before
    // the index is computed.
    CQFileTableView *const stViews[] = {ui->renameFileView,      ui->renameDirView,      ui->changeFileAttrView,
                                        ui->changeDirAttrView,   ui->extractFileNameView, ui->extractDirNameView,
                                        ui->createFileView};
    return stViews[codeOf(emBusinessType) - 1];
}

// Creates an empty model with the columns of the business type. The column count is set first, so
// that the header texts find the columns they name.
CQFileRowStore *CFramelessWindow::makeFileModel(EmBusinessType emBusinessType, QObject *lpOwner)
{
    auto *lpModel = new CQFileRowStore(lpOwner);
    const QStringList stKeys = FileTableLayout::headerKeys(emBusinessType);
    lpModel->setColumnCount(stKeys.size());
    // The header keys are translated at run time, and a key without a translation is shown as it
    // is. The translation tools cannot collect texts from a variable, so the keys must be marked
    // for translation where they are written.
    for (int c = 0; c < stKeys.size(); ++c)
        lpModel->setHeaderData(c, Qt::Horizontal, tr(qUtf8Printable(stKeys.at(c))), Qt::EditRole);
    return lpModel;
}

void CFramelessWindow::initFileTables()
{
    const QString szScrollBarStyle = themeStyleSheet(QStringLiteral("qss/QTableViewScoreBar.qss"));
    for (const EmBusinessType nType : kBusinessTypes) {
        CQFileTableView *lpView = fileView(nType);
        lpView->setMode(nType);
        auto *lpModel = makeFileModel(nType, lpView);
        auto *lpProxy = new CQFileTableSortFilterProxyModel(lpView);
        lpProxy->setSourceModel(lpModel);
        // Added rows go to the end of the view order; edits never re-sort.
        lpProxy->setDynamicSortFilter(false);
        lpView->setModel(lpProxy);
        operParamStore().table(nType)->setModels(lpModel, lpProxy);

        auto *lpDelegate = new CQFileTableItemDelegate(lpView);
        // The delegate gets a function instead of a flag, because the user may switch the setting
        // type at any time; each call reads the button group afresh. nType is captured by value,
        // as the loop moves on.
        lpDelegate->setImportSettingCheck(
            [this, nType] { return checkedSettingTypeId(nType) == codeOf(EmSettingType::Import); });
        lpView->setItemDelegate(lpDelegate);
        setUpFileView(lpView, szScrollBarStyle);

        if (nType == BusinessCreateFile) {
            // Creation rows can be neither dragged nor sorted by the view, though header clicks
            // are connected below for this table too.
            lpView->setDragEnabled(false);
            lpView->setSortingEnabled(false);
        } else {
            // Connections written with SIGNAL and SLOT are matched by text at run time. After a
            // renamed slot or a changed parameter the code still builds, and Qt only prints a
            // warning.
            connect(lpView, SIGNAL(dragFinished(int, int)), this, SLOT(onFileViewDragFinished(int, int)));
            // Only the time tables sort by the view; the others sort in slotHeaderClicked.
            lpView->setSortingEnabled(isTimeBusiness(nType));
            // Switching the view's sorting off hides the indicator too; every
            // table that sorts shows which column and which way.
            lpView->horizontalHeader()->setSortIndicatorShown(true);
            // Where the view's own sorting is on, a changed indicator also sorts. The model was
            // just created without rows, so nothing moves here.
            lpView->horizontalHeader()->setSortIndicator(0, Qt::DescendingOrder);
        }
        connect(lpView->horizontalHeader(), SIGNAL(sectionClicked(int)), this, SLOT(slotHeaderClicked(int)));
        connect(lpView, SIGNAL(cursorLeaved()), this, SLOT(focusOut()));
        connect(lpView, SIGNAL(clicked(const QModelIndex &)), this, SLOT(onFileViewClicked(const QModelIndex &)));
        connect(lpView, SIGNAL(entered(const QModelIndex &)), this, SLOT(onFileViewEntered(const QModelIndex &)));
        connect(lpDelegate, SIGNAL(deleteRequest(int)), this, SLOT(deleteRow(int)));
        connect(lpDelegate, SIGNAL(openDirRequest(int)), this, SLOT(openDirOfRow(int)));
    }
    ui->divFileList->setCurrentIndex(0);

    // The rename tables keep one error list per rule type, the creation table one for all.
    const struct {
        EmBusinessType nType;
        EmRuleType emRuleType;
        QListView *lpList;
    } stErrorLists[] = {{BusinessRenameFile, EmRuleType::ByOrder, ui->renameFileRuleFileCheckView_0},
                        {BusinessRenameFile, EmRuleType::ByMatch, ui->renameFileRuleFileCheckView_1},
                        {BusinessRenameDir, EmRuleType::ByOrder, ui->renameDirRuleFileCheckView_0},
                        {BusinessRenameDir, EmRuleType::ByMatch, ui->renameDirRuleFileCheckView_1},
                        {BusinessCreateFile, EmRuleType::ByOrder, ui->createFileRuleFileCheckView}};
    for (const auto &stList : stErrorLists) {
        // QListView::setModel does not take ownership, so the window is made the parent and
        // deletes the model.
        auto *lpModel = new QStandardItemModel(this);
        stList.lpList->setModel(lpModel);
        stList.lpList->setDragEnabled(false);
        // The list and the table share one model, so errors written through the table show up in
        // the list without copying. currentRuleCheckView relies on this when it compares models.
        operParamStore().table(stList.nType)->setRuleCheckModel(stList.emRuleType, lpModel);
    }
}

// Null when the type has no table, and also when the table has no model or one of another class,
// since qobject_cast passes null through.
CQFileRowStore *CFramelessWindow::fileModel(EmBusinessType emBusinessType) const
{
    const CFileTable *lpTable = operParamStore().table(emBusinessType);
    return lpTable ? qobject_cast<CQFileRowStore *>(lpTable->model()) : nullptr;
}

CQFileTableSortFilterProxyModel *CFramelessWindow::proxyModel(EmBusinessType emBusinessType) const
{
    const CFileTable *lpTable = operParamStore().table(emBusinessType);
    return lpTable ? qobject_cast<CQFileTableSortFilterProxyModel *>(lpTable->proxy()) : nullptr;
}

// nRuleType must be a code of EmRuleType; it is converted here without a range test.
QStandardItemModel *CFramelessWindow::ruleCheckModel(EmBusinessType emBusinessType, int nRuleType) const
{
    const CFileTable *lpTable = operParamStore().table(emBusinessType);
    return lpTable ? lpTable->ruleCheckModel(fromCode<EmRuleType>(nRuleType)) : nullptr;
}

CQFileRowStore *CFramelessWindow::currentFileModel() const
{
    return fileModel(operParamStore().businessType);
}

CQFileTableSortFilterProxyModel *CFramelessWindow::currentProxyModel() const
{
    return proxyModel(operParamStore().businessType);
}

QStandardItemModel *CFramelessWindow::currentRuleCheckModel() const
{
    const CFileTable *lpTable = operParamStore().currentTable();
    return lpTable ? lpTable->currentRuleCheckModel() : nullptr;
}

// The rename types share one group and creation has its own. Other types have none and answer -1,
// just like a group with nothing checked; currentSettingType turns that into 0.
int CFramelessWindow::checkedSettingTypeId(EmBusinessType emBusinessType) const
{
    const QButtonGroup *lpGroup = nullptr;
    if (isRenameBusiness(emBusinessType))
        lpGroup = settingTypeGroup;
    else if (emBusinessType == BusinessCreateFile)
        lpGroup = createSettingGroup;
    return lpGroup ? lpGroup->checkedId() : -1;
}

CQFileTableView *CFramelessWindow::currentFileView() const
{
    return fileView(operParamStore().businessType);
}

QListView *CFramelessWindow::currentRuleCheckView() const
{
    const EmBusinessType nType = operParamStore().businessType;
    if (!ui)
        return nullptr;
    if (nType == BusinessCreateFile)
        return ui->createFileRuleFileCheckView;
    if (!isRenameBusiness(nType))
        return nullptr;
    // Finds the list in use by comparing model pointers, so the view follows the rule type the
    // table holds as current. This works because initFileTables gives each list a model of its
    // own.
    const bool blByMatch = currentRuleCheckModel() == ruleCheckModel(nType, codeOf(EmRuleType::ByMatch));
    if (nType == BusinessRenameFile)
        return blByMatch ? ui->renameFileRuleFileCheckView_1 : ui->renameFileRuleFileCheckView_0;
    return blByMatch ? ui->renameDirRuleFileCheckView_1 : ui->renameDirRuleFileCheckView_0;
}
