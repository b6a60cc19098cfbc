#pragma once

// Windows version tests; both false on any other operating system.
bool isWindows7();
bool isWindows11();
