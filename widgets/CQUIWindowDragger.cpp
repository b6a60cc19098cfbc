/*
 * Turns mouse events on the title bar into moves of the window two levels up. A press records the
 * mouse position and the window's geometry, and each move places the window from those records
 * until the release clears the pressed flag. All positions are global, so the bar moving along
 * with the window does not disturb the sums.
 */
#include "CQUIWindowDragger.h"

#include "IMainWindowFrame.h"

#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

CQUIWindowDragger::CQUIWindowDragger(QWidget *parent)
    : QWidget(parent)
{
}

CQUIWindowDragger::~CQUIWindowDragger() = default;

QWidget *CQUIWindowDragger::targetWindow() const
{
    QWidget *lpParent = parentWidget();
    return lpParent ? lpParent->parentWidget() : nullptr;
}

QRect CQUIWindowDragger::normalGeometryOf(QWidget *lpTarget) const
{
    IMainWindowFrame *lpFrame = IMainWindowFrame::current();
    // The main window's frame keeps its own record of the unmaximised geometry, which is used in
    // place of Qt's.
    if (lpFrame && lpFrame->frameWindow() == lpTarget)
        return lpFrame->savedNormalGeometry();
    return lpTarget->normalGeometry();
}

void CQUIWindowDragger::mousePressEvent(QMouseEvent *event)
{
    m_blPressed = true;
    m_stPressPos = event->globalPos();
    if (QWidget *lpTarget = targetWindow()) {
        m_stStartPos = lpTarget->geometry().topLeft();
        m_stStartGeometry = lpTarget->geometry();
    }
    QWidget::mousePressEvent(event);
}

void CQUIWindowDragger::mouseReleaseEvent(QMouseEvent *event)
{
    m_blPressed = false;
    QWidget::mouseReleaseEvent(event);
}

void CQUIWindowDragger::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The base handler would call mousePressEvent; without it the second click of a double click
    // starts no drag.
    Q_UNUSED(event)
    emit doubleClicked();
}

void CQUIWindowDragger::mouseMoveEvent(QMouseEvent *event)
{
    QWidget *lpTarget = targetWindow();
    if (!lpTarget || !m_blPressed || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint stMouse = event->globalPos();
    if (lpTarget->isMaximized()) {
        QRect stNormal = normalGeometryOf(lpTarget);
        // Centres the restored window under the mouse: at x 900 with a width of 800, its left edge
        // goes to 500. The start values below are then reset, so the next move continues from
        // here.
        stNormal.moveTopLeft(QPoint(stMouse.x() - stNormal.width() / 2, lpTarget->geometry().top()));
        lpTarget->showNormal();
        lpTarget->setGeometry(stNormal);
        m_stStartPos = stNormal.topLeft();
        m_stPressPos = stMouse;
        m_stStartGeometry = stNormal;
        return;
    }
    QRect stGeometry = m_stStartGeometry;
    // The offset is counted from the press, not from the last move, so rounding or skipped events
    // do not add up.
    stGeometry.moveTopLeft(m_stStartPos + (stMouse - m_stPressPos));
    lpTarget->setGeometry(stGeometry);
    m_stStartGeometry = stGeometry;
}

void CQUIWindowDragger::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption stOption;
    // A plain QWidget subclass must draw this primitive itself for a style sheet's background and
    // border to appear.
    stOption.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &stOption, &painter, this);
}
