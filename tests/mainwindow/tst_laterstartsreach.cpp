#include "CLaterStartsReach.h"

#include <QtTest>

// What the window learns about later starts, in the order it learns it: the
// tip that files opened from elsewhere open in new windows comes once, when
// either cause was learnt, whatever came after it.
class TestLaterStartsReach : public QObject
{
    Q_OBJECT

private slots:
    void toldOnceWhateverTheOrder_data();
    void toldOnceWhateverTheOrder();
};

void TestLaterStartsReach::toldOnceWhateverTheOrder_data()
{
    // "no lock": the single-instance lock was not taken; "published" or
    // "unpublished": the receiver started and published its address, or not.
    QTest::addColumn<QStringList>("learnt");
    QTest::addColumn<bool>("told");
    QTest::newRow("all well") << QStringList{"published"} << false;
    QTest::newRow("no lock, then a receiver that published") << QStringList{"no lock", "published"} << true;
    QTest::newRow("a receiver that published, then no lock") << QStringList{"published", "no lock"} << true;
    QTest::newRow("a receiver that could not publish") << QStringList{"unpublished"} << true;
    QTest::newRow("no lock, then a receiver that could not publish")
        << QStringList{"no lock", "unpublished"} << true;
}

void TestLaterStartsReach::toldOnceWhateverTheOrder()
{
    QFETCH(QStringList, learnt);
    QFETCH(bool, told);
    CLaterStartsReach stReach;
    for (const QString &szStep : learnt) {
        if (szStep == "no lock")
            stReach.noteInstanceLockMissing();
        else
            stReach.noteHandOverPublished(szStep == "published");
    }
    QCOMPARE(stReach.takeCannotReach(), told);
    QVERIFY(!stReach.takeCannotReach());
}

QTEST_GUILESS_MAIN(TestLaterStartsReach)
#include "tst_laterstartsreach.moc"
