/*
 * Draws the button through the widget's style with antialiasing on, and can shorten its label to
 * fit.
 */
#include "CQUIPushButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

CQUIPushButton::CQUIPushButton(QWidget *parent)
    : QPushButton(parent)
{
}

CQUIPushButton::~CQUIPushButton() = default;

void CQUIPushButton::setElidedText(const QString &szText, int nMargin, Qt::TextElideMode emMode)
{
    // The text is cut once, for the width at this call; resizing the button later does not cut it
    // again.
    setText(fontMetrics().elidedText(szText, emMode, width() - nMargin));
}

void CQUIPushButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}
