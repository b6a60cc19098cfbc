/*
 * Table-driven check of pure rectangle arithmetic: place_data() lists screen areas, button corners
 * and tip sizes with the expected result, and place() runs once for each row. Every row goes
 * through the same three checks, so a new case needs only a new row.
 */
#include "HelpTipPlacement.h"

#include <QtTest>

// Where a help tip goes beside its 18 px "?" button: above it while it fits on
// the screen's available area, else below it, and always on the screen
// sideways; never over the button.
class TestHelpTipPlacement : public QObject
{
    Q_OBJECT

private slots:
    void place_data();
    void place();
};

void TestHelpTipPlacement::place_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("button"); // its top-left corner; 18 x 18
    QTest::addColumn<QSize>("tip");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<bool>("below");
    const QRect stLaptop(0, 0, 1366, 768);
    const QSize stRename(283, 90);
    // Centred means 600 + 9 - 283 / 2 = 468 with the half rounded down to 141; above means 300 - 2
    // - 90 = 208.
    QTest::newRow("room above: centred, 2 px over it")
        << stLaptop << QPoint(600, 300) << stRename << QPoint(468, 208) << false;
    QTest::newRow("just room above: at the screen's top")
        << stLaptop << QPoint(600, 92) << stRename << QPoint(468, 0) << false;
    // 91 - 2 - 90 = -1 leaves the screen, so the tip goes to 91 + 18 + 2 = 111.
    QTest::newRow("a pixel short above: below, 2 px under it")
        << stLaptop << QPoint(600, 91) << stRename << QPoint(468, 111) << true;
    QTest::newRow("maximised window's top bar: below")
        << stLaptop << QPoint(300, 40) << QSize(283, 122) << QPoint(168, 60) << true;
    // The limit is the area's top, not zero: 100 - 92 = 8 would be on the screen but above 30.
    QTest::newRow("a panel at the top takes the room above")
        << QRect(0, 30, 1366, 738) << QPoint(600, 100) << stRename << QPoint(468, 120) << true;
    QTest::newRow("near the left edge: moved right onto the screen")
        << stLaptop << QPoint(20, 300) << stRename << QPoint(0, 208) << false;
    // Centring gives 1208, so the right edge decides: 1366 - 283 = 1083.
    QTest::newRow("near the right edge: moved left onto the screen")
        << stLaptop << QPoint(1340, 300) << stRename << QPoint(1083, 208) << false;
    QTest::newRow("top-left corner: below and moved right")
        << stLaptop << QPoint(5, 10) << QSize(249, 67) << QPoint(0, 30) << true;
    QTest::newRow("second screen to the right: kept on it")
        << QRect(1366, 0, 1920, 1080) << QPoint(1370, 500) << stRename << QPoint(1366, 408) << false;
    QTest::newRow("second screen above: below when the top bar is at its top")
        << QRect(0, -1080, 1920, 1080) << QPoint(900, -1050) << stRename << QPoint(768, -1030) << true;
    // 60 px are free above and 150 - 78 = 72 below, both under the 92 needed.
    QTest::newRow("no room either side: below has more")
        << QRect(0, 0, 800, 150) << QPoint(400, 60) << stRename << QPoint(268, 80) << true;
    QTest::newRow("no room either side: above has more")
        << QRect(0, 0, 800, 150) << QPoint(400, 80) << stRename << QPoint(268, -12) << false;
    // Lining up the right edges would give 200 - 283 = -83; the left edge wins.
    QTest::newRow("wider than the screen: its left edge on it")
        << QRect(0, 0, 200, 768) << QPoint(90, 300) << stRename << QPoint(0, 208) << false;
}

void TestHelpTipPlacement::place()
{
    QFETCH(QRect, available);
    QFETCH(QPoint, button);
    QFETCH(QSize, tip);
    QFETCH(QPoint, pos);
    QFETCH(bool, below);
    const QRect stButton(button, QSize(18, 18));
    const HelpTipPlacement::Placement stPlace = HelpTipPlacement::place(stButton, tip, available);
    QCOMPARE(stPlace.pos, pos);
    QCOMPARE(stPlace.below, below);
    // Holds even where the tip runs off the screen, as in the rows without room on either side.
    QVERIFY(!QRect(stPlace.pos, tip).intersects(stButton));
}

// Only rectangles are computed, so no application object is needed.
QTEST_APPLESS_MAIN(TestHelpTipPlacement)
#include "tst_helptipplacement.moc"
