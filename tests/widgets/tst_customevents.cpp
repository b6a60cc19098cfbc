#include "CQEventStartUpMgr.h"
#include "CQEventTarvMgr.h"

#include <QtTest>

namespace {
// Records where it ran and when it was deleted.
template <typename TBase>
struct CRecordingEvent : TBase
{
    QStringList *lpLog;
    QString szName;
    CRecordingEvent(QStringList *lpRecord, const QString &szId)
        : lpLog(lpRecord)
        , szName(szId)
    {
    }
    ~CRecordingEvent() override { *lpLog << szName + " deleted"; }
    bool execute() override
    {
        *lpLog << szName + " ran";
        return false;
    }
};

// A receiver whose events go through a manager's hook first, as the main
// window's event filter does.
template <typename TMgr>
struct CHookedReceiver : QObject
{
    TMgr *lpMgr;
    QString szName;
    QStringList *lpLog;
    CHookedReceiver(TMgr *lpManager, const QString &szId, QStringList *lpRecord)
        : lpMgr(lpManager)
        , szName(szId)
        , lpLog(lpRecord)
    {
    }
    bool event(QEvent *lpEvent) override
    {
        if (lpMgr->handleEvent(lpEvent)) {
            *lpLog << "at " + szName;
            return true;
        }
        if (lpEvent->type() >= QEvent::User)
            *lpLog << "passed " + szName;
        return QObject::event(lpEvent);
    }
};
}

// The start-up step queue and the deferred-event queue: ownership, receivers,
// posting and sending, and the hook that runs only their own events.
class TestCustomEvents : public QObject
{
    Q_OBJECT

private slots:
    void startUpQueue() { checkQueue<CQEventStartUpMgr, CQEventStartUpBase>(StartUpStepEvent); }
    void deferredQueue() { checkQueue<CQEventTarvMgr, CQEventTarvBase>(DeferredEvent); }

private:
    template <typename TMgr, typename TBase>
    void checkQueue(EmCustomEventType emType);
};

template <typename TMgr, typename TBase>
void TestCustomEvents::checkQueue(EmCustomEventType emType)
{
    QStringList stLog;
    using CEvent = CRecordingEvent<TBase>;
    auto *lpMgr = new TMgr();
    QCOMPARE(TMgr::instance(), lpMgr);
    CHookedReceiver<TMgr> stDefault(lpMgr, "default", &stLog);
    CHookedReceiver<TMgr> stOwn(lpMgr, "own", &stLog);
    CHookedReceiver<TMgr> stGiven(lpMgr, "given", &stLog);
    lpMgr->setDefaultReceiver(&stDefault);
    QVERIFY(!lpMgr->dispatchNext(true));

    // Sent at once: run and deleted before dispatch returns.
    auto *lpFirst = new CEvent(&stLog, "a");
    QVERIFY(lpMgr->appendEvent(lpFirst));
    QVERIFY(lpMgr->dispatchNext(false));
    QCOMPARE(stLog, QStringList({"a ran", "at default", "a deleted"}));

    // An event's own receiver wins with dispatchNext, the given one with dispatchEvent.
    stLog.clear();
    auto *lpOwnReceiver = new CEvent(&stLog, "b");
    lpOwnReceiver->setReceiver(&stOwn);
    lpMgr->appendEvent(lpOwnReceiver);
    lpMgr->prependEvent(new CEvent(&stLog, "c"));
    auto *lpCopyOf = new CEvent(&stLog, "d");
    lpCopyOf->setReceiver(&stOwn);
    lpMgr->appendEvent(lpCopyOf);
    QVERIFY(lpMgr->dispatchEvent(&stGiven, true));
    QVERIFY(lpMgr->dispatchNext(true));
    QVERIFY(stLog.isEmpty());
    QCoreApplication::processEvents();
    QCOMPARE(stLog, QStringList({"c ran", "at given", "c deleted", "b ran", "at own", "b deleted"}));

    // A plain event of the same type is not one of the queue's: it travels on.
    stLog.clear();
    QEvent stPlain(static_cast<QEvent::Type>(emType));
    QCoreApplication::sendEvent(&stDefault, &stPlain);
    QCOMPARE(stLog, QStringList({"passed default"}));

    // Whatever is still queued is deleted unrun with the manager.
    stLog.clear();
    delete lpMgr;
    QCOMPARE(stLog, QStringList({"d deleted"}));
    QVERIFY(!TMgr::instance());
}

QTEST_GUILESS_MAIN(TestCustomEvents)
#include "tst_customevents.moc"
