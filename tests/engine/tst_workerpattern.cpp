/*
 * Drives the workers' request, job and result cycle from the test's thread, mostly through a
 * FileInfoParser: enable, set the list, request a table, then wait for the finished signal.
 * Gathered files show up in two places that the cases compare, the table's model and the shared
 * record of its business type. Several cases pin down what a disable does when the worker is idle,
 * still has the request queued or is inside a job, and what quit() leaves behind. Those moments
 * are forced by holding the worker's thread with a semaphore, the record's mutex or a probe
 * subclass. The tables outlive each case, so init() empties the rename side first.
 */
#include "CFileTable.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileInfoParser.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RuleFileInfoParser.h"
#include "support/WorkerTestSupport.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace WorkerTestSupport;

// The request/job/result pattern shared by the four workers, run through the
// gathering worker.
class TestWorkerPattern : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void requestsRunInOrderAndRowsPrecedeResult();
    void eachRequestWorksOnItsTable();
    void requestWithoutEnableReportsAtOnce_data();
    void requestWithoutEnableReportsAtOnce();
    void disableWhileIdleIsNotRemembered();
    void disableBeforeJobTakenIsKept();
    void disableMidJobStopsBeforeNextItem();
    void quitWaitsForJobAndTwiceIsHarmless();
    void requestsAfterQuitAreDropped();
    void quitDropsQueuedRequests();
    void resultSignalCarriesNoRowsAndThreadIsOwn();

private:
    // Starts a gathering parked inside its first item by the record's lock,
    // disables it and releases the lock.
    void runDisabledMidJob(FileInfoParser &stParser);

    QTemporaryDir m_dir;
    QScopedPointer<CTestTables> m_tables;
    // Full paths of f0.txt to f5.txt, in the order the models are expected to list them.
    QStringList m_files;
};

void TestWorkerPattern::initTestCase()
{
    registerFileInfoMetaTypes();
    QVERIFY(m_dir.isValid());
    QStringList stNames;
    for (int i = 0; i < 6; ++i)
        stNames << QString("f%1.txt").arg(i);
    QVERIFY(createTree(m_dir.path(), stNames));
    m_files = underRoot(m_dir.path(), stNames);
    m_tables.reset(new CTestTables);
}

void TestWorkerPattern::init()
{
    // Only the rename record and model are emptied here; a case that fills another table has to
    // clear that one itself.
    resetGatheredState(renameFileParam());
    m_tables->model(BusinessRenameFile).removeRows(0, m_tables->model(BusinessRenameFile).rowCount());
}

void TestWorkerPattern::requestsRunInOrderAndRowsPrecedeResult()
{
    FileInfoParser parser;
    CQFileRowStore *lpModel = &m_tables->model(BusinessRenameFile);
    CFileTable &table = m_tables->table(BusinessRenameFile);
    QList<int> stRowsAtFinish;
    // With this as context the lambda runs in the test's thread, so it samples the row count at
    // the moment the result is delivered there.
    connect(&parser, &FileInfoParser::finished, this, [&]() { stRowsAtFinish << lpModel->rowCount(); });

    parser.enableParse();
    parser.setParseList(m_files.mid(0, 4));
    parser.parse(table);
    // Set without waiting for the first job. The new list must not replace the one already
    // requested: the row counts 4 and then 4 + 2 = 6 show that each job kept its own.
    parser.setParseList(m_files.mid(4, 2));
    parser.parse(table);
    QTRY_COMPARE(stRowsAtFinish.size(), 2);

    // Each job's rows were applied before its result signal arrived.
    QCOMPARE(stRowsAtFinish, QList<int>({4, 6}));
    QCOMPARE(modelPaths(*lpModel), m_files);
    // Counters are those of the second job, its list stored before it ran.
    QCOMPARE(parser.parsedCount(), 2);
    QCOMPARE(parser.totalCount(), 2);
}

void TestWorkerPattern::eachRequestWorksOnItsTable()
{
    // Whatever business type is current: a request fills the table it names.
    FileInfoParser parser;
    CWorkerSignal finished(&parser, &FileInfoParser::finished);
    operParamStore().businessType = BusinessNone;
    // init() leaves the extraction side alone, so its record and its model are both emptied before
    // the requests.
    resetGatheredState(extractFileNameParam());
    CQFileRowStore &extract = m_tables->model(BusinessExtractFile);
    extract.removeRows(0, extract.rowCount());
    parser.enableParse();
    parser.setParseList(m_files.mid(0, 2));
    parser.parse(m_tables->table(BusinessRenameFile));
    parser.setParseList(m_files.mid(2, 3));
    parser.parse(m_tables->table(BusinessExtractFile));
    QVERIFY(finished.waitFor(2));
    operParamStore().businessType = BusinessRenameFile;

    QCOMPARE(modelPaths(m_tables->model(BusinessRenameFile)), m_files.mid(0, 2));
    QCOMPARE(modelPaths(extract), m_files.mid(2, 3));
    // The record is shared with the worker's thread, so its list is measured under the lock.
    const auto listed = [](OperParam &stRec) {
        const CRecordLock locker(stRec);
        return stRec.files.size();
    };
    QCOMPARE(listed(renameFileParam()), 2);
    QCOMPARE(listed(extractFileNameParam()), 3);
    // Each table's own layout: the extraction rows carry their status in column 4.
    QCOMPARE(extract.value(0, FileTableLayout::Extract::Status, FileTableLayout::StatusRole).toInt(),
             int(FileTableLayout::StatusPending));
    // Leaves no extraction files in the shared record for later cases, since init() would not
    // remove them.
    resetGatheredState(extractFileNameParam());
}

void TestWorkerPattern::requestWithoutEnableReportsAtOnce_data()
{
    QTest::addColumn<int>("worker");
    QTest::newRow("FileInfoParser") << 0;
    QTest::newRow("FileInfoOperator") << 1;
    QTest::newRow("FileCreator") << 2;
    QTest::newRow("RuleFileInfoParser") << 3;
}

void TestWorkerPattern::requestWithoutEnableReportsAtOnce()
{
    QFETCH(int, worker);
    int nFinished = 0;
    auto count = [&nFinished]() { ++nFinished; };
    // All four workers exist in each data row but only one gets a request, so the shared counter
    // can only be raised by that one.
    FileInfoParser parser;
    FileInfoOperator oper;
    FileCreator creator;
    RuleFileInfoParser ruleParser;
    connect(&parser, &FileInfoParser::finished, this, count);
    connect(&oper, &FileInfoOperator::renameFinished, this, count);
    connect(&creator, &FileCreator::createFinished, this, count);
    connect(&ruleParser, &RuleFileInfoParser::finished, this, count);

    CFileTable &table = m_tables->table(BusinessRenameFile);
    switch (worker) {
    case 0:
        parser.setParseList(m_files);
        parser.parse(table);
        break;
    case 1: oper.rename(table); break;
    case 2: creator.create(m_tables->table(BusinessCreateFile)); break;
    default: ruleParser.parse(table, nullptr, codeOf(EmExcelLibType::None), QString(), codeOf(EmRuleType::ByOrder)); break;
    }
    QTRY_COMPARE(nFinished, 1);
    QCOMPARE(m_tables->model(BusinessRenameFile).rowCount(), 0);
    QCOMPARE(parser.parsedCount(), 0);
    // The list is stored even though the job may not run: total is 6 and parsed is 0 for the
    // parser's own row. In the other three rows the parser gets no list and stays at 0.
    QCOMPARE(parser.totalCount(), worker == 0 ? m_files.size() : 0);
    takeOverRecord(renameFileParam());
    QVERIFY(renameFileParam().files.isEmpty());
}

// With no request pending, the disable leaves the earlier enable in force and all 6 files are
// gathered. In disableBeforeJobTakenIsKept the same call comes after parse() and does stop the
// job.
void TestWorkerPattern::disableWhileIdleIsNotRemembered()
{
    FileInfoParser parser;
    CWorkerSignal finished(&parser, &FileInfoParser::finished);
    parser.enableParse();
    parser.disableParse();
    parser.setParseList(m_files);
    parser.parse(m_tables->table(BusinessRenameFile));
    QVERIFY(finished.waitFor());
    QCOMPARE(parser.parsedCount(), m_files.size());
    QCOMPARE(m_tables->model(BusinessRenameFile).rowCount(), m_files.size());
}

void TestWorkerPattern::disableBeforeJobTakenIsKept()
{
    // The cancel button pressed while the request still waits for the worker's
    // thread: the job, once taken, stops before its first item.
    FileInfoParser parser;
    CWorkerSignal finished(&parser, &FileInfoParser::finished);
    QSemaphore stHeld;
    QSemaphore stRelease;
    // The parser lives in its worker's thread, so this queued call parks that thread and the
    // requests below line up behind it. stHeld tells that the hold has begun, stRelease ends it.
    QMetaObject::invokeMethod(&parser, [&]() { stHeld.release(); stRelease.acquire(); }, Qt::QueuedConnection);
    QVERIFY(stHeld.tryAcquire(1, 5000));
    parser.enableParse();
    parser.setParseList(m_files);
    parser.parse(m_tables->table(BusinessRenameFile));
    // A request that is only queued does not count as busy; this also proves that the disable
    // below comes before the job is taken.
    QVERIFY(!parser.isBusy());
    parser.disableParse();
    stRelease.release();
    QVERIFY(finished.waitFor());
    QCOMPARE(parser.parsedCount(), 0);
    QCOMPARE(m_tables->model(BusinessRenameFile).rowCount(), 0);

    // The stop was that job's only: the next request runs whole.
    parser.enableParse();
    parser.setParseList(m_files);
    parser.parse(m_tables->table(BusinessRenameFile));
    // The count includes the stopped job's result, so the second request's own signal is number 2.
    QVERIFY(finished.waitFor(2));
    QCOMPARE(parser.parsedCount(), m_files.size());
}

void TestWorkerPattern::runDisabledMidJob(FileInfoParser &stParser)
{
    OperParam &rec = renameFileParam();
    // Taken before the request, so that the job blocks on its first item and stays busy until the
    // unlock below.
    rec.mutex.lock();
    stParser.enableParse();
    stParser.setParseList(m_files);
    stParser.parse(m_tables->table(BusinessRenameFile));
    const bool blBusy = QTest::qWaitFor([&]() { return stParser.isBusy(); }, 5000);
    stParser.disableParse();
    // Read while the lock is still held: the stop has to be visible to the worker before its first
    // item can go on.
    const bool blStopped = !stParser.keepGoing();
    rec.mutex.unlock();
    // Checked only after the unlock, because a failing QVERIFY returns at once and would leave the
    // mutex locked with the worker waiting on it.
    QVERIFY(blBusy);
    QVERIFY(blStopped);
}

void TestWorkerPattern::disableMidJobStopsBeforeNextItem()
{
    FileInfoParser parser;
    CWorkerSignal finished(&parser, &FileInfoParser::finished);
    OperParam &rec = renameFileParam();
    runDisabledMidJob(parser);
    // A failed QVERIFY in the helper returns from the helper only, so this case has to stop
    // itself.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(finished.waitFor());
    // Gives a surplus second result time to arrive before the count is compared with 1.
    QTest::qWait(50);
    QCOMPARE(finished.count(), 1);
    QVERIFY(!parser.isBusy());
    // The item held at the lock may or may not still be completed, so 0 and 1 are both right. What
    // matters is that the model and the record agree with the count.
    QVERIFY(parser.parsedCount() <= 1);
    QCOMPARE(m_tables->model(BusinessRenameFile).rowCount(), parser.parsedCount());
    takeOverRecord(rec);
    QCOMPARE(rec.files.size(), parser.parsedCount());
}

void TestWorkerPattern::quitWaitsForJobAndTwiceIsHarmless()
{
    FileInfoParser parser;
    OperParam &rec = renameFileParam();
    runDisabledMidJob(parser);
    if (QTest::currentTestFailed())
        return;
    parser.quit();
    // No events are processed between quit() and this check, so an idle worker here means that
    // quit() itself waited for the job to end.
    QVERIFY(!parser.isBusy());
    QVERIFY(!parser.workerThread());
    parser.quit();
    QVERIFY(!parser.workerThread());
    // Read without the lock, as the worker's thread is gone by now.
    QVERIFY(rec.files.size() <= 1);
}

void TestWorkerPattern::requestsAfterQuitAreDropped()
{
    FileInfoParser parser;
    CWorkerSignal finished(&parser, &FileInfoParser::finished);
    parser.quit();
    parser.enableParse();
    parser.setParseList(m_files);
    parser.parse(m_tables->table(BusinessRenameFile));
    // Waits 200 ms for a signal that must not come. The total of 0 below shows that the list was
    // dropped too, not just the job.
    QVERIFY(!finished.waitFor(1, 200));
    QCOMPARE(parser.totalCount(), 0);
    QCOMPARE(m_tables->model(BusinessRenameFile).rowCount(), 0);
    QVERIFY(renameFileParam().files.isEmpty());
}

namespace {
// Holds quit() after its first step (the disconnection of the worker's
// signals) until the worker's thread has gone on to the requests queued
// behind the hold below, so they come due while quit() runs.
class CQuitProbeParser : public FileInfoParser
{
public:
    // Atomic because the thread calling quit() sets it while the worker's thread polls it.
    std::atomic<bool> quitBegun{false};
    int listSize = 0;

protected:
    // Qt calls this in the thread that disconnects, here the one inside quit(). The total reaching
    // listSize shows that the worker's thread has taken the queued list; the 5 second limit keeps
    // quit() from hanging if it never does.
    void disconnectNotify(const QMetaMethod &) override
    {
        quitBegun = true;
        QElapsedTimer timer;
        timer.start();
        while (totalCount() != listSize && timer.elapsed() < 5000)
            QThread::yieldCurrentThread();
    }
};
} // namespace

void TestWorkerPattern::quitDropsQueuedRequests()
{
    CQuitProbeParser parser;
    parser.listSize = m_files.size();
    // The parser belongs to another thread, so the default connection queues this call. It keeps
    // the list and the job waiting behind it until quit() has begun.
    QMetaObject::invokeMethod(&parser, [&parser]() {
        while (!parser.quitBegun)
            QThread::yieldCurrentThread();
    });
    parser.enableParse();
    parser.setParseList(m_files);
    parser.parse(m_tables->table(BusinessRenameFile));
    parser.quit();
    QVERIFY(!parser.workerThread());
    QCOMPARE(parser.parsedCount(), 0);
    QVERIFY(renameFileParam().files.isEmpty());
    // Delivers whatever was still queued for this thread, so that rows arriving late would show up
    // in the model check.
    QCoreApplication::processEvents();
    QCOMPARE(m_tables->model(BusinessRenameFile).rowCount(), 0);
}

void TestWorkerPattern::resultSignalCarriesNoRowsAndThreadIsOwn()
{
    FileInfoParser parser;
    QVERIFY(parser.workerThread());
    // The parser itself lives in the worker's thread, which is why calls queued on it in the cases
    // above run there.
    QCOMPARE(parser.thread(), parser.workerThread());
    QVERIFY(parser.workerThread() != QThread::currentThread());
    QCOMPARE(parser.workerThread()->priority(), QThread::HighestPriority);
    QVERIFY(parser.recursive());
    QVERIFY(!parser.skipDirs() && !parser.skipFiles() && !parser.expandDirs());

    // Starts with one entry, so the final isEmpty() passes only if the signal really delivered an
    // empty list.
    QList<FileInfo> stResults{FileInfo()};
    int nFinished = 0;
    connect(&parser, &FileInfoParser::finished, this, [&](const QList<FileInfo> &stList) {
        stResults = stList;
        ++nFinished;
    });
    parser.enableParse();
    parser.setParseList(m_files);
    parser.parse(m_tables->table(BusinessRenameFile));
    QTRY_COMPARE(nFinished, 1);
    QVERIFY(stResults.isEmpty());
}

QTEST_MAIN(TestWorkerPattern)
#include "tst_workerpattern.moc"
