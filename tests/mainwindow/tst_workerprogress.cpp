/*
 * Checks the gate that holds back work while the window is busy, and the progress object that
 * shows a worker's counts in a dialog or a ring. Calls given to the gate run in the order they
 * came, once enter() and leave() balance and no modal dialog is up. The closing test takes one
 * progress object through start, cancel, finish and a second start, with its timer and gate shared
 * with the other. The retrying checks are needed because queued calls and new values arrive
 * through the event loop.
 */
#include "CBusyGate.h"
#include "CWorkerProgress.h"
#include "CircleProgressDialog.h"
#include "ProgressDialog.h"

#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// The window's busy gate and the progress of a worker's job: the percentage,
// what closing the widget does, and when queued work runs.
class TestWorkerProgress : public QObject
{
    Q_OBJECT

private slots:
    void percent_data();
    void percent();
    void gateQueuesUntilTheLastLeave();
    void gateWaitsForModalDialogs();
    void closingStopsButKeepsTheWidgetUp_data();
    void closingStopsButKeepsTheWidgetUp();
};

void TestWorkerProgress::percent_data()
{
    QTest::addColumn<qint64>("done");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<int>("percent");
    QTest::newRow("nothing to do") << qint64(0) << qint64(0) << 0;
    // A worker may report items before its total is known, so a zero total has to give 0 instead
    // of dividing by it.
    QTest::newRow("counted before the total") << qint64(5) << qint64(0) << 0;
    QTest::newRow("started") << qint64(0) << qint64(10) << 0;
    QTest::newRow("7 valid plus 3 invalid of 10") << qint64(7 + 3) << qint64(10) << 100;
    QTest::newRow("a third truncates") << qint64(1) << qint64(3) << 33;
    QTest::newRow("two thirds truncate") << qint64(2) << qint64(3) << 66;
    // 99999 * 100 / 100000 is 99.999 and must truncate to 99: rounding would show 100 while an
    // item is still open.
    QTest::newRow("one short of all") << qint64(99999) << qint64(100000) << 99;
    // Both counts fit in 32 bits, but 2000000000 * 100 does not, so the multiplication has to be
    // done in 64 bits.
    QTest::newRow("large counts") << qint64(2000000000) << qint64(2000000000) << 100;
}

void TestWorkerProgress::percent()
{
    QFETCH(qint64, done);
    QFETCH(qint64, total);
    QFETCH(int, percent);
    QCOMPARE(CWorkerProgress::percent(done, total), percent);
}

void TestWorkerProgress::gateQueuesUntilTheLastLeave()
{
    CBusyGate gate;
    QStringList stRan;
    // On an idle gate the call runs before whenIdle() returns, hence the check without a wait.
    gate.whenIdle([&] { stRan << "at once"; });
    QCOMPARE(stRan, QStringList{"at once"});

    // Entries are counted: after two of them the first leave() still finds the gate busy.
    gate.enter();
    gate.enter();
    QVERIFY(gate.isBusy());
    gate.whenIdle([&] { stRan << "first"; });
    // A queued call that makes the window busy again holds back the rest.
    gate.whenIdle([&] {
        stRan << "second";
        // Runs while the queue is being emptied, so the gate has to look at its state again before
        // each further call.
        gate.enter();
    });
    gate.whenIdle([&] { stRan << "third"; });
    gate.leave();
    QVERIFY(gate.isBusy());
    gate.leave();
    QVERIFY(!gate.isBusy());
    // Never from inside leave(): the caller ends its own steps first.
    QCOMPARE(stRan.size(), 1);
    QTRY_COMPARE(stRan, (QStringList{"at once", "first", "second"}));
    QVERIFY(gate.isBusy());
    // A new call goes behind the waiting one.
    gate.whenIdle([&] { stRan << "fourth"; });
    // Balances the enter() made inside the second queued call, which lets the third and fourth
    // run.
    gate.leave();
    gate.leave(); // unmatched: ignored
    QTRY_COMPARE(stRan, (QStringList{"at once", "first", "second", "third", "fourth"}));
    QVERIFY(!gate.isBusy());
    QCOMPARE(gate.pendingCount(), 0);
}

void TestWorkerProgress::gateWaitsForModalDialogs()
{
    CBusyGate gate;
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QVERIFY(gate.isBusy());
    bool blRan = false;
    gate.whenIdle([&] { blRan = true; });
    // Runs the event loop long enough for a gate that overlooked the dialog to make the call
    // wrongly.
    QTest::qWait(120);
    QVERIFY(!blRan);
    // Nobody calls leave() here, so the gate has to notice by itself that the dialog is gone.
    dialog.hide();
    QTRY_VERIFY(blRan);
}

void TestWorkerProgress::closingStopsButKeepsTheWidgetUp_data()
{
    QTest::addColumn<bool>("ring");
    QTest::addColumn<QString>("how");
    QTest::newRow("progress dialog, close button") << false << "button";
    QTest::newRow("progress dialog, Esc") << false << "Esc";
    QTest::newRow("busy ring, Esc") << true << "Esc";
    QTest::newRow("busy ring, rejected") << true << "reject";
}

void TestWorkerProgress::closingStopsButKeepsTheWidgetUp()
{
    QFETCH(bool, ring);
    QFETCH(QString, how);
    CBusyGate gate;
    QTimer timer;
    int nDone = 0;
    int nCancels = 0;
    auto *lpDialog = new ProgressDialog();
    auto *lpRing = new CircleProgressDialog();
    // The callbacks read nDone by reference, so the test plays the worker by changing that
    // variable; the total stays 8.
    CWorkerProgress dialogProgress(lpDialog, &timer, &gate, [&] { return nDone; }, [] { return 8; },
                                   [&] { ++nCancels; }, nullptr);
    CWorkerProgress ringProgress(lpRing, &timer, &gate, [&] { return nDone; }, [] { return 8; }, [&] { ++nCancels; },
                                 nullptr);
    CWorkerProgress &progress = ring ? ringProgress : dialogProgress;
    QDialog *lpWidget = progress.widget();

    progress.start(1);
    QVERIFY(lpWidget->isVisible());
    QVERIFY(lpWidget->isModal());
    QVERIFY(gate.isBusy());
    nDone = 2;
    // 2 of 8 is 25 percent, whichever widget shows it.
    QTRY_COMPARE(ring ? lpRing->value() : lpDialog->value(), 25);

    if (how == "button")
        lpDialog->findChild<QPushButton *>("btnClose")->click();
    else if (how == "Esc")
        QTest::keyClick(lpWidget, Qt::Key_Escape);
    else
        lpWidget->reject();
    // One closing may reach the cancel callback more than once, so only a lower bound is checked.
    QVERIFY(nCancels >= 1);
    QVERIFY(progress.isStopping());
    // It stays up and the window stays locked until the worker's result.
    QTest::qWait(30);
    QVERIFY(lpWidget->isVisible());
    QVERIFY(gate.isBusy());
    if (!ring) {
        QCOMPARE(lpDialog->findChild<QLabel *>("label")->text(), QStringLiteral("Stopping"));
        QVERIFY(lpDialog->findChild<QPushButton *>("btnClose")->isHidden());
    }
    // Counts still arrive while stopping: 3 of 8 is 37.5, shown as 37.
    nDone = 3;
    QTRY_COMPARE(ring ? lpRing->value() : lpDialog->value(), 37);

    progress.finish();
    QVERIFY(!lpWidget->isVisible());
    QVERIFY(!timer.isActive());
    // A visible modal widget alone keeps the gate busy, so this can hold only after the widget is
    // hidden.
    QVERIFY(!gate.isBusy());
    // Gives a late timer tick the chance to show the widget again, which it must not do.
    QTest::qWait(20);
    QVERIFY(!lpWidget->isVisible());

    // The next job starts with the percentage and the close button back.
    nDone = 0;
    progress.start(1);
    QVERIFY(!progress.isStopping());
    if (!ring) {
        QCOMPARE(lpDialog->findChild<QLabel *>("label")->text(), QStringLiteral("0%"));
        QVERIFY(!lpDialog->findChild<QPushButton *>("btnClose")->isHidden());
    }
    progress.finish();
}

QTEST_MAIN(TestWorkerProgress)
#include "tst_workerprogress.moc"
