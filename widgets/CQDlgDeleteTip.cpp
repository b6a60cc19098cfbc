/*
 * Either button sends its answer first and closes the bubble afterwards, so a listener gets
 * okClicked or cancelClicked before closed.
 */
#include "CQDlgDeleteTip.h"

#include "CQWidgetEx.h"
#include "ui_CQDlgDeleteTip.h"

CQDlgDeleteTip::CQDlgDeleteTip(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_CQDlgDeleteTip)
{
    m_ui->setupUi(this);
    // Replaces the flags outright, so it has to come before the first show.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    CQWidgetEx::setTranslucentWhenBlended(this);
    connect(m_ui->btnCancel, &QPushButton::clicked, this, &CQDlgDeleteTip::onCancel);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &CQDlgDeleteTip::onOK);
}

CQDlgDeleteTip::~CQDlgDeleteTip()
{
    delete m_ui;
}

void CQDlgDeleteTip::setText(const QString &szText)
{
    m_ui->label->setText(szText);
}

void CQDlgDeleteTip::onCancel()
{
    emit cancelClicked();
    close();
}

void CQDlgDeleteTip::onOK()
{
    emit okClicked();
    close();
}

void CQDlgDeleteTip::hideEvent(QHideEvent *event)
{
    // Sent on every hide, also when neither button was pressed.
    emit closed();
    QDialog::hideEvent(event);
}
