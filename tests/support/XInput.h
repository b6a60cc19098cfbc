#pragma once

#include <Qt>

// Key presses sent through the X server (XTest), as a user's keyboard sends
// them: the server gives them to the window that holds its input focus, and
// they reach the widgets through Qt's own input path. False when the display
// is not X or the server lacks the XTest extension.
namespace XInput {

// Presses and releases nKey with emModifiers (Shift, Control, Alt). Takes
// Qt::Key_Tab, Key_Backtab (Shift+Tab), Key_Return, Key_Enter (the keypad's),
// Key_Escape and Key_Space.
bool keyClick(int nKey, Qt::KeyboardModifiers emModifiers = Qt::NoModifier);

} // namespace XInput
