/*
 * Measures how late a periodic tick arrives and keeps the worst delay. start() leaves that maximum
 * alone, so it covers all runs of one meter.
 */
#include "StallMeter.h"

#include <algorithm>

CStallMeter::CStallMeter(int nPeriodMs)
    : m_period(nPeriodMs)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CStallMeter::note);
}

void CStallMeter::start()
{
    m_clock.start();
    m_lastTick = 0;
    m_timer.start(m_period);
}

void CStallMeter::stop()
{
    note();
    m_timer.stop();
}

void CStallMeter::note()
{
    const qint64 nNow = m_clock.elapsed();
    // With a period of 10, ticks at 100 and 135 give a stall of 25.
    m_maxStall = std::max(m_maxStall, nNow - m_lastTick - m_period);
    m_lastTick = nNow;
}
