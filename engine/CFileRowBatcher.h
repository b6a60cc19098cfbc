#pragma once

#include "CFileRowBatch.h"

#include <QElapsedTimer>
#include <QPointer>
#include <atomic>

class CQFileTableApplier;

// Worker-side collector of row results. A job writes cells with setCell(),
// closes each row with endRow(), and the batcher sends the collected writes
// to the table's applier as one queued call every nRowsPerBatch rows or
// nMsPerBatch milliseconds. flush() (also run by the destructor) sends the
// rest: flush before emitting the job's result signal, so that signal arrives
// after the last batch (both are posted to the GUI thread, which keeps order).
// The batch runs on the GUI thread; a null or vanished applier drops it.
class CFileRowBatcher
{
public:
    explicit CFileRowBatcher(QPointer<CQFileTableApplier> lpApplier,
                             int nRowsPerBatch = 256, int nMsPerBatch = 20);
    ~CFileRowBatcher();
    CFileRowBatcher(const CFileRowBatcher &) = delete;
    CFileRowBatcher &operator=(const CFileRowBatcher &) = delete;

    void setCell(int nRow, int nColumn, int nRole, const QVariant &value);
    void endRow();
    void flush();

private:
    QPointer<CQFileTableApplier> m_applier;
    CFileRowBatch m_batch;
    QElapsedTimer m_sinceFlush;
    int m_rowsPerBatch;
    int m_msPerBatch;
    int m_rows = 0;
    int m_lastSize = 0;
    static inline std::atomic<unsigned> s_handOver{0};
};
