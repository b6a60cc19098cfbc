/*
 * Answers questions about processes and this process's limits through /proc and POSIX calls, and
 * starts a program detached.
 */
#include "Processes.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/resource.h>
#include <unistd.h>

bool isProcessRunning(qint64 nPid)
{
    if (nPid <= 0)
        return false;
    QFile stStat(QStringLiteral("/proc/%1/stat").arg(nPid));
    if (!stStat.open(QIODevice::ReadOnly))
        return false;
    // "<pid> (<name>) <state> ...": the name may itself hold blanks and parentheses.
    const QByteArray szStat = stStat.readAll();
    // The last parenthesis ends the name: in "12 (a) b) Z" it is at index 8, so the state is read
    // at index 10.
    const int nNameEnd = szStat.lastIndexOf(')');
    // Text without a closing parenthesis counts as running.
    return nNameEnd < 0 || szStat.mid(nNameEnd + 2, 1) != "Z";
}

bool startProgramAgain(const QString &szProgram)
{
    const QFileInfo stInfo(szProgram);
    if (!stInfo.isAbsolute() || !stInfo.isFile() || !stInfo.isExecutable())
        return false;
    return QProcess::startDetached(stInfo.absoluteFilePath(), QStringList(), stInfo.absolutePath());
}

uint effectiveUserId()
{
    return uint(::geteuid());
}

quint64 raiseOpenFileLimit()
{
    rlimit stLimit{};
    if (::getrlimit(RLIMIT_NOFILE, &stLimit) != 0)
        return 0;
    if (stLimit.rlim_cur < stLimit.rlim_max) {
        const rlim_t nBefore = stLimit.rlim_cur;
        stLimit.rlim_cur = stLimit.rlim_max;
        // A refused raise leaves the old soft limit in force, so that value is put back for the
        // return.
        if (::setrlimit(RLIMIT_NOFILE, &stLimit) != 0)
            stLimit.rlim_cur = nBefore;
    }
    return quint64(stLimit.rlim_cur);
}
