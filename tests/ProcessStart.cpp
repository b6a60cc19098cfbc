// Linked into every test program: before main(), the process is set up as the
// program's own start sets it up (prepareProgramProcess), so that window tests
// build the window under the same conditions as the program does. The system
// locale is the one CTest gives (C.UTF-8, no language: names sort in the
// program's own Chinese order), whoever starts the test and from whatever shell.

#include "ProcessStart.h"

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
} g_prepare;

} // namespace
