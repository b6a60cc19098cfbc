#include "CFileRowBatcher.h"

#include "CQFileTableApplier.h"

#include <QCoreApplication>

CFileRowBatcher::CFileRowBatcher(QPointer<CQFileTableApplier> lpApplier, int nRowsPerBatch, int nMsPerBatch)
    : m_applier(std::move(lpApplier))
    , m_rowsPerBatch(nRowsPerBatch)
    , m_msPerBatch(nMsPerBatch)
{
    m_sinceFlush.start();
}

CFileRowBatcher::~CFileRowBatcher()
{
    flush();
}

void CFileRowBatcher::setCell(int nRow, int nColumn, int nRole, const QVariant &value)
{
    m_batch.append({nRow, nColumn, nRole, value});
}

void CFileRowBatcher::endRow()
{
    ++m_rows;
    if (m_rows >= m_rowsPerBatch || m_sinceFlush.elapsed() >= m_msPerBatch)
        flush();
}

void CFileRowBatcher::flush()
{
    m_rows = 0;
    m_sinceFlush.restart();
    if (m_batch.isEmpty())
        return;
    m_lastSize = m_batch.size();
    // Posted to the application object, which lives on the GUI thread; the
    // applier pointer is only looked at there. The event queue hands the batch
    // over in order; the release/acquire pair says so where the thread checker
    // can see it (it does not see inside an uninstrumented Qt).
    s_handOver.fetch_add(1, std::memory_order_release);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [lpApplier = m_applier, stBatch = std::move(m_batch)]() {
            (void)s_handOver.load(std::memory_order_acquire);
            if (lpApplier)
                lpApplier->apply(stBatch);
        },
        Qt::QueuedConnection);
    // The next batch is likely as large as this one.
    m_batch = CFileRowBatch();
    m_batch.reserve(m_lastSize);
}
