#pragma once

#include "CQFileRowStore.h"
#include "RuleCodes.h"

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QVariant>
#include <array>
#include <atomic>
#include <memory>

class CFileTable;
struct OperParam;

// The one fixture of the worker tests: the store's tables on their own row stores,
// entries listed the way the window lists them, and a GUI-thread receiver for
// a worker's signals.
namespace WorkerTestSupport {

// Row stores behind the store's seven tables, handed over as the window
// hands over its own (sort proxy with dynamic sorting off, rule-check lists).
// The tables forget them when this goes.
class CTestTables
{
public:
    CTestTables();
    ~CTestTables();

    CFileTable &table(EmBusinessType emBusinessType) const;
    CQFileRowStore &model(EmBusinessType emBusinessType) const;
    QSortFilterProxyModel &proxy(EmBusinessType emBusinessType) const;

private:
    struct Models
    {
        CQFileRowStore model;
        QSortFilterProxyModel proxy;
        QStandardItemModel ruleChecks[2];
    };
    std::array<std::unique_ptr<Models>, 8> m_models;
};

// Empties a table and its record (entries, stacks, rules, run id 1, stamps)
// and clears the store's automatic sub-folder and renumbering switches.
void resetTable(CFileTable &stTable);

// Empties what the gathering fills in a record: entries, unmatched paths,
// longest names and running numbers.
void resetGatheredState(OperParam &stRec);

// How many entries stRec lists, read under its lock: a gathering may be adding
// to them on the worker's thread.
int listedCount(OperParam &stRec);

// Frees the record's rule-file workbooks and forgets its rule files of both
// rule types, its name index and unmatched paths; the rule type goes back to by order.
void releaseRuleFiles(OperParam &stRec);

// Writes the files "f01.txt"... into szDir and lists them in stTable with the
// new name szNewName; their paths in order.
QStringList listNumberedFiles(CFileTable &stTable, const QString &szDir, int nCount, const QString &szNewName);

// The display texts of a column, top to bottom.
QStringList columnTexts(const QAbstractItemModel &stModel, int nColumn);

// Lists szPath as the next row of stTable, with its record; for the rename
// types szNewName is its new name (base and suffix split at the last dot that
// is not the first character).
void listEntry(CFileTable &stTable, const QString &szPath, const QString &szNewName = QString());

// Rename rules of a custom name szName with a decimal number after it, from 1
// by 1, the running number started anew.
void numberedCustomName(OperParam &stRec, const QString &szName);

// Makes files and folders under szRoot from relative paths; a path ending in
// "/" is a folder, "link -> target" a symbolic link to target (as written),
// and a file holds its own relative path as content. Parents come first.
bool createTree(const QString &szRoot, const QStringList &stEntries);

// Each path joined to szRoot.
QStringList underRoot(const QString &szRoot, const QStringList &stRelative);

// Column 0 role 256 (the entry's path) of every model row, in model order.
QStringList modelPaths(const CQFileRowStore &stModel);
// Model row of szPath (column 0 role 256), -1 when not listed.
int rowOf(const CQFileRowStore &stModel, const QString &szPath);
// A cell value of a model row.
QVariant cell(const CQFileRowStore &stModel, int nRow, int nColumn, int nRole);

// Status of a row of stTable as "2", or "3:text" for a failure and "5:text" for
// a row left as it was; "-" when this
// run did not reach it (its run id is not the record's).
QString rowStatus(const CFileTable &stTable, int nRow);
// The status of every row as shown for the run nRunId: the cell's status when
// it carries that run id, else 1 (pending).
QList<int> rowStatuses(const CQFileRowStore &stModel, int nStatusColumn, quint32 nRunId);

// Takes the record's lock and lets it go: what a finished job wrote under it is
// then ordered before the test's reads where the thread checker sees it (it does
// not see the hand-over through Qt's event queue).
void takeOverRecord(OperParam &stRec);
void takeOverRecord(CFileTable &stTable);

// Records a worker's signal on the GUI thread the way the window receives it:
// queued, after the row batches posted before it. (A QSignalSpy on a worker
// records on the worker's thread while the test reads it.)
class CWorkerSignal : public QObject
{
public:
    template <typename Sender, typename... Args>
    CWorkerSignal(Sender *lpSender, void (Sender::*lpSignal)(Args...))
    {
        connect(lpSender, lpSignal, this,
                [this](Args... args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
                Qt::QueuedConnection);
        // Also counted where it is sent: Qt's hand-over of the queued call is
        // invisible to the thread checker, this count is not, so what the sender
        // did before the signal is seen to come before what the test does after.
        connect(lpSender, lpSignal, this, [this](Args...) { m_sent.fetch_add(1, std::memory_order_release); },
                Qt::DirectConnection);
    }

    // Whatever the sender's thread did in the direct call comes before this
    // object's end: Qt frees the call when the sender has let go of it, by
    // its own count, which the thread checker cannot see.
    ~CWorkerSignal() override { (void)m_sent.load(std::memory_order_acquire); }

    int count() const { return m_calls.size(); }
    // The arguments of the nIndex-th signal.
    QVariantList at(int nIndex) const { return m_calls.at(nIndex); }
    // Waits until at least nCount signals have arrived, however early they were sent.
    bool waitFor(int nCount = 1, int nMs = 20000)
    {
        return QTest::qWaitFor(
            [&]() { return m_calls.size() >= nCount && m_sent.load(std::memory_order_acquire) >= nCount; }, nMs);
    }

private:
    QList<QVariantList> m_calls;
    std::atomic<int> m_sent{0};
};

// Enables stWorker, requests a job on stTable and waits until the finished
// signal has reached the GUI thread; true when it arrived exactly once.
template <typename Worker, typename Signal>
bool runJob(Worker &stWorker, void (Worker::*lpRequest)(CFileTable &), CFileTable &stTable, Signal lpFinished)
{
    CWorkerSignal finished(&stWorker, lpFinished);
    stWorker.enableOperation();
    (stWorker.*lpRequest)(stTable);
    if (!finished.waitFor())
        return false;
    takeOverRecord(stTable);
    // A second signal would come right after the first.
    QTest::qWait(2);
    return finished.count() == 1;
}

} // namespace WorkerTestSupport
