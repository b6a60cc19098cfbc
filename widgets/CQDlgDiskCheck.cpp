#include "CQDlgDiskCheck.h"

#include "CDialogDrag.h"
#include "CQWidgetEx.h"
#include "ui_CQDlgDiskCheck.h"

CQDlgDiskCheck::CQDlgDiskCheck(QWidget *parent)
    : CQDialogEx(parent)
    , m_ui(new Ui::CQDlgDiskCheck)
{
    m_ui->setupUi(this);
    CDialogDrag::byArea(this, m_ui->divTitle);
    applyThemeStyleSheet();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
    CQWidgetEx::addDropShadow(m_ui->ui_shadow, QPointF(0, 0), QColor(106, 106, 106, 64), 20);
    connect(m_ui->btnClose, &QPushButton::clicked, this, [this] { done(0); });
    connect(m_ui->btnLeft, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_ui->btnRight, &QPushButton::clicked, this, [this] { done(1); });
}

CQDlgDiskCheck::~CQDlgDiskCheck()
{
    delete m_ui;
}

void CQDlgDiskCheck::setTitle(const QString &szTitle)
{
    m_ui->labelTitle->setText(szTitle);
}

void CQDlgDiskCheck::setText(const QString &szText)
{
    m_ui->labelText->setText(szText);
}

void CQDlgDiskCheck::setLeftButtonText(const QString &szText)
{
    m_ui->btnLeft->setText(szText);
}

void CQDlgDiskCheck::setRightButtonText(const QString &szText)
{
    m_ui->btnRight->setText(szText);
}

