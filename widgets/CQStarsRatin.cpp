/*
 * Builds a row of star widgets and lights them through a dynamic property that their style sheet
 * selects on. A hover move becomes a star count in hoverValue(), which setValue() then shows. Star
 * size and images must be set before setCount(), which fixes them into the new stars.
 */
#include "CQStarsRatin.h"

#include <QBoxLayout>
#include <QHoverEvent>
#include <QMouseEvent>
#include <QStyle>

CQStarsRatin::CQStarsRatin(QWidget *parent)
    : QWidget(parent)
{
    // Without this attribute a plain widget gets no HoverMove events, and event() could not follow
    // the pointer.
    setAttribute(Qt::WA_Hover);
}

CQStarsRatin::~CQStarsRatin() = default;

void CQStarsRatin::setSpacing(int nSpacing)
{
    m_nSpacing = nSpacing;
    if (layout())
        layout()->setSpacing(nSpacing);
}

void CQStarsRatin::setCount(int nCount)
{
    qDeleteAll(m_stars);
    m_stars.clear();

    m_nCount = nCount;
    const QString szStyle = QStringLiteral("QWidget{    border-image: url(%1);}"
                                           "QWidget[is_checked = true]{    border-image: url(%2);}")
                                .arg(m_szNormalImage, m_szCheckedImage);
    for (int i = 0; i < nCount; ++i) {
        auto *lpStar = new QWidget(this);
        lpStar->setStyleSheet(szStyle);
        lpStar->setFixedSize(m_stStarSize);
        if (layout())
            layout()->addWidget(lpStar);
        m_stars.append(lpStar);
    }
}

void CQStarsRatin::setValue(int nValue)
{
    m_nValue = nValue;
    for (int i = 0; i < m_stars.size(); ++i) {
        QWidget *lpStar = m_stars.at(i);
        lpStar->setProperty("is_checked", nValue >= i + 1);
        // Changing a dynamic property does not restyle a widget by itself; unpolish and polish
        // make the sheet's selector apply again.
        lpStar->style()->unpolish(lpStar);
        lpStar->style()->polish(lpStar);
    }
}

int CQStarsRatin::hoverValue(int x) const
{
    int nLit = 0;
    int nEdge = 0;
    for (int i = 0; i < m_stars.size(); ++i) {
        if (i > 0)
            nEdge += m_nSpacing;
        // Three stars 20 wide with spacing 4 start at 0, 24 and 48: x = 23 lights one, x = 24 two.
        // A gap counts for the star on its left, and a negative x lights none.
        if (x >= nEdge)
            ++nLit;
        nEdge += m_stars.at(i)->width();
    }
    return nLit;
}

bool CQStarsRatin::event(QEvent *e)
{
    if (e->type() == QEvent::HoverMove) {
        setValue(hoverValue(static_cast<QHoverEvent *>(e)->pos().x()));
        update();
        e->accept();
        return true;
    }
    if (e->type() == QEvent::MouseButtonPress && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton)
        emit clicked();
    return QWidget::event(e);
}
