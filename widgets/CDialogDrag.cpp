/*
 * Watches the dialog's mouse events and moves the window with the cursor. A press in the drag area
 * stores where the cursor and the window were, each move places the window from that pair, and a
 * release ends the drag.
 */
#include "CDialogDrag.h"

#include <QMouseEvent>
#include <QRect>
#include <QWidget>

CDialogDrag::CDialogDrag(QWidget *lpDialog, AreaTest fnInArea)
    : QObject(lpDialog)
    , m_lpDialog(lpDialog)
    , m_fnInArea(std::move(fnInArea))
{
    lpDialog->installEventFilter(this);
}

CDialogDrag *CDialogDrag::byArea(QWidget *lpDialog, const QWidget *lpArea)
{
    // The lambda keeps the bare pointer, so lpArea must live as long as presses can reach the
    // dialog.
    return new CDialogDrag(lpDialog, [lpArea](const QPoint &, const QPoint &stGlobal) {
        return coversGlobal(lpArea, stGlobal);
    });
}

bool CDialogDrag::eventFilter(QObject *lpWatched, QEvent *event)
{
    if (lpWatched != m_lpDialog)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        press(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseMove:
        move(static_cast<QMouseEvent *>(event));
        break;
    case QEvent::MouseButtonRelease:
        release();
        break;
    default:
        break;
    }
    return false;
}

void CDialogDrag::press(const QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_fnInArea(event->pos(), event->globalPos()))
        return;
    m_blDragging = true;
    m_stPressGlobal = event->globalPos();
    m_stWindowPos = m_lpDialog->pos();
}

void CDialogDrag::move(const QMouseEvent *event) const
{
    // Counted from the press, not from the last move, so no error adds up: window at (100, 80),
    // cursor from (500, 300) to (530, 290), gives (130, 70).
    if ((event->buttons() & Qt::LeftButton) && m_blDragging)
        m_lpDialog->move(m_stWindowPos + (event->globalPos() - m_stPressGlobal));
}

bool CDialogDrag::coversGlobal(const QWidget *lpArea, const QPoint &stGlobal)
{
    const QWidget *lpParent = lpArea->parentWidget();
    // A widget without a parent already has its position in screen coordinates.
    const QPoint stTopLeft = lpParent ? lpParent->mapToGlobal(lpArea->pos()) : lpArea->pos();
    return QRect(stTopLeft, lpArea->size()).contains(stGlobal);
}
