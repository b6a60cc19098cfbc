/*
 * A message form with two button bars, of which one is visible at a time. The constructor wires
 * the buttons of both bars, so setSingleButton only swaps the bars, and every button ends in
 * sltClose or sltOK.
 */
#include "CQDlgTipSimple.h"

#include "CQWidgetEx.h"
#include "DialogPlacement.h"
#include "IMainWindowFrame.h"
#include "ui_CQDlgTipSimple.h"

CQDlgTipSimple::CQDlgTipSimple(QWidget *parent)
    : CQDialogEx(parent, Qt::WindowFlags())
    , m_ui(new Ui_CQDlgTipSimple)
{
    m_ui->setupUi(this);
    applyThemeStyleSheet();

    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
    setWindowFlags(windowFlags() | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);

    IMainWindowFrame *lpMain = IMainWindowFrame::current();
    CQWidgetEx::centerWidget(this, lpMain ? lpMain->frameWindow() : nullptr);
    CQWidgetEx::addDropShadow(m_ui->uiFrame, QPointF(0, 0), QColor(106, 106, 106, 64), 20);
    // Has to follow the centring, which would otherwise move the dialog again.
    DialogPlacement::keepInsideScreen(this);

    setWindowTitle(tr("checkUpdate"));
    connect(m_ui->btnClose, &QPushButton::clicked, this, &CQDlgTipSimple::sltClose);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &CQDlgTipSimple::sltClose);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &CQDlgTipSimple::sltOK);
    connect(m_ui->btnOK_2, &QPushButton::clicked, this, &CQDlgTipSimple::sltOK);
    m_ui->uiBottom1->show();
    m_ui->uiBottom2->hide();
}

CQDlgTipSimple::~CQDlgTipSimple()
{
    delete m_ui;
}

// Replaces the constructor's window title as well, so the heading and the window's name agree.
void CQDlgTipSimple::setTitle(const QString &szText)
{
    m_ui->labAppTilte->setText(szText);
    setWindowTitle(szText);
}

void CQDlgTipSimple::setText(const QString &szText)
{
    m_ui->uiTip->setText(szText);
}

void CQDlgTipSimple::setTip(const QString &szText)
{
    m_ui->uiTip->setText(szText);
}

// The style stays on the label: a later setText or setTip changes the words but keeps this look.
void CQDlgTipSimple::setStyledText(const QString &szText, const QString &szStyleSheet)
{
    m_ui->uiTip->setStyleSheet(szStyleSheet);
    m_ui->uiTip->setText(szText);
}

// Both bars get the text, so it does not matter whether setSingleButton is called before or after.
void CQDlgTipSimple::setOkText(const QString &szText)
{
    m_ui->btnOK->setText(szText);
    m_ui->btnOK_2->setText(szText);
}

void CQDlgTipSimple::setCancelText(const QString &szText)
{
    m_ui->btnCancel->setText(szText);
}

void CQDlgTipSimple::setSingleButton()
{
    m_ui->uiBottom1->hide();
    m_ui->uiBottom2->show();
}

// Closing a visible QDialog goes through reject, which gives result 0.
void CQDlgTipSimple::sltClose()
{
    close();
}

void CQDlgTipSimple::sltOK()
{
    accept();
}
