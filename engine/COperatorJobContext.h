#pragma once

#include <atomic>
#include <functional>

class CFileRowBatcher;
struct CWorkerJob;

// What one job body of the operating worker works with: the job taken when
// it was requested, where its row results go, its permission to go on and
// the counters the GUI thread polls.
struct COperatorJobContext
{
    const CWorkerJob &job;
    CFileRowBatcher &batcher;
    std::function<bool()> keepGoing;
    std::atomic<int> &processedCount;
    std::atomic<int> &totalCount;
    std::atomic<int> &failedCount;
    // Rows the run left as they were: neither a success nor a failure.
    std::atomic<int> &unchangedCount;
    // Empty output folders an undo left: nothing proved them the ones its run made.
    std::atomic<int> &keptFolderCount;
    // Entries an undo left for the next: nothing proved them either way.
    std::atomic<int> &waitingCount;
    // Output folders an undo left under their aside names: filled by someone else
    // while set aside, their names taken meanwhile.
    std::atomic<int> &asideFolderCount;
    // Why the entries of waitingCount were left (EmUndoWait bits).
    std::atomic<int> &waitingReasons;

    void count(std::atomic<int> &nCounter) const { nCounter.fetch_add(1, std::memory_order_relaxed); }
    // An entry an undo left for the next, for nReason (EmUndoWait).
    void countWaiting(int nReason) const
    {
        count(waitingCount);
        waitingReasons.fetch_or(nReason, std::memory_order_relaxed);
    }
    void setTotal(int nTotal) const { totalCount.store(nTotal, std::memory_order_relaxed); }
};
