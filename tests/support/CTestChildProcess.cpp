#include "CTestChildProcess.h"

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

CTestChildProcess::CTestChildProcess() : m_nParent(::getpid()) {}

void CTestChildProcess::setupChildProcess()
{
    // In the child, before the program starts: SIGTERM when the test's process ends.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // The test may have ended before that was asked.
    if (::getppid() != m_nParent)
        ::_exit(1);
}
