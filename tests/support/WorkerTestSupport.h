#pragma once

#include <QList>
#include <QObject>
#include <QTest>
#include <QString>
#include <QStringList>

struct OperParam;
class QStandardItemModel;

namespace WorkerTestSupport {

// Makes files and folders under szRoot from relative paths; a path ending in
// "/" is a folder, "link -> target" a symbolic link to target (as written),
// and a file holds its own relative path as content. Parents come first.
bool createTree(const QString &szRoot, const QStringList &stEntries);

// Empties what the gathering fills in a record: entries, unmatched paths,
// longest names and running numbers.
void resetGatheredState(OperParam &stRec);

// Column 0 role 256 (the entry's path) of every model row, in model order.
QStringList modelPaths(const QStandardItemModel &stModel);

// Each path joined to szRoot.
QStringList underRoot(const QString &szRoot, const QStringList &stRelative);

// Counts a worker's result signal on the GUI thread. QSignalSpy counts on the
// emitting thread, before the queued row batches are applied (and its wait()
// misses a signal that came before it started waiting).
class CQueuedCounter : public QObject
{
public:
    template <typename Sender, typename Signal>
    CQueuedCounter(Sender *lpSender, Signal lpSignal)
    {
        connect(lpSender, lpSignal, this, [this]() { ++m_count; }, Qt::QueuedConnection);
    }
    int count() const { return m_count; }
    // Waits until at least nCount signals have arrived.
    bool waitFor(int nCount = 1, int nMs = 20000)
    {
        return QTest::qWaitFor([&]() { return m_count >= nCount; }, nMs);
    }

private:
    int m_count = 0;
};

} // namespace WorkerTestSupport
