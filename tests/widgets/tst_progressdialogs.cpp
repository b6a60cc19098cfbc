/*
 * Checks two progress dialogs by what a user would see: the label and bar, the window's
 * visibility, and how often closed is emitted. Two tests run from data tables; the others show,
 * hide or click a dialog. Each test builds its own dialog, so no state passes between them. Child
 * widgets are found by object name, so renaming one of those breaks the lookup.
 */
#include "CircleProgressDialog.h"
#include "ProgressDialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// Progress dialogs: percentages, the close button, the one-shot close timer,
// and the ring's sector.
class TestProgressDialogs : public QObject
{
    Q_OBJECT

private slots:
    void percentage_data();
    void percentage();
    void closeButtonEmitsOnce();
    void closeAfterTimeFiresOnce();
    void closeAfterTimeReplaced();
    void circleSector_data();
    void circleSector();
    void circleClosedAtEveryHide();
};

void TestProgressDialogs::percentage_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("bar"); // -1: empty (below the minimum)
    QTest::newRow("37 of 100") << 0 << 100 << 37 << "37%" << 37;
    QTest::newRow("0 of 100") << 0 << 100 << 0 << "0%" << 0;
    QTest::newRow("1 of 3 truncates") << 0 << 3 << 1 << "33%" << 1;
    QTest::newRow("2 of 3 truncates") << 0 << 3 << 2 << "66%" << 2;
    // Equal bounds leave a range of 0 to divide by, so the label must stay at 0%. The bar is then
    // expected below its minimum for 5 to 5, but at 0 for 0 to 0.
    QTest::newRow("equal bounds") << 5 << 5 << 5 << "0%" << -1;
    QTest::newRow("equal zero bounds") << 0 << 0 << 7 << "0%" << 0;
    QTest::newRow("100 of 100") << 0 << 100 << 100 << "100%" << 100;
}

void TestProgressDialogs::percentage()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QString, label);
    QFETCH(int, bar);
    ProgressDialog dialog;
    dialog.setMaximum(maximum);
    dialog.setMinimum(minimum);
    dialog.setValue(value);
    QCOMPARE(dialog.value(), value);
    QCOMPARE(dialog.findChild<QLabel *>(QStringLiteral("label"))->text(), label);
    auto *lpBar = dialog.findChild<QProgressBar *>(QStringLiteral("progressBar"));
    // An empty bar may hold any value below its minimum; the -1 in the table is only a marker and
    // is not compared.
    if (bar < 0)
        QVERIFY(lpBar->value() < lpBar->minimum());
    else
        QCOMPARE(lpBar->value(), bar);
    QCOMPARE(dialog.maximum(), maximum);
    QCOMPARE(dialog.minimum(), minimum);
}

void TestProgressDialogs::closeButtonEmitsOnce()
{
    ProgressDialog dialog;
    QSignalSpy closed(&dialog, &ProgressDialog::closed);
    dialog.show();
    dialog.findChild<QPushButton *>(QStringLiteral("btnClose"))->click();
    QVERIFY(!dialog.isVisible());
    QCOMPARE(closed.count(), 1);
}

void TestProgressDialogs::closeAfterTimeFiresOnce()
{
    ProgressDialog dialog;
    QSignalSpy closed(&dialog, &ProgressDialog::closed);
    dialog.show();
    dialog.closeAfterTime(20);
    QTRY_VERIFY(!dialog.isVisible());
    QCOMPARE(closed.count(), 1);
    // Reused for the next run: the old timer must not close it again.
    dialog.show();
    // 120 ms is six times the 20 ms delay, so a leftover timer would have fired by now.
    QTest::qWait(120);
    QVERIFY(dialog.isVisible());
    QCOMPARE(closed.count(), 1);
}

void TestProgressDialogs::closeAfterTimeReplaced()
{
    ProgressDialog dialog;
    dialog.show();
    dialog.closeAfterTime(20);
    dialog.hide(); // closed early by its owner: the pending close is void
    dialog.show();
    QTest::qWait(120);
    QVERIFY(dialog.isVisible());
    dialog.closeAfterTime(60000);
    dialog.closeAfterTime(20); // the later request replaces the earlier one
    // QTRY_VERIFY gives up after 5 seconds by default, so the 60000 ms request alone could not
    // pass here.
    QTRY_VERIFY(!dialog.isVisible());
}

void TestProgressDialogs::circleSector_data()
{
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("span");
    QTest::newRow("fresh: no maximum") << 0 << 0 << 0;
    // Spans are in sixteenths of a degree, as QPainter takes them, and negative means clockwise:
    // 25 of 100 is 90 degrees, or -1440.
    QTest::newRow("quarter") << 100 << 25 << -16 * 90;
    QTest::newRow("full") << 100 << 100 << -16 * 360;
    QTest::newRow("empty") << 100 << 0 << 0;
    // The span comes from the value itself: 360 * 1 / 3 is 120 degrees, while a rounded 33% would
    // give only 118.8.
    QTest::newRow("a third truncates") << 3 << 1 << -16 * 120;
}

void TestProgressDialogs::circleSector()
{
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(int, span);
    CircleProgressDialog dialog;
    dialog.setMaximum(maximum);
    dialog.setValue(value);
    QCOMPARE(dialog.sectorSpan(), span);
    dialog.resize(58, 58);
    QVERIFY(!dialog.grab().isNull()); // paints without a maximum too
}

void TestProgressDialogs::circleClosedAtEveryHide()
{
    CircleProgressDialog dialog;
    QSignalSpy closed(&dialog, &CircleProgressDialog::closed);
    for (int i = 0; i < 2; ++i) {
        dialog.show();
        dialog.hide();
    }
    QCOMPARE(closed.count(), 2);
}

QTEST_MAIN(TestProgressDialogs)
#include "tst_progressdialogs.moc"
