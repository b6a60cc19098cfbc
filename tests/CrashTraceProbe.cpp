// Aborts in a child process inside a function with a known name; its output
// must carry the backtrace that names it (checked by the test's pattern).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

__attribute__((noinline)) void abortInNamedFrame()
{
    std::abort();
}

int main()
{
    const pid_t nChild = ::fork();
    if (nChild == 0) {
        abortInNamedFrame();
        return 0;
    }
    int nStatus = 0;
    ::waitpid(nChild, &nStatus, 0);
    // The child must have died by the signal after printing.
    const bool blAborted = WIFSIGNALED(nStatus) && WTERMSIG(nStatus) == SIGABRT;
    std::printf("child %s\n", blAborted ? "aborted" : "did not abort");
    return blAborted ? 0 : 1;
}
