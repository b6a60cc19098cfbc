#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

// Keeping a freshly placed dialog on its screen.
namespace DialogPlacement {

// Position of stWindow once its bottom edge is lifted onto stArea's bottom (when
// it reaches below) and then its left edge moved onto stArea's left (when it lies
// left of it). The top and right edges are left as they come.
QPoint keptInside(const QRect &stWindow, const QRect &stArea);

// Applies keptInside with the available area of the screen that holds the widget.
void keepInsideScreen(QWidget *lpWidget);

} // namespace DialogPlacement
