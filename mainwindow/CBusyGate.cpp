/*
 * Counts nested enter() and leave() calls and holds callbacks until the count is zero and no modal
 * widget is open. The last leave() restarts the queue through a zero timer, an open modal widget
 * through a 50 ms poll. Both end in runPending(), which checks again before each callback.
 */
#include "CBusyGate.h"

#include <QApplication>
#include <QTimer>

namespace {
constexpr int kModalPollMs = 50;
}

CBusyGate::CBusyGate(QObject *parent)
    : QObject(parent)
    , m_modalPoll(new QTimer(this))
{
    m_modalPoll->setSingleShot(true);
    m_modalPoll->setInterval(kModalPollMs);
    connect(m_modalPoll, &QTimer::timeout, this, &CBusyGate::runPending);
}

CBusyGate::~CBusyGate() = default;

void CBusyGate::enter()
{
    ++m_depth;
}

void CBusyGate::leave()
{
    if (m_depth == 0)
        return;
    if (--m_depth == 0 && !m_pending.isEmpty())
        // Not from inside leave(): the caller finishes its own steps first.
        QTimer::singleShot(0, this, &CBusyGate::runPending);
}

bool CBusyGate::isBusy() const
{
    return m_depth > 0 || QApplication::activeModalWidget() != nullptr;
}

void CBusyGate::whenIdle(std::function<void()> fn)
{
    if (!fn)
        return;
    // Calls already waiting hold back a new one even when idle, which keeps the order.
    if (m_pending.isEmpty() && !isBusy()) {
        fn();
        return;
    }
    m_pending.enqueue(std::move(fn));
    // With a depth above 0 the last leave() starts the queue, so no poll is needed.
    if (m_depth == 0)
        m_modalPoll->start();
}

void CBusyGate::runPending()
{
    while (!m_pending.isEmpty()) {
        if (m_depth > 0)
            return; // the last leave() comes back here
        if (QApplication::activeModalWidget()) {
            m_modalPoll->start();
            return;
        }
        // Taken off the queue before it runs: fn may spin an event loop that re-enters
        // runPending(), and must not run twice.
        std::function<void()> fn = m_pending.dequeue();
        fn();
    }
}
