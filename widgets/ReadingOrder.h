#pragma once

#include <QList>

class QWidget;

// Tab and Shift+Tab in reading order: the controls of a window that take focus
// by Tab, as the window lays them out now, each container's content from its
// top-left to its bottom-right, row by row. Hidden pages, closed panels and
// disabled controls have no stop, so every business type's page has its own order.

// The stops of lpWindow in that order (lpAlso, when given and shown, in its place too).
QList<QWidget *> tabStopsInReadingOrder(QWidget *lpWindow, QWidget *lpAlso = nullptr);

// Gives the next (or previous) stop after lpWindow's focus widget the focus, as
// Tab does, and scrolls it into view; false when there is no other stop.
bool focusNextInReadingOrder(QWidget *lpWindow, bool blNext);
