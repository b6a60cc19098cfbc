#include "WindowProcess.h"

#include "LocalTimeZone.h"
#include "support/ThrowAwayHome.h"

namespace {

// Before the application object: it reads the platform and the attributes.
int &prepareWindowProcess(int &argc)
{
    cacheLocalTimeZone();
    // Lives until the benchmark exits, and its folder goes with it.
    static const CThrowAwayHome s_home;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        qputenv("QT_QUICK_BACKEND", "software");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return argc;
}

} // namespace

CWindowBenchApp::CWindowBenchApp(int &argc, char *argv[])
    : QApplication(prepareWindowProcess(argc), argv)
{
}
