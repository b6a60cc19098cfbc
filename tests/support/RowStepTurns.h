#pragma once

#include <QTimer>

#include <functional>

// What a test of the window's stepped rows (CRowSteps) sets up: the steps made
// small, and a watch on the turns of the event loop they are taken in.

// While it lives, the window works out its rows nRowsPerStep at a time, a step
// a turn of its event loop, so that a few hundred rows take many turns; the
// limits it found come back when it ends.
class CSmallRowSteps
{
public:
    explicit CSmallRowSteps(int nRowsPerStep);
    ~CSmallRowSteps();
    CSmallRowSteps(const CSmallRowSteps &) = delete;
    CSmallRowSteps &operator=(const CSmallRowSteps &) = delete;

private:
    int m_rowsPerStep;
    int m_turnMs;
};

// Calls fnTurn on each turn of the event loop while it lives.
class CTurnWatch
{
public:
    explicit CTurnWatch(std::function<void()> fnTurn);

private:
    QTimer m_timer;
};
