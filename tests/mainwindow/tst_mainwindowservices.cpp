/*
 * Checks what a CFramelessWindow offers the code around it: its instance pointer, a file table per
 * business type, the rule check lists and the groups of setting type buttons. Each test builds its
 * own window on the stack and compares the window's answers with those of operParamStore(). The
 * store outlives every window, so it must let go of a window's models when that window is
 * destroyed, and values written to it carry over from one test to the next.
 */
#include "CFileTable.h"
#include "CFramelessWindow.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QtTest>

// What the workers use of the main window.
class TestMainWindowServices : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the private slots in the order declared here. A slot ending in _data fills the
    // rows for the test of the same name, which then runs once per row.
    void publishedWhileAlive();
    void tablesPerBusinessType_data();
    void tablesPerBusinessType();
    void ruleCheckLists_data();
    void ruleCheckLists();
    void settingTypeGroups();
};

void TestMainWindowServices::publishedWhileAlive()
{
    QVERIFY(!CFramelessWindow::instance());
    {
        // The inner scope destroys the window before the checks that follow it.
        CFramelessWindow window;
        QCOMPARE(CFramelessWindow::instance(), &window);
        QVERIFY(operParamStore().table(BusinessRenameFile)->model());
    }
    QVERIFY(!CFramelessWindow::instance());
    // The tables forget the models of a gone window.
    QVERIFY(!operParamStore().table(BusinessRenameFile)->model());
    QVERIFY(!operParamStore().table(BusinessRenameFile)->ruleCheckModel(EmRuleType::ByOrder));
}

void TestMainWindowServices::tablesPerBusinessType_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("headers");
    const QStringList rename = {"Original file name", "New file name", "File location", "Execution status", "Operation"};
    const QStringList times = {"File name", "Create time", "Modification time", "Execution status", "Operation"};
    const QStringList extract = {"File name", "File location", "Create time", "Modification time",
                                 "Execution status", "Operation"};
    // Codes 0 and 8 lie just outside the valid range 1 to 7. Their empty header list tells the
    // test to expect no table.
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("rename files") << 1 << rename;
    QTest::newRow("rename folders") << 2 << rename;
    QTest::newRow("file times") << 3 << times;
    QTest::newRow("folder times") << 4 << times;
    QTest::newRow("extract files") << 5 << extract;
    QTest::newRow("extract folders") << 6 << extract;
    QTest::newRow("create") << 7 << QStringList({"File name", "File path", "Execution status", "Operation"});
    QTest::newRow("past the end") << 8 << QStringList();
}

void TestMainWindowServices::tablesPerBusinessType()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QStringList, headers);
    CFramelessWindow window;
    // Set after the window is built, so the current models must follow the store and not a type
    // fixed at construction.
    operParamStore().businessType = type;
    CQFileRowStore *lpModel = window.currentFileModel();
    CQFileTableSortFilterProxyModel *lpProxy = window.currentProxyModel();
    // The types without a table end here, because everything below dereferences both pointers.
    if (headers.isEmpty()) {
        QVERIFY(!lpModel);
        QVERIFY(!lpProxy);
        return;
    }
    QVERIFY(lpModel && lpProxy);
    // The window's tables are the store's.
    QCOMPARE(operParamStore().table(type)->model(), lpModel);
    QCOMPARE(operParamStore().table(type)->proxy(), lpProxy);
    QCOMPARE(lpProxy->sourceModel(), lpModel);
    QCOMPARE(headers.size(), FileTableLayout::columnCount(type));
    // The expected column comes from the header list: 3 for renames and times, 4 for extracts, 2
    // for creation.
    QCOMPARE(operParamStore().table(type)->statusColumn(), headers.indexOf("Execution status"));
    // A dynamically sorting proxy would move rows whenever a sorted or filtered value changes in
    // the source model.
    QVERIFY(!lpProxy->dynamicSortFilter());
    // The loop below covers only the expected headers, so a surplus column would show up only
    // here.
    QCOMPARE(lpModel->columnCount(), headers.size());
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(lpModel->headerData(c, Qt::Horizontal).toString(), headers.at(c));
    // One table per type.
    for (const EmBusinessType nOther : kBusinessTypes) {
        if (nOther != type)
            QVERIFY(window.fileModel(nOther) != lpModel);
    }
    // The user roles travel with itemData.
    lpModel->insertRows(0, 1);
    lpModel->setValue(0, 0, QStringLiteral("x"));
    lpModel->setValue(0, 0, QStringLiteral("/p/x"), Qt::UserRole);
    lpModel->setValue(0, 0, 9, Qt::UserRole + 9);
    // Qt's default itemData() collects only the roles below Qt::UserRole, so both values would be
    // missing without an override in the model.
    const QMap<int, QVariant> roles = lpModel->itemData(lpModel->index(0, 0));
    QCOMPARE(roles.value(Qt::UserRole).toString(), QStringLiteral("/p/x"));
    QCOMPARE(roles.value(Qt::UserRole + 9).toInt(), 9);
    QVERIFY(!lpModel->setItemData(QModelIndex(), roles));
}

void TestMainWindowServices::ruleCheckLists_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("ruleType");
    QTest::addColumn<int>("expected"); // 0 none, 1 own list, 2 same list as the other rule type
    QTest::newRow("rename files by order") << 1 << 0 << 1;
    QTest::newRow("rename files by match") << 1 << 1 << 1;
    QTest::newRow("rename folders by match") << 2 << 1 << 1;
    // Rule type 2 gives a rename no list, whereas creation returns its one list even for rule type
    // 3.
    QTest::newRow("rename with other rule type") << 1 << 2 << 0;
    QTest::newRow("times") << 3 << 0 << 0;
    QTest::newRow("extract") << 6 << 1 << 0;
    QTest::newRow("create by order") << 7 << 0 << 2;
    QTest::newRow("create by match") << 7 << 1 << 2;
    QTest::newRow("create other") << 7 << 3 << 2;
}

void TestMainWindowServices::ruleCheckLists()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, ruleType);
    QFETCH(int, expected);
    CFramelessWindow window;
    operParamStore().businessType = type;
    operParamStore().param(type)->ruleFileType = fromCode<EmRuleType>(ruleType);
    QStandardItemModel *lpList = window.currentRuleCheckModel();
    switch (expected) {
    case 0: QVERIFY(!lpList); break;
    case 1:
        QVERIFY(lpList);
        // 1 - ruleType swaps 0 and 1, which works because the rows expecting 1 use only these two
        // rule types.
        QVERIFY(lpList != window.ruleCheckModel(type, 1 - ruleType));
        QVERIFY(lpList != window.ruleCheckModel(type == BusinessRenameFile ? BusinessRenameDir : BusinessRenameFile, ruleType));
        break;
    default:
        QVERIFY(lpList);
        QCOMPARE(lpList, window.ruleCheckModel(type, 0));
        QCOMPARE(lpList, window.ruleCheckModel(type, 1));
        break;
    }
    // Leaves the store at ByOrder, as this row's rule type would otherwise outlive the window.
    operParamStore().param(type)->ruleFileType = EmRuleType::ByOrder;
}

void TestMainWindowServices::settingTypeGroups()
{
    CFramelessWindow window;
    const QStringList renameNames = {"btnRenameSettingCustom", "btnRenameSettingInsert", "btnRenameSettingReplace",
                                     "btnRenameSettingDelete", "btnRenameSettingImport"};
    QButtonGroup *lpRename = window.renameSettingGroup();
    QVERIFY(lpRename->exclusive());
    // Button ids start at 1 and list indexes at 0, so the import button at index 4 has id 5.
    for (int i = 0; i < renameNames.size(); ++i)
        QCOMPARE(lpRename->button(i + 1)->objectName(), renameNames.at(i));
    // The creation group has just two buttons, with the ids their rename counterparts use: 1 for
    // custom and 5 for import.
    QCOMPARE(window.createSettingTypeGroup()->button(1)->objectName(), QStringLiteral("btnCreateFileSettingCustom"));
    QCOMPARE(window.createSettingTypeGroup()->button(5)->objectName(), QStringLiteral("btnCreateFileSettingImport"));
    QCOMPARE(window.createSettingTypeGroup()->buttons().size(), 2);

    QCOMPARE(operParamStore().table(BusinessRenameFile)->settingTypeId(), 1);
    lpRename->button(4)->click();
    window.createSettingTypeGroup()->button(5)->click();
    // Files and folders share one rename group, so a single click on button 4 changes both types.
    QCOMPARE(window.checkedSettingTypeId(BusinessRenameFile), 4);
    QCOMPARE(window.checkedSettingTypeId(BusinessRenameDir), 4);
    QCOMPARE(window.checkedSettingTypeId(BusinessCreateFile), 5);
    // File times have no setting type, hence -1; the loop at the end raises it to 0, the code
    // expected in the job settings.
    QCOMPARE(window.checkedSettingTypeId(BusinessFileTime), -1);
    lpRename->button(2)->click();
    QCOMPARE(window.checkedSettingTypeId(BusinessRenameFile), 2);
    // The tables keep the checked type for the jobs they are asked for.
    for (const EmBusinessType nType : kBusinessTypes)
        QCOMPARE(codeOf(operParamStore().table(nType)->jobSettings().settingType),
                 std::max(0, window.checkedSettingTypeId(nType)));
}

// QTEST_MAIN creates the application object that must exist before any widget. The moc file is
// included because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(TestMainWindowServices)
#include "tst_mainwindowservices.moc"
