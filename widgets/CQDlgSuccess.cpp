/*
 * Builds the success form, passes its shared widgets to the base class and makes the open-folder
 * button accept; nothing is opened here.
 */
#include "CQDlgSuccess.h"

#include "ui_CQDlgSuccess.h"

CQDlgSuccess::CQDlgSuccess(QWidget *parent)
    : CQDlgRunResult(parent)
    , m_ui(new Ui_CQDlgSuccess)
{
    m_ui->setupUi(this);
    setUpResultForm(m_ui->ui_shadow, m_ui->labelContent, m_ui->labelDetail, m_ui->btnClose);
    connect(m_ui->btnOpenFolder, &QPushButton::clicked, this, &QDialog::accept);
}

CQDlgSuccess::~CQDlgSuccess()
{
    delete m_ui;
}
