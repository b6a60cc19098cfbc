#pragma once

#include "CWorkerJob.h"

#include <QObject>
#include <QQueue>
#include <atomic>
#include <mutex>

class QThread;

// Common frame of the four workers: the worker owns one thread and lives on
// it. Public request slots run on the GUI thread, capture a CWorkerJob with
// pushJob() and emit their request signal; the queued Impl slot takes the job
// with takeJob() in the same order. Results go back as row batches
// (CFileRowBatcher) and a queued result signal; nothing here waits on the
// GUI thread for long (a batcher ahead of it pauses briefly, and not at all
// while quit() waits), so quit() cannot deadlock.
class CQWorkerObject : public QObject
{
    Q_OBJECT

public:
    // Each worker's destructor calls quit() first, while its members still live.
    ~CQWorkerObject() override;

    bool isBusy() const { return m_busy.load(std::memory_order_relaxed); }
    bool keepGoing() const { return m_keepGoing.load(std::memory_order_relaxed); }
    // The worker's own thread; null once the worker has been stopped.
    QThread *workerThread() const { return m_thread; }

public slots:
    // Stops the thread: drops queued requests, waits for a running job with
    // no time limit. A second call returns at once.
    void quit();

protected:
    CQWorkerObject();
    // Moves the worker to its thread and starts it; call after connecting the
    // request signals.
    void startThread();

    // Enable/disable of the job loop, on the calling thread. Disabling stops the
    // running job and any job requested but not yet taken; while idle with
    // nothing requested it does nothing, so a cancel between jobs is not remembered.
    void enableJobs();
    void disableJobs();

    // Frame of a job body: beginJob() sets busy and takes the job requested
    // first; endJob() clears busy after the result signal.
    CWorkerJob beginJob();
    void endJob();

    // GUI thread: queue the job input of a request. Dropped after quit().
    // blStopped: a stop was asked for before the request; the job starts stopped.
    bool pushJob(CWorkerJob stJob, bool blStopped = false);

    static int counter(const std::atomic<int> &nCounter) { return nCounter.load(std::memory_order_relaxed); }
    static void setCounter(std::atomic<int> &nCounter, int nValue) { nCounter.store(nValue, std::memory_order_relaxed); }
    static void addCounter(std::atomic<int> &nCounter) { nCounter.fetch_add(1, std::memory_order_relaxed); }

private:
    QThread *m_thread = nullptr;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_keepGoing{false};
    std::atomic<bool> m_threadDone{false};
    // A standard mutex: the thread checker sees its waits, which it does not
    // for QMutex when Qt itself is not built for it.
    std::mutex m_jobsMutex;
    QQueue<CWorkerJob> m_jobs;
};
