/*
 * Runs the update check and passes its outcome to the main window; without a window the outcome is
 * dropped and the step still returns true.
 */
#include "CQEventStartUpUpdate.h"

#include "CBLLAppUpdate.h"
#include "CFramelessWindow.h"

bool CQEventStartUpUpdate::execute()
{
    CBLLAppUpdate stUpdate;
    stUpdate.setQueryServer(false);
    const bool blUpdaterStarted = stUpdate.checkUpdate(false);
    if (CFramelessWindow *lpWindow = CFramelessWindow::instance()) {
        if (blUpdaterStarted)
            lpWindow->closeWindow();
        else
            lpWindow->setStartUpFinished();
    }
    return true;
}
