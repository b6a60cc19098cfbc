#pragma once

#include <QPoint>

class QWidget;

// Drags the bottom-right corner of lpWindow (a frameless window that sizes
// itself by its own border) through the X server, in steps as a hand does,
// until the window's size reaches the global point stTarget (one past its
// corner); true once the window has followed each step, within its size limits,
// and the pointer is free again for the next click.
bool dragWindowCornerTo(QWidget *lpWindow, const QPoint &stTarget);
