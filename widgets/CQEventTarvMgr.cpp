/*
 * Runs functions later from the event loop: postTask() queues one and posts a bare event for it,
 * and handleEvent(), given that event, takes out the oldest function and runs it.
 */
#include "CQEventTarvMgr.h"

#include "CQEventStartUpMgr.h"

#include <QCoreApplication>

CQEventTarvMgr::CQEventTarvMgr(QObject *parent)
    : QObject(parent)
{
}

CQEventTarvMgr::~CQEventTarvMgr() = default;

void CQEventTarvMgr::postTask(std::function<void()> fnTask)
{
    // Without a receiver no event could arrive to run the task, so it is dropped.
    if (!m_lpReceiver)
        return;
    m_tasks.enqueue(std::move(fnTask));
    QCoreApplication::postEvent(m_lpReceiver, new QEvent(static_cast<QEvent::Type>(DeferredEvent)));
}

bool CQEventTarvMgr::handleEvent(QEvent *lpEvent)
{
    if (!lpEvent || lpEvent->type() != static_cast<QEvent::Type>(DeferredEvent) || m_tasks.isEmpty())
        return false;
    const std::function<void()> fnTask = m_tasks.dequeue();
    fnTask();
    return true;
}
