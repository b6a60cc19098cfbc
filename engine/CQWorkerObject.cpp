#include "CQWorkerObject.h"

#include <QMutexLocker>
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
        QMutexLocker locker(&m_jobsMutex);
        m_jobs.clear();
    }
    // Queued requests no longer reach the job slots, results reach nobody.
    QObject::disconnect(this, nullptr, nullptr, nullptr);
    m_thread->quit();
    m_thread->wait();
    m_thread->deleteLater();
    m_thread = nullptr;
}

void CQWorkerObject::enableJobs()
{
    m_keepGoing.store(true, std::memory_order_relaxed);
}

void CQWorkerObject::disableJobs()
{
    if (m_busy.load(std::memory_order_relaxed))
        m_keepGoing.store(false, std::memory_order_relaxed);
}

CWorkerJob CQWorkerObject::beginJob()
{
    m_busy.store(true, std::memory_order_relaxed);
    QMutexLocker locker(&m_jobsMutex);
    return m_jobs.isEmpty() ? CWorkerJob() : m_jobs.dequeue();
}

void CQWorkerObject::endJob()
{
    m_busy.store(false, std::memory_order_relaxed);
}

bool CQWorkerObject::pushJob(CWorkerJob stJob)
{
    if (!m_thread)
        return false;
    QMutexLocker locker(&m_jobsMutex);
    m_jobs.enqueue(std::move(stJob));
    return true;
}
