#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QList>
#include <QObject>
#include <QPointer>

// The program's own event types.
enum EmCustomEventType {
    UIInitializeEvent = QEvent::User + 100, // 1100: the user interface may finish initialising
    StartUpStepEvent = QEvent::User + 101,  // 1101: one start-up step
    DeferredEvent = QEvent::User + 102,     // 1102: one deferred custom event
};

// Reports that the main window's user interface is ready; its arrival shows the window.
class CQEventUIInitialize : public QEvent
{
public:
    CQEventUIInitialize()
        : QEvent(static_cast<QEvent::Type>(UIInitializeEvent))
    {
    }
    CQEventUIInitialize(const CQEventUIInitialize &) = default;
};

// An event that carries its own work and, optionally, its own receiver (none:
// the queue's default receiver).
class CQEventExecutable : public QEvent
{
public:
    explicit CQEventExecutable(EmCustomEventType emType)
        : QEvent(static_cast<QEvent::Type>(emType))
    {
    }
    CQEventExecutable(const CQEventExecutable &) = default;
    CQEventExecutable &operator=(const CQEventExecutable &stOther)
    {
        m_lpReceiver = stOther.m_lpReceiver;
        return *this;
    }

    virtual bool execute() = 0;
    QObject *receiver() const { return m_lpReceiver; }
    void setReceiver(QObject *lpReceiver) { m_lpReceiver = lpReceiver; }

private:
    QPointer<QObject> m_lpReceiver;
};

// One start-up step (type 1101).
class CQEventStartUpBase : public CQEventExecutable
{
public:
    CQEventStartUpBase()
        : CQEventExecutable(StartUpStepEvent)
    {
    }
};

// One deferred custom event (type 1102).
class CQEventTarvBase : public CQEventExecutable
{
public:
    CQEventTarvBase()
        : CQEventExecutable(DeferredEvent)
    {
    }
};

// A manager of owned events of one kind, first to run first, with a default
// receiver. The main window's event filter offers it every event (handleEvent).
template <typename TEvent, EmCustomEventType emType>
class CQEventQueueMgr : public QObject
{
public:
    explicit CQEventQueueMgr(QObject *parent)
        : QObject(parent)
    {
    }
    ~CQEventQueueMgr() override { qDeleteAll(m_events); }

    // Both take ownership.
    bool appendEvent(TEvent *lpEvent)
    {
        m_events.append(lpEvent);
        return true;
    }
    bool prependEvent(TEvent *lpEvent)
    {
        m_events.prepend(lpEvent);
        return true;
    }
    int pendingEvents() const { return m_events.size(); }

    void setDefaultReceiver(QObject *lpReceiver) { m_lpReceiver = lpReceiver; }
    QObject *defaultReceiver() const { return m_lpReceiver; }

    // The first event to its own receiver, else to the default receiver.
    bool dispatchNext(bool blPost)
    {
        if (m_events.isEmpty())
            return false;
        QObject *lpReceiver = m_events.first()->receiver();
        return dispatchEvent(lpReceiver ? lpReceiver : m_lpReceiver.data(), blPost);
    }

    // The first event to lpReceiver: posted (the event loop owns it then), or
    // sent at once and deleted. False when none waits or there is no receiver.
    bool dispatchEvent(QObject *lpReceiver, bool blPost)
    {
        if (m_events.isEmpty() || !lpReceiver)
            return false;
        TEvent *lpEvent = m_events.takeFirst();
        if (blPost) {
            QCoreApplication::postEvent(lpReceiver, lpEvent, Qt::NormalEventPriority);
        } else {
            QCoreApplication::sendEvent(lpReceiver, lpEvent);
            delete lpEvent;
        }
        return true;
    }

    // Runs lpEvent when it is one of these events by its type and by its class;
    // it is consumed whatever it returned.
    bool handleEvent(QEvent *lpEvent)
    {
        if (!lpEvent || lpEvent->type() != static_cast<QEvent::Type>(emType))
            return false;
        auto *lpOwn = dynamic_cast<TEvent *>(lpEvent);
        if (!lpOwn)
            return false;
        lpOwn->execute();
        return true;
    }

private:
    QList<TEvent *> m_events;
    QPointer<QObject> m_lpReceiver;
};
