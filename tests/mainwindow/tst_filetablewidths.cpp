#include "FileTableWidths.h"
#include "support/BusinessTypeRows.h"

#include <QtTest>

#include <numeric>

// The column widths of a file table for a view of a given width, with and
// without widths the user dragged. They depend on nothing else, so a table
// that grows gets the widths it would have had at that size from the start.
class TestFileTableWidths : public QObject
{
    Q_OBJECT

private slots:
    void widthsFor_data();
    void widthsFor();
    void timesTakeTheirFontsWidth();
};

void TestFileTableWidths::widthsFor_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("user"); // pairs of column and width
    QTest::addColumn<int>("held"); // the user's column sized last
    QTest::addColumn<int>("width");
    QTest::addColumn<QList<int>>("widths");
    // Room to spare: the designed widths, never wider.
    QTest::newRow("rename files, wide") << 1 << QList<int>{} << -1 << 1400 << QList<int>{200, 200, 160, 135};
    QTest::newRow("file times, wide") << 3 << QList<int>{} << -1 << 1900 << QList<int>{220, 180, 180, 135};
    QTest::newRow("extract folder names, wide") << 6 << QList<int>{} << -1 << 1900
                                                << QList<int>{210, 130, 100, 100, 135};
    // Exactly the room the designed widths and the controls take.
    QTest::newRow("rename files, just fits") << 1 << QList<int>{} << -1 << 785 << QList<int>{200, 200, 160, 135};
    QTest::newRow("rename files, narrow") << 1 << QList<int>{} << -1 << 560 << QList<int>{136, 135, 108, 91};
    // The creation table's design follows the view's width.
    QTest::newRow("create, 1000") << 7 << QList<int>{} << -1 << 1000 << QList<int>{350, 350, 200};
    QTest::newRow("create, 1600") << 7 << QList<int>{} << -1 << 1600 << QList<int>{560, 560, 320};
    // The user's widths win where there is room, wider or narrower than the design.
    QTest::newRow("rename folders, user widened") << 2 << QList<int>{1, 320} << -1 << 1400
                                                  << QList<int>{200, 320, 160, 135};
    QTest::newRow("rename folders, user narrowed") << 2 << QList<int>{0, 80} << -1 << 1400
                                                   << QList<int>{80, 200, 160, 135};
    QTest::newRow("create, user's status column") << 7 << QList<int>{2, 150} << -1 << 1000 << QList<int>{350, 350, 150};
    // Where they do not fit, the others give way first...
    QTest::newRow("rename folders, user widened, narrow") << 2 << QList<int>{1, 320} << -1 << 700
                                                          << QList<int>{118, 320, 93, 79};
    // ...and once they are at the minimum, the user's columns shrink too.
    QTest::newRow("rename folders, user widened past the view") << 2 << QList<int>{1, 600} << -1 << 700
                                                                << QList<int>{72, 394, 72, 72};
    // Of two columns the user sized, the one sized last gives way last...
    QTest::newRow("rename files, two user widths, held") << 1 << QList<int>{0, 300, 1, 300} << 1 << 800
                                                         << QList<int>{266, 300, 72, 72};
    QTest::newRow("rename files, two user widths, other held") << 1 << QList<int>{0, 300, 1, 300} << 0 << 800
                                                               << QList<int>{300, 266, 72, 72};
    // ...and where even the others at the minimum leave too little, it takes what they leave.
    QTest::newRow("rename files, held past the view") << 1 << QList<int>{0, 300, 1, 900} << 1 << 800
                                                      << QList<int>{72, 494, 72, 72};
    // A held column the user did not size is one of the others.
    QTest::newRow("rename files, held without a width") << 1 << QList<int>{} << 1 << 1400
                                                        << QList<int>{200, 200, 160, 135};
    // Never under the minimum section, and a column the table does not have is ignored.
    QTest::newRow("user width under the minimum") << 4 << QList<int>{2, 10, 9, 500} << -1 << 1400
                                                  << QList<int>{220, 180, FileTableWidths::kMinimumSection, 135};
}

void TestFileTableWidths::widthsFor()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QList<int>, user);
    QFETCH(int, held);
    QFETCH(int, width);
    QFETCH(QList<int>, widths);
    QMap<int, int> stUser;
    for (int i = 0; i + 1 < user.size(); i += 2)
        stUser.insert(user[i], user[i + 1]);
    const QVector<int> stWidths = FileTableWidths::widthsFor(type, width, stUser, held);
    QCOMPARE(QList<int>(stWidths.cbegin(), stWidths.cend()), widths);
    // The operation column always keeps room for its controls.
    QVERIFY(std::accumulate(stWidths.cbegin(), stWidths.cend(), 0) + FileTableWidths::operationWidth(type) <= width);
    if (stUser.isEmpty())
        QCOMPARE(FileTableWidths::widthsFor(type, width), stWidths);
}

// A time column is as wide as its font needs where the design's width is
// less, and where the columns do not fit, the times give way after the other
// columns of the design.
void TestFileTableWidths::timesTakeTheirFontsWidth()
{
    using FileTableWidths::designedWidths;
    using FileTableWidths::widthsFor;
    QCOMPARE(designedWidths(BusinessExtractFile, 1900, 150), (QVector<int>{210, 130, 150, 150, 135}));
    QCOMPARE(designedWidths(BusinessExtractFile, 1900, 80), (QVector<int>{210, 130, 100, 100, 135}));
    QCOMPARE(designedWidths(BusinessFileTime, 1900, 200), (QVector<int>{220, 200, 200, 135}));
    const int nWidth = 700;
    const QVector<int> stNarrow = widthsFor(BusinessExtractFile, nWidth, {}, -1, 150);
    QCOMPARE(stNarrow.mid(2, 2), (QVector<int>{150, 150}));
    QVERIFY(stNarrow[0] < 210 && stNarrow[1] < 130 && stNarrow[4] < 135);
    QVERIFY(std::accumulate(stNarrow.cbegin(), stNarrow.cend(), 0) + FileTableWidths::operationWidth(BusinessExtractFile)
            <= nWidth);
    // Narrower still, the times shrink too once the others are at the minimum.
    const QVector<int> stNarrowest = widthsFor(BusinessExtractFile, 450, {}, -1, 150);
    QCOMPARE(stNarrowest[0], FileTableWidths::kMinimumSection);
    QVERIFY(stNarrowest[2] < 150);
}

QTEST_GUILESS_MAIN(TestFileTableWidths)
#include "tst_filetablewidths.moc"
