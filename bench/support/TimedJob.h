#pragma once

#include "CFileTable.h"
#include "FileInfoOperator.h"
#include "ThreadTimes.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

// Seconds from a worker request on the GUI thread to its finish signal there;
// says when the worker thread was done and when the table was applied, and
// the processor time each busy thread took meanwhile.
template <typename Signal>
double timedJob(FileInfoOperator &stWorker, void (FileInfoOperator::*lpRequest)(CFileTable &), CFileTable &stTable,
                Signal lpFinished)
{
    bool blDone = false;
    QObject receiver;
    QObject::connect(&stWorker, lpFinished, &receiver, [&blDone]() { blDone = true; });
    const ThreadTimesById stBefore = threadTimes();
    QElapsedTimer timer;
    timer.start();
    stWorker.enableOperation();
    (stWorker.*lpRequest)(stTable);
    qint64 nWorkerDone = -1;
    // The counts still hold the last job's until this one starts counting: its
    // end is told only once it has been seen under way.
    bool blUnderWay = false;
    while (!blDone) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const int nProcessed = stWorker.processedCount();
        const int nTotal = stWorker.totalCount();
        blUnderWay = blUnderWay || nProcessed < nTotal;
        if (nWorkerDone < 0 && blUnderWay && nProcessed == nTotal)
            nWorkerDone = timer.nsecsElapsed();
    }
    // Read before the threads' times: only the job is timed, not the reading and printing.
    const qint64 nApplied = timer.nsecsElapsed();
    if (nWorkerDone < 0) // over before it was seen under way
        nWorkerDone = nApplied;
    printThreadTimes(stBefore, threadTimes());
    std::printf("  worker thread done after %.3f s, table applied after %.3f s\n", double(nWorkerDone) / 1e9,
                double(nApplied) / 1e9);
    return double(nApplied) / 1e9;
}
