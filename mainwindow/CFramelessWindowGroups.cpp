/*
 * Builds the exclusive button groups, help tips and timers of the main window, and styles spin
 * boxes by their value. A group gives each button a fixed id, and a toggle or click sends that id
 * to a slot that acts on the current task. The page and setting-type groups report toggles, so
 * checking a button from code runs their slots too, while the radio groups report clicks. The
 * setting-type groups also write the checked id into the file tables, through a connection made
 * before the slot's own.
 */
#include "CFramelessWindow.h"

#include "CFileTable.h"
#include "CHelpTipBubble.h"
#include "OperParamStore.h"
#include "SpinBoxStyle.h"
#include "myToolTips.h"
#include "ui_CFramelessWindow.h"

#include <QButtonGroup>
#include <QDialog>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

// The button groups that number the page, setting-type and option buttons, the
// help tips of the settings panel and the spin boxes' bound styles.

QButtonGroup *CFramelessWindow::makeButtonGroup(const QList<QPair<QAbstractButton *, int>> &stButtons)
{
    // A QButtonGroup is exclusive by default, so checking one button unchecks the others. That
    // works for checkable buttons, which push buttons become only through setCheckable below. The
    // window owns the group; the group does not own its buttons.
    auto *lpGroup = new QButtonGroup(this);
    for (const auto &stButton : stButtons) {
        stButton.first->setCheckable(true);
        lpGroup->addButton(stButton.first, stButton.second);
    }
    return lpGroup;
}

// Stores the checked id in the table of each given business type, at once and again on later
// toggles. A switch from id 1 to id 3 emits idToggled twice, as (1, false) and (3, true), and just
// the second is stored.
void CFramelessWindow::keepSettingTypeId(QButtonGroup *lpGroup, const QList<EmBusinessType> &stBusinessTypes)
{
    // The tables keep the checked type, which their jobs take with them; the
    // form may have checked a button before the group existed.
    const auto fnKeep = [stBusinessTypes](int nId, bool blChecked) {
        for (EmBusinessType nType : stBusinessTypes) {
            if (blChecked)
                operParamStore().table(nType)->setSettingTypeId(nId);
        }
    };
    // With no button checked yet, checkedId() is -1, and the tables hold that until a button is
    // checked.
    fnKeep(lpGroup->checkedId(), true);
    // The lambda holds its own copy of the type list, since it runs long after the caller's list
    // is gone.
    connect(lpGroup, &QButtonGroup::idToggled, this, fnKeep);
}

void CFramelessWindow::initButtonGroups()
{
    // businessTypeOf() turns these ids into business types in businessTypeChanged, so a new page
    // button needs an id that this mapping knows.
    businessTypeGroup = makeButtonGroup({{ui->btnPageFileRename, 1},
                                         {ui->btnPageDirRename, 2},
                                         {ui->btnPageChangeFileAttr, 3},
                                         {ui->btnPageChangeDirAttr, 4},
                                         {ui->btnPageExtractFileName, 5},
                                         {ui->btnPageExtractDirName, 6},
                                         {ui->btnPageCreateFile, 7}});
    connect(businessTypeGroup, SIGNAL(idToggled(int, bool)), this, SLOT(businessTypeChanged(int, bool)));
    // A short window scrolls its task list: the task switched to stays in
    // sight (not at start, before the list is laid out).
    connect(businessTypeGroup, &QButtonGroup::idToggled, this, [this](int nId, bool blChecked) {
        // The margins of 0 scroll just as far as it takes to show the whole button.
        if (blChecked && ui->divPageSwitch->isVisible())
            ui->divPageSwitch->ensureWidgetVisible(businessTypeGroup->button(nId), 0, 0);
    });

    settingTypeGroup = makeButtonGroup({{ui->btnRenameSettingCustom, 1},
                                        {ui->btnRenameSettingInsert, 2},
                                        {ui->btnRenameSettingReplace, 3},
                                        {ui->btnRenameSettingDelete, 4},
                                        {ui->btnRenameSettingImport, 5}});
    // Comes before the connection to settingTypeChanged: Qt calls direct connections in the order
    // they were made, so the tables already hold the new id when that slot runs. The slot itself
    // does not use the id it is given.
    keepSettingTypeId(settingTypeGroup, {BusinessRenameFile, BusinessRenameDir});
    connect(settingTypeGroup, SIGNAL(idToggled(int, bool)), this, SLOT(settingTypeChanged(int, bool)));

    // Custom and import keep the ids 1 and 5 they have in the group above, because both groups
    // feed the same slot and the same table setting.
    createSettingGroup = makeButtonGroup({{ui->btnCreateFileSettingCustom, 1}, {ui->btnCreateFileSettingImport, 5}});
    keepSettingTypeId(createSettingGroup, {BusinessCreateFile});
    connect(createSettingGroup, SIGNAL(idToggled(int, bool)), this, SLOT(settingTypeChanged(int, bool)));

    numberPosGroup = makeButtonGroup(
        {{ui->radioSeqNumPosBegin, 1}, {ui->radioSeqNumPosEnd, 2}, {ui->radioSeqNumPosCustom, 3}});
    // idClicked is not emitted by setChecked(), so code that checks one of these radio buttons
    // does not run the slot and has to collect the choice itself. The same goes for the groups
    // below.
    connect(numberPosGroup, SIGNAL(idClicked(int)), this, SLOT(numberPosChanged(int)));

    numberTypeGroup = makeButtonGroup({{ui->radioSeqNumTypeNumber, 1},
                                       {ui->radioSeqNumTypeAlphabet, 2},
                                       {ui->radioSeqNumTypeRandomStr, 3},
                                       {ui->radioSeqNumTypeDateTime, 4}});
    connect(numberTypeGroup, SIGNAL(idClicked(int)), this, SLOT(numberTypeChanged(int)));

    extOperGroup = makeButtonGroup({{ui->radioExtNameCustom, 2}, {ui->radioExtNameReplace, 4}});
    connect(extOperGroup, SIGNAL(idClicked(int)), this, SLOT(extNameOperTypeChanged(int)));

    insertPosGroup = makeButtonGroup({{ui->radioBaseNameInsertPosStart, 1},
                                      {ui->radioBaseNameInsertPosEnd, 2},
                                      {ui->radioBaseNameInsertPosCustom, 3}});
    connect(insertPosGroup, SIGNAL(idClicked(int)), this, SLOT(insertNamePosChanged(int)));

    deleteWayGroup = makeButtonGroup({{ui->radioBaseNameDeleteBySearch, 7}, {ui->radioBaseNameDeleteByPos, 6}});
    connect(deleteWayGroup, SIGNAL(idClicked(int)), this, SLOT(deleteNameWayChanged(int)));
}

// Returns the tip hidden and owned by the window; the caller keeps the pointer. The dialog is
// frameless and translucent, which leaves the bubble as its visible shape.
QDialog *CFramelessWindow::makeHelpTip(QPushButton *lpButton, const QString &szImage, const QMargins &stMargins,
                                       const QString &szText, const QSize &stSize)
{
    // The event filter shows the tip while the mouse is over its button.
    lpButton->setAttribute(Qt::WA_Hover);
    // With WA_Hover set, Qt sends the button hover events, and the window's filter sees them
    // before the button does.
    lpButton->installEventFilter(this);
    // Pressing it does nothing, so Tab passes it by.
    lpButton->setFocusPolicy(Qt::NoFocus);

    auto *lpTip = new QDialog(this);
    lpTip->setWindowFlags(lpTip->windowFlags() | Qt::FramelessWindowHint);
    lpTip->setAttribute(Qt::WA_TranslucentBackground);
    auto *lpLayout = new QVBoxLayout(lpTip);
    // The bubble keeps its picture's size whatever the font makes of the text.
    lpLayout->setSizeConstraint(QLayout::SetNoConstraint);
    lpLayout->setContentsMargins(0, 0, 0, 0);
    lpLayout->setSpacing(0);
    auto *lpFrame = new CHelpTipBubble(QStringLiteral(":/theme_default/imgs/index/") + szImage, stMargins, lpTip);
    lpFrame->setObjectName(QStringLiteral("frame"));
    lpLayout->addWidget(lpFrame);
    auto *lpFrameLayout = new QVBoxLayout(lpFrame);
    lpFrameLayout->setSpacing(0);
    lpFrame->setPointsUp(false);
    auto *lpLabel = new QLabel(szText, lpFrame);
    lpLabel->setWordWrap(true);
    lpLabel->setStyleSheet(
        QStringLiteral("font-family: 'Microsoft YaHei';font-weight: 400;font-size: 14px;color: #FFFFFF;"));
    lpFrameLayout->addWidget(lpLabel);
    lpTip->resize(stSize);
    return lpTip;
}

void CFramelessWindow::initHelpTips()
{
    renameTip = makeHelpTip(
        ui->btnRenameTip, QStringLiteral("bg_rename_help_tip.png"), QMargins(20, 20, 20, 30),
        tr("During the renaming process, please do not occupy the file, otherwise the naming will fail"),
        QSize(283, 90));
    swapTip = makeHelpTip(
        ui->btnSwapBaseNameTip, QStringLiteral("bg_separator_help_tip.png"), QMargins(20, 10, 20, 30),
        tr("对分割符前后内容进行对调，如：原文件名“A--B”，输入分割符为“--”，则新文件名变更为“B--A”"), QSize(283, 122));
    extractTip = makeHelpTip(ui->btnExtractNameTip, QStringLiteral("bg_extract_name_help_tip.png"),
                             QMargins(20, 20, 20, 28), tr("勾选的内容将与文件名一并提取"), QSize(249, 67));

    // showRuleTextTip() tests this pointer, so a text slot that runs before this point shows no
    // tip.
    illegalNameTip = new myToolTips(this);
    cellToolTipPopup = new myToolTips(this);
    // showRuleTextTip() starts it, with 2000 ms for the line edits, and leaves it alone while it
    // is already running.
    tipCloseTimer = new QTimer(this);
    connect(tipCloseTimer, SIGNAL(timeout()), this, SLOT(closeIllegalNameTip()));
    // Started by the hover over a cell; the cell tooltip follows its timeouts.
    cellToolTipTimer = new QTimer(this);
    connect(cellToolTipTimer, &QTimer::timeout, this, [this] { showCellToolTip(); });
}

void CFramelessWindow::applySpinBoxStyle(QSpinBox *lpSpinBox)
{
    // Passes the logical bounds, not the widget's own minimum() and maximum(). The chosen sheet
    // fits the present value alone, so onSpinBoxValueChanged() calls this again after a change.
    const QString szFile =
        spinBoxStyleFile(lpSpinBox->value(), spinBoxLogicalMin(*lpSpinBox), spinBoxLogicalMax(*lpSpinBox));
    lpSpinBox->setStyleSheet(themeStyleSheet(szFile));
}
