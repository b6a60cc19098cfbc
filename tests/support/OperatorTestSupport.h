#pragma once

#include <QDeadlineTimer>
#include <QObject>
#include <QTest>
#include <QString>
#include <QStringList>
#include <QVariant>

class CFramelessWindow;
class QStandardItemModel;
struct OperParam;

// Rows and records for the operating worker's tests: entries are listed the
// way the window lists them, then a job runs through the real worker.
namespace OperatorTestSupport {

// Makes nBusinessType current and empties its table and record (entries,
// stacks, rules, run id, stamps).
void resetBusiness(CFramelessWindow &stWindow, int nBusinessType);

// Lists szPath as the next row of the current table, with its record; for
// the rename types szNewName is its new name (base and suffix split at the
// last dot that is not the first character).
void listEntry(CFramelessWindow &stWindow, const QString &szPath, const QString &szNewName = QString());

// Model row of szPath (column 0 role 256), -1 when not listed.
int rowOf(const QStandardItemModel &stModel, const QString &szPath);
// A cell value of a model row.
QVariant cell(const QStandardItemModel &stModel, int nRow, int nColumn, int nRole);

// Status of a row as "2", or "3:text" for a failure; "-" when this run did
// not reach it (its run id is not the record's).
QString rowStatus(const QStandardItemModel &stModel, const OperParam &stRec, int nRow, int nStatusColumn);

// Enables stWorker, calls its request and waits until the finished signal
// has reached the GUI thread the way it reaches the window (queued, after the
// row batches); true when it arrived exactly once.
template <typename Worker, typename Signal>
bool runJob(Worker &stWorker, void (Worker::*lpRequest)(), Signal lpFinished)
{
    int nFinished = 0;
    QObject receiver;
    QObject::connect(&stWorker, lpFinished, &receiver, [&nFinished]() { ++nFinished; }, Qt::QueuedConnection);
    stWorker.enableOperation();
    (stWorker.*lpRequest)();
    QDeadlineTimer deadline(20000);
    while (nFinished == 0 && !deadline.hasExpired())
        QTest::qWait(2);
    // A second signal would come right after the first.
    QTest::qWait(2);
    return nFinished == 1;
}

} // namespace OperatorTestSupport
