#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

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
    // A window manager on the server (openbox, in a home of its own), as a
    // desktop has one: it maps, stacks and focuses the windows, in its own
    // time. Returns once it manages the screen; false when it cannot start.
    bool startWindowManager();

private:
    QProcess m_server;
    QProcess m_windowManager;
    QTemporaryDir m_windowManagerHome;
};
