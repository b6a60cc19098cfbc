#include "CTerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
constexpr int kSignals[] = {SIGTERM, SIGHUP};

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_taken{false};

void onTermination(int nSignal)
{
    const int nSavedErrno = errno;
    const unsigned char chSignal = static_cast<unsigned char>(nSignal);
    // A full pipe already holds a request: this one adds nothing.
    [[maybe_unused]] const ssize_t nWritten = ::write(g_pipe[1], &chSignal, 1);
    errno = nSavedErrno;
}
}

CTerminationSignals::CTerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (g_taken.exchange(true))
        return;
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        g_taken = false;
        return;
    }
    m_lpNotifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_lpNotifier, &QSocketNotifier::activated, this, &CTerminationSignals::sltPipeReadable);
    struct sigaction stAction{};
    stAction.sa_handler = &onTermination;
    sigemptyset(&stAction.sa_mask);
    stAction.sa_flags = SA_RESTART;
    for (const int nSignal : kSignals)
        ::sigaction(nSignal, &stAction, nullptr);
}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_lpNotifier)
        return;
    for (const int nSignal : kSignals)
        ::signal(nSignal, SIG_DFL);
    delete m_lpNotifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
    g_taken = false;
}

void CTerminationSignals::sltPipeReadable()
{
    unsigned char chSignal = 0;
    while (::read(g_pipe[0], &chSignal, 1) == 1)
        emit sigTerminationRequested(chSignal);
}
