/*
 * Paints a help tip's picture over the whole widget, from an upright and a flipped image both made
 * at construction, so that turning the bubble only picks the other one.
 */
#include "CHelpTipBubble.h"

#include <QLayout>
#include <QPainter>

// m_stUp is made from m_stDown, so the header must keep declaring m_stDown first.
CHelpTipBubble::CHelpTipBubble(const QString &szPicture, const QMargins &stMargins, QWidget *parent)
    : QWidget(parent), m_szPicture(szPicture), m_stDown(szPicture), m_stUp(m_stDown.mirrored(false, true)),
      m_stMargins(stMargins)
{
}

void CHelpTipBubble::setPointsUp(bool blUp)
{
    // Margins of 8 above and 20 below become 20 above and 8 below. With no layout yet they are not
    // applied, so call this again once one is set.
    m_blUp = blUp;
    if (layout())
        layout()->setContentsMargins(blUp ? QMargins(m_stMargins.left(), m_stMargins.bottom(), m_stMargins.right(),
                                                     m_stMargins.top())
                                          : m_stMargins);
    update();
}

void CHelpTipBubble::paintEvent(QPaintEvent *)
{
    QPainter stPainter(this);
    stPainter.setRenderHint(QPainter::SmoothPixmapTransform);
    stPainter.drawImage(rect(), m_blUp ? m_stUp : m_stDown);
}
