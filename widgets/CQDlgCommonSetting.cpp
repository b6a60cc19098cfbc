/*
 * Maps five check boxes to plain on/off values and turns the buttons into a dialog result; nothing
 * is saved or applied here. The context-menu setter and getter both negate, so callers deal in
 * whether the entry is shown while the box says hide. Getters read the boxes directly, whether or
 * not the dialog was accepted, so the caller has to check the result first.
 */
#include "CQDlgCommonSetting.h"

#include "CDialogDrag.h"
#include "CQWidgetEx.h"
#include "ui_CQDlgCommonSetting.h"

CQDlgCommonSetting::CQDlgCommonSetting(QWidget *parent)
    : CQDialogEx(parent, Qt::WindowFlags())
    , m_ui(new Ui_CQDlgCommonSetting)
{
    m_ui->setupUi(this);
    CDialogDrag::byArea(this, m_ui->divTitle);
    applyThemeStyleSheet();
    // Added to the existing flags and done before the first show, as setWindowFlags hides a
    // visible window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    CQWidgetEx::addDropShadow(m_ui->ui_shadow, QPointF(0, 0), QColor(106, 106, 106, 64), 20);

    // File managers that read their menus only when they start: the switch
    // says what a user would otherwise take for a failure.
    const QString szContextMenuTip =
        tr("After the program's first start, a Thunar or Nautilus already running shows the commands only once "
           "restarted; after this is set, a running Thunar stops showing them only once restarted.");
    m_ui->checkHideContextMenuItem->setToolTip(szContextMenuTip);
    m_ui->label_5->setToolTip(szContextMenuTip);

    // close() on a visible QDialog ends in reject(), so of the three buttons only btnOk gives
    // Accepted.
    connect(m_ui->btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnOk, &QPushButton::clicked, this, &QDialog::accept);
}

CQDlgCommonSetting::~CQDlgCommonSetting()
{
    // Frees only the struct of pointers; the widgets are children of the dialog.
    delete m_ui;
}

void CQDlgCommonSetting::setAutoRename(bool blOn)
{
    m_ui->checkSolveNameClash->setChecked(blOn);
}

void CQDlgCommonSetting::setEnterRename(bool blOn)
{
    m_ui->checkEnterRename->setChecked(blOn);
}

void CQDlgCommonSetting::setSaveOperParam(bool blOn)
{
    m_ui->checkSaveOperParam->setChecked(blOn);
}

void CQDlgCommonSetting::setContextMenuItem(bool blOn)
{
    m_ui->checkHideContextMenuItem->setChecked(!blOn);
}

void CQDlgCommonSetting::setAutoCreateDir(bool blOn)
{
    m_ui->checkAutoCreateDir->setChecked(blOn);
}

bool CQDlgCommonSetting::isAutoRename() const
{
    // A partly checked box would count as on.
    return m_ui->checkSolveNameClash->checkState() != Qt::Unchecked;
}

bool CQDlgCommonSetting::isEnterRename() const
{
    return m_ui->checkEnterRename->checkState() != Qt::Unchecked;
}

bool CQDlgCommonSetting::isSaveOperParam() const
{
    return m_ui->checkSaveOperParam->checkState() != Qt::Unchecked;
}

bool CQDlgCommonSetting::isContextMenuItem() const
{
    // setContextMenuItem(true) clears the box, and an unchecked box reads back as true.
    return m_ui->checkHideContextMenuItem->checkState() == Qt::Unchecked;
}

bool CQDlgCommonSetting::isAutoCreateDir() const
{
    return m_ui->checkAutoCreateDir->checkState() != Qt::Unchecked;
}

