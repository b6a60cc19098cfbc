/*
 * Runs queued start-up steps one per event: dispatchEvent posts or sends the event, and the
 * receiver has to pass it to handleEvent, which runs the next step.
 */
#include "CQEventStartUpMgr.h"

#include <QCoreApplication>

CQEventStartUpMgr::CQEventStartUpMgr(QObject *parent)
    : QObject(parent)
{
}

CQEventStartUpMgr::~CQEventStartUpMgr() = default;

void CQEventStartUpMgr::dispatchEvent(QObject *lpReceiver, bool blPost)
{
    QObject *lpTarget = lpReceiver ? lpReceiver : m_lpReceiver.data();
    if (!lpTarget || m_steps.isEmpty())
        return;
    if (blPost) {
        // A posted event must be on the heap, as Qt's queue deletes it.
        QCoreApplication::postEvent(lpTarget, new QEvent(static_cast<QEvent::Type>(StartUpStepEvent)));
        return;
    }
    QEvent stEvent(static_cast<QEvent::Type>(StartUpStepEvent));
    QCoreApplication::sendEvent(lpTarget, &stEvent);
}

bool CQEventStartUpMgr::handleEvent(QEvent *lpEvent)
{
    if (!lpEvent || lpEvent->type() != static_cast<QEvent::Type>(StartUpStepEvent) || m_steps.isEmpty())
        return false;
    // Removed before it runs, so a step that dispatches the next event at once does not meet
    // itself again.
    const std::function<void()> fnStep = m_steps.dequeue();
    fnStep();
    return true;
}
