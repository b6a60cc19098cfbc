#include "RowStepTurns.h"

#include "CRowSteps.h"

CSmallRowSteps::CSmallRowSteps(int nRowsPerStep)
    : m_rowsPerStep(CRowSteps::rowsPerStep())
    , m_turnMs(CRowSteps::turnMs())
{
    // No time budget: a turn ends after its first step.
    CRowSteps::setStepLimits(nRowsPerStep, 0);
}

CSmallRowSteps::~CSmallRowSteps()
{
    CRowSteps::setStepLimits(m_rowsPerStep, m_turnMs);
}

CTurnWatch::CTurnWatch(std::function<void()> fnTurn)
{
    m_timer.setInterval(0);
    QObject::connect(&m_timer, &QTimer::timeout, std::move(fnTurn));
    m_timer.start();
}
