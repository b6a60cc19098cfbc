#pragma once

// What the program's start sets for the whole process before anything else:
// local times read the time-zone file once (LocalTimeZone.h), and QLocale's
// default is zh_CN, the program's own language. Call first in main(), before
// any thread starts and before the application object. The tests' processes
// start the same way (tests/ProcessStart.cpp).
void prepareProgramProcess();
