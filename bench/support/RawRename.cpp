/*
 * Renames one round of numbered files into another in a plain loop and times just that loop. The
 * paths are built and encoded beforehand, and the thread readings bracket the timed stretch. The
 * files of the starting round must exist; after a full pass they carry the other letter, so a pass
 * back needs the letters swapped.
 */
#include "RawRename.h"

#include "ThreadTimes.h"

#include <QElapsedTimer>
#include <QFile>
#include <QVector>

#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

QString benchEntryPath(const QString &szDir, char chRound, int i)
{
    return QStringLiteral("%1/%2%3.txt").arg(szDir).arg(QLatin1Char(chRound)).arg(i, 6, 10, QLatin1Char('0'));
}

double rawRenamePass(const QString &szDir, int nCount, char chFrom, char chTo, RawPass emPass)
{
    QVector<QByteArray> stFrom(nCount), stTo(nCount);
    for (int i = 0; i < nCount; ++i) {
        stFrom[i] = QFile::encodeName(benchEntryPath(szDir, chFrom, i));
        stTo[i] = QFile::encodeName(benchEntryPath(szDir, chTo, i));
    }
    const ThreadTimesById stBefore = threadTimes();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < nCount; ++i) {
        // A failure ends the pass at once: files before i already have their new names, and no
        // thread times are printed.
        if (std::rename(stFrom[i].constData(), stTo[i].constData()) != 0) {
            std::fprintf(stderr, "rename failed at %d\n", i);
            return -1;
        }
        struct statx stx;
        if (emPass == RawPass::RenameThenStat
            && ::statx(AT_FDCWD, stTo[i].constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                       STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0) {
            std::fprintf(stderr, "statx failed at %d\n", i);
            return -1;
        }
    }
    // Read before the threads' times: only the calls are timed, not the reading and printing.
    const qint64 nElapsed = timer.nsecsElapsed();
    printThreadTimes(stBefore, threadTimes());
    return double(nElapsed) / 1e9;
}
