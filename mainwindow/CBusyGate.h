#pragma once

#include <QObject>
#include <QQueue>
#include <functional>

class QTimer;

// Tells whether the window is busy: a run, an undo, a gathering or a rule-file
// read is in progress (between enter() and its leave()), or a modal dialog is
// open. Work that must not start then (a context-menu command switching the
// business type under a running worker) goes through whenIdle(): queued signals
// are delivered inside nested event loops, so "later" has to be explicit.
class CBusyGate : public QObject
{
    Q_OBJECT

public:
    explicit CBusyGate(QObject *parent = nullptr);
    ~CBusyGate() override;

    void enter();
    // An unmatched leave() is ignored.
    void leave();
    bool isBusy() const;
    // Runs fn at once when idle; otherwise queues it. Queued calls run in order
    // once the last leave() has returned and no modal widget is open; a call
    // that makes the window busy again holds back the ones behind it.
    void whenIdle(std::function<void()> fn);
    int pendingCount() const { return m_pending.size(); }

private:
    void runPending();

    int m_depth = 0;
    QQueue<std::function<void()>> m_pending;
    // Polls while calls wait for a modal dialog to go: Qt signals no such change.
    QTimer *m_modalPoll = nullptr;
};
