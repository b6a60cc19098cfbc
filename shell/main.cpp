#include "AppLocale.h"
#include "AppPaths.h"
#include "CBLLDumpCatchUpload.h"
#include "CCatchHelperDll.h"
#include "CCurlHttpGlobal.h"
#include "CFramelessWindow.h"
#include "CLaterStart.h"
#include "CQAppSingle.h"
#include "CQSrvProduct.h"
#include "CStartupLoading.h"
#include "CTerminationSignals.h"
#include "CommandLineInfo.h"
#include "FileInfo.h"
#include "FocusMark.h"
#include "ProcessStart.h"
#include "RightMenuTask.h"
#include "ScreenScaling.h"
#include "WebEngineProbe.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QPersistentModelIndex>
#include <QSysInfo>
#include <QVector>

namespace {
void registerShellMetaTypes()
{
    qRegisterMetaType<QVector<int>>("QVector<int>");
    qRegisterMetaType<QVector<QString>>("QVector<QString>");
    qRegisterMetaType<QList<QPersistentModelIndex>>("QList<QPersistentModelIndex>");
    qRegisterMetaType<QMap<QString, bool>>("QMap<QString,bool>");
    registerFileInfoMetaTypes();
}

// The first instance: service root, translations, main window, event loop,
// then the window and the service root go, in that order.
int runFirstInstance(CQAppSingle &app)
{
    // Only the first instance reads and reports what a crash left behind; the
    // loader goes before the observer.
    CBLLDumpCatchUpload crashUpload;
    CCatchHelperDll crashCatcher;
    registerCrashObserver(crashCatcher, &crashUpload);
    app.setStyleSheet(FocusMark::applicationSheet());
    // A logout, a shutdown or a kill ends the event loop like a normal quit,
    // so the settings are written on the way out.
    CTerminationSignals termination;
    QObject::connect(&termination, &CTerminationSignals::sigTerminationRequested, &app, &QCoreApplication::quit);
    auto *lpProduct = new CQSrvProduct();
    installTranslators(&app);
    int nExitCode = 0;
    {
        CFramelessWindow window;
        app.setMainWindow(&window);
        if (!app.holdsInstanceLock())
            window.noteLaterStartsCannotReach();
        // The window ends the start-up animation and shows itself once its
        // interface reports ready.
        nExitCode = app.exec();
        app.setMainWindow(nullptr);
    }
    delete lpProduct;
    return nExitCode;
}
}

int main(int argc, char *argv[])
{
    // The help and the version are answered before anything starts: no window,
    // no start-up animation, no hand-over to a running instance.
    if (const EmCommandLineInfo emInfo = commandLineInfo(argc, argv); emInfo != EmCommandLineInfo::None)
        return answerCommandLineInfo(emInfo, argc, argv);
    // Before any thread starts: local-time conversions read the zone file once,
    // and the locale is the program's own.
    prepareProgramProcess();
    // The HTTP library is set up once, here, never first on a crash path.
    CCurlHttpGlobal::init();
    appFilePath();
    // No shader disk cache for the pages: the engine keeps it beside the
    // profile, and off the record that is a folder of the application's data
    // location nobody checks ("QtWebEngine/OffTheRecord/GPUCache").
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-pinch --disable-gpu-shader-disk-cache");
    setScreenScaling();
    // The window's web views need contexts shared before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareWebEngine(QSysInfo::productVersion(), appDirPath() + QStringLiteral("/TarvEnvCheckQtWeb"));
    CStartupLoading::instance()->launch(QStringLiteral("loading_uires"));

    // The hand-over's names (its socket, its shared block, the frame) are made
    // from the application's name, which Qt would take from argv[0]: a start
    // through the "velmo" command and one through the context menu must meet
    // under the program's own name, as the instance lock does.
    QCoreApplication::setApplicationName(QFileInfo(appFilePath()).fileName());
    CQAppSingle app(argc, argv);
    const QString strTitle = QStringLiteral("Velmo文件批量重命名");
    app.setWindowTitle(strTitle);
    app.checkRunning();
    registerShellMetaTypes();
    installFontSubstitutions();
    // Paths given as arguments are taken from the folder the start was made in.
    QStringList stArguments = handOverArguments(QCoreApplication::arguments(), QDir::currentPath());
    QDir::setCurrent(QCoreApplication::applicationDirPath());

    // A later start hands its command line to the running instance and ends
    // with 1, or says that it could not and ends with 3 (4 when the instance
    // refused some or all of it, or a path's name could not be read as text).
    if (app.isRunning()) {
        const int nUnreadable = takeOutUnreadablePaths(stArguments, argc, argv);
        return CLaterStart::run(stArguments, strTitle, nUnreadable);
    }
    keepStartArguments(stArguments);
    return runFirstInstance(app);
}
