/*
 * Starts a program with fork and execv and follows it by its process id until it is reaped.
 * launch() learns through a pipe whether execv worked; wait() reaps the child and keeps its exit
 * code, and waitFor() and close() are built on wait(). One object holds one child at a time, so
 * launch() closes an earlier one first.
 */
#include "ChildProcess.h"

#include "LinuxPaths.h"

#include <QThread>
#include <QVector>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcess::~ChildProcess()
{
    close();
}

int ChildProcess::launch(const QString &strProgram, const QStringList &arguments, bool)
{
    // The limit applies to the text the arguments would make as one command line.
    int nLength = strProgram.size() + 1;
    // "/bin/ls" with "-l" counts 7 + 1 + 2 + 1 = 11.
    for (const QString &strArgument : arguments)
        nLength += strArgument.size() + 1;
    if (nLength > kCommandLineLimit || !strProgram.startsWith(QLatin1Char('/')))
        return -22;
    close();

    // Everything the child needs is made before fork: after it only
    // async-signal-safe calls are allowed.
    QVector<QByteArray> storage;
    storage << LinuxPaths::encode(strProgram);
    for (const QString &strArgument : arguments)
        storage << LinuxPaths::encode(strArgument);
    QVector<char *> argv;
    // argv only points into storage, which must stay alive and unchanged until the fork.
    for (QByteArray &bytes : storage)
        argv << bytes.data();
    argv << nullptr;

    // Close-on-exec makes a successful execv shut the child's end, so the parent reads 0 bytes; a
    // failed one sends its errno instead.
    int errorPipe[2];
    if (::pipe2(errorPipe, O_CLOEXEC) != 0)
        return -22;
    const pid_t nParent = ::getpid();
    const pid_t nPid = ::fork();
    if (nPid < 0) {
        ::close(errorPipe[0]);
        ::close(errorPipe[1]);
        return -22;
    }
    if (nPid == 0) {
        ::close(errorPipe[0]);
        // Die with the parent; it may have died already, before the call.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (::getppid() != nParent)
            ::_exit(127);
        ::execv(argv[0], argv.data());
        const int nError = errno;
        [[maybe_unused]] const ssize_t n = ::write(errorPipe[1], &nError, sizeof(nError));
        ::_exit(127);
    }
    ::close(errorPipe[1]);
    int nError = 0;
    ssize_t nRead;
    do {
        nRead = ::read(errorPipe[0], &nError, sizeof(nError));
    } while (nRead < 0 && errno == EINTR);
    ::close(errorPipe[0]);
    // The child has failed and is exiting; reaping it here leaves no zombie.
    if (nRead == ssize_t(sizeof(nError))) {
        ::waitpid(nPid, nullptr, 0);
        return (nError == ENOENT || nError == ENOTDIR) ? -23 : -22;
    }
    m_nPid = nPid;
    m_bEnded = false;
    m_nExitCode = 0;
    return 0;
}

bool ChildProcess::terminate()
{
    if (!hasProcess() || m_bEnded)
        return true;
    // The child is not reaped before wait(), so its id cannot have been reused.
    return ::kill(pid_t(m_nPid), SIGKILL) == 0;
}

bool ChildProcess::wait(bool bBlock, int *lpExitCode)
{
    if (!hasProcess())
        return true;
    // Once reaped, the id may be reused, so later calls answer from the stored code.
    if (!m_bEnded) {
        int nStatus = 0;
        pid_t nResult;
        do {
            nResult = ::waitpid(pid_t(m_nPid), &nStatus, bBlock ? 0 : WNOHANG);
        } while (nResult < 0 && errno == EINTR);
        if (nResult == 0)
            return false;
        m_bEnded = true;
        m_nExitCode = (nResult > 0 && WIFEXITED(nStatus)) ? WEXITSTATUS(nStatus) : -1;
    }
    if (lpExitCode)
        *lpExitCode = m_nExitCode;
    return true;
}

bool ChildProcess::waitFor(int nTimeoutMs, int *lpExitCode)
{
    // Time is counted in sleeps: a timeout of 25 checks at 0, 10, 20 and 30, then gives up. A
    // timeout of 0 checks once.
    for (int nWaited = 0;; nWaited += 10) {
        if (wait(false, lpExitCode))
            return true;
        if (nWaited >= nTimeoutMs)
            return false;
        QThread::msleep(10);
    }
}

void ChildProcess::close(int nTimeoutMs)
{
    if (!hasProcess())
        return;
    // SIGKILL alone does not reap, so a blocking wait() follows.
    if (!waitFor(nTimeoutMs)) {
        terminate();
        wait(true);
    }
    m_nPid = 0;
    m_bEnded = false;
}
