#include "ScreenScaling.h"

#include <QtTest>

// The factor the window is drawn at for a desktop's DPI: the desktop's own
// steps (125 %, 150 %, 200 %) as they are, and the near-96 densities X11
// reports from a monitor's millimetres as 1, never a blurring 1.04.
class TestScreenScaling : public QObject
{
    Q_OBJECT

private slots:
    void desktopFactor_data();
    void desktopFactor();
};

void TestScreenScaling::desktopFactor_data()
{
    QTest::addColumn<double>("dpi");
    QTest::addColumn<double>("factor");
    QTest::newRow("no desktop to ask") << 0.0 << 1.0;
    QTest::newRow("72, below the design") << 72.0 << 1.0;
    QTest::newRow("96") << 96.0 << 1.0;
    QTest::newRow("96 in whole millimetres") << 96.1152 << 1.0;
    QTest::newRow("Xvfb's 100") << 100.0 << 1.0;
    QTest::newRow("120") << 120.0 << 1.25;
    QTest::newRow("120 in whole millimetres") << 120.118 << 1.25;
    QTest::newRow("144") << 144.0 << 1.5;
    QTest::newRow("168") << 168.0 << 1.75;
    QTest::newRow("192") << 192.0 << 2.0;
    QTest::newRow("288") << 288.0 << 3.0;
}

void TestScreenScaling::desktopFactor()
{
    QFETCH(double, dpi);
    QFETCH(double, factor);
    QCOMPARE(desktopScaleFactor(dpi), factor);
}

QTEST_GUILESS_MAIN(TestScreenScaling)

#include "tst_screenscaling.moc"
