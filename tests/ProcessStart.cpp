// Linked into every test program: before main(), the process is set up as the
// program's own start sets it up (prepareProgramProcess), so that window tests
// build the window under the same conditions as the program does. The system
// locale is the one CTest gives (C.UTF-8, no language: names sort in the
// program's own Chinese order), whoever starts the test and from whatever shell.
// The process lives in a throw-away home: HOME and the XDG folders of the user's
// files point into a temporary folder removed at exit, so that a test which
// builds the window or writes the data folder without a home of its own never
// touches the user's settings, web profile or desktop. Tests that need a home of
// their own still make one.

#include "ProcessStart.h"
#include "support/ThrowAwayHome.h"

#include <QByteArray>
#include <QtGlobal>

namespace {

struct CPrepare
{
    CPrepare()
    {
        qputenv("LC_ALL", QByteArray("C.UTF-8"));
        prepareProgramProcess();
    }
    CThrowAwayHome home;
} g_prepare;

} // namespace
