#include "CTerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

// SIGTERM and SIGHUP reach the event loop as a Qt signal instead of ending the
// process on the spot; a hang-up ignored at start (nohup) stays ignored, and
// the actions found at start come back when the object goes.
class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalReachesTheEventLoop_data();
    void signalReachesTheEventLoop();
    void ignoredHangUpStaysIgnored();
    void earlierActionComesBack_data();
    void earlierActionComesBack();
};

namespace {
volatile std::sig_atomic_t g_earlierHandlerRuns = 0;

void earlierHandler(int)
{
    g_earlierHandlerRuns = g_earlierHandlerRuns + 1;
}

using Handler = void (*)(int);

Handler currentHandler(int signal)
{
    struct sigaction action{};
    sigaction(signal, nullptr, &action);
    return action.sa_handler;
}

void setHandler(int signal, Handler handler)
{
    struct sigaction action{};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
}
}

void TestTerminationSignals::signalReachesTheEventLoop_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestTerminationSignals::signalReachesTheEventLoop()
{
    QFETCH(int, signal);
    CTerminationSignals stSignals;
    QVERIFY(stSignals.isInstalled());
    // Only one object owns the handlers at a time.
    CTerminationSignals stSecond;
    QVERIFY(!stSecond.isInstalled());
    QSignalSpy stSpy(&stSignals, &CTerminationSignals::sigTerminationRequested);
    std::raise(signal);
    std::raise(signal);
    QTRY_COMPARE(stSpy.count(), 2);
    QCOMPARE(stSpy.at(0).at(0).toInt(), signal);
}

void TestTerminationSignals::ignoredHangUpStaysIgnored()
{
    setHandler(SIGHUP, SIG_IGN);
    {
        CTerminationSignals stSignals;
        QVERIFY(stSignals.isInstalled());
        QSignalSpy stSpy(&stSignals, &CTerminationSignals::sigTerminationRequested);
        QVERIFY(currentHandler(SIGHUP) == SIG_IGN);
        // Both go through the same pipe in order: once SIGTERM is seen, a
        // hang-up that was taken would have been seen before it.
        std::raise(SIGHUP);
        std::raise(SIGTERM);
        QTRY_COMPARE(stSpy.count(), 1);
        QCOMPARE(stSpy.at(0).at(0).toInt(), int(SIGTERM));
    }
    QVERIFY(currentHandler(SIGHUP) == SIG_IGN);
    setHandler(SIGHUP, SIG_DFL);
}

void TestTerminationSignals::earlierActionComesBack_data()
{
    signalReachesTheEventLoop_data();
}

void TestTerminationSignals::earlierActionComesBack()
{
    QFETCH(int, signal);
    setHandler(signal, &earlierHandler);
    {
        CTerminationSignals stSignals;
        QVERIFY(stSignals.isInstalled());
        QVERIFY(currentHandler(signal) != &earlierHandler);
    }
    QVERIFY(currentHandler(signal) == &earlierHandler);
    g_earlierHandlerRuns = 0;
    std::raise(signal);
    QCOMPARE(int(g_earlierHandlerRuns), 1);
    setHandler(signal, SIG_DFL);
}

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
