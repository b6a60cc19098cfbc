/*
 * Checks the list a CQDialogExMgr keeps of dialogs on show. Every test runs with a fresh manager
 * made in init(), and dialogs that are shown, hidden, ended or destroyed change its list without
 * being handed the manager; some tests also call its report methods directly. Signal spies count
 * pushes and pops, while RecordingDialog writes its name to a shared log on each done(), so that
 * the closing order can be compared.
 */
#include "CQDialogEx.h"
#include "CQDialogExMgr.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <memory>

// Shown-dialog registry: counts, order, signals and the closing operations.
class TestDialogRegistry : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showAndHide();
    void repeatedReports();
    void execPushesAndPopsOnce();
    void closeDialogsFrom_data();
    void closeDialogsFrom();
    void closeAllLatestFirst();
    void disabledWidgets();
    void destroyedWhileListed();

private:
    std::unique_ptr<CQDialogExMgr> m_mgr;
};

// Records the order in which dialogs are ended.
class RecordingDialog : public CQDialogEx
{
public:
    RecordingDialog(QStringList *lpLog, const QString &szName)
        : m_lpLog(lpLog)
    {
        setObjectName(szName);
    }
    // Logs the name before the base class ends the dialog, so the log holds the order in which the
    // calls began, and a second done() on the same dialog would show up as a second entry.
    void done(int nResult) override
    {
        m_lpLog->append(objectName());
        CQDialogEx::done(nResult);
    }

private:
    // Not owned. The tests declare the list before the dialogs, so it is destroyed after them.
    QStringList *m_lpLog;
};

void TestDialogRegistry::init()
{
    m_mgr = std::make_unique<CQDialogExMgr>();
    QCOMPARE(CQDialogExMgr::instance(), m_mgr.get());
}

void TestDialogRegistry::cleanup()
{
    // The tests' dialogs are gone by now, so none of them outlives the manager. A null instance()
    // afterwards lets the next init() prove that its own manager registered itself.
    m_mgr.reset();
    QVERIFY(!CQDialogExMgr::instance());
}

void TestDialogRegistry::showAndHide()
{
    QSignalSpy push(m_mgr.get(), &CQDialogExMgr::sigDlgPush);
    QSignalSpy pop(m_mgr.get(), &CQDialogExMgr::sigDlgPop);
    CQDialogEx first;
    CQDialogEx second;
    first.show();
    second.show();
    QCOMPARE(m_mgr->count(), 2);
    QCOMPARE(m_mgr->topDialog(), &second);
    QCOMPARE(push.count(), 2);
    // Hides the older dialog first, so an entry leaves from below the top and the top must stay
    // the same.
    first.hide();
    QCOMPARE(m_mgr->count(), 1);
    QCOMPARE(m_mgr->topDialog(), &second);
    QCOMPARE(pop.count(), 1);
    second.close();
    QCOMPARE(m_mgr->count(), 0);
    QVERIFY(!m_mgr->topDialog());
    QCOMPARE(pop.count(), 2);
}

void TestDialogRegistry::repeatedReports()
{
    QSignalSpy push(m_mgr.get(), &CQDialogExMgr::sigDlgPush);
    QSignalSpy pop(m_mgr.get(), &CQDialogExMgr::sigDlgPop);
    CQDialogEx a;
    CQDialogEx b;
    m_mgr->onDialogShown(&a);
    m_mgr->onDialogShown(&b);
    m_mgr->onDialogShown(&a); // already listed: keeps its place
    QCOMPARE(m_mgr->count(), 2);
    QCOMPARE(m_mgr->topDialog(), &b);
    // The repeated report adds no entry but is still signalled: three reports, two entries, three
    // pushes.
    QCOMPARE(push.count(), 3);
    CQDialogEx stranger;
    // A dialog that was never listed leaves the two entries alone, yet its hiding is signalled as
    // one pop.
    m_mgr->onDialogHidden(&stranger, true);
    QCOMPARE(m_mgr->count(), 2);
    QCOMPARE(pop.count(), 1);
    m_mgr->popDialog(true); // drops the front entry silently
    QCOMPARE(m_mgr->topDialog(), &a);
    QCOMPARE(pop.count(), 1);
}

void TestDialogRegistry::execPushesAndPopsOnce()
{
    QSignalSpy push(m_mgr.get(), &CQDialogExMgr::sigDlgPush);
    QSignalSpy pop(m_mgr.get(), &CQDialogExMgr::sigDlgPop);
    CQDialogEx dialog;
    int nCountWhileShown = -1;
    // exec() blocks, so the count is read and the dialog ended from a timer that fires inside its
    // event loop. The -1 would remain if the timer never ran.
    QTimer::singleShot(0, &dialog, [&] {
        nCountWhileShown = m_mgr->count();
        dialog.done(7);
    });
    QCOMPARE(dialog.exec(), 7);
    QCOMPARE(nCountWhileShown, 1);
    QCOMPARE(push.count(), 1);
    // done() both hides the dialog and ends exec(), but the two together may give only one pop.
    QCOMPARE(pop.count(), 1);
    QCOMPARE(m_mgr->count(), 0);
}

void TestDialogRegistry::closeDialogsFrom_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("inclusive");
    // Names in the order of their done() calls. Here the oldest goes first, unlike in closeAll().
    QTest::addColumn<QString>("closed");
    QTest::addColumn<int>("left");
    // Shown in the order d0, d1, d2 (d2 is the latest).
    QTest::newRow("first, inclusive") << 0 << true << "d0 d1 d2" << 0;
    // The exclusive form spares the dialog it starts from: d1 and d2 are ended and d0 stays, which
    // leaves 1.
    QTest::newRow("first, exclusive") << 0 << false << "d1 d2" << 1;
    QTest::newRow("middle, inclusive") << 1 << true << "d1 d2" << 1;
    QTest::newRow("latest, inclusive") << 2 << true << "d2" << 2;
    // Nothing was shown after d2, so all three stay, and the call must still return true because
    // d2 is listed.
    QTest::newRow("latest, exclusive") << 2 << false << "" << 3;
}

void TestDialogRegistry::closeDialogsFrom()
{
    QFETCH(int, from);
    QFETCH(bool, inclusive);
    QFETCH(QString, closed);
    QFETCH(int, left);
    QStringList log;
    RecordingDialog d0(&log, QStringLiteral("d0"));
    RecordingDialog d1(&log, QStringLiteral("d1"));
    RecordingDialog d2(&log, QStringLiteral("d2"));
    RecordingDialog *dialogs[] = {&d0, &d1, &d2};
    for (RecordingDialog *lpDialog : dialogs)
        lpDialog->show();
    QVERIFY(m_mgr->closeDialogsFrom(dialogs[from], inclusive, 0));
    QCOMPARE(log.join(QLatin1Char(' ')), closed);
    QCOMPARE(m_mgr->count(), left);

    RecordingDialog unlisted(&log, QStringLiteral("x"));
    // Drops the names from the first call, so that the last check sees only what the call with the
    // unlisted dialog does.
    log.clear();
    QVERIFY(!m_mgr->closeDialogsFrom(&unlisted, true, 0));
    QVERIFY(log.isEmpty());
}

void TestDialogRegistry::closeAllLatestFirst()
{
    QStringList log;
    RecordingDialog a(&log, QStringLiteral("a"));
    RecordingDialog b(&log, QStringLiteral("b"));
    a.show();
    b.show();
    // Listed without being shown: done() cannot hide it, the loop must still end.
    RecordingDialog ghost(&log, QStringLiteral("ghost"));
    m_mgr->onDialogShown(&ghost);
    m_mgr->closeAll(3);
    // One entry for each dialog also shows that done() ran just once on each, the ghost included.
    QCOMPARE(log, QStringList({"ghost", "b", "a"}));
    QCOMPARE(m_mgr->count(), 0);
    // The number given to closeAll() becomes the result of the dialogs it ends.
    QCOMPARE(a.result(), 3);
}

void TestDialogRegistry::disabledWidgets()
{
    QWidget w1;
    QWidget w2;
    QVERIFY(m_mgr->addDisabledWidget(&w1));
    // Adding a widget twice, or removing one that was never added, returns false.
    QVERIFY(!m_mgr->addDisabledWidget(&w1));
    QVERIFY(!m_mgr->removeDisabledWidget(&w2));
    QVERIFY(m_mgr->addDisabledWidget(&w2));
    QVERIFY(w1.isEnabled()); // adding does not disable
    CQDialogEx dialog;
    dialog.show();
    QVERIFY(!w1.isEnabled() && !w2.isEnabled());
    dialog.hide();
    QVERIFY(w1.isEnabled() && w2.isEnabled());
    m_mgr->setWidgetsEnabled(false);
    // With no dialog listed, the true passed here enables the widgets that the line before
    // disabled.
    m_mgr->popDialog(true); // empty list: only the enable flag applies
    QVERIFY(w1.isEnabled());
    {
        // Destroyed at the end of this block while the manager still has it in its list.
        QWidget gone;
        QVERIFY(m_mgr->addDisabledWidget(&gone));
    }
    m_mgr->setWidgetsEnabled(false); // a destroyed widget is skipped, not touched
    QVERIFY(!w1.isEnabled());
}

void TestDialogRegistry::destroyedWhileListed()
{
    QSignalSpy pop(m_mgr.get(), &CQDialogExMgr::sigDlgPop);
    // On the heap, so that it can be deleted while it is shown and listed above the other dialog.
    auto *lpDialog = new CQDialogEx;
    CQDialogEx other;
    other.show();
    lpDialog->show();
    QCOMPARE(m_mgr->count(), 2);
    delete lpDialog; // its hide no longer reaches the base
    QCOMPARE(m_mgr->count(), 1);
    QCOMPARE(m_mgr->topDialog(), &other);
    QCOMPARE(pop.count(), 1);
    // Would reach the deleted dialog if its entry were still in the list.
    m_mgr->closeAll(0);
    QCOMPARE(m_mgr->count(), 0);
}

QTEST_MAIN(TestDialogRegistry)
#include "tst_dialogregistry.moc"
