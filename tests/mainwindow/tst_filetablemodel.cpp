/*
 * Checks the sort proxy between the row store and the table view: natural name order, order by
 * file time, manual row moves, and whether the proxy still reports its rows as sorted. The tests
 * of the order build a Table, fill the source model through addRow, act on the proxy or the
 * source, and read the view order back with paths(). Each row carries a path that identifies it,
 * so rows with equal names can still be told apart. The last test leaves the proxy out and moves
 * rows inside the row store itself.
 */
#include "CQFileRowStore.h"
#include "CQFileTableSortFilterProxyModel.h"
#include "CQFileTableView.h"
#include "FileTableLayout.h"
#include "FileTableRowMove.h"
#include "OperParamStore.h"
#include "support/BusinessTypeRows.h"
#include "support/RowStoreRows.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QtTest>
#include <functional>

using namespace FileTableLayout;

namespace {

// A table of one business type as the window sets it up: the view owns the
// model and the proxy, the proxy does not re-sort on its own.
struct Table {
    explicit Table(EmBusinessType nType)
    {
        view.setMode(nType);
        model = new CQFileRowStore(&view);
        // The column count comes before any row, because addRow pads each new row to this width.
        model->setColumnCount(columnCount(nType));
        proxy = new CQFileTableSortFilterProxyModel(&view);
        proxy->setSourceModel(model);
        // A change in the source must not start a sort by itself: the tests below need rows that
        // stand out of order and stay there.
        proxy->setDynamicSortFilter(false);
        view.setModel(proxy);
    }
    // Appends a row whose name cell shows szName and carries szPath as its path.
    void addRow(const QString &szName, const QString &szPath)
    {
        QVector<RowStoreRows::CTestCell> stRow{{szName, {{PathRole, szPath}}}};
        // The remaining columns get default cells, so the row is as wide as the model.
        stRow.resize(model->columnCount());
        RowStoreRows::appendRow(*model, stRow);
    }
    // Reads column 0 through proxy indexes from top to bottom, so the list is the order a user
    // would see and not the order of the source rows.
    QStringList paths() const
    {
        QStringList stPaths;
        for (int r = 0; r < proxy->rowCount(); ++r)
            stPaths << proxy->index(r, 0).data(PathRole).toString();
        return stPaths;
    }
    // A widget cannot be copied, so a Table is handed on by reference, as the change functions
    // further down do.
    CQFileTableView view;
    CQFileRowStore *model = nullptr;
    CQFileTableSortFilterProxyModel *proxy = nullptr;
};

// Gives 08:30 on that day of January 2024. Zero or less gives an invalid QDateTime, which the time
// test uses for a row without a file time.
QDateTime at(int nDay)
{
    return nDay > 0 ? QDateTime(QDate(2024, 1, nDay), QTime(8, 30)) : QDateTime();
}

} // namespace

// Lets a test data column hold a function, since Qt Test keeps the values by meta type. The macro
// specialises a Qt template, so it must stand outside the unnamed namespace and before the first
// use of the type.
Q_DECLARE_METATYPE(std::function<void(Table &)>)

class TestFileTableModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void naturalLessThan_data();
    void naturalLessThan();
    void sortsNamesNaturallyAndStably_data();
    void sortsNamesNaturallyAndStably();
    void timeColumnsSortByFileTime_data();
    void timeColumnsSortByFileTime();
    void swapRowsExchangesViewRowsOnly();
    void sortOrderHoldsUntilTheRowsLeaveIt_data();
    void sortOrderHoldsUntilTheRowsLeaveIt();
    void manualOrderFollowsSourceChanges();
    void rolesSurviveRowMove();
};

// QSignalSpy stores signal arguments as variants and needs their types registered. These two are
// the parameters of layoutChanged, which swapRowsExchangesViewRowsOnly spies on.
void TestFileTableModel::initTestCase()
{
    qRegisterMetaType<QList<QPersistentModelIndex>>();
    qRegisterMetaType<QAbstractItemModel::LayoutChangeHint>();
}

// Runs of digits count as numbers: a2 comes before a10 although the character 1 is smaller than 2,
// and 0009 is 9, so it comes before 10. Pairs in both directions and an equal pair check that the
// function is a strict "less than", which a sort relies on.
void TestFileTableModel::naturalLessThan_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<bool>("less");
    QTest::newRow("a1 < a2") << "a1" << "a2" << true;
    QTest::newRow("a2 < a10") << "a2" << "a10" << true;
    QTest::newRow("a10 > a2") << "a10" << "a2" << false;
    QTest::newRow("equal") << "a10" << "a10" << false;
    QTest::newRow("leading zeros by value") << "IMG_0009.jpg" << "IMG_10.jpg" << true;
    QTest::newRow("number before text") << "file2.txt" << "file10.txt" << true;
    QTest::newRow("Chinese with numbers") << QStringLiteral("第2章") << QStringLiteral("第10章") << true;
    QTest::newRow("Chinese with numbers reversed") << QStringLiteral("第10章") << QStringLiteral("第2章") << false;
    QTest::newRow("letters") << "apple" << "banana" << true;
    QTest::newRow("empty first") << "" << "a" << true;
}

void TestFileTableModel::naturalLessThan()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(bool, less);
    QCOMPARE(CQFileTableSortFilterProxyModel::naturalLessThan(a, b), less);
}

void TestFileTableModel::sortsNamesNaturallyAndStably_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names"); // the path is "p<i>" for the i-th name
    QTest::addColumn<QStringList>("expected");
    // The names a2, a10, a1 have the paths p0, p1, p2. In natural order they are a1, a2, a10,
    // hence p2, p0, p1.
    QTest::newRow("rename names") << int(BusinessRenameFile) << 0 << int(Qt::AscendingOrder)
                                  << QStringList{"a2", "a10", "a1"} << QStringList{"p2", "p0", "p1"};
    QTest::newRow("descending") << int(BusinessRenameDir) << 0 << int(Qt::DescendingOrder)
                                << QStringList{"a2", "a10", "a1"} << QStringList{"p1", "p0", "p2"};
    // Both "a" rows come first in source order (p1, p3), then the three "b" rows in theirs (p0,
    // p2, p4).
    QTest::newRow("equal names keep order") << int(BusinessExtractFile) << 0 << int(Qt::AscendingOrder)
                                            << QStringList{"b", "a", "b", "a", "b"}
                                            << QStringList{"p1", "p3", "p0", "p2", "p4"};
    // Descending is not the ascending result read backwards, which would give p2, p0, p3, p1.
    // Equal names keep their source order here as well.
    QTest::newRow("equal names keep order descending")
        << int(BusinessCreateFile) << 0 << int(Qt::DescendingOrder) << QStringList{"b", "a", "b", "a"}
        << QStringList{"p0", "p2", "p1", "p3"};
    // This column holds its time as text. The year puts p1 first, and on the shared day 08:59:59
    // comes before 09:00:00, so p2 precedes p0.
    QTest::newRow("extraction time text") << int(BusinessExtractFile) << int(Extract::Created)
                                          << int(Qt::AscendingOrder)
                                          << QStringList{"2024/03/01 09:00:00", "2023/12/31 23:59:59",
                                                         "2024/03/01 08:59:59"}
                                          << QStringList{"p1", "p2", "p0"};
}

void TestFileTableModel::sortsNamesNaturallyAndStably()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, column);
    QFETCH(int, order);
    QFETCH(QStringList, names);
    QFETCH(QStringList, expected);
    Table table(type);
    for (int i = 0; i < names.size(); ++i) {
        // When another column is sorted, all rows get the same name, so the name cannot bring
        // about the expected order.
        table.addRow(column == 0 ? names[i] : QStringLiteral("n"), QStringLiteral("p%1").arg(i));
        table.model->setValue(i, column, names[i]);
    }
    table.proxy->sort(column, Qt::SortOrder(order));
    QCOMPARE(table.paths(), expected);
}

void TestFileTableModel::timeColumnsSortByFileTime_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("column");
    QTest::newRow("file times, created") << int(BusinessFileTime) << int(Time::Created);
    QTest::newRow("folder times, modified") << int(BusinessDirTime) << int(Time::Modified);
}

void TestFileTableModel::timeColumnsSortByFileTime()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, column);
    Table table(type);
    // File days 20, 3, none, 11; the typed times would give the reverse order.
    const QList<int> stFileDays{20, 3, 0, 11};
    // Sorting by these would give p0, p3, p1, p2, so a proxy that looked at the typed times would
    // fail the check.
    const QList<int> stTypedDays{1, 25, 28, 2};
    for (int i = 0; i < stFileDays.size(); ++i) {
        table.addRow(QStringLiteral("f%1").arg(i), QStringLiteral("p%1").arg(i));
        table.model->setValue(i, column, at(stFileDays[i]), ShownTimeRole);
        table.model->setValue(i, column, at(stTypedDays[i]), TypedTimeRole);
        // The same value in every row, so it cannot decide the order.
        table.model->setValue(i, column, 7u, EditStampRole);
    }
    table.proxy->sort(column, Qt::AscendingOrder);
    // The row without a file time comes first, then the days 3, 11 and 20.
    QCOMPARE(table.paths(), (QStringList{"p2", "p1", "p3", "p0"}));
}

// A swap changes only the proxy's mapping between view rows and source rows. The source model
// keeps its order, and neither model announces a change through the signals watched here.
void TestFileTableModel::swapRowsExchangesViewRowsOnly()
{
    Table table(BusinessRenameFile);
    for (const char *szName : {"a", "b", "c", "d", "e"})
        table.addRow(QString::fromLatin1(szName), QString::fromLatin1(szName));
    // The spies start after the rows are in, so they count only what the swap sends.
    QSignalSpy stLayout(table.proxy, &QAbstractItemModel::layoutChanged);
    QSignalSpy stData(table.proxy, &QAbstractItemModel::dataChanged);
    QSignalSpy stSourceData(table.model, &QAbstractItemModel::dataChanged);

    QVERIFY(table.proxy->swapRows(2, 3));
    QCOMPARE(table.paths(), (QStringList{"a", "b", "d", "c", "e"}));
    // Both directions of the mapping agree.
    for (int r = 0; r < table.proxy->rowCount(); ++r) {
        // Column 1 is used so that the mapping is also checked away from the name column.
        const QModelIndex stSource = table.proxy->mapToSource(table.proxy->index(r, 1));
        QCOMPARE(stSource.column(), 1);
        QCOMPARE(table.proxy->mapFromSource(stSource), table.proxy->index(r, 1));
    }
    for (int r = 0; r < table.model->rowCount(); ++r)
        QCOMPARE(table.model->index(r, 0).data().toString(), QString(QChar('a' + r)));
    // Counts cannot be negative, so a sum of zero means that each of the three is zero. A view
    // learns nothing of the swap from these signals.
    QCOMPARE(stLayout.count() + stData.count() + stSourceData.count(), 0);

    // Five rows have the indexes 0 to 4. With one index out of range the call returns false and
    // leaves the order alone.
    QVERIFY(!table.proxy->swapRows(2, 5));
    QVERIFY(!table.proxy->swapRows(-1, 0));
    QCOMPARE(table.paths(), (QStringList{"a", "b", "d", "c", "e"}));

    // A sort replaces the manual order.
    table.proxy->sort(0, Qt::DescendingOrder);
    QCOMPARE(table.paths(), (QStringList{"e", "d", "c", "b", "a"}));
}

// Each change runs on a table sorted by old name. The source rows are 0 "b", 1 "a", 2 "c" and the
// view shows a, b, c; the row numbers passed to the model below are source rows.
void TestFileTableModel::sortOrderHoldsUntilTheRowsLeaveIt_data()
{
    using Change = std::function<void(Table &)>;
    QTest::addColumn<Change>("change");
    QTest::addColumn<bool>("stillSorted");
    QTest::newRow("nothing") << Change([](Table &) {}) << true;
    QTest::newRow("another column changed")
        << Change([](Table &t) { t.model->setValue(0, Rename::NewName, "x"); }) << true;
    // Source row 1 is "a"; what remains, b and c, is still in order.
    QTest::newRow("row removed") << Change([](Table &t) { t.model->removeRow(1); }) << true;
    // The new row goes below "c", but "a0" belongs between "a" and "b".
    QTest::newRow("row added at the end") << Change([](Table &t) { t.addRow("a0", "a0"); }) << false;
    // New names are written quietly and their whole rows announced.
    QTest::newRow("whole rows announced, sorted column as it was") << Change([](Table &t) {
        {
            // The inner scope ends the blocker before the emit, which would otherwise be swallowed
            // too. The announced range includes the sorted column, so the proxy has to look at the
            // values and not just at the range.
            const QSignalBlocker blocker(t.model);
            t.model->setValue(1, Rename::NewName, "y");
        }
        emit t.model->dataChanged(t.model->index(0, 0), t.model->index(2, t.model->columnCount() - 1));
    }) << true;
    // Turns "b" into "z", so the view reads a, z, c.
    QTest::newRow("sorted column changed out of order")
        << Change([](Table &t) { t.model->setValue(0, Rename::OldName, "z"); }) << false;
    QTest::newRow("sorted column changed, still in order")
        << Change([](Table &t) { t.model->setValue(2, Rename::OldName, "d"); }) << true;
    // Once "b" is gone, source row 1 is "c" and no longer "a". Writing "0" there puts it below "a"
    // in the view, where it is out of order. The proxy must follow the shifted source rows to
    // notice.
    QTest::newRow("row removed, then a row changed out of order") << Change([](Table &t) {
        t.model->removeRow(0);
        t.model->setValue(1, Rename::OldName, "0");
    }) << false;
    QTest::newRow("rows moved by hand") << Change([](Table &t) { t.proxy->swapRows(0, 1); }) << false;
    // Detaching does not delete the model, which the view owns. Attached again, the rows stand in
    // source order b, a, c.
    QTest::newRow("source detached and attached again (adding files)") << Change([](Table &t) {
        t.proxy->setSourceModel(nullptr);
        t.proxy->setSourceModel(t.model);
    }) << false;
}

void TestFileTableModel::sortOrderHoldsUntilTheRowsLeaveIt()
{
    QFETCH(std::function<void(Table &)>, change);
    QFETCH(bool, stillSorted);
    Table table(BusinessRenameFile);
    for (const char *szName : {"b", "a", "c"})
        table.addRow(QString::fromLatin1(szName), QString::fromLatin1(szName));
    // The answer is no before the first sort and yes right after it, so the last check depends on
    // the change alone.
    QVERIFY(!table.proxy->rowsInSortOrder());
    table.proxy->sort(Rename::OldName, Qt::AscendingOrder);
    QVERIFY(table.proxy->rowsInSortOrder());
    change(table);
    QCOMPARE(table.proxy->rowsInSortOrder(), stillSorted);
}

void TestFileTableModel::manualOrderFollowsSourceChanges()
{
    Table table(BusinessRenameFile);
    for (const char *szName : {"a", "b", "c", "d", "e"})
        table.addRow(QString::fromLatin1(szName), QString::fromLatin1(szName));
    // The drop of row 0 on row 3: "b c d a e".
    for (int r = 0; r < 3; ++r)
        QVERIFY(table.proxy->swapRows(r, r + 1));
    // Each swap carries "a" one row down: b a c d e, then b c a d e, then b c d a e. Source row 0
    // is now view row 3.
    QCOMPARE(table.paths(), (QStringList{"b", "c", "d", "a", "e"}));

    // A worker writes into the dragged entry: the change is announced at its view row.
    QSignalSpy stData(table.proxy, &QAbstractItemModel::dataChanged);
    table.model->setValue(0, Rename::Status, int(StatusSuccess), StatusRole);
    // The range announced may be wider than one row or come in several signals, so one signal that
    // covers view row 3 is enough.
    bool blAnnounced = false;
    for (const QList<QVariant> &stArgs : qAsConst(stData)) {
        const int nTop = stArgs[0].toModelIndex().row();
        const int nBottom = stArgs[1].toModelIndex().row();
        blAnnounced = blAnnounced || (nTop <= 3 && 3 <= nBottom);
    }
    QVERIFY(blAnnounced);

    // Deleting an entry and adding files keep the user's order.
    table.model->removeRow(2); // "c"
    QCOMPARE(table.paths(), (QStringList{"b", "d", "a", "e"}));
    table.addRow(QStringLiteral("f"), QStringLiteral("f"));
    QCOMPARE(table.paths(), (QStringList{"b", "d", "a", "e", "f"}));
    // The removal shifted the source rows behind "c", so both directions of the mapping are
    // compared again for every row.
    for (int r = 0; r < table.proxy->rowCount(); ++r)
        QCOMPARE(table.proxy->mapFromSource(table.proxy->mapToSource(table.proxy->index(r, 0))).row(), r);

    // A new source model starts from its own order.
    CQFileRowStore stOther;
    RowStoreRows::appendRow(stOther, {QStringLiteral("z")});
    RowStoreRows::appendRow(stOther, {QStringLiteral("y")});
    table.proxy->setSourceModel(&stOther);
    QCOMPARE(table.proxy->index(0, 0).data().toString(), QStringLiteral("z"));
    QCOMPARE(table.proxy->index(1, 0).data().toString(), QStringLiteral("y"));
    // stOther is destroyed before table, so the proxy goes back to the table's own model while
    // both still exist.
    table.proxy->setSourceModel(table.model);
}

// Moves a row inside the store and checks that every role of every column arrives with it. The
// values depend on r, so a cell left behind in another row would show up in the comparison.
void TestFileTableModel::rolesSurviveRowMove()
{
    CQFileRowStore model(0, columnCount(BusinessCreateFile));
    for (int r = 0; r < 4; ++r) {
        RowStoreRows::appendRow(model, {{QStringLiteral("新建文件%1.txt").arg(r),
                                         {{PathRole, QStringLiteral("/out/新建文件%1.txt").arg(r)},
                                          {FolderRole, r % 2 == 1},
                                          {NameNumberRole, qint64(r + 10)},
                                          {SuffixNumberRole, qint64(r + 20)},
                                          {NewBaseNameRole, QStringLiteral("新建文件%1").arg(r)},
                                          {LastUserRole, r}}}, // a reserved role travels too
                                        {QStringLiteral("/out/")},
                                        RowStoreRows::rolesOnly({{StatusRole, int(StatusFailure)},
                                                                 {RunIdRole, quint32(r)}}),
                                        // the delete icon
                                        RowStoreRows::rolesOnly({{HoveredControlRole, 1},
                                                                 {Qt::ToolTipRole, QStringLiteral("删除")}})});
    }
    // Taken before the move, one map for each column of row 0.
    QList<QMap<int, QVariant>> stMoved;
    for (int c = 0; c < model.columnCount(); ++c)
        stMoved << model.itemData(model.index(0, c));
    // Without these checks a store that left a role out of itemData would pass, as the role would
    // be absent on both sides of the comparison.
    QVERIFY(stMoved[0].contains(NewBaseNameRole));
    QVERIFY(stMoved[0].contains(LastUserRole));
    QVERIFY(stMoved[2].contains(StatusRole) && stMoved[2].contains(RunIdRole));
    QVERIFY(stMoved[3].contains(Qt::ToolTipRole));

    moveRowBySwaps(model, 0, 3);
    for (int c = 0; c < model.columnCount(); ++c)
        QCOMPARE(model.itemData(model.index(3, c)), stMoved[c]);
    // The rows behind moved up by one, so row 0 now holds the entry made with r = 1.
    QCOMPARE(model.index(0, 0).data(PathRole).toString(), QStringLiteral("/out/新建文件1.txt"));
    QVERIFY(!model.setItemData(QModelIndex(), stMoved[0]));
}

// The moc output is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestFileTableModel)
#include "tst_filetablemodel.moc"
