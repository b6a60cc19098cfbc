#include "CQFileTableHeaderView.h"

#include <QHoverEvent>

CQFileTableHeaderView::CQFileTableHeaderView(Qt::Orientation emOrientation, QWidget *parent)
    : QHeaderView(emOrientation, parent)
{
    setSectionsClickable(true);
}

bool CQFileTableHeaderView::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        m_nHoverSection = -1;
        break;
    case QEvent::HoverEnter:
        m_nHoverSection = logicalIndexAt(static_cast<QHoverEvent *>(event)->pos());
        break;
    case QEvent::HoverLeave:
        m_nHoverSection = -1;
        if (parentWidget())
            parentWidget()->update();
        break;
    case QEvent::HoverMove:
        m_nHoverSection = logicalIndexAt(static_cast<QHoverEvent *>(event)->pos());
        if (parentWidget())
            parentWidget()->update();
        break;
    default:
        break;
    }
    return QHeaderView::event(event);
}
