#pragma once

#include <QMap>
#include <QString>

// Processor time of each of this process's threads, by thread id, in clock ticks
// (user, system), and the page faults it took without reading the disk (memory
// new to the process): where a timed stretch spent its time, and on which thread.
struct CThreadTimes
{
    qint64 user = 0;
    qint64 system = 0;
    qint64 minorFaults = 0;
};
using ThreadTimesById = QMap<QString, CThreadTimes>;

ThreadTimesById threadTimes();

// Prints, indented, the user and system seconds and the minor page faults of each
// thread between two readings, for the threads that used a noticeable share (a
// twentieth of a second).
void printThreadTimes(const ThreadTimesById &stBefore, const ThreadTimesById &stAfter);
