#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class QWidget;

// Pointer input sent through the X server (XTest), as a user's mouse gives it:
// the server decides which window receives it, with its stacking order and the
// windows' input shapes, where QTest's events go straight to a chosen window.
// A test that uses it moves the shared pointer and must run alone.
namespace XInput {

// Whether the display takes XTest input (false off X11 or without the extension).
bool available();
// Moves the pointer to a global point (the primary screen's logical pixels),
// presses and releases the button there, and waits until the server has taken it.
bool click(const QPoint &stGlobal, Qt::MouseButton emButton = Qt::LeftButton);
// Waits until lpWidget shows, clicks its middle and waits until it has had the
// click's release. A window manager takes each press first (to focus and raise the
// window) and, while busy, loses input that comes before it has let the press
// go: the next click is sent only once this one is through.
bool clickWidget(QWidget *lpWidget);
// Whether the server gives the keyboard to lpWindow's own X window. Without a
// window manager, a closed window's keyboard goes back to the root, and the
// application may for a moment still take its parent for active: a click then
// does not activate the parent, as it does once the application knows.
bool holdsInputFocus(const QWidget *lpWindow);
// Only moves the pointer there.
bool moveTo(const QPoint &stGlobal);
// Moves the pointer to a global point and presses the button there, keeping it
// down (a drag's start); release() lets it go where the pointer then is.
bool press(const QPoint &stGlobal, Qt::MouseButton emButton = Qt::LeftButton);
bool release(Qt::MouseButton emButton = Qt::LeftButton);
// Waits until no client holds the pointer: a window manager that moved or sized
// a window keeps it until it has handled the release, and a click sent before
// then goes to the window manager, not to the window under it.
bool waitUntilPointerFree();
// Turns the wheel by nSteps notches at a global point: down (towards the user)
// for a positive number, up for a negative one.
bool wheel(const QPoint &stGlobal, int nSteps);
// Presses and releases nKey with emModifiers (Shift, Control, Alt), as the
// keyboard does: the server gives it to the window that holds its input focus.
// Takes Qt::Key_Tab, Key_Backtab (Shift+Tab), Key_Return, Key_Enter (the
// keypad's), Key_Escape, Key_Space, the letters (typed in lower case) and digits.
bool keyClick(int nKey, Qt::KeyboardModifiers emModifiers = Qt::NoModifier);
// Types szText key by key, as the keyboard does; only small Latin letters, digits
// and the full stop (false for any other character, before a key is pressed).
bool typeText(const QString &szText);

} // namespace XInput
