#pragma once

#include "SingletonCls.h"

#include <QObject>
#include <QPointer>
#include <QQueue>
#include <functional>

class QEvent;

// Queue of deferred tasks: each runs when its event reaches the default receiver.
class CQEventTarvMgr : public QObject, public ShareCode::SingletonCls<CQEventTarvMgr>
{
    Q_OBJECT

public:
    explicit CQEventTarvMgr(QObject *parent = nullptr);
    ~CQEventTarvMgr() override;

    void setDefaultReceiver(QObject *lpReceiver) { m_lpReceiver = lpReceiver; }
    QObject *defaultReceiver() const { return m_lpReceiver; }

    // Queues fnTask and posts its event to the default receiver.
    void postTask(std::function<void()> fnTask);
    // Runs the next task when lpEvent is a deferred-task event; true when one ran.
    bool handleEvent(QEvent *lpEvent);

private:
    QPointer<QObject> m_lpReceiver;
    QQueue<std::function<void()>> m_tasks;
};
