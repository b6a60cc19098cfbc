#pragma once

#include "CFileRowBatch.h"

#include <QElapsedTimer>
#include <QPointer>
#include <atomic>
#include <memory>

class CQFileTableApplier;

// Worker-side collector of row results. A job writes cells with setCell(),
// closes each row with endRow(), or writes the same cells into a run of rows
// with writeRun(); the batcher sends the collected writes to the table's
// applier as one queued call every nRowsPerBatch rows or nMsPerBatch
// milliseconds. flush() (also run by the destructor) sends the
// rest: flush before emitting the job's result signal, so that signal arrives
// after the last batch (both are posted to the GUI thread, which keeps order).
// The batch runs on the GUI thread; a null or vanished applier drops it.
// A worker that gets ahead of the GUI thread waits (briefly, never for long)
// while a few of its batches are still unapplied: a backlog would be applied
// in one turn of the event loop and freeze the window meanwhile.
class CFileRowBatcher
{
public:
    // While one lives, no batcher waits: the GUI thread is itself waiting (for
    // a worker thread to end) and applies nothing meanwhile.
    class CGuiThreadWaits
    {
    public:
        CGuiThreadWaits() { s_guiWaits.fetch_add(1); }
        ~CGuiThreadWaits() { s_guiWaits.fetch_sub(1); }
        CGuiThreadWaits(const CGuiThreadWaits &) = delete;
        CGuiThreadWaits &operator=(const CGuiThreadWaits &) = delete;
    };

    // nMostInFlight: the batches handed over and not yet applied before the
    // worker waits; those still queued are applied in one turn of the GUI
    // thread's event loop.
    explicit CFileRowBatcher(QPointer<CQFileTableApplier> lpApplier,
                             int nRowsPerBatch = 256, int nMsPerBatch = 20, int nMostInFlight = 4);
    ~CFileRowBatcher();
    CFileRowBatcher(const CFileRowBatcher &) = delete;
    CFileRowBatcher &operator=(const CFileRowBatcher &) = delete;

    // value is taken over: a job writes several cells for every row.
    void setCell(int nRow, int nColumn, int nRole, QVariant value);
    void endRow();
    // Writes stCells into each of the nRows rows from nRow on and closes them,
    // as setCell() and endRow() for each row would, with one write per cell in
    // each batch the run reaches: its rows count towards the batch's limit, so
    // a long run is split across batches. A run that goes on where the
    // previous one ended, or ends where it began, with the same stCells (the
    // vector or a copy of it, not an equal one made anew), joins it: a job that
    // marks its rows one by one with the same cells sends runs, in a view
    // sorted either way.
    void writeRun(int nRow, int nRows, const CFileRowCells &stCells);
    void flush();

private:
    struct CInFlight;
    struct CPostedBatch;
    void waitForRoom();
    // The open run goes into the batch as writes.
    void closeRun();

    QPointer<CQFileTableApplier> m_applier;
    std::shared_ptr<CInFlight> m_inFlight;
    CFileRowBatch m_batch;
    // The run that later rows may still join, not yet in the batch.
    struct COpenRun
    {
        int row = 0;
        int rows = 0;
        CFileRowCells cells;
    } m_run;
    QElapsedTimer m_sinceFlush;
    int m_rowsPerBatch;
    int m_msPerBatch;
    int m_mostInFlight;
    int m_rows = 0;
    int m_lastSize = 0;
    static inline std::atomic<unsigned> s_handOver{0};
    static inline std::atomic<unsigned> s_handBack{0};
    static inline std::atomic<int> s_guiWaits{0};
};
