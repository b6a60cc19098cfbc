// Linked into every test program: when the process dies by a fatal signal
// (a crash, or the abort of "stack smashing detected"), the debugger prints the
// dying thread's backtrace into the test's own output before the signal takes
// its course, so the CTest log names the frame. CTest starts the tests with
// -nocrashhandler, which keeps Qt Test's handler from taking these signals over.
// Sanitizer builds print their own reports and keep theirs.

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VELMO_CRASH_TRACE 0
#else
#define VELMO_CRASH_TRACE 1
#endif

#if VELMO_CRASH_TRACE
namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};

char g_altStack[64 * 1024];

// Only what is safe inside a signal handler from here on: no allocation, no stdio.
void putText(const char *szText)
{
    ssize_t nLeft = static_cast<ssize_t>(std::strlen(szText));
    while (nLeft > 0) {
        const ssize_t nDone = ::write(STDERR_FILENO, szText, static_cast<size_t>(nLeft));
        if (nDone <= 0)
            return;
        szText += nDone;
        nLeft -= nDone;
    }
}

// Writes nValue in decimal into szOut (at least 24 bytes).
void formatNumber(long nValue, char *szOut)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + nValue % 10);
        nValue /= 10;
    } while (nValue > 0 && n < 23);
    for (int i = 0; i < n; ++i)
        szOut[i] = digits[n - 1 - i];
    szOut[n] = '\0';
}

void appendText(char *szOut, size_t nSize, const char *szText)
{
    const size_t nUsed = std::strlen(szOut);
    size_t i = 0;
    for (; szText[i] && nUsed + i + 1 < nSize; ++i)
        szOut[nUsed + i] = szText[i];
    szOut[nUsed + i] = '\0';
}

void printBacktrace(int nSignal)
{
    char szSignal[24];
    char szThread[24];
    char szPid[24];
    formatNumber(nSignal, szSignal);
    formatNumber(static_cast<long>(::getpid()), szPid);
    formatNumber(static_cast<long>(::syscall(SYS_gettid)), szThread);
    putText("\n=== fatal signal ");
    putText(szSignal);
    putText(" in thread ");
    putText(szThread);
    putText(": backtrace ===\n");

    // gdb selects the first thread; the one that received the signal is wanted.
    char szSwitch[160] = "python [t.switch() for t in gdb.selected_inferior().threads() if t.ptid[1] == ";
    appendText(szSwitch, sizeof(szSwitch), szThread);
    appendText(szSwitch, sizeof(szSwitch), "]");
    // The debugger is this process's child: allow it to attach where ptrace is
    // limited to descendants.
    ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
    // vfork: a fork would take the allocator's locks, which a crash inside it may hold.
    const pid_t nChild = ::vfork();
    if (nChild == 0) {
        ::dup2(STDERR_FILENO, STDOUT_FILENO);
        const char *argv[] = {"gdb", "-nx", "-batch", "-p", szPid, "-ex", "set pagination off",
                              "-ex", szSwitch, "-ex", "bt 64", "-ex", "info threads", nullptr};
        ::execvp("gdb", const_cast<char *const *>(argv));
        ::_exit(127);
    }
    int nStatus = 0;
    if (nChild > 0) {
        while (::waitpid(nChild, &nStatus, 0) < 0 && errno == EINTR) {
        }
    }
    if (nChild < 0 || (WIFEXITED(nStatus) && WEXITSTATUS(nStatus) == 127))
        putText("(no debugger could be started: install gdb for backtraces)\n");
    putText("=== end of backtrace ===\n");
}

void onFatalSignal(int nSignal)
{
    // SA_RESETHAND put the default action back: a second fault ends the process.
    printBacktrace(nSignal);
    std::signal(nSignal, SIG_DFL);
    ::raise(nSignal);
}

struct CInstall
{
    CInstall()
    {
        stack_t stAltStack{};
        stAltStack.ss_sp = g_altStack;
        stAltStack.ss_size = sizeof(g_altStack);
        ::sigaltstack(&stAltStack, nullptr);
        struct sigaction stAction{};
        stAction.sa_handler = &onFatalSignal;
        sigemptyset(&stAction.sa_mask);
        stAction.sa_flags = SA_ONSTACK | SA_RESETHAND;
        for (const int nSignal : kFatalSignals)
            ::sigaction(nSignal, &stAction, nullptr);
    }
} g_install;

} // namespace
#endif
