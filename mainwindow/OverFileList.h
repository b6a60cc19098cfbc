#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

class QWidget;

// Transient widgets of the main window stand over the file list: toasts and
// progress dialogs centred across it, their centre 42 pixels above its bottom edge.
namespace OverFileList {

// Global top-left corner of a widget of stSize so placed over lpList.
QPoint nearBottom(const QWidget *lpList, const QSize &stSize);

// Global geometry of a busy ring (58 x 58) over lpList: centred across it,
// its top 80 pixels above the list's bottom edge.
QRect busyRing(const QWidget *lpList);

// A toast with lpParent as parent, one line per text, warning or success style,
// placed over lpList and shown for 2000 ms without fading; it deletes itself.
// It stays over lpList while the window moves or changes size, and within its
// width: a line too long for it (a long folder's path) is cut in the middle.
void showToast(QWidget *lpParent, QWidget *lpList, const QStringList &stLines, bool blWarning);

} // namespace OverFileList
