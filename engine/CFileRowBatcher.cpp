#include "CFileRowBatcher.h"

#include "CQFileTableApplier.h"

#include <QCoreApplication>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace {
// The longest a worker waits for the GUI thread to catch up before it goes on anyway.
constexpr std::chrono::milliseconds kMaxWait(50);
}

// Shared by a batcher and its batches on their way: outlives either.
struct CFileRowBatcher::CInFlight
{
    std::mutex mutex;
    std::condition_variable applied;
    int count = 0;
};

// What a posted batch carries to the GUI thread. Qt frees a posted call on
// whichever thread drops the last reference to it, which may be the worker,
// just after the GUI thread ran it; Qt counts those references with atomics
// the thread checker cannot see. The call ends with a release, and the
// carried state's end begins with the matching acquire, so the checker sees
// the GUI thread's use of the batch and its signal come before their free.
struct CFileRowBatcher::CPostedBatch
{
    QPointer<CQFileTableApplier> applier;
    CFileRowBatch batch;
    std::shared_ptr<CInFlight> inFlight;

    CPostedBatch(QPointer<CQFileTableApplier> lpApplier, CFileRowBatch stBatch, std::shared_ptr<CInFlight> lpInFlight)
        : applier(std::move(lpApplier))
        , batch(std::move(stBatch))
        , inFlight(std::move(lpInFlight))
    {
    }
    CPostedBatch(const CPostedBatch &) = default;
    CPostedBatch(CPostedBatch &&) = default;
    CPostedBatch &operator=(const CPostedBatch &) = delete;
    CPostedBatch &operator=(CPostedBatch &&) = delete;
    ~CPostedBatch() { (void)s_handBack.load(std::memory_order_acquire); }
};

CFileRowBatcher::CFileRowBatcher(QPointer<CQFileTableApplier> lpApplier, int nRowsPerBatch, int nMsPerBatch,
                                 int nMostInFlight)
    : m_applier(std::move(lpApplier))
    , m_inFlight(std::make_shared<CInFlight>())
    , m_rowsPerBatch(nRowsPerBatch)
    , m_msPerBatch(nMsPerBatch)
    , m_mostInFlight(qMax(1, nMostInFlight))
{
    m_sinceFlush.start();
}

CFileRowBatcher::~CFileRowBatcher()
{
    flush();
}

void CFileRowBatcher::setCell(int nRow, int nColumn, int nRole, QVariant value)
{
    closeRun();
    m_batch.append({nRow, nColumn, nRole, std::move(value)});
}

void CFileRowBatcher::endRow()
{
    ++m_rows;
    if (m_rows >= m_rowsPerBatch || m_sinceFlush.elapsed() >= m_msPerBatch)
        flush();
}

void CFileRowBatcher::writeRun(int nRow, int nRows, const CFileRowCells &stCells)
{
    while (nRows > 0) {
        const int nTaken = qMin(nRows, qMax(1, m_rowsPerBatch - m_rows));
        // The open run holds its cells: while it does, a vector made anew
        // cannot share their data, so the same data means the same cells.
        const bool blSameCells = m_run.rows > 0 && m_run.cells.constData() == stCells.constData();
        if (blSameCells && m_run.row + m_run.rows == nRow) {
            m_run.rows += nTaken;
        } else if (blSameCells && nTaken == nRows && nRow + nRows == m_run.row) {
            // Rows marked one by one in a view sorted the other way come just before.
            m_run.row = nRow;
            m_run.rows += nTaken;
        } else {
            closeRun();
            m_run = {nRow, nTaken, stCells};
        }
        m_rows += nTaken;
        nRow += nTaken;
        nRows -= nTaken;
        if (m_rows >= m_rowsPerBatch || m_sinceFlush.elapsed() >= m_msPerBatch)
            flush();
    }
}

void CFileRowBatcher::closeRun()
{
    if (m_run.rows <= 0)
        return;
    for (const CFileCellValue &stCell : qAsConst(m_run.cells))
        m_batch.append({m_run.row, stCell.column, stCell.role, stCell.value, m_run.rows});
    m_run = COpenRun();
}

void CFileRowBatcher::flush()
{
    closeRun();
    m_rows = 0;
    m_sinceFlush.restart();
    if (m_batch.isEmpty())
        return;
    m_lastSize = m_batch.size();
    waitForRoom();
    {
        const std::lock_guard<std::mutex> lock(m_inFlight->mutex);
        ++m_inFlight->count;
    }
    // Posted to the application object, which lives on the GUI thread; the
    // applier pointer is only looked at there. The event queue hands the batch
    // over in order; the release/acquire pair says so where the thread checker
    // can see it (it does not see inside an uninstrumented Qt).
    s_handOver.fetch_add(1, std::memory_order_release);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [stPosted = CPostedBatch(m_applier, std::move(m_batch), m_inFlight)]() {
            (void)s_handOver.load(std::memory_order_acquire);
            if (stPosted.applier)
                stPosted.applier->apply(stPosted.batch);
            {
                const std::lock_guard<std::mutex> lock(stPosted.inFlight->mutex);
                --stPosted.inFlight->count;
            }
            stPosted.inFlight->applied.notify_one();
            s_handBack.fetch_add(1, std::memory_order_release);
        },
        Qt::QueuedConnection);
    // The next batch is likely as large as this one.
    m_batch = CFileRowBatch();
    m_batch.reserve(m_lastSize);
}

void CFileRowBatcher::waitForRoom()
{
    // Batches made on the GUI thread are applied only once it returns to its loop.
    const QCoreApplication *lpApp = QCoreApplication::instance();
    if (!lpApp || QThread::currentThread() == lpApp->thread())
        return;
    std::unique_lock<std::mutex> lock(m_inFlight->mutex);
    m_inFlight->applied.wait_for(lock, kMaxWait, [this]() {
        return m_inFlight->count < m_mostInFlight || s_guiWaits.load() > 0;
    });
}
