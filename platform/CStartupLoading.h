#pragma once

#include "ChildProcess.h"
#include "NamedPipeHandle.h"

#include <QString>

// The program's side of the start-up animation: starts our helper program
// (found only in the program's folder) with the pipe's name, waits a bounded
// time for its greeting, then sends it progress lines and the exit line. The
// helper dies with the program.
class CStartupLoading
{
public:
    static constexpr int kGreetingBudgetMs = 5000;
    static constexpr int kHelperEndWaitMs = 3000;

    // The one controller of the process, made on first use (which creates the
    // pipe) and destroyed at process exit.
    static CStartupLoading *instance();
    // The pipe's name: a socket in the per-user runtime folder.
    static QString defaultPipeName();

    CStartupLoading(const QString &strPipeName, const QString &strHelperProgram, int nGreetingBudgetMs = kGreetingBudgetMs);
    ~CStartupLoading();
    CStartupLoading(const CStartupLoading &) = delete;
    CStartupLoading &operator=(const CStartupLoading &) = delete;

    // Starts the helper and waits for its "hello"; the launch result (0, -22, -23).
    int launch(const QString &strResourceDir);
    // Writes "progress:N\n", N clamped to 0..100.
    void sendProgress(int nPercent);
    // Writes "exit:\n" and waits a bounded time for the helper to end.
    void sendExit();
    // Ends the helper.
    void closeProcess();

    qint64 helperProcessId() const { return m_process.processId(); }

private:
    bool m_bJob = false; // the helper is tied to this process
    ChildProcess m_process;
    NamedPipeHandle m_pipe;
    QString m_strPipeName;
    QString m_strHelperProgram;
    int m_nGreetingBudgetMs;
};
