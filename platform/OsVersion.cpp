#include "OsVersion.h"

#include <QOperatingSystemVersion>

bool isWindows7()
{
    const QOperatingSystemVersion stOs = QOperatingSystemVersion::current();
    return stOs.type() == QOperatingSystemVersion::Windows && stOs.majorVersion() == 6
        && stOs.minorVersion() == 1;
}

bool isWindows11()
{
    // Windows 11 still reports 10.0; its builds start at 22000.
    const QOperatingSystemVersion stOs = QOperatingSystemVersion::current();
    return stOs.type() == QOperatingSystemVersion::Windows && stOs.majorVersion() == 10
        && stOs.microVersion() >= 22000;
}

bool isDesktopCompositionEnabled()
{
    // The desktop window manager's query exists on Windows only.
    return false;
}
