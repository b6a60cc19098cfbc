#include "WindowSearch.h"

WindowId findWindow(const QString &, const QString &)
{
    return 0;
}

WindowId findWindowWithTimeout(const QString &strClassName, const QString &strTitle, int)
{
    // Nothing can ever be found, so waiting out the time-out would only delay the start.
    return findWindow(strClassName, strTitle);
}

void bringWindowToFront(WindowId)
{
}

void bringWindowToTop(WindowId nWindow, WindowId)
{
    bringWindowToFront(nWindow);
}

bool findAndActivateWindow(const QString &strClassName, const QString &strTitle, int nTimeoutMs)
{
    const WindowId nWindow = findWindowWithTimeout(strClassName, strTitle, nTimeoutMs);
    if (nWindow)
        bringWindowToFront(nWindow);
    return nWindow != 0;
}
