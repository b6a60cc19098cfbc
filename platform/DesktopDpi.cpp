/*
 * Opens its own short-lived X connection, takes the DPI from the resource database and falls back
 * to the screen's measurements.
 */
#include "DesktopDpi.h"

#include <QByteArray>
#include <QList>

#include <X11/Xlib.h>

namespace {
// The Xft.dpi line of the server's resource database ("Xft.dpi:\t120"), 0 when none.
double xftDpi(Display *lpDisplay)
{
    const char *szResources = XResourceManagerString(lpDisplay);
    if (!szResources)
        return 0;
    const QList<QByteArray> stLines = QByteArray(szResources).split('\n');
    for (const QByteArray &stLine : stLines) {
        // "Xft.dpi:\t120" splits at 7 into the name and "\t120", which trims to 120.
        const int nColon = stLine.indexOf(':');
        if (nColon < 0 || stLine.left(nColon).trimmed() != "Xft.dpi")
            continue;
        bool blOk = false;
        const double dDpi = stLine.mid(nColon + 1).trimmed().toDouble(&blOk);
        // The first matching line decides; an unusable value gives 0 and so leads to the fallback.
        return blOk && dDpi > 0 ? dDpi : 0;
    }
    return 0;
}
} // namespace

double desktopDpi()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY"))
        return 0;
    Display *lpDisplay = XOpenDisplay(nullptr);
    if (!lpDisplay)
        return 0;
    double dDpi = xftDpi(lpDisplay);
    const int nScreen = DefaultScreen(lpDisplay);
    const int nWidthMm = DisplayWidthMM(lpDisplay, nScreen);
    // 1920 pixels over 508 mm give 1920 * 25.4 / 508 = 96. A width of 0 mm leaves the result at 0.
    if (dDpi <= 0 && nWidthMm > 0)
        dDpi = DisplayWidth(lpDisplay, nScreen) * 25.4 / nWidthMm;
    XCloseDisplay(lpDisplay);
    return dDpi;
}
