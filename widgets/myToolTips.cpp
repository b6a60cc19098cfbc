/*
 * Sets up a frameless tool window around one label and passes text and wrapping on to it.
 */
#include "myToolTips.h"

#include "CQWidgetEx.h"

#include "ui_myToolTips.h"

myToolTips::myToolTips(QWidget *parent)
    : QDialog(parent)
    , m_ui(new Ui_myToolTips)
{
    m_ui->setupUi(this);
    // Replaces the flags QDialog set, so the bubble has no title bar.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    CQWidgetEx::setTranslucentWhenBlended(this);
    m_ui->label->setAlignment(Qt::AlignTop);
}

myToolTips::~myToolTips()
{
    delete m_ui;
}

void myToolTips::setText(const QString &szText)
{
    m_ui->label->setText(szText);
}

void myToolTips::setWordWrap(bool blWrap)
{
    m_ui->label->setWordWrap(blWrap);
}
