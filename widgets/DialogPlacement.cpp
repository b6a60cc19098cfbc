/*
 * Shifts a widget up or to the right, just far enough to clear the bottom and left edges of its
 * screen's available area.
 */
#include "DialogPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace DialogPlacement {

QPoint keptInside(const QRect &stWindow, const QRect &stArea)
{
    QRect moved = stWindow;
    if (moved.bottom() > stArea.bottom())
        moved.moveBottom(stArea.bottom());
    if (moved.left() < stArea.left())
        moved.moveLeft(stArea.left());
    return moved.topLeft();
}

void keepInsideScreen(QWidget *lpWidget)
{
    QScreen *lpScreen = QGuiApplication::screenAt(lpWidget->geometry().center());
    // A centre that lies on no screen gives null; the widget's own screen then serves.
    if (!lpScreen)
        lpScreen = lpWidget->screen();
    if (!lpScreen)
        return;
    lpWidget->move(keptInside(lpWidget->geometry(), lpScreen->availableGeometry()));
}

} // namespace DialogPlacement
