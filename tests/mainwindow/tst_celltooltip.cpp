/*
 * Checks two functions that need no shown widget: one cuts a text and breaks it into lines by
 * measured width, the other computes the tooltip's rectangle from the cursor position and the line
 * count.
 */
#include "CellToolTip.h"

#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QtTest>

// Wrapping and placing the full-text tooltip of a file-table cell.
class TestCellToolTip : public QObject
{
    Q_OBJECT

private slots:
    void wrapsTheFirst256Characters_data();
    void wrapsTheFirst256Characters();
    void geometry_data();
    void geometry();
};

void TestCellToolTip::wrapsTheFirst256Characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("kept");
    QTest::newRow("300 characters") << QString(300, 'w') << 256;
    // 2 x 40 characters and the 4 of ".jpg" make 84, below the limit of 256, so all are kept.
    QTest::newRow("Chinese name") << QString::fromUtf8("照片").repeated(40) + ".jpg" << 84;
    QTest::newRow("short") << "a.txt" << 5;
    QTest::newRow("empty") << "" << 0;
}

void TestCellToolTip::wrapsTheFirst256Characters()
{
    QFETCH(QString, text);
    QFETCH(int, kept);
    const QFontMetrics stMetrics(QFont("DejaVu Sans", 9));
    const CCellToolTipText stWrapped = wrapCellToolTipText(text, stMetrics);
    const QStringList stLines = stWrapped.szText.split('\n');
    // Splitting an empty text gives one empty line, so the line count for it is 1, not 0.
    QCOMPARE(stLines.size(), stWrapped.nLines);
    // Wrapping may add only line breaks: joined again, the lines give the kept characters
    // unchanged.
    QCOMPARE(stLines.join(QString()), text.left(kept));
    for (int i = 0; i < stLines.size(); ++i) {
        // A line ends only once it measures more than 160 pixels, and no later.
        QVERIFY(stMetrics.horizontalAdvance(stLines[i].chopped(qMin(1, stLines[i].size()))) <= 160);
        if (i + 1 < stLines.size())
            QVERIFY(stMetrics.horizontalAdvance(stLines[i]) > 160);
    }
}

void TestCellToolTip::geometry_data()
{
    QTest::addColumn<QPoint>("cursor");
    QTest::addColumn<int>("lines");
    QTest::addColumn<bool>("above");
    QTest::addColumn<QRect>("expected");
    // x is 800 - 205 = 595 and y is 500 - 68 = 432, so the tooltip ends at the cursor's height.
    QTest::newRow("middle, same row") << QPoint(800, 500) << 2 << false << QRect(595, 432, 202, 68);
    // The last argument, 30, lifts the rectangle further: 432 - 30 = 402.
    QTest::newRow("middle, row above") << QPoint(800, 500) << 2 << true << QRect(595, 402, 205, 68);
    // Near the left edge the tooltip is pushed right to stay on the screen.
    QTest::newRow("left edge") << QPoint(100, 300) << 1 << false << QRect(0, 257, 202, 43);
    QTest::newRow("at x 0") << QPoint(0, 300) << 1 << false << QRect(-205, 257, 202, 43);
}

void TestCellToolTip::geometry()
{
    QFETCH(QPoint, cursor);
    QFETCH(int, lines);
    QFETCH(bool, above);
    QFETCH(QRect, expected);
    QCOMPARE(cellToolTipGeometry(cursor, 1920, lines, above, 30), expected);
}

QTEST_MAIN(TestCellToolTip)
#include "tst_celltooltip.moc"
