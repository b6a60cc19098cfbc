#pragma once

class QWidget;

// The keyboard after one of our windows went (a dialog, a progress): back to
// the window it was opened over, as a window manager gives it, so that window's
// focus widget has the focus again, and its ring. lpGone has just been hidden;
// blHadKeyboard when it was the active window until then. Nothing happens when
// another window has taken the keyboard meanwhile.
void giveKeyboardBack(QWidget *lpGone, QWidget *lpOwner, bool blHadKeyboard);
