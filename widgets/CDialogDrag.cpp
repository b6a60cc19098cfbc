#include "CDialogDrag.h"

#include <QMouseEvent>
#include <QRect>
#include <QWidget>

void CDialogDrag::press(const QMouseEvent *event, const QWidget *lpWindow, bool blInArea)
{
    if (!(event->buttons() & Qt::LeftButton) || !blInArea)
        return;
    m_blDragging = true;
    m_stPressGlobal = event->globalPos();
    m_stWindowPos = lpWindow->pos();
}

void CDialogDrag::move(const QMouseEvent *event, QWidget *lpWindow) const
{
    if ((event->buttons() & Qt::LeftButton) && m_blDragging)
        lpWindow->move(m_stWindowPos + (event->globalPos() - m_stPressGlobal));
}

bool CDialogDrag::coversGlobal(const QWidget *lpArea, const QPoint &stGlobal)
{
    const QWidget *lpParent = lpArea->parentWidget();
    const QPoint stTopLeft = lpParent ? lpParent->mapToGlobal(lpArea->pos()) : lpArea->pos();
    return QRect(stTopLeft, lpArea->size()).contains(stGlobal);
}
