#include "CFileRowBatcher.h"
#include "CFileTableSnapshot.h"
#include "CQFileRowStore.h"
#include "CQFileTableApplier.h"

#include <QSignalSpy>
#include <QSortFilterProxyModel>
#include <QtTest>
#include <algorithm>
#include <memory>
#include <thread>

// Snapshots taken in view order, row results batched on a worker thread and
// applied on the GUI thread.
class TestRowBatches : public QObject
{
    Q_OBJECT

private slots:
    void snapshotFollowsViewOrder_data();
    void snapshotFollowsViewOrder();
    void snapshotEndsWithItsModel();
    void applierWritesNewAndExistingCells();
    void applierAnnouncesEachRunOfRowsOnce_data();
    void applierAnnouncesEachRunOfRowsOnce();
    void applierWritesRunsOfRows_data();
    void applierWritesRunsOfRows();
    void batchesFromAnotherThreadArriveInOrder_data();
    void batchesFromAnotherThreadArriveInOrder();
    void runsAcrossBatchesKeepEveryRow_data();
    void runsAcrossBatchesKeepEveryRow();
    void batchForVanishedModelIsDropped();
};

static void fillModel(CQFileRowStore &stModel, const QStringList &stNames)
{
    const int nFirst = stModel.rowCount();
    if (stModel.columnCount() == 0)
        stModel.setColumnCount(1);
    stModel.insertRows(nFirst, stNames.size());
    for (int i = 0; i < stNames.size(); ++i) {
        stModel.setValue(nFirst + i, 0, stNames.at(i));
        stModel.setValue(nFirst + i, 0, QStringLiteral("/d/") + stNames.at(i), Qt::UserRole);
    }
}

void TestRowBatches::snapshotFollowsViewOrder_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("part"); // rows read a step; 0: all at once
    QTest::newRow("a few rows") << 3 << 0;
    QTest::newRow("many rows") << 50001 << 0;
    QTest::newRow("a row a step") << 5 << 1;
    QTest::newRow("steps of 1024 rows") << 5000 << 1024;
    QTest::newRow("one step of more than the rows") << 7 << 8;
}

void TestRowBatches::snapshotFollowsViewOrder()
{
    QFETCH(int, rows);
    QFETCH(int, part);
    QStringList stNames;
    for (int i = 0; i < rows; ++i)
        stNames.append(QStringLiteral("%1").arg((i * 7919) % rows, 6, 10, QLatin1Char('0')));
    CQFileRowStore model;
    fillModel(model, stNames);
    QSortFilterProxyModel proxy;
    proxy.setSourceModel(&model);
    proxy.sort(0, Qt::DescendingOrder);

    const QVector<CFileCellKey> stKeys = {{0, Qt::UserRole}, {0, Qt::DisplayRole}, {3, Qt::UserRole}};
    CFileTableSnapshot snapshot;
    if (part == 0) {
        snapshot = CFileTableSnapshot::take(&model, &proxy, stKeys);
    } else {
        CFileTableSnapshotTaker taker(&model, &proxy, stKeys);
        int nSteps = 1;
        while (!taker.readRows(part))
            ++nSteps;
        QCOMPARE(nSteps, (rows + part - 1) / part);
        snapshot = taker.take();
    }
    QCOMPARE(snapshot.modelRowCount(), rows);
    QCOMPARE(snapshot.rowCount(), rows);
    for (int i = 0; i < rows; ++i) {
        const int nModelRow = proxy.mapToSource(proxy.index(i, 0)).row();
        QCOMPARE(snapshot.row(i).modelRow, nModelRow);
        // Read by exactly one of the parts: no row's cells taken twice.
        QCOMPARE(snapshot.row(i).values.size(), 3);
        QCOMPARE(snapshot.value(i, 0, Qt::UserRole).toString(), QStringLiteral("/d/") + stNames.at(nModelRow));
        QCOMPARE(snapshot.value(i, 0, Qt::DisplayRole).toString(), stNames.at(nModelRow));
        QVERIFY(!snapshot.value(i, 3, Qt::UserRole).isValid()); // no such column
        QVERIFY(!snapshot.value(i, 1, Qt::DisplayRole).isValid()); // not taken
    }
    // Descending: the first view row is the last name.
    QCOMPARE(snapshot.value(0, 0, Qt::DisplayRole).toString(), *std::max_element(stNames.cbegin(), stNames.cend()));
    // Without keys only the row count is noted.
    QCOMPARE(CFileTableSnapshot::take(&model, &proxy, {}).rowCount(), 0);
    QCOMPARE(CFileTableSnapshot::take(nullptr, nullptr, {{0, 0}}).modelRowCount(), 0);
}

void TestRowBatches::snapshotEndsWithItsModel()
{
    // A model or proxy gone between two steps leaves the rows read before.
    for (const bool blProxyGoes : {false, true}) {
        auto lpModel = std::make_unique<CQFileRowStore>();
        fillModel(*lpModel, {"c", "a", "b", "d"});
        auto lpProxy = std::make_unique<QSortFilterProxyModel>();
        lpProxy->setSourceModel(lpModel.get());
        lpProxy->sort(0);
        CFileTableSnapshotTaker taker(lpModel.get(), lpProxy.get(), {{0, Qt::DisplayRole}});
        QVERIFY(!taker.readRows(2));
        if (blProxyGoes)
            lpProxy.reset();
        else
            lpModel.reset();
        QVERIFY(taker.readRows(2));
        const CFileTableSnapshot snapshot = taker.take();
        QCOMPARE(snapshot.rowCount(), 2);
        QCOMPARE(snapshot.value(1, 0, Qt::DisplayRole).toString(), QStringLiteral("b"));
        QCOMPARE(snapshot.row(1).modelRow, 2);
    }
}

void TestRowBatches::applierWritesNewAndExistingCells()
{
    CQFileRowStore model;
    fillModel(model, {"a"});
    int nRowsInserted = 0;
    connect(&model, &CQFileRowStore::rowsInserted, this, [&]() { ++nRowsInserted; });
    CQFileTableApplier *lpApplier = CQFileTableApplier::of(&model);
    QCOMPARE(CQFileTableApplier::of(&model), lpApplier);
    QSignalSpy paused(lpApplier, &CQFileTableApplier::updatesPaused);
    QSignalSpy changed(&model, &CQFileRowStore::dataChanged);

    lpApplier->apply({{0, 0, Qt::DisplayRole, QStringLiteral("a2")},
                      {0, 1, Qt::UserRole, 7},
                      {3, 0, Qt::DisplayRole, QStringLiteral("d")},
                      {3, 0, Qt::UserRole, QStringLiteral("/d/d")},
                      {-1, 0, Qt::DisplayRole, QStringLiteral("ignored")},
                      {2, 2, Qt::UserRole + 1, 5u}});
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(nRowsInserted, 1); // all new rows in one insertion
    QCOMPARE(model.text(0, 0), QStringLiteral("a2"));
    QCOMPARE(model.value(0, 0, Qt::UserRole).toString(), QStringLiteral("/d/a")); // kept
    QCOMPARE(model.value(0, 1, Qt::UserRole).toInt(), 7);
    QCOMPARE(model.text(3, 0), QStringLiteral("d"));
    QCOMPARE(model.value(3, 0, Qt::UserRole).toString(), QStringLiteral("/d/d"));
    QCOMPARE(model.value(2, 2, Qt::UserRole + 1).toUInt(), 5u);
    QVERIFY(!model.hasCell(1, 0));
    // One change per run of rows: row 0, then rows 2 and 3.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(0).at(0).toModelIndex().row(), 0);
    QCOMPARE(changed.at(0).at(1).toModelIndex().row(), 0);
    QCOMPARE(changed.at(1).at(0).toModelIndex().row(), 2);
    QCOMPARE(changed.at(1).at(1).toModelIndex().row(), 3);
    QCOMPARE(changed.at(1).at(1).toModelIndex().column(), model.columnCount() - 1);
    QCOMPARE(paused.count(), 2);
    QCOMPARE(paused.at(0).at(0).toBool(), true);
    QCOMPARE(paused.at(1).at(0).toBool(), false);
}

void TestRowBatches::applierAnnouncesEachRunOfRowsOnce_data()
{
    QTest::addColumn<QList<int>>("rows");  // the row of each write, in the batch's order
    QTest::addColumn<QList<int>>("runs");  // first and last row of each change announced

    QTest::newRow("view order, cells of a row together") << QList<int>{0, 0, 0, 1, 1, 4, 4} << QList<int>{0, 1, 4, 4};
    QTest::newRow("a row written again after others") << QList<int>{0, 1, 0, 1, 3} << QList<int>{0, 1, 3, 3};
    QTest::newRow("sorted view, last row first") << QList<int>{4, 4, 2, 1, 1, 0} << QList<int>{0, 2, 4, 4};
    QTest::newRow("one row") << QList<int>{2, 2} << QList<int>{2, 2};
}

void TestRowBatches::applierAnnouncesEachRunOfRowsOnce()
{
    // Every write lands, whatever order the rows come in, and each run of rows
    // written is announced once, in the model's order.
    QFETCH(QList<int>, rows);
    CQFileRowStore model;
    fillModel(model, {"a", "b", "c", "d", "e"});
    CQFileTableApplier *lpApplier = CQFileTableApplier::of(&model);
    QSignalSpy changed(&model, &CQFileRowStore::dataChanged);
    CFileRowBatch stBatch;
    for (int i = 0; i < rows.size(); ++i)
        stBatch.append({rows.at(i), i % 2, Qt::UserRole + 1 + i, i});
    lpApplier->apply(stBatch);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(model.value(rows.at(i), i % 2, Qt::UserRole + 1 + i).toInt(), i);
    QFETCH(QList<int>, runs);
    QCOMPARE(changed.count(), runs.size() / 2);
    for (int i = 0; i < changed.count(); ++i) {
        QCOMPARE(changed.at(i).at(0).toModelIndex().row(), runs.at(2 * i));
        QCOMPARE(changed.at(i).at(1).toModelIndex().row(), runs.at(2 * i + 1));
    }
}

void TestRowBatches::applierWritesRunsOfRows_data()
{
    QTest::addColumn<QList<int>>("runs");      // first row and row count of each write, in the batch's order
    QTest::addColumn<int>("rowCount");         // of the table after the batch
    QTest::addColumn<QList<int>>("announced"); // first and last row of each change announced

    QTest::newRow("run past the end") << QList<int>{3, 4} << 7 << QList<int>{3, 6};
    QTest::newRow("runs of a sorted view") << QList<int>{4, 1, 0, 2, 2, 1} << 5 << QList<int>{0, 2, 4, 4};
    QTest::newRow("a later write within a run") << QList<int>{0, 5, 2, 1} << 5 << QList<int>{0, 4};
    QTest::newRow("runs that meet, past the end") << QList<int>{0, 2, 2, 5} << 7 << QList<int>{0, 6};
    QTest::newRow("a run of no rows") << QList<int>{1, 0, 3, 1} << 5 << QList<int>{3, 3};
}

void TestRowBatches::applierWritesRunsOfRows()
{
    // Each write of a run carries two roles of one cell: every row of the run
    // gets both, a later write over a row wins, rows not written keep what
    // they had, new rows come in one insertion.
    QFETCH(QList<int>, runs);
    QFETCH(int, rowCount);
    QFETCH(QList<int>, announced);
    CQFileRowStore model;
    fillModel(model, {"a", "b", "c", "d", "e"});
    int nInsertions = 0;
    connect(&model, &CQFileRowStore::rowsInserted, this, [&]() { ++nInsertions; });
    CQFileTableApplier *lpApplier = CQFileTableApplier::of(&model);
    QSignalSpy changed(&model, &CQFileRowStore::dataChanged);
    CFileRowBatch stBatch;
    QMap<int, int> stLastWrite; // row -> the last write over it
    for (int i = 0; i < runs.size() / 2; ++i) {
        const int nRow = runs.at(2 * i);
        const int nRows = runs.at(2 * i + 1);
        stBatch.append({nRow, 2, Qt::UserRole + 1, i + 1, nRows});
        stBatch.append({nRow, 2, Qt::UserRole + 2, QString::number(i + 1), nRows});
        for (int r = nRow; r < nRow + nRows; ++r)
            stLastWrite[r] = i + 1;
    }
    lpApplier->apply(stBatch);
    QCOMPARE(model.rowCount(), rowCount);
    QCOMPARE(nInsertions, rowCount > 5 ? 1 : 0);
    for (int r = 0; r < rowCount; ++r) {
        if (!stLastWrite.contains(r)) {
            QVERIFY(!model.hasCell(r, 2));
            continue;
        }
        QCOMPARE(model.value(r, 2, Qt::UserRole + 1).toInt(), stLastWrite.value(r));
        QCOMPARE(model.value(r, 2, Qt::UserRole + 2).toString(), QString::number(stLastWrite.value(r)));
    }
    for (int r = 0; r < 5; ++r)
        QCOMPARE(model.text(r, 0), QString(QChar('a' + r)));
    QCOMPARE(changed.count(), announced.size() / 2);
    for (int i = 0; i < changed.count(); ++i) {
        QCOMPARE(changed.at(i).at(0).toModelIndex().row(), announced.at(2 * i));
        QCOMPARE(changed.at(i).at(1).toModelIndex().row(), announced.at(2 * i + 1));
    }
}

void TestRowBatches::batchesFromAnotherThreadArriveInOrder_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("rowsPerBatch");
    QTest::addColumn<int>("batches");
    QTest::newRow("one partial batch") << 3 << 256 << 1;
    QTest::newRow("exact batches") << 6 << 2 << 3;
    QTest::newRow("remainder flushed") << 7 << 3 << 3;
    QTest::newRow("no rows") << 0 << 4 << 0;
}

void TestRowBatches::batchesFromAnotherThreadArriveInOrder()
{
    QFETCH(int, rows);
    QFETCH(int, rowsPerBatch);
    QFETCH(int, batches);
    CQFileRowStore model;
    CQFileTableApplier *lpApplier = CQFileTableApplier::of(&model);
    QSignalSpy paused(lpApplier, &CQFileTableApplier::updatesPaused);
    bool blDoneSeenAfterRows = false;
    QObject receiver;

    // A standard thread, whose join the thread checker sees.
    std::thread worker([&]() {
        {
            // A long time limit keeps the batch sizes exact.
            CFileRowBatcher batcher(lpApplier, rowsPerBatch, 60000);
            for (int r = 0; r < rows; ++r) {
                batcher.setCell(r, 0, Qt::DisplayRole, QString::number(r));
                batcher.endRow();
            }
        } // the destructor flushes the rest
        QMetaObject::invokeMethod(&receiver, [&]() { blDoneSeenAfterRows = model.rowCount() == rows; },
                                  Qt::QueuedConnection);
    });
    worker.join();
    QTRY_VERIFY(blDoneSeenAfterRows);
    QCOMPARE(paused.count(), 2 * batches);
    for (int r = 0; r < rows; ++r)
        QCOMPARE(model.text(r, 0), QString::number(r));
}

void TestRowBatches::runsAcrossBatchesKeepEveryRow_data()
{
    QTest::addColumn<int>("rowsPerBatch");
    // First row, row count and what of each run in turn: 0 or 1 the cells of
    // a run, 2 a single row written cell by cell.
    QTest::addColumn<QList<int>>("runs");
    QTest::addColumn<int>("batches");
    QTest::newRow("one long run") << 4 << QList<int>{0, 10, 0} << 3;
    QTest::newRow("rows one by one") << 4 << QList<int>{0, 1, 0, 1, 1, 0, 2, 1, 0, 3, 1, 0, 4, 1, 0, 5, 1, 0} << 2;
    QTest::newRow("sorted view") << 3 << QList<int>{4, 1, 0, 2, 1, 0, 3, 1, 0, 0, 1, 0, 1, 1, 0} << 2;
    QTest::newRow("rows one by one, last first")
        << 4 << QList<int>{5, 1, 0, 4, 1, 0, 3, 1, 0, 2, 1, 0, 1, 1, 0, 0, 1, 0} << 2;
    QTest::newRow("runs, last first, then another outcome")
        << 4 << QList<int>{6, 2, 0, 4, 2, 0, 3, 1, 1, 1, 2, 1, 0, 1, 0} << 2;
    QTest::newRow("outcome changes") << 4 << QList<int>{0, 3, 0, 3, 3, 1, 6, 1, 0, 7, 2, 0} << 3;
    QTest::newRow("a run over rows written before") << 4 << QList<int>{0, 6, 1, 2, 2, 0} << 2;
    QTest::newRow("cells and runs in turn") << 8 << QList<int>{0, 1, 2, 1, 3, 0, 2, 1, 2, 4, 4, 1} << 2;
}

void TestRowBatches::runsAcrossBatchesKeepEveryRow()
{
    // However runs and rows are split into batches, every row ends with what
    // was written last into it, and no batch announces more rows than the
    // batcher's limit: a long run costs the GUI thread no more per batch.
    QFETCH(int, rowsPerBatch);
    QFETCH(QList<int>, runs);
    QFETCH(int, batches);
    CQFileRowStore model;
    CQFileTableApplier *lpApplier = CQFileTableApplier::of(&model);
    QVector<int> stRowsPerBatch;
    connect(lpApplier, &CQFileTableApplier::updatesPaused, this, [&](bool blPaused) {
        if (blPaused)
            stRowsPerBatch.append(0);
    });
    connect(&model, &CQFileRowStore::dataChanged, this, [&](const QModelIndex &first, const QModelIndex &last) {
        stRowsPerBatch.last() += last.row() - first.row() + 1;
    });
    const QStringList stTexts{QStringLiteral("done"), QStringLiteral("failed"), QStringLiteral("cell")};
    const CFileRowCells stCells[2] = {{{1, Qt::DisplayRole, stTexts.at(0)}, {1, Qt::UserRole, 0}},
                                      {{1, Qt::DisplayRole, stTexts.at(1)}, {1, Qt::UserRole, 1}}};
    QMap<int, int> stLast; // row -> what was written last into it
    for (int i = 0; i < runs.size(); i += 3)
        for (int r = runs.at(i); r < runs.at(i) + runs.at(i + 1); ++r)
            stLast[r] = runs.at(i + 2);
    bool blDoneSeenAfterRows = false;
    QObject receiver;

    std::thread worker([&]() {
        {
            CFileRowBatcher batcher(lpApplier, rowsPerBatch, 60000);
            for (int i = 0; i < runs.size(); i += 3) {
                if (runs.at(i + 2) < 2) {
                    batcher.writeRun(runs.at(i), runs.at(i + 1), stCells[runs.at(i + 2)]);
                } else {
                    batcher.setCell(runs.at(i), 1, Qt::DisplayRole, stTexts.at(2));
                    batcher.setCell(runs.at(i), 1, Qt::UserRole, 2);
                    batcher.endRow();
                }
            }
        }
        QMetaObject::invokeMethod(&receiver, [&]() { blDoneSeenAfterRows = model.rowCount() == stLast.size(); },
                                  Qt::QueuedConnection);
    });
    worker.join();
    QTRY_VERIFY(blDoneSeenAfterRows);
    QCOMPARE(stRowsPerBatch.size(), batches);
    for (const int nRows : qAsConst(stRowsPerBatch))
        QVERIFY2(nRows <= rowsPerBatch, qPrintable(QString::number(nRows)));
    for (auto it = stLast.cbegin(); it != stLast.cend(); ++it) {
        QCOMPARE(model.text(it.key(), 1), stTexts.at(it.value()));
        QCOMPARE(model.value(it.key(), 1, Qt::UserRole).toInt(), it.value());
    }
}

void TestRowBatches::batchForVanishedModelIsDropped()
{
    // A table goes away (its window closed) while a job's rows are on their
    // way: they are dropped, as are rows without a table, and the table shown
    // meanwhile gets only its own rows.
    CQFileRowStore shown;
    auto *lpGone = new CQFileRowStore;
    CFileRowBatcher toGone(CQFileTableApplier::of(lpGone));
    CFileRowBatcher orphan(nullptr);
    CFileRowBatcher toShown(CQFileTableApplier::of(&shown));
    toGone.setCell(0, 0, Qt::DisplayRole, QStringLiteral("gone"));
    toGone.setCell(1, 0, Qt::DisplayRole, QStringLiteral("gone"));
    toGone.endRow();
    toGone.flush();
    orphan.setCell(0, 0, Qt::DisplayRole, QStringLiteral("orphan"));
    orphan.endRow();
    orphan.flush();
    toShown.setCell(0, 0, Qt::DisplayRole, QStringLiteral("shown"));
    toShown.endRow();
    toShown.flush();
    delete lpGone;
    QCoreApplication::processEvents(); // must not touch the deleted model
    QCOMPARE(shown.rowCount(), 1);
    QCOMPARE(shown.columnCount(), 1);
    QCOMPARE(shown.text(0, 0), QStringLiteral("shown"));
}

QTEST_MAIN(TestRowBatches)
#include "tst_rowbatches.moc"
