#pragma once

#include <QString>

// A message box without an owner and with an OK button, its text shown as plain
// text and cut to a readable length. Callable from any thread: off the GUI
// thread the box is queued to it.
void showPlainMessage(const QString &strCaption, const QString &strText);
