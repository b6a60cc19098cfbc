#pragma once

#include <QString>
#include <QStringList>

// A child process started from a program path and an argument list (no shell,
// no search through PATH or the current folder). The child is tied to this
// process: it receives SIGKILL when this process ends, however it ends.
// Usable before the application object exists.
class ChildProcess
{
public:
    static constexpr int kCommandLineLimit = 8192;

    ChildProcess() = default;
    ~ChildProcess();
    ChildProcess(const ChildProcess &) = delete;
    ChildProcess &operator=(const ChildProcess &) = delete;

    // 0 when started; -23 when the program does not exist, -22 for any other
    // failure, also when the program, the arguments and a blank after each
    // exceed kCommandLineLimit characters, or the path is not absolute.
    int launch(const QString &strProgram, const QStringList &arguments, bool bHidden);
    // Ends the child (SIGKILL); true when there is none.
    bool terminate();
    // True when there is no child or it has ended (its exit code stored, -1 for
    // a child ended by a signal); false while it runs. Blocks without limit when
    // bBlock is set.
    bool wait(bool bBlock, int *lpExitCode = nullptr);
    // wait() for at most nTimeoutMs.
    bool waitFor(int nTimeoutMs, int *lpExitCode = nullptr);
    // Waits up to nTimeoutMs for the child to end, ends it when it has not, and
    // forgets it.
    void close(int nTimeoutMs = 2000);

    qint64 processId() const { return m_nPid; }
    bool hasProcess() const { return m_nPid > 0; }

private:
    qint64 m_nPid = 0;
    bool m_bEnded = false;
    int m_nExitCode = 0;
};
