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
    while (!blDone) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (nWorkerDone < 0 && stWorker.processedCount() == stWorker.totalCount() && stWorker.totalCount() > 0)
            nWorkerDone = timer.nsecsElapsed();
    }
    printThreadTimes(stBefore, threadTimes());
    std::printf("  worker thread done after %.3f s, table applied after %.3f s\n", double(nWorkerDone) / 1e9,
                double(timer.nsecsElapsed()) / 1e9);
    return double(timer.nsecsElapsed()) / 1e9;
}
