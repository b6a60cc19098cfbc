#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CQDlgTarvLyInviteComment.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "OsVersion.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QEvent>
#include <QPushButton>
#include <QScreen>

CFramelessWindow::CFramelessWindow(QWidget *parent)
    : CQWidgetEx(parent)
    , CQWindowAdaptor(this)
    , m_ui(new Ui_CFramelessWindow)
{
    m_ui->setupUi(this);
    applyThemeStyleSheet();
    setDesignSize(1920, 1080);
    CQWindowAdaptor::setMinimumSize(1020, 574);
    adaptToScreen();
    m_stNormalGeometry = geometry();
    initFileModels();
    initRuleCheckModels();
    initSettingTypeGroups();
}

CFramelessWindow::~CFramelessWindow()
{
    delete m_ui;
}

// --- Frame of the frameless window -------------------------------------------

int CFramelessWindow::frameMargin() const
{
    const QMargins stMargins = m_ui->verticalLayout->contentsMargins();
    return stMargins.left();
}

void CFramelessWindow::on_btnMini_clicked()
{
}

void CFramelessWindow::on_btnMax_clicked()
{
}

void CFramelessWindow::on_btnClose_clicked()
{
}

void CFramelessWindow::on_uiTitleBar_doubleClicked()
{
    // A minimised or full-screen window keeps its state.
    if (windowState() & (Qt::WindowMinimized | Qt::WindowFullScreen))
        return;
    toggleMaximized();
}

void CFramelessWindow::toggleMaximized()
{
    if (isMaximized()) {
        showNormal();
        setWindowState(Qt::WindowNoState);
        resize(m_stNormalGeometry.size());
        return;
    }
    m_stNormalGeometry = geometry();
    showMaximized();
    if (QScreen *lpScreen = screen())
        setGeometry(lpScreen->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    setFrameStyle(true);
}

void CFramelessWindow::sltAdjustDpiHandle()
{
    if (isMaximized()) {
        showNormal();
        showMaximized();
        if (QScreen *lpScreen = screen())
            setGeometry(lpScreen->availableGeometry());
        setWindowState(Qt::WindowMaximized);
        return;
    }
    showMaximized();
    showNormal();
    setWindowState(Qt::WindowNoState);
}

void CFramelessWindow::setFrameStyle(bool blMaximized)
{
    if (isWindows7())
        return;
    const int nMargin = blMaximized ? 0 : kBorderWidth;
    m_ui->verticalLayout->setContentsMargins(nMargin, nMargin, nMargin, nMargin);
    setDynamicProperty(m_ui->uiFrame, QStringLiteral("qstyle"),
                       blMaximized ? QStringLiteral("max") : QStringLiteral("normal"));
}

void CFramelessWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange) {
        if (windowState() == Qt::WindowNoState)
            setFrameStyle(false);
        else if (windowState() & Qt::WindowMaximized)
            setFrameStyle(true);
        moveTarvLyInviteComment();
        event->ignore();
        return;
    }
    CQWidgetEx::changeEvent(event);
}

void CFramelessWindow::resizeEvent(QResizeEvent *event)
{
    CQWidgetEx::resizeEvent(event);
    moveTarvLyInviteComment();
}

void CFramelessWindow::moveTarvLyInviteComment()
{
    CQDlgTarvLyInviteComment *lpPanel = CQDlgTarvLyInviteComment::instance();
    if (!lpPanel)
        return;
    // Outside the maximised state the visible frame lies one border width inside the window.
    const int nBorder = (!isMaximized() && !isWindows7()) ? kBorderWidth : 0;
    lpPanel->move(width() - 5 - nBorder - lpPanel->width(), height() - 35 - nBorder - lpPanel->height());
}

// --- File tables: models, rule-check lists, setting types ------------------

void CFramelessWindow::initFileModels()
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
}

void CFramelessWindow::initRuleCheckModels()
{
    for (int nType : {BusinessRenameFile, BusinessRenameDir}) {
        operParamStore().table(nType)->setRuleCheckModel(RuleByOrder, new QStandardItemModel(this));
        operParamStore().table(nType)->setRuleCheckModel(RuleByMatch, new QStandardItemModel(this));
    }
    // The creation table has one list whatever the rule type.
    operParamStore().table(BusinessCreateFile)->setRuleCheckModel(RuleByOrder, new QStandardItemModel(this));
}

QButtonGroup *CFramelessWindow::makeSettingGroup(const QList<QPair<QString, int>> &stButtons,
                                                 const QList<int> &stBusinessTypes)
{
    auto *lpGroup = new QButtonGroup(this);
    lpGroup->setExclusive(true);
    for (const auto &button : stButtons) {
        // The rule panels of the form carry these buttons; until they do, the
        // window keeps hidden ones so the checked setting type is always known.
        auto *lpButton = findChild<QPushButton *>(button.first);
        if (!lpButton) {
            lpButton = new QPushButton(this);
            lpButton->setObjectName(button.first);
            lpButton->setVisible(false);
        }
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

void CFramelessWindow::initSettingTypeGroups()
{
    m_renameSettingGroup = makeSettingGroup({{"btnRenameSettingCustom", 1},
                                             {"btnRenameSettingInsert", 2},
                                             {"btnRenameSettingReplace", 3},
                                             {"btnRenameSettingDelete", 4},
                                             {"btnRenameSettingImport", 5}},
                                            {BusinessRenameFile, BusinessRenameDir});
    m_createSettingGroup = makeSettingGroup({{"btnCreateFileSettingCustom", 1},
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
    return lpTable ? lpTable->ruleCheckModel(nRuleType) : nullptr;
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
        lpGroup = m_renameSettingGroup;
    else if (nBusinessType == BusinessCreateFile)
        lpGroup = m_createSettingGroup;
    return lpGroup ? lpGroup->checkedId() : -1;
}
