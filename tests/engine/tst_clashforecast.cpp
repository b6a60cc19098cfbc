#include "ClashForecast.h"
#include "ClashNames.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

// What the preview foresees at each row's target, from the entries it was told
// of and the targets of the rows before.
class TestClashForecast : public QObject
{
    Q_OBJECT

private slots:
    void eachFolderHashedAsItsOwn_data();
    void eachFolderHashedAsItsOwn();
};

void TestClashForecast::eachFolderHashedAsItsOwn_data()
{
    QTest::addColumn<bool>("wholeFolders"); // the folders' entries read whole, else each entry listed

    QTest::newRow("entries listed") << false;
    QTest::newRow("folders read whole") << true;
}

void TestClashForecast::eachFolderHashedAsItsOwn()
{
    // Rows of two folders renamed in place, the clash in the second: its
    // targets and entries are hashed with their own folder, not with the
    // first one's, or the quick look finds no clash and every row is free.
    QFETCH(bool, wholeFolders);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a/p.txt=P", "b/x.txt=X", "b/y.txt=Y"}));
    const QString szA = tmp.filePath("a");
    const QString szB = tmp.filePath("b");
    struct Row
    {
        QString folder, name, newBase;
    };
    const QList<Row> stRows{{szA, "p.txt", "q"}, {szB, "x.txt", "y"}, {szB, "y.txt", "z"}};

    CClashForecast stForecast(EmSaveAsType::InPlace, false, stRows.size());
    if (wholeFolders) {
        stForecast.addFolderEntries(szA);
        stForecast.addFolderEntries(szB);
    } else {
        for (const Row &stRow : stRows)
            stForecast.addListed(joinFolder(stRow.folder, stRow.name));
    }
    for (const Row &stRow : stRows)
        stForecast.addTarget(joinFolder(stRow.folder, stRow.name), stRow.folder, stRow.newBase + ".txt");
    // Per row: Free, Taken or Renumbered.
    QString szOutcomes;
    for (const Row &stRow : stRows) {
        const CClashForecast::Outcome stOutcome = stForecast.row(joinFolder(stRow.folder, stRow.name), stRow.name,
                                                                 false, stRow.folder, stRow.newBase + ".txt",
                                                                 stRow.newBase, "txt");
        szOutcomes += QStringLiteral("FTR").at(int(stOutcome.outcome));
    }
    QCOMPARE(szOutcomes, QStringLiteral("FTF"));
}

QTEST_GUILESS_MAIN(TestClashForecast)
#include "tst_clashforecast.moc"
