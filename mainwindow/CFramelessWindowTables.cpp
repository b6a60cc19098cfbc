#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileInfoParser.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RuleFileInfoParser.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QListView>
#include <QPushButton>
#include <memory>
#include <vector>

// The file tables, their setting-type groups and the workers that fill them.

void CFramelessWindow::initFileTables()
{
    for (int nType = BusinessRenameFile; nType <= BusinessCreateFile; ++nType) {
        auto *lpModel = new CQFileTableItemModel(this);
        QStringList stHeaders;
        for (const QString &szKey : FileTableLayout::headerKeys(nType))
            stHeaders.append(tr(qUtf8Printable(szKey)));
        lpModel->setHorizontalHeaderLabels(stHeaders);
        auto *lpProxy = new CQFileTableSortFilterProxyModel(this);
        lpProxy->setSourceModel(lpModel);
        // Added rows go to the end of the view order; edits never re-sort.
        lpProxy->setDynamicSortFilter(false);
        operParamStore().table(nType)->setModels(lpModel, lpProxy);
    }
    for (int nType : {BusinessRenameFile, BusinessRenameDir}) {
        operParamStore().table(nType)->setRuleCheckModel(EmRuleType::ByOrder, new QStandardItemModel(this));
        operParamStore().table(nType)->setRuleCheckModel(EmRuleType::ByMatch, new QStandardItemModel(this));
    }
    // The creation table has one list whatever the rule type.
    operParamStore().table(BusinessCreateFile)->setRuleCheckModel(EmRuleType::ByOrder, new QStandardItemModel(this));
}

QButtonGroup *CFramelessWindow::makeSettingGroup(const QList<QPair<QString, int>> &stButtons,
                                                 const QList<int> &stBusinessTypes)
{
    auto *lpGroup = new QButtonGroup(this);
    lpGroup->setExclusive(true);
    for (const auto &button : stButtons) {
        auto *lpButton = findChild<QPushButton *>(button.first);
        lpButton->setCheckable(true);
        lpGroup->addButton(lpButton, button.second);
    }
    // The tables keep the checked type, which their jobs take with them.
    connect(lpGroup, &QButtonGroup::idToggled, this, [stBusinessTypes](int nId, bool blChecked) {
        for (int nType : stBusinessTypes) {
            if (blChecked)
                operParamStore().table(nType)->setSettingTypeId(nId);
        }
    });
    lpGroup->button(1)->setChecked(true);
    return lpGroup;
}

void CFramelessWindow::initButtonGroups()
{
    settingTypeGroup = makeSettingGroup({{"btnRenameSettingCustom", 1},
                                             {"btnRenameSettingInsert", 2},
                                             {"btnRenameSettingReplace", 3},
                                             {"btnRenameSettingDelete", 4},
                                             {"btnRenameSettingImport", 5}},
                                            {BusinessRenameFile, BusinessRenameDir});
    createSettingGroup = makeSettingGroup({{"btnCreateFileSettingCustom", 1},
                                             {"btnCreateFileSettingImport", 5}},
                                            {BusinessCreateFile});
}

CQFileTableItemModel *CFramelessWindow::fileModel(int nBusinessType) const
{
    const CFileTable *lpTable = operParamStore().table(nBusinessType);
    return lpTable ? qobject_cast<CQFileTableItemModel *>(lpTable->model()) : nullptr;
}

CQFileTableSortFilterProxyModel *CFramelessWindow::proxyModel(int nBusinessType) const
{
    const CFileTable *lpTable = operParamStore().table(nBusinessType);
    return lpTable ? qobject_cast<CQFileTableSortFilterProxyModel *>(lpTable->proxy()) : nullptr;
}

QStandardItemModel *CFramelessWindow::ruleCheckModel(int nBusinessType, int nRuleType) const
{
    const CFileTable *lpTable = operParamStore().table(nBusinessType);
    return lpTable ? lpTable->ruleCheckModel(fromCode<EmRuleType>(nRuleType)) : nullptr;
}

CQFileTableItemModel *CFramelessWindow::currentFileModel() const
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

int CFramelessWindow::checkedSettingTypeId(int nBusinessType) const
{
    const QButtonGroup *lpGroup = nullptr;
    if (nBusinessType == BusinessRenameFile || nBusinessType == BusinessRenameDir)
        lpGroup = settingTypeGroup;
    else if (nBusinessType == BusinessCreateFile)
        lpGroup = createSettingGroup;
    return lpGroup ? lpGroup->checkedId() : -1;
}

CQFileTableView *CFramelessWindow::currentFileView() const
{
    if (!ui)
        return nullptr;
    const QList<CQFileTableView *> stViews = {ui->renameFileView,       ui->renameDirView,      ui->changeFileAttrView,
                                              ui->changeDirAttrView,    ui->extractFileNameView, ui->extractDirNameView,
                                              ui->createFileView};
    const int nType = operParamStore().businessType;
    return (nType >= BusinessRenameFile && nType <= BusinessCreateFile) ? stViews.at(nType - 1) : nullptr;
}

QListView *CFramelessWindow::currentRuleCheckView() const
{
    const int nType = operParamStore().businessType;
    if (!ui)
        return nullptr;
    if (nType == BusinessCreateFile)
        return ui->createFileRuleFileCheckView;
    if (nType != BusinessRenameFile && nType != BusinessRenameDir)
        return nullptr;
    const bool blByMatch = currentRuleCheckModel() == ruleCheckModel(nType, codeOf(EmRuleType::ByMatch));
    if (nType == BusinessRenameFile)
        return blByMatch ? ui->renameFileRuleFileCheckView_1 : ui->renameFileRuleFileCheckView_0;
    return blByMatch ? ui->renameDirRuleFileCheckView_1 : ui->renameDirRuleFileCheckView_0;
}

namespace {
// The workers outlive every window: a window only stops their threads, and
// the process ends them when it exits.
std::vector<std::unique_ptr<CQWorkerObject>> &processWorkers()
{
    static std::vector<std::unique_ptr<CQWorkerObject>> s_workers;
    return s_workers;
}

template <typename T>
T *makeProcessWorker()
{
    auto *lpWorker = new T();
    processWorkers().emplace_back(lpWorker);
    return lpWorker;
}
}

void CFramelessWindow::initWorkers()
{
    fileInfoParser = makeProcessWorker<FileInfoParser>();
    fileInfoOperator = makeProcessWorker<FileInfoOperator>();
    ruleFileParser = makeProcessWorker<RuleFileInfoParser>();
    fileCreator = makeProcessWorker<FileCreator>();
}
