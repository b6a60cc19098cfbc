/*
 * Reactivates the owner's window after one of ours was hidden, unless another of the application's
 * windows is active by then.
 */
#include "KeyboardReturn.h"

#include <QApplication>
#include <QWidget>

void giveKeyboardBack(QWidget *lpGone, QWidget *lpOwner, bool blHadKeyboard)
{
    QWidget *lpWindow = lpOwner ? lpOwner->window() : nullptr;
    if (!blHadKeyboard || !lpGone || lpGone->isVisible() || !lpWindow || lpWindow == lpGone ||
        !lpWindow->isVisible())
        return;
    // Null means that no window of this application is active.
    QWidget *lpActive = QApplication::activeWindow();
    if (!lpActive || lpActive == lpGone)
        lpWindow->activateWindow();
}
