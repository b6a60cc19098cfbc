#pragma once

#include <QPoint>
#include <QSize>
#include <QStringList>

class QWidget;

// Transient widgets of the main window stand over the file list: toasts and
// progress dialogs centred across it, their centre 42 pixels above its bottom edge.
namespace OverFileList {

// Global top-left corner of a widget of stSize so placed over lpList.
QPoint nearBottom(const QWidget *lpList, const QSize &stSize);

// A toast with lpParent as parent, one line per text, warning or success style,
// placed over lpList and shown for 2000 ms without fading; it deletes itself.
void showToast(QWidget *lpParent, const QWidget *lpList, const QStringList &stLines, bool blWarning);

} // namespace OverFileList
