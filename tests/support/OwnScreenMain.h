#pragma once

#include "ScreenScaling.h"
#include "support/FormTestSupport.h"
#include "support/OwnXServer.h"

#include <QApplication>
#include <QtTest>

// The main of a window test that stands on an X server of its own, with the
// screen szScreen ("1366x768") at nDpi (Xvfb's own for 0): the window then
// takes that screen's own font DPI and scaling, as the program does, not the
// 96 DPI other window tests pin.
template <typename TestObject>
int execOnOwnScreen(const QString &szScreen, int nDpi, int argc, char *argv[],
                    const char *szSource = __builtin_FILE())
{
    // Declared first, the server outlives the application object.
    COwnXServer server;
    if (!server.start(szScreen + QStringLiteral("x24"), nDpi)) {
        qCritical("could not start an X server");
        return 1;
    }
    FormTest::prepareProcess();
    qunsetenv("QT_FONT_DPI");
    setScreenScaling();
    QApplication app(argc, argv);
    FormTest::prepareApplication();
    TestObject tc;
    QTest::setMainSourcePath(szSource);
    return QTest::qExec(&tc, argc, argv);
}
