#include "CQWorkerObject.h"

#include "CFileRowBatcher.h"

#include <QThread>

CQWorkerObject::CQWorkerObject()
    : QObject(nullptr)
    , m_thread(new QThread)
{
}

CQWorkerObject::~CQWorkerObject()
{
    quit();
}

void CQWorkerObject::startThread()
{
    // The thread's last act, paired with the acquire in quit(): whatever the
    // worker did is seen there as done, also by the thread checker, which
    // does not see inside QThread::wait().
    connect(m_thread, &QThread::finished, this, [this]() { m_threadDone.store(true, std::memory_order_release); },
            Qt::DirectConnection);
    moveToThread(m_thread);
    m_thread->start(QThread::HighestPriority);
    m_keepGoing.store(false, std::memory_order_relaxed);
}

void CQWorkerObject::quit()
{
    if (!m_thread)
        return;
    {
        // A request already queued on the thread may still be delivered after
        // the disconnection below: without its job it does nothing.
        const std::lock_guard<std::mutex> locker(m_jobsMutex);
        m_jobs.clear();
    }
    // Queued requests no longer reach the job slots, results reach nobody.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    m_thread->quit();
    {
        // A running job's batches wait for nobody now.
        const CFileRowBatcher::CGuiThreadWaits stWaiting;
        m_thread->wait();
    }
    (void)m_threadDone.load(std::memory_order_acquire);
    m_thread->deleteLater();
    m_thread = nullptr;
}

void CQWorkerObject::enableJobs()
{
    m_keepGoing.store(true, std::memory_order_relaxed);
}

void CQWorkerObject::disableJobs()
{
    // A stop asked for while a request waits to be taken is kept for its job:
    // under the lock, so that the job is either still queued or already busy.
    const std::lock_guard<std::mutex> locker(m_jobsMutex);
    if (m_busy.load(std::memory_order_relaxed) || !m_jobs.isEmpty())
        m_keepGoing.store(false, std::memory_order_relaxed);
}

CWorkerJob CQWorkerObject::beginJob()
{
    m_busy.store(true, std::memory_order_relaxed);
    const std::lock_guard<std::mutex> locker(m_jobsMutex);
    return m_jobs.isEmpty() ? CWorkerJob() : m_jobs.dequeue();
}

void CQWorkerObject::endJob()
{
    m_busy.store(false, std::memory_order_relaxed);
}

bool CQWorkerObject::pushJob(CWorkerJob stJob, bool blStopped)
{
    if (!m_thread)
        return false;
    const std::lock_guard<std::mutex> locker(m_jobsMutex);
    m_jobs.enqueue(std::move(stJob));
    // Before the job can be taken: a stop asked for afterwards could come
    // after a short job had already run.
    if (blStopped)
        m_keepGoing.store(false, std::memory_order_relaxed);
    return true;
}
