#pragma once

// What the program's start sets for the whole process before anything else:
// local times read the time-zone file once (LocalTimeZone.h), and QLocale's
// default is zh_CN, the program's own language; it may open as many files as
// the system allows it (a deep copied tree is undone one held level at a time).
// Call first in main(), before any thread starts and before the application
// object. The tests' processes start the same way (tests/ProcessStart.cpp).
void prepareProgramProcess();
