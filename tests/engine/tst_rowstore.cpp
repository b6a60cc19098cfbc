#include "CQFileRowStore.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QtTest>

// The file tables' row store against the item model it replaced: the same
// edits leave the same cells, roles and view order behind.
class TestRowStore : public QObject
{
    Q_OBJECT

private slots:
    void editsMatchTheItemModel_data();
    void editsMatchTheItemModel();
    void rowsAnnounceTheirChanges();
};

namespace {

constexpr int kColumns = 4;
// The roles compared: the display role and the user roles a file table uses.
const int kRoles[] = {Qt::DisplayRole, Qt::ToolTipRole, Qt::UserRole, Qt::UserRole + 1, Qt::UserRole + 2,
                      Qt::UserRole + 9};

// Exchanges two rows' cells through itemData()/setItemData(), as a drag does.
void swapRows(QAbstractItemModel &stModel, int nRow, int nOther)
{
    for (int c = 0; c < stModel.columnCount(); ++c) {
        const QModelIndex stA = stModel.index(nRow, c);
        const QModelIndex stB = stModel.index(nOther, c);
        const QMap<int, QVariant> stDataA = stModel.itemData(stA);
        stModel.setItemData(stA, stModel.itemData(stB));
        stModel.setItemData(stB, stDataA);
    }
}

// The same exchange in the item model, moving the items themselves.
void swapItemRows(QStandardItemModel &stModel, int nRow, int nOther)
{
    const int nLow = qMin(nRow, nOther);
    const int nHigh = qMax(nRow, nOther);
    const QList<QStandardItem *> stHigh = stModel.takeRow(nHigh);
    const QList<QStandardItem *> stLow = stModel.takeRow(nLow);
    stModel.insertRow(nLow, stHigh);
    stModel.insertRow(nHigh, stLow);
}

// Runs one step of a script on both models: "ins ROW COUNT", "rm ROW COUNT",
// "set ROW COLUMN ROLE VALUE" (VALUE "-" takes the role away), "swap ROW ROW",
// "cols COUNT", "inscol COLUMN COUNT", "rmcol COLUMN COUNT".
void step(const QString &szStep, CQFileRowStore &stStore, QStandardItemModel &stItems)
{
    const QStringList stParts = szStep.split(QLatin1Char(' '));
    const QString &szOp = stParts.at(0);
    const int a = stParts.value(1).toInt();
    const int b = stParts.value(2).toInt();
    if (szOp == QLatin1String("ins")) {
        QVERIFY(stStore.insertRows(a, b));
        QVERIFY(stItems.insertRows(a, b));
    } else if (szOp == QLatin1String("rm")) {
        QVERIFY(stStore.removeRows(a, b));
        QVERIFY(stItems.removeRows(a, b));
    } else if (szOp == QLatin1String("set")) {
        const int nRole = stParts.at(3).toInt();
        const QVariant stValue = stParts.at(4) == QLatin1String("-") ? QVariant() : QVariant(stParts.at(4));
        QVERIFY(stStore.setData(stStore.index(a, b), stValue, nRole));
        QVERIFY(stItems.setData(stItems.index(a, b), stValue, nRole));
    } else if (szOp == QLatin1String("swap")) {
        swapRows(stStore, a, b);
        swapItemRows(stItems, a, b);
    } else if (szOp == QLatin1String("cols")) {
        stStore.setColumnCount(a);
        stItems.setColumnCount(a);
    } else if (szOp == QLatin1String("inscol")) {
        QVERIFY(stStore.insertColumns(a, b));
        QVERIFY(stItems.insertColumns(a, b));
    } else if (szOp == QLatin1String("rmcol")) {
        QVERIFY(stStore.removeColumns(a, b));
        QVERIFY(stItems.removeColumns(a, b));
    } else {
        QFAIL(qPrintable(QStringLiteral("unknown step ") + szStep));
    }
}

} // namespace

void TestRowStore::editsMatchTheItemModel_data()
{
    QTest::addColumn<QStringList>("steps");
    // Rows 0..3 start with a name (display) and a path (role 256) in column 0
    // and a status (role 256) in column 2.
    QTest::newRow("nothing more") << QStringList{};
    QTest::newRow("rows inserted past the end and written")
        << QStringList{"ins 4 3", "set 6 0 0 g", "set 6 2 257 9", "set 5 3 3 tip"};
    QTest::newRow("rows inserted in the middle keep the rows after")
        << QStringList{"ins 1 2", "set 2 0 0 b2", "set 4 2 256 -"};
    QTest::newRow("a run of rows written")
        << QStringList{"set 0 2 0 done", "set 1 2 0 done", "set 2 2 0 done", "set 1 2 257 7", "set 2 2 257 7"};
    QTest::newRow("the edit role is the display role") << QStringList{"set 1 0 2 typed", "set 2 1 2 new"};
    QTest::newRow("a role taken away") << QStringList{"set 0 0 256 -", "set 3 2 256 -", "set 3 2 256 -"};
    QTest::newRow("a row moved keeps its roles") << QStringList{"set 0 0 265 r", "swap 0 3", "swap 1 2", "swap 3 1"};
    QTest::newRow("rows removed") << QStringList{"rm 1 2", "ins 2 1", "set 2 0 0 z", "rm 0 1"};
    QTest::newRow("every row removed, then new ones") << QStringList{"rm 0 4", "ins 0 2", "set 1 0 0 y"};
    QTest::newRow("columns inserted and removed")
        << QStringList{"inscol 1 2", "set 0 1 0 new", "rmcol 0 1", "set 2 4 256 s", "cols 3", "cols 5"};
}

void TestRowStore::editsMatchTheItemModel()
{
    QFETCH(QStringList, steps);
    CQFileRowStore store(0, kColumns);
    QStandardItemModel items(0, kColumns);
    const QStringList stNames{"c10", "a2", "b1", "a10"};
    for (int r = 0; r < stNames.size(); ++r) {
        const QString szPath = QStringLiteral("/d/") + stNames.at(r);
        step(QStringLiteral("ins %1 1").arg(r), store, items);
        step(QStringLiteral("set %1 0 0 %2").arg(r).arg(stNames.at(r)), store, items);
        step(QStringLiteral("set %1 0 256 %2").arg(r).arg(szPath), store, items);
        step(QStringLiteral("set %1 2 256 %2").arg(r).arg(r + 1), store, items);
    }
    for (const QString &szStep : qAsConst(steps)) {
        step(szStep, store, items);
        if (QTest::currentTestFailed())
            return;
    }

    QCOMPARE(store.rowCount(), items.rowCount());
    QCOMPARE(store.columnCount(), items.columnCount());
    for (int r = 0; r < items.rowCount(); ++r) {
        for (int c = 0; c < items.columnCount(); ++c) {
            const QByteArray szCell = QStringLiteral("cell %1,%2").arg(r).arg(c).toUtf8();
            QVERIFY2(store.hasCell(r, c) == (items.item(r, c) != nullptr), szCell.constData());
            for (const int nRole : kRoles) {
                QVERIFY2(store.index(r, c).data(nRole) == items.index(r, c).data(nRole), szCell.constData());
                QVERIFY2(store.value(r, c, nRole) == items.index(r, c).data(nRole), szCell.constData());
            }
        }
    }
    // A sort proxy orders both alike.
    QSortFilterProxyModel storeView;
    storeView.setSourceModel(&store);
    storeView.sort(0, Qt::DescendingOrder);
    QSortFilterProxyModel itemsView;
    itemsView.setSourceModel(&items);
    itemsView.sort(0, Qt::DescendingOrder);
    for (int r = 0; r < itemsView.rowCount(); ++r) {
        QCOMPARE(storeView.index(r, 0).data(), itemsView.index(r, 0).data());
        QCOMPARE(storeView.index(r, 0).data(Qt::UserRole), itemsView.index(r, 0).data(Qt::UserRole));
    }
}

void TestRowStore::rowsAnnounceTheirChanges()
{
    // A view follows the store by its signals: a write through the model
    // announces its cell, a quiet write nothing, a header its section.
    CQFileRowStore store(2, kColumns);
    QSignalSpy changed(&store, &QAbstractItemModel::dataChanged);
    QSignalSpy header(&store, &QAbstractItemModel::headerDataChanged);
    store.setValue(1, 2, QStringLiteral("x"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), store.index(1, 2));
    store.setValue(1, 2, QStringLiteral("x")); // no change
    store.writeQuietly(0, 1, 5, Qt::UserRole);
    store.setValue(5, 0, QStringLiteral("outside"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store.value(0, 1, Qt::UserRole).toInt(), 5);
    QVERIFY(!store.value(5, 0).isValid());
    QVERIFY(store.setHeaderData(1, Qt::Horizontal, QStringLiteral("新文件名")));
    QCOMPARE(header.count(), 1);
    QCOMPARE(store.headerData(1, Qt::Horizontal).toString(), QStringLiteral("新文件名"));
    QCOMPARE(store.headerData(0, Qt::Vertical).toInt(), 1);
}

QTEST_MAIN(TestRowStore)
#include "tst_rowstore.moc"
