/*
 * Checks that each listed business type has one table object tied to its parameter record, and
 * that a job requested from a table is a snapshot of it. The tables come from the process-wide
 * store, so what one test sets on a table, its record or the store is still there for the next,
 * and tests put back what later ones depend on. Models are locals handed to a table by pointer.
 * CWorkerJob::capture then reads rows through the proxy and settings from table and store, and the
 * last two tests compare the job with what was there at that moment.
 */
#include "CFileTable.h"
#include "CQFileTableApplier.h"
#include "CWorkerJob.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"
#include "support/RowStoreRows.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

using namespace FileTableLayout;

// The table object of a business type on plain models, and what a job takes
// from it when it is requested.
class TestFileTable : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs private slots in declaration order, and a slot ending in _data fills the rows
    // for the test of the same name.
    void storeHoldsOneTablePerType();
    void layout_data();
    void layout();
    void ruleCheckLists_data();
    void ruleCheckLists();
    void jobTakesRowsInViewOrderAndSettings();
    void modelsGoneLeaveNothingToWriteTo();
};

void TestFileTable::storeHoldsOneTablePerType()
{
    OperParamStore &store = operParamStore();
    QVERIFY(!store.table(BusinessNone));
    for (const EmBusinessType nType : kBusinessTypes) {
        CFileTable *lpTable = store.table(nType);
        QVERIFY(lpTable);
        QCOMPARE(lpTable->businessType(), nType);
        // Addresses are compared, not contents: the table must work on the store's own record, not
        // on a copy.
        QCOMPARE(&lpTable->record(), store.param(nType));
    }
    store.businessType = BusinessExtractDir;
    QCOMPARE(store.currentTable(), store.table(BusinessExtractDir));
    store.businessType = BusinessNone;
    QVERIFY(!store.currentTable());
}

void TestFileTable::layout_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("status");
    QTest::newRow("rename files") << int(BusinessRenameFile) << int(Rename::ColumnCount) << int(Rename::Status);
    QTest::newRow("folder times") << int(BusinessDirTime) << int(Time::ColumnCount) << int(Time::Status);
    QTest::newRow("extract files") << int(BusinessExtractFile) << int(Extract::ColumnCount) << int(Extract::Status);
    QTest::newRow("create") << int(BusinessCreateFile) << int(Create::ColumnCount) << int(Create::Status);
    QTest::newRow("none") << int(BusinessNone) << 0 << -1;
}

void TestFileTable::layout()
{
    // The roles are those the stored tables and the window's cells use.
    QCOMPARE(int(PathRole), 256);
    QCOMPARE(int(FolderRole), 257);
    QCOMPARE(int(NewBaseNameRole), 260);
    QCOMPARE(int(RunIdRole), 257);
    QCOMPARE(int(EditStampRole), 258);
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, columns);
    QFETCH(int, status);
    // Headers, column enums and the status column say the same.
    QCOMPARE(headerKeys(type).size(), columns);
    QCOMPARE(columnCount(type), columns);
    QCOMPARE(statusColumn(type), status);
    // A type without a table has status -1, which is no valid index for at().
    if (status >= 0) {
        QCOMPARE(headerKeys(type).at(status), QStringLiteral("Execution status"));
        QCOMPARE(headerKeys(type).last(), QStringLiteral("Operation"));
    }
}

void TestFileTable::ruleCheckLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("ruleType");
    QTest::addColumn<int>("list"); // -1 none, else the list handed over for that rule type
    QTest::newRow("rename by order") << int(BusinessRenameFile) << codeOf(EmRuleType::ByOrder) << 0;
    QTest::newRow("rename folders by match") << int(BusinessRenameDir) << codeOf(EmRuleType::ByMatch) << 1;
    QTest::newRow("rename, other rule type") << int(BusinessRenameFile) << 2 << -1;
    QTest::newRow("times") << int(BusinessFileTime) << codeOf(EmRuleType::ByOrder) << -1;
    QTest::newRow("extract") << int(BusinessExtractDir) << codeOf(EmRuleType::ByMatch) << -1;
    // Create has a single list: whatever the rule type, it answers with the one handed over for
    // ByOrder, so ByMatch gives 0 here but 1 for renaming.
    QTest::newRow("create by match") << int(BusinessCreateFile) << codeOf(EmRuleType::ByMatch) << 0;
    QTest::newRow("create, other rule type") << int(BusinessCreateFile) << 3 << 0;
}

void TestFileTable::ruleCheckLists()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, ruleType);
    const EmRuleType emRuleType = fromCode<EmRuleType>(ruleType);
    QFETCH(int, list);
    CFileTable &table = *operParamStore().table(type);
    QStandardItemModel lists[2];
    table.setRuleCheckModel(EmRuleType::ByOrder, &lists[0]);
    table.setRuleCheckModel(EmRuleType::ByMatch, &lists[1]);
    QCOMPARE(table.ruleCheckModel(emRuleType), list < 0 ? nullptr : &lists[list]);
    // The list of the record's rule type now.
    table.record().ruleFileType = emRuleType;
    QCOMPARE(table.currentRuleCheckModel(), table.ruleCheckModel(emRuleType));
    // The record outlives this test. If the rename row with rule type 2 left its value behind, the
    // job test below would find no list on the same record.
    table.record().ruleFileType = EmRuleType::ByOrder;
}

void TestFileTable::jobTakesRowsInViewOrderAndSettings()
{
    CFileTable &table = *operParamStore().table(BusinessRenameFile);
    CQFileRowStore model;
    for (const char *szName : {"b", "c", "a"})
        RowStoreRows::appendRow(model, {{QString::fromLatin1(szName), {{PathRole, QStringLiteral("/d/") + szName}}}});
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    // Source rows 0, 1, 2 hold b, c, a; sorted, the view shows a, b, c, which are source rows 2,
    // 0, 1.
    proxy.sort(0);
    table.setModels(&model, &proxy);
    QStandardItemModel errors;
    table.setRuleCheckModel(EmRuleType::ByOrder, &errors);
    table.setSettingTypeId(4);
    // The two flags start with opposite values and are both flipped after the capture, so a job
    // reading either one late would fail.
    operParamStore().autoRename = true;
    operParamStore().autoCreateDir = false;

    const CWorkerJob job = CWorkerJob::capture(table, {{Rename::OldName, PathRole}});
    // Changed after the request: the job keeps what it took.
    table.setSettingTypeId(2);
    operParamStore().autoRename = false;
    operParamStore().autoCreateDir = true;
    proxy.sort(0, Qt::DescendingOrder);

    QCOMPARE(job.businessType, BusinessRenameFile);
    // Unlike rows and settings, the record is not copied: the job points to the shared one.
    QCOMPARE(job.rec, &renameFileParam());
    QCOMPARE(job.applier.data(), CQFileTableApplier::of(&model));
    QCOMPARE(job.ruleCheckApplier.data(), CQFileTableApplier::of(&errors));
    QCOMPARE(job.rows.rowCount(), 3);
    QCOMPARE(job.rows.value(0, Rename::OldName, PathRole).toString(), QStringLiteral("/d/a"));
    // View row 0 is "a", appended last, so results for it must go back to source row 2.
    QCOMPARE(job.rows.row(0).modelRow, 2);
    QCOMPARE(job.rows.value(2, Rename::OldName, PathRole).toString(), QStringLiteral("/d/c"));
    QCOMPARE(job.settings.settingType, EmSettingType::Delete);
    QVERIFY(job.settings.autoRename);
    QVERIFY(!job.settings.autoCreateDir);
    QCOMPARE(job.settings.productFolder, QStringLiteral("Tolvane")); // no translation loaded
    // Puts the shared flag back; autoRename is already false from the change above.
    operParamStore().autoCreateDir = false;
}

void TestFileTable::modelsGoneLeaveNothingToWriteTo()
{
    CFileTable &table = *operParamStore().table(BusinessCreateFile);
    {
        // Model, proxy and list die at the end of this block while the table lives on, so its
        // pointers to them must turn null by themselves.
        CQFileRowStore model;
        QSortFilterProxyModel proxy;
        proxy.setSourceModel(&model);
        QStandardItemModel errors;
        table.setModels(&model, &proxy);
        table.setRuleCheckModel(EmRuleType::ByOrder, &errors);
        RowStoreRows::appendRow(model, {QStringLiteral("x")});
    }
    QVERIFY(!table.model());
    QVERIFY(!table.proxy());
    QVERIFY(!table.currentRuleCheckModel());
    const CWorkerJob job = CWorkerJob::capture(table, {{Create::Name, Qt::DisplayRole}});
    QVERIFY(!job.applier);
    QVERIFY(!job.ruleCheckApplier);
    // The model held one row, so zero shows that nothing was read from it after its end.
    QCOMPARE(job.rows.rowCount(), 0);
    QCOMPARE(job.rec, &createFileParam());
}

QTEST_MAIN(TestFileTable)
#include "tst_filetable.moc"
