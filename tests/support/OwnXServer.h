#pragma once

#include "CTestChildProcess.h"

#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <functional>

// An X server of the test's own (Xvfb) with the screen a test names, so that
// a window test stands on that screen whatever server CTest runs under. Start
// it before the application object: it points DISPLAY at itself. The server
// ends with this object, after the application object has gone.
class COwnXServer
{
public:
    COwnXServer() = default;
    ~COwnXServer();
    COwnXServer(const COwnXServer &) = delete;
    COwnXServer &operator=(const COwnXServer &) = delete;

    // szScreen as Xvfb takes it ("1600x1000x24"); Xvfb's own DPI unless nDpi > 0.
    bool start(const QString &szScreen, int nDpi = 0);
    // A window manager on the server (openbox, or xfwm4 where the environment's
    // VELMO_TEST_WM names it; in a home of its own), as a desktop has one: it maps, stacks and focuses the windows, in its own
    // time. Returns once it manages the screen; false when it cannot start.
    bool startWindowManager();

private:
    CTestChildProcess m_server;
    CTestChildProcess m_windowManager;
    CTestChildProcess m_bus; // xfwm4's session bus
    QTemporaryDir m_windowManagerHome;
};

// The screen a window test stands on: Xvfb's screen ("1920x1080x24"), a DPI
// (Xvfb's own when 0) and whether a window manager runs on it.
struct COwnScreen
{
    QString szScreen;
    int nDpi = 0;
    bool blWindowManager = false;
};

// The main() of a window test on an X server of its own, started as the
// program starts: its screen scaling, from the screen's own DPI (not the
// unscaled 96 other window tests pin). Makes the application object, then returns what
// fnRun (which runs the test object) returns; 1 when the server or its window
// manager will not start.
int runOnOwnXServer(int argc, char *argv[], const COwnScreen &stScreen, const std::function<int()> &fnRun);
