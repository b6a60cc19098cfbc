/*
 * Checks the border and Return-key rules as plain function calls, with no window shown. Each test
 * slot has a _data partner that fills a table; Qt Test runs the slot once per row, and QFETCH
 * reads the columns by name, so column and variable names must agree. The geometry tests draw on
 * one window rectangle and one pair of size limits, and the expected numbers in the rows are
 * worked out from these, so a changed constant means new rows.
 */
#include "FrameGeometry.h"
#include "KeyRouting.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"

#include <QtTest>

using namespace FrameGeometry;

// A test data column needs a type known to Qt's metatype system. The declaration stands at global
// scope, ahead of the addColumn and QFETCH that use the type.
Q_DECLARE_METATYPE(std::optional<QRect>)

// The frameless window's border: hit tests, size limits, the geometry of a
// border drag, and when Return starts a run.
class TestWindowRules : public QObject
{
    Q_OBJECT

private slots:
    void edges_data();
    void edges();
    void clamp_data();
    void clamp();
    void drag_data();
    void drag();
    void enterKey_data();
    void enterKey();
};

namespace {
const QRect kWindow(100, 200, 1100, 700);
const QSize kMin(1020, 574);
const QSize kMax(1920, 1080);

// Turns the flags into letters in the fixed order top, bottom, left, right: a corner reads "TL",
// not "LT", and no edge gives an empty text. The rows of edges_data() have to spell their edges in
// this order.
QString edgeText(const Edges &e)
{
    return QString("%1%2%3%4").arg(e.top ? "T" : "", e.bottom ? "B" : "", e.left ? "L" : "", e.right ? "R" : "");
}
}

void TestWindowRules::edges_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("edges");
    QTest::addColumn<int>("cursor");
    QTest::newRow("left edge itself") << QPoint(100, 500) << "L" << int(Qt::SizeHorCursor);
    QTest::newRow("border width inside the left edge") << QPoint(110, 500) << "L" << int(Qt::SizeHorCursor);
    QTest::newRow("one past the left band") << QPoint(111, 500) << "" << int(Qt::ArrowCursor);
    QTest::newRow("left of the window") << QPoint(99, 500) << "" << int(Qt::ArrowCursor);
    // The right band is measured from x + width = 1200, not from QRect::right(), which is 1199. It
    // takes in 1190 to 1200, as the left band takes in 100 to 110.
    QTest::newRow("x plus width") << QPoint(1200, 500) << "R" << int(Qt::SizeHorCursor);
    QTest::newRow("right band inner end") << QPoint(1190, 500) << "R" << int(Qt::SizeHorCursor);
    QTest::newRow("one inside the right band") << QPoint(1189, 500) << "" << int(Qt::ArrowCursor);
    QTest::newRow("top band inner end") << QPoint(500, 210) << "T" << int(Qt::SizeVerCursor);
    QTest::newRow("below the top band") << QPoint(500, 211) << "" << int(Qt::ArrowCursor);
    QTest::newRow("y plus height") << QPoint(500, 900) << "B" << int(Qt::SizeVerCursor);
    // In a corner both bands apply. Opposite corners share a cursor: TL and BR get one diagonal,
    // TR and BL the other.
    QTest::newRow("top-left corner") << QPoint(105, 205) << "TL" << int(Qt::SizeFDiagCursor);
    QTest::newRow("top-right corner") << QPoint(1195, 205) << "TR" << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-left corner") << QPoint(105, 895) << "BL" << int(Qt::SizeBDiagCursor);
    QTest::newRow("bottom-right corner") << QPoint(1195, 895) << "BR" << int(Qt::SizeFDiagCursor);
    QTest::newRow("corner band ends") << QPoint(110, 210) << "TL" << int(Qt::SizeFDiagCursor);
}

void TestWindowRules::edges()
{
    QFETCH(QPoint, point);
    QFETCH(QString, edges);
    QFETCH(int, cursor);
    // The border width of 10 passed here is where the band ends 110, 210 and 1190 in the rows come
    // from.
    const Edges stEdges = edgesAt(kWindow, point, 10);
    QCOMPARE(edgeText(stEdges), edges);
    QCOMPARE(int(cursorFor(stEdges)), cursor);
}

void TestWindowRules::clamp_data()
{
    QTest::addColumn<QRect>("proposed");
    QTest::addColumn<int>("result");
    QTest::addColumn<QRect>("clamped");
    // The result tells which limit was hit: 1 too narrow, 2 too low, 3 too wide, 4 too tall, 5
    // none. A size equal to the minimum still counts as 5.
    QTest::newRow("inside the limits") << QRect(0, 0, 1100, 700) << 5 << QRect(0, 0, 1100, 700);
    QTest::newRow("exactly the minimum") << QRect(0, 0, 1020, 574) << 5 << QRect(0, 0, 1020, 574);
    QTest::newRow("too narrow") << QRect(50, 60, 1000, 700) << 1 << QRect(50, 60, 1020, 700);
    QTest::newRow("too low") << QRect(50, 60, 1100, 500) << 2 << QRect(50, 60, 1100, 574);
    // With two limits broken both sizes are corrected, yet only one code comes back, that of the
    // height: 2 here, 4 in the last row.
    QTest::newRow("too small both ways: the height wins") << QRect(50, 60, 10, 10) << 2 << QRect(50, 60, 1020, 574);
    QTest::newRow("too wide") << QRect(0, 0, 2000, 700) << 3 << QRect(0, 0, 1920, 700);
    QTest::newRow("too tall") << QRect(0, 0, 1100, 1200) << 4 << QRect(0, 0, 1100, 1080);
    QTest::newRow("too narrow and too tall") << QRect(0, 0, 1000, 1200) << 4 << QRect(0, 0, 1020, 1080);
}

void TestWindowRules::clamp()
{
    QFETCH(QRect, proposed);
    QFETCH(int, result);
    QFETCH(QRect, clamped);
    // The call corrects its first argument in place, so proposed can be compared only afterwards.
    // The position is left alone: 50, 60 come back unchanged.
    QCOMPARE(clampGeometry(proposed, kMin, kMax), result);
    QCOMPARE(proposed, clamped);
}

void TestWindowRules::drag_data()
{
    QTest::addColumn<QString>("grabbed");
    QTest::addColumn<QPoint>("local");
    QTest::addColumn<std::optional<QRect>>("expected");
    // The press was on the window as it stands (100, 200, 1100 x 700): its
    // inclusive right is 1199, its bottom 899; the border is 10.
    using R = std::optional<QRect>;
    // With only right or bottom edges grabbed, the new size is the local point itself: 500 x 300
    // comes back although the minimum is 1020 x 574.
    QTest::newRow("bottom-right: not limited here") << "BR" << QPoint(500, 300) << R(QRect(100, 200, 500, 300));
    QTest::newRow("right: not limited here") << "R" << QPoint(500, 300) << R(QRect(100, 200, 500, 700));
    QTest::newRow("bottom: not limited here") << "B" << QPoint(500, 100) << R(QRect(100, 200, 1100, 100));
    // The bottom edge stays put: the new top is 200 + 50 = 250, which leaves 899 - 250 + 1 = 650
    // of height.
    QTest::newRow("top") << "T" << QPoint(500, 50) << R(QRect(100, 250, 1100, 650));
    // A top at 400 would leave a height of 500, so it is held at 574. The position is then counted
    // back from the far corner plus the border: x = 1199 - 1100 + 10 = 109, y = 899 - 574 + 10 =
    // 335.
    QTest::newRow("top at the minimum height") << "T" << QPoint(500, 200) << R(QRect(109, 335, 1100, 574));
    QTest::newRow("left") << "L" << QPoint(50, 300) << R(QRect(150, 200, 1050, 700));
    QTest::newRow("left at the minimum width") << "L" << QPoint(100, 300) << R(QRect(189, 200, 1020, 700));
    QTest::newRow("top-left") << "TL" << QPoint(20, 30) << R(QRect(120, 230, 1080, 670));
    QTest::newRow("top-left at the minimum width") << "TL" << QPoint(100, 30) << R(QRect(189, 230, 1020, 670));
    QTest::newRow("top-left at the minimum height") << "TL" << QPoint(20, 200) << R(QRect(120, 335, 1080, 574));
    // The left edge would go to 100 - 900 = -800, a width of 1199 + 800 + 1 = 2000, over the
    // maximum of 1920. The answer is no rectangle at all, not one cut to 1920.
    QTest::newRow("top-left past the maximum") << "TL" << QPoint(-900, 30) << R();
    QTest::newRow("top-right") << "TR" << QPoint(1050, 30) << R(QRect(100, 230, 1050, 670));
    // Here the held width changes y as well: 899 - 670 + 10 = 239, not the 230 under the cursor.
    QTest::newRow("top-right at the minimum width") << "TR" << QPoint(1000, 30) << R(QRect(100, 239, 1020, 670));
    QTest::newRow("top-right at the minimum height") << "TR" << QPoint(1050, 200) << R(QRect(100, 335, 1050, 574));
    QTest::newRow("bottom-left") << "BL" << QPoint(20, 600) << R(QRect(120, 200, 1080, 600));
    QTest::newRow("bottom-left at the minimum width") << "BL" << QPoint(100, 600) << R(QRect(189, 200, 1020, 600));
    QTest::newRow("bottom-left at the minimum height") << "BL" << QPoint(20, 300) << R(QRect(120, 200, 1080, 574));
    QTest::newRow("nothing grabbed") << "" << QPoint(20, 30) << R();
}

void TestWindowRules::drag()
{
    QFETCH(QString, grabbed);
    QFETCH(QPoint, local);
    QFETCH(std::optional<QRect>, expected);
    Edges stEdges;
    stEdges.top = grabbed.contains('T');
    stEdges.bottom = grabbed.contains('B');
    stEdges.left = grabbed.contains('L');
    stEdges.right = grabbed.contains('R');
    Drag d;
    d.geometry = kWindow;
    d.pressGeometry = kWindow;
    d.local = local;
    // Both fields must describe the same point: local (50, 300) is global (150, 500), since the
    // window starts at (100, 200).
    d.global = kWindow.topLeft() + local;
    d.border = 10;
    d.minimum = kMin;
    d.maximum = kMax;
    QCOMPARE(resizedGeometry(stEdges, d), expected);
}

void TestWindowRules::enterKey_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("editEnded");
    QTest::addColumn<bool>("enterRename");
    QTest::addColumn<int>("rows");
    QTest::addColumn<bool>("starts");
    // The first row is the base case. Each of the rows expecting false differs from it in a single
    // value, so a failure points at one condition.
    QTest::newRow("return, renaming files") << int(Qt::Key_Return) << 1 << false << true << 3 << true;
    QTest::newRow("keypad enter, renaming folders") << int(Qt::Key_Enter) << 2 << false << true << 1 << true;
    QTest::newRow("empty table") << int(Qt::Key_Return) << 1 << false << true << 0 << false;
    QTest::newRow("right after an in-cell edit") << int(Qt::Key_Return) << 1 << true << true << 3 << false;
    QTest::newRow("switch off") << int(Qt::Key_Return) << 1 << false << false << 3 << false;
    QTest::newRow("time type") << int(Qt::Key_Return) << 3 << false << true << 3 << false;
    QTest::newRow("creation") << int(Qt::Key_Return) << 7 << false << true << 3 << false;
    QTest::newRow("space") << int(Qt::Key_Space) << 1 << false << true << 3 << false;
}

void TestWindowRules::enterKey()
{
    QFETCH(int, key);
    const EmBusinessType type = fetchBusinessType();
    QFETCH(bool, editEnded);
    QFETCH(bool, enterRename);
    QFETCH(int, rows);
    QFETCH(bool, starts);
    QCOMPARE(enterStartsOperation(key, type, editEnded, enterRename, rows), starts);
}

// The Q_OBJECT class is defined in this .cpp, so the code moc generates for it has to be included
// after the class.
QTEST_MAIN(TestWindowRules)
#include "tst_windowrules.moc"
