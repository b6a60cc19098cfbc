/*
 * Runs Xvfb, and a window manager on it if asked, as child processes and points this process's
 * DISPLAY at the new server. start() has to succeed before startWindowManager(), and both come
 * before the application object, which connects to DISPLAY as it is made. Readiness is read from
 * what the children report, a display number, a bus address or a property on the root window, and
 * not from their having started. runOnOwnXServer puts these steps in order for a whole test
 * program.
 */
#include "OwnXServer.h"

#include "FormTestSupport.h"
#include "ScreenScaling.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// Asks the process to end, and kills it if it has not done so within 5 seconds. The last wait lets
// a killed process be collected before its QProcess is destroyed.
void stop(QProcess &stProcess)
{
    if (stProcess.state() == QProcess::NotRunning)
        return;
    stProcess.terminate();
    if (!stProcess.waitForFinished(5000))
        stProcess.kill();
    stProcess.waitForFinished(5000);
}

// Whether a window manager has announced itself on the display's root window.
bool windowManagerRuns(Display *lpDisplay)
{
    // By the window manager hints standard, a running manager keeps the id of a window of its own
    // in this root property.
    const Atom nCheck = XInternAtom(lpDisplay, "_NET_SUPPORTING_WM_CHECK", False);
    Atom nType = None;
    int nFormat = 0;
    unsigned long nItems = 0, nAfter = 0;
    unsigned char *lpData = nullptr;
    const int nStatus = XGetWindowProperty(lpDisplay, DefaultRootWindow(lpDisplay), nCheck, 0, 1, False, XA_WINDOW,
                                           &nType, &nFormat, &nItems, &nAfter, &lpData);
    // Asking for a property that does not exist also returns Success, with type None and no items,
    // so the status alone would not tell.
    const bool blRuns = nStatus == Success && nType == XA_WINDOW && nItems == 1;
    if (lpData)
        XFree(lpData);
    return blRuns;
}

} // namespace

COwnXServer::~COwnXServer()
{
    // Clients go before what they use: the window manager needs both the bus and the server.
    stop(m_windowManager);
    stop(m_bus);
    stop(m_server);
}

bool COwnXServer::start(const QString &szScreen, int nDpi)
{
    // The server picks a free display and writes its number once it takes connections.
    QStringList stArgs{QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                       QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"), szScreen};
    if (nDpi > 0)
        stArgs << QStringLiteral("-dpi") << QString::number(nDpi);
    // Only the error output is passed on; the standard output is kept, since -displayfd 1 writes
    // the display number there.
    m_server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_server.start(QStringLiteral("Xvfb"), stArgs);
    if (!m_server.waitForStarted(10000))
        return false;
    QByteArray stNumber;
    // The number may come in pieces and is complete at the line end. The 30 seconds apply to each
    // wait, not to the whole loop; if nothing came, toInt fails below.
    while (!stNumber.contains('\n') && m_server.waitForReadyRead(30000))
        stNumber += m_server.readAllStandardOutput();
    bool blOk = false;
    const int nDisplay = stNumber.trimmed().toInt(&blOk);
    if (!blOk)
        return false;
    // Display 5 becomes ":5". Programs started after this inherit it, the window manager among
    // them.
    qputenv("DISPLAY", ":" + QByteArray::number(nDisplay));
    return true;
}

bool COwnXServer::startWindowManager()
{
    if (m_server.state() != QProcess::Running || !m_windowManagerHome.isValid())
        return false;
    // Its settings and log go to a home of its own, not the user's.
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.insert(QStringLiteral("HOME"), m_windowManagerHome.path());
    stEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_windowManagerHome.path());
    stEnvironment.insert(QStringLiteral("XDG_CACHE_HOME"), m_windowManagerHome.path());
    m_windowManager.setProcessEnvironment(stEnvironment);
    m_windowManager.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    // openbox, or xfwm4 where VELMO_TEST_WM names it: that one keeps its
    // settings in xfconf, reached over a session bus of the test's own, which
    // ends with the test.
    if (qEnvironmentVariable("VELMO_TEST_WM") == QLatin1String("xfwm4")) {
        m_bus.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // --nofork keeps the daemon as this very child, so that stop() reaches it; its address
        // comes on the standard output.
        m_bus.start(QStringLiteral("dbus-daemon"),
                    {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        QByteArray stAddress;
        while (!stAddress.contains('\n') && m_bus.waitForReadyRead(30000))
            stAddress += m_bus.readAllStandardOutput();
        if (!stAddress.contains('\n'))
            return false;
        stEnvironment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(stAddress.trimmed()));
        stEnvironment.insert(QStringLiteral("NO_AT_BRIDGE"), QStringLiteral("1"));
        // Keeps xfwm4 from joining the session manager of the desktop the test was started from.
        stEnvironment.remove(QStringLiteral("SESSION_MANAGER"));
        // Set again because QProcess holds a copy of the environment, taken before the bus address
        // was known.
        m_windowManager.setProcessEnvironment(stEnvironment);
        m_windowManager.start(QStringLiteral("xfwm4"),
                              {QStringLiteral("--compositor=off"), QStringLiteral("--sm-client-disable")});
    } else {
        m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    }
    if (!m_windowManager.waitForStarted(10000))
        return false;
    // A null name means DISPLAY, which start() has set. This connection is used just for the check
    // and closed below.
    Display *lpDisplay = XOpenDisplay(nullptr);
    if (!lpDisplay)
        return false;
    // A started process does not manage the screen yet, so the root window is asked every 20 ms,
    // for up to 30 seconds.
    const QDeadlineTimer stDeadline(30000);
    bool blRuns = windowManagerRuns(lpDisplay);
    while (!blRuns && !stDeadline.hasExpired() && m_windowManager.state() == QProcess::Running) {
        QThread::msleep(20);
        blRuns = windowManagerRuns(lpDisplay);
    }
    XCloseDisplay(lpDisplay);
    return blRuns;
}

int runOnOwnXServer(int argc, char *argv[], const COwnScreen &stScreen, const std::function<int()> &fnRun)
{
    // Declared first, the server outlives the application object.
    COwnXServer server;
    if (!server.start(stScreen.szScreen, stScreen.nDpi)) {
        qCritical("could not start an X server");
        return 1;
    }
    if (stScreen.blWindowManager && !server.startWindowManager()) {
        qCritical("could not start the window manager (openbox or xfwm4, see scripts/setup.sh)");
        return 1;
    }
    FormTest::prepareProcess();
    // Qt reads this variable and its scaling settings while the application object is made, so
    // both are settled before that.
    qunsetenv("QT_FONT_DPI");
    setScreenScaling();
    QApplication app(argc, argv);
    FormTest::prepareApplication();
    // The application object goes first on return, and the server after it.
    return fnRun();
}
