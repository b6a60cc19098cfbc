/*
 * Takes snapshots of the kernel's per-thread counters and prints the differences between two of
 * them. A thread that ended before the second snapshot is left out.
 */
#include "ThreadTimes.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <unistd.h>

ThreadTimesById threadTimes()
{
    ThreadTimesById stTimes;
    const QDir stTasks(QStringLiteral("/proc/self/task"));
    for (const QString &szId : stTasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stStat(stTasks.filePath(szId + QStringLiteral("/stat")));
        // A thread may end between the listing and this read.
        if (!stStat.open(QIODevice::ReadOnly))
            continue;
        // The thread's name, in parentheses, may hold spaces: fields are counted after it.
        const QByteArray szLine = stStat.readAll();
        // The cut starts at the third field, so field n has index n - 3: the 14th is at 11.
        const QList<QByteArray> stFields = szLine.mid(szLine.lastIndexOf(')') + 2).split(' ');
        // utime and stime, the 14th and 15th fields of the whole line; minflt the 10th.
        stTimes.insert(szId, {stFields.value(11).toLongLong(), stFields.value(12).toLongLong(),
                              stFields.value(7).toLongLong()});
    }
    return stTimes;
}

void printThreadTimes(const ThreadTimesById &stBefore, const ThreadTimesById &stAfter)
{
    const double dTick = double(::sysconf(_SC_CLK_TCK));
    // On Linux the main thread's id equals the process id.
    const QString szMain = QString::number(::getpid());
    for (auto it = stAfter.constBegin(); it != stAfter.constEnd(); ++it) {
        // A thread born after the first reading gets zeros here, so its whole time counts.
        const CThreadTimes stWas = stBefore.value(it.key());
        const double dUser = double(it->user - stWas.user) / dTick;
        const double dSystem = double(it->system - stWas.system) / dTick;
        if (dUser + dSystem < 0.05)
            continue;
        std::printf("    %s thread: user %.2f s, system %.2f s, %lld minor faults\n",
                    it.key() == szMain ? "GUI" : "other", dUser, dSystem, it->minorFaults - stWas.minorFaults);
    }
}
