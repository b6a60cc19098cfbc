#pragma once

// Windows version tests; false on any other operating system.
bool isWindows7();
bool isWindows11();
// Whether the Windows desktop window manager composes the desktop; false
// where the query cannot be made (any other operating system).
bool isDesktopCompositionEnabled();
