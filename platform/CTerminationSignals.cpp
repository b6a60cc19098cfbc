#include "CTerminationSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Whether a signal ignored when the program starts stays ignored: a hang-up
// ignored by whoever started the program ("nohup", a detached launcher) was
// asked for, while the session's SIGTERM is how a logout asks us to save.
constexpr struct {
    int nSignal;
    bool blKeepIgnored;
} kSignals[] = {{SIGTERM, false}, {SIGHUP, true}};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));

int g_pipe[2] = {-1, -1};
std::atomic<bool> g_taken{false};
// The actions in place before ours, put back when the object goes; only
// those of signals we took over.
struct sigaction g_previous[kSignalCount];
bool g_replaced[kSignalCount] = {};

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
    for (int i = 0; i < kSignalCount; ++i) {
        g_replaced[i] = false;
        if (::sigaction(kSignals[i].nSignal, nullptr, &g_previous[i]) != 0)
            continue;
        if (kSignals[i].blKeepIgnored && g_previous[i].sa_handler == SIG_IGN)
            continue;
        g_replaced[i] = ::sigaction(kSignals[i].nSignal, &stAction, nullptr) == 0;
    }
}

CTerminationSignals::~CTerminationSignals()
{
    if (!m_lpNotifier)
        return;
    for (int i = 0; i < kSignalCount; ++i) {
        if (g_replaced[i])
            ::sigaction(kSignals[i].nSignal, &g_previous[i], nullptr);
        g_replaced[i] = false;
    }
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
