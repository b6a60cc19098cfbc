#include "CFramelessWindow.h"

#include "ui_CFramelessWindow.h"

CFramelessWindow::CFramelessWindow(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui_CFramelessWindow)
{
    m_ui->setupUi(this);
}

CFramelessWindow::~CFramelessWindow()
{
    delete m_ui;
}
