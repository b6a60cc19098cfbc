/*
 * Paints a frameless card with a ring that shows the value as a share of the maximum. setValue
 * stores the number and schedules a repaint; paintEvent then asks sectorSpan for the angle and
 * lays card, grey track, blue sector and white centre over one another, in that order.
 */
#include "CircleProgressDialog.h"

#include "CQWidgetEx.h"

#include <QPainter>
#include <QPainterPath>

CircleProgressDialog::CircleProgressDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::Tool);
    CQWidgetEx::setTranslucentWhenBlended(this);
    setValue(0);
}

CircleProgressDialog::~CircleProgressDialog() = default;

void CircleProgressDialog::setValue(int nValue)
{
    m_nValue = nValue;
    update();
}

void CircleProgressDialog::setMaximum(int nMaximum)
{
    m_nMaximum = nMaximum;
}

void CircleProgressDialog::setMinimum(int nMinimum)
{
    m_nMinimum = nMinimum;
}

int CircleProgressDialog::value() const
{
    return m_nValue;
}

int CircleProgressDialog::maximum() const
{
    return m_nMaximum;
}

int CircleProgressDialog::minimum() const
{
    return m_nMinimum;
}

int CircleProgressDialog::sectorSpan() const
{
    // The maximum starts at 0, which would divide by zero here; the 0 returned makes paintEvent
    // skip the sector.
    if (m_nMaximum == 0)
        return 0;
    // Whole degrees, cut toward zero: 1 of 3 gives 120 and a span of -1920, while 1 of 1000 gives
    // 0.36, hence 0 and no sector.
    const int nAngle = int(m_nValue * 360.0 / m_nMaximum);
    return -16 * nAngle;
}

void CircleProgressDialog::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF stCentre(width() / 2, height() / 2);
    const double dOuter = 9.0 + m_dRingWidth;
    const double dInner = 9.0;

    painter.save();
    painter.setPen(QPen(QColor(231, 231, 231), 1, Qt::SolidLine));
    painter.setBrush(QColor(255, 255, 255));
    QPainterPath stCard;
    stCard.addRoundedRect(QRectF(rect()), 4.0, 4.0);
    painter.setClipPath(stCard);
    painter.drawPath(stCard);
    painter.restore();

    painter.save();
    painter.setPen(Qt::NoPen);
    QPainterPath stTrack(stCentre);
    stTrack.addEllipse(QRectF(stCentre.x() - dOuter, stCentre.y() - dOuter, 2 * dOuter, 2 * dOuter));
    painter.setBrush(QColor(231, 231, 231));
    painter.drawPath(stTrack);

    const int nSpan = sectorSpan();
    if (nSpan != 0) {
        painter.setBrush(QColor(99, 124, 255));
        // Qt counts angles counter-clockwise from three o'clock, so a start of -1440 (-90 degrees)
        // is six o'clock.
        painter.drawPie(QRect(int(stCentre.x() - dOuter), int(stCentre.y() - dOuter), int(2 * dOuter), int(2 * dOuter)),
                        -1440, nSpan);
    }

    // Has to come after the pie, which reaches the centre: this disc of radius 9 covers it and
    // leaves a ring m_dRingWidth wide.
    QPainterPath stHole(stCentre);
    stHole.addEllipse(QRectF(stCentre.x() - dInner, stCentre.y() - dInner, 2 * dInner, 2 * dInner));
    painter.setBrush(QColor(255, 255, 255));
    painter.drawPath(stHole);
    painter.restore();
}

void CircleProgressDialog::hideEvent(QHideEvent *event)
{
    emit closed();
    QDialog::hideEvent(event);
}
