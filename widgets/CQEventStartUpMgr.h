#pragma once

#include "SingletonCls.h"

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <functional>

// The program's own event types.
enum EmCustomEventType {
    UIInitializeEvent = QEvent::User + 100, // 1100: the user interface is ready to be shown
    StartUpStepEvent = QEvent::User + 101,  // 1101: run the next start-up step
    DeferredEvent = QEvent::User + 102,     // 1102: run a deferred task
};

// Reports that the main window's user interface is ready; its arrival shows the window.
class CQEventUIInitialize : public QEvent
{
public:
    CQEventUIInitialize()
        : QEvent(static_cast<QEvent::Type>(UIInitializeEvent))
    {
    }
};

// Queue of start-up steps. Each step runs when its event reaches the default
// receiver, so the event loop turns between steps.
class CQEventStartUpMgr : public QObject, public ShareCode::SingletonCls<CQEventStartUpMgr>
{
    Q_OBJECT

public:
    explicit CQEventStartUpMgr(QObject *parent = nullptr);
    ~CQEventStartUpMgr() override;

    void setDefaultReceiver(QObject *lpReceiver) { m_lpReceiver = lpReceiver; }
    QObject *defaultReceiver() const { return m_lpReceiver; }

    void addStep(std::function<void()> fnStep) { m_steps.enqueue(std::move(fnStep)); }
    int pendingSteps() const { return m_steps.size(); }

    // Sends (or posts) the event of the next step to lpReceiver, or to the
    // default receiver when null; nothing when no step waits.
    void dispatchEvent(QObject *lpReceiver, bool blPost);
    // Runs the next step when stEvent is a step event; true when one ran.
    bool handleEvent(QEvent *lpEvent);

private:
    QPointer<QObject> m_lpReceiver;
    QQueue<std::function<void()>> m_steps;
};
