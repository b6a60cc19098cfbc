/*
 * Sets up the layer from its form, frameless and with no system background, so what lies beneath
 * it stays visible.
 */
#include "CQWidgetShadow.h"

#include "ui_CQWidgetShadow.h"

CQWidgetShadow::CQWidgetShadow(QWidget *parent)
    : QWidget(parent)
    , m_ui(new Ui::CQWidgetShadow)
{
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowMinimizeButtonHint);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
}

CQWidgetShadow::~CQWidgetShadow()
{
    delete m_ui;
}
