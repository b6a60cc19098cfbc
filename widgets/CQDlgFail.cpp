#include "CQDlgFail.h"

#include "ui_CQDlgFail.h"

CQDlgFail::CQDlgFail(QWidget *parent)
    : CQDlgRunResult(parent)
    , m_ui(new Ui_CQDlgFail)
{
    m_ui->setupUi(this);
    setUpResultForm(m_ui->ui_shadow, m_ui->labelContent, m_ui->labelDetail, m_ui->btnClose);
    connect(m_ui->btnLeft, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_ui->btnRight, &QPushButton::clicked, this, &QDialog::accept);
}

void CQDlgFail::offerNoService()
{
    m_ui->btnRight->hide();
    m_ui->btnLeft->setText(tr("OK"));
}

CQDlgFail::~CQDlgFail()
{
    delete m_ui;
}
