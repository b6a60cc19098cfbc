#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The longest time the GUI thread stays away from its event loop: a precise
// timer ticks every period, and each gap between two ticks beyond the period
// is a stall. stop() also counts the time since the last tick.
class CStallMeter : public QObject
{
public:
    explicit CStallMeter(int nPeriodMs = 10);

    void start();
    void stop();
    // The longest stall so far, in milliseconds.
    qint64 maxStallMs() const { return m_maxStall; }

private:
    void note();

    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_maxStall = 0;
    int m_period;
};
