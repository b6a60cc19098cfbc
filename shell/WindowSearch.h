#pragma once

#include <QString>
#include <QtGlobal>

// Finding another process's top-level window by class and title and forcing it
// to the front. An X11 or Wayland session offers neither to a program, so these
// find nothing and return at once; a later start then relies on the running
// instance's local server to bring its window forward. An empty class or title
// stands for any.
using WindowId = quintptr;

WindowId findWindow(const QString &strClassName, const QString &strTitle);
WindowId findWindowWithTimeout(const QString &strClassName, const QString &strTitle, int nTimeoutMs);
void bringWindowToFront(WindowId nWindow);
void bringWindowToTop(WindowId nWindow, WindowId nInsertAfter);
bool findAndActivateWindow(const QString &strClassName, const QString &strTitle, int nTimeoutMs);
