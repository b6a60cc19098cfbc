#include "CTerminationSignals.h"

#include <QSignalSpy>
#include <QtTest>

#include <csignal>

// SIGTERM and SIGHUP reach the event loop as a Qt signal instead of ending the
// process on the spot.
class TestTerminationSignals : public QObject
{
    Q_OBJECT

private slots:
    void signalReachesTheEventLoop_data();
    void signalReachesTheEventLoop();
};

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

QTEST_GUILESS_MAIN(TestTerminationSignals)
#include "tst_terminationsignals.moc"
