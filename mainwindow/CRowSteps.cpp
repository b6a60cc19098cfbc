#include "CRowSteps.h"

#include "CQFileRowStore.h"

#include <QElapsedTimer>

#include <climits>

namespace {
// A turn takes steps of this many rows until it has been away from the event
// loop this long: a few milliseconds' work each, and a turn short enough that
// the window answers well within a tenth of a second, loaded or not.
int s_rowsPerStep = 1024;
int s_turnMs = 20;
} // namespace

CRowSteps::CRowSteps(QObject *parent)
    : QObject(parent)
{
    // A timer, not a posted call: the event loop serves the timers due
    // meanwhile (and so every other event) between two turns, where posted
    // calls may come two in a row.
    m_turn.setSingleShot(true);
    m_turn.setInterval(0);
    connect(&m_turn, &QTimer::timeout, this, [this] {
        if (!m_jobs.empty() && !m_stepping)
            takeTurn();
    });
}

CRowSteps::~CRowSteps() = default;

int CRowSteps::rowsPerStep()
{
    return s_rowsPerStep;
}

int CRowSteps::turnMs()
{
    return s_turnMs;
}

void CRowSteps::setStepLimits(int nRows, int nTurnMs)
{
    s_rowsPerStep = qMax(1, nRows);
    s_turnMs = qMax(0, nTurnMs);
}

void CRowSteps::add(const CFileTable *lpTable, Step fnStep, Action fnDone)
{
    push({lpTable, std::move(fnStep), std::move(fnDone), {}});
}

void CRowSteps::addPreview(const CFileTable *lpTable, Step fnStep, Action fnDone, Action fnDropped)
{
    dropPreview(lpTable);
    push({lpTable, std::move(fnStep), std::move(fnDone), std::move(fnDropped)});
}

void CRowSteps::push(Job stJob)
{
    m_jobs.push_back(std::move(stJob));
    // One step at once, whatever the time: a small table is done before the
    // caller goes on, and the same table always is.
    if (m_jobs.size() == 1 && !m_stepping)
        stepFirst(s_rowsPerStep);
    if (!m_jobs.empty())
        askTurn();
}

bool CRowSteps::dropPreview(const CFileTable *lpTable)
{
    for (auto it = m_jobs.begin(); it != m_jobs.end(); ++it) {
        // Not the one taking its step now: it finishes that step first.
        if (it->table != lpTable || !it->dropped || (m_stepping && it == m_jobs.begin()))
            continue;
        const Action fnDropped = std::move(it->dropped);
        m_jobs.erase(it);
        fnDropped();
        return true;
    }
    return false;
}

void CRowSteps::settle()
{
    while (!m_jobs.empty() && !m_stepping)
        stepFirst(INT_MAX);
}

void CRowSteps::takeTurn()
{
    QElapsedTimer stClock;
    stClock.start();
    do {
        stepFirst(s_rowsPerStep);
    } while (!m_jobs.empty() && !m_stepping && stClock.elapsed() < s_turnMs);
    if (!m_jobs.empty())
        askTurn();
}

void CRowSteps::stepFirst(int nRows)
{
    m_stepping = true;
    const bool blDone = !m_jobs.front().step || m_jobs.front().step(nRows);
    m_stepping = false;
    if (!blDone)
        return;
    const Action fnDone = std::move(m_jobs.front().done);
    m_jobs.pop_front();
    // May add jobs, or settle.
    if (fnDone)
        fnDone();
}

void CRowSteps::askTurn()
{
    if (!m_turn.isActive())
        m_turn.start();
}

CRowSteps::Step CRowSteps::deleting(std::unique_ptr<CQFileRowStore> lpModel)
{
    std::shared_ptr<CQFileRowStore> lpRows(std::move(lpModel));
    return [lpRows](int nRows) {
        // From the last row: nothing after the removed rows moves up.
        const int nLeft = lpRows->rowCount();
        const int nTaken = qMin(nRows, nLeft);
        lpRows->removeRows(nLeft - nTaken, nTaken);
        return nTaken == nLeft;
    };
}
