/*
 * Checks the simple tip dialog, the delete confirmation and the helper that keeps a dialog on the
 * screen. The tests run a dialog with exec(), answer it from a zero timer inside its event loop,
 * and compare the result, the signals and what the dialog registry counted. The tip dialog reports
 * its answer through the result of exec() and is listed while shown. The delete dialog reports
 * through signals and is never listed. Placement is tested on plain rectangles first and then on a
 * real screen.
 */
#include "CQDialogExMgr.h"
#include "CQDlgDeleteTip.h"
#include "CQDlgTipSimple.h"
#include "DialogPlacement.h"
#include "IMainWindowFrame.h"
#include "support/DialogActions.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
// A main window for the toolkit to centre on.
class FakeMainWindow : public IMainWindowFrame
{
public:
    QWidget window;
    QWidget *frameWindow() override { return &window; }
    int frameMargin() const override { return 10; }
    // Just the current geometry, as this window is never maximised.
    QRect savedNormalGeometry() const override { return window.geometry(); }
};

// Runs dialog.exec() while fnAct looks at it and answers it; returns the result.
int execRunning(QDialog &dialog, const std::function<void()> &fnAct)
{
    QTimer::singleShot(0, &dialog, fnAct);
    return dialog.exec();
}
}

class TestTipDialogs : public QObject
{
    Q_OBJECT

private slots:
    void tipResults_data();
    void tipResults();
    void execIsOnePushOnePop();
    void singleButton();
    void titleSetsLabelAndWindow();
    void centredOnMainWindow();
    void keptInside_data();
    void keptInside();
    void tipIsKeptOnItsScreen();
    void deleteTipSignals_data();
    void deleteTipSignals();
};

void TestTipDialogs::tipResults_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("OK") << "btnOK" << 1;
    QTest::newRow("Enter") << "Enter" << 1;
    QTest::newRow("Cancel") << "btnCancel" << 0;
    QTest::newRow("close button") << "btnClose" << 0;
    QTest::newRow("Esc") << "Esc" << 0;
}

void TestTipDialogs::tipResults()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    CQDlgTipSimple dialog;
    // Confirming gives 1 and every way of declining listed in the data gives 0, so closing the
    // dialog counts as a refusal.
    QCOMPARE(execAnswering(&dialog, action), result);
}

void TestTipDialogs::execIsOnePushOnePop()
{
    CQDialogExMgr registry;
    QSignalSpy pushes(&registry, &CQDialogExMgr::sigDlgPush);
    QSignalSpy pops(&registry, &CQDialogExMgr::sigDlgPop);
    CQDlgTipSimple dialog;
    // Starts at -1 so that a callback that never ran cannot pass for a count.
    int nShown = -1;
    execRunning(dialog, [&] {
        nShown = registry.count();
        dialog.sltOK();
    });
    QCOMPARE(nShown, 1);
    QCOMPARE(pushes.count(), 1);
    QCOMPARE(pops.count(), 1);
    QCOMPARE(registry.count(), 0);
}

void TestTipDialogs::singleButton()
{
    CQDlgTipSimple dialog;
    // Must come first: isVisible() is false for children of a hidden dialog, whichever bar is
    // chosen.
    dialog.show();
    auto *lpBottom1 = dialog.findChild<QWidget *>("uiBottom1");
    auto *lpBottom2 = dialog.findChild<QWidget *>("uiBottom2");
    QVERIFY(lpBottom1->isVisible());
    QVERIFY(!lpBottom2->isVisible());
    dialog.setSingleButton();
    QVERIFY(!lpBottom1->isVisible());
    QVERIFY(lpBottom2->isVisible());
    dialog.setOkText("Got it");
    // The OK text goes to the buttons of both bars, so it does not matter whether
    // setSingleButton() is called before or after it.
    QCOMPARE(dialog.findChild<QPushButton *>("btnOK_2")->text(), QString("Got it"));
    QCOMPARE(dialog.findChild<QPushButton *>("btnOK")->text(), QString("Got it"));
    dialog.setCancelText("No");
    QCOMPARE(dialog.findChild<QPushButton *>("btnCancel")->text(), QString("No"));
    dialog.setText("Message");
    QCOMPARE(dialog.findChild<QLabel *>("uiTip")->text(), QString("Message"));
    // Replaces the text set just before and gives the label a style sheet of its own.
    dialog.setStyledText("Styled", "#uiTip{color:red;}");
    QCOMPARE(dialog.findChild<QLabel *>("uiTip")->styleSheet(), QString("#uiTip{color:red;}"));
    QCOMPARE(dialog.findChild<QLabel *>("uiTip")->text(), QString("Styled"));
    // The one-button bar answers 1 too.
    QSignalSpy finished(&dialog, &QDialog::finished);
    // The dialog was opened with show(), so its answer is read from finished() instead of from
    // exec().
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnOK_2"), Qt::LeftButton);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), 1);
}

void TestTipDialogs::titleSetsLabelAndWindow()
{
    CQDlgTipSimple dialog;
    // The other placement tests count on this size.
    QCOMPARE(dialog.size(), QSize(344, 228));
    QCOMPARE(dialog.windowTitle(), QString("checkUpdate"));
    dialog.setTitle("Tip");
    QCOMPARE(dialog.findChild<QLabel *>("labAppTilte")->text(), QString("Tip"));
    QCOMPARE(dialog.windowTitle(), QString("Tip"));
}

void TestTipDialogs::centredOnMainWindow()
{
    // Nothing hands the window to the dialog; it only has to exist before the dialog is
    // constructed, since the position is read without a show().
    FakeMainWindow main;
    main.window.setGeometry(100, 50, 1304, 820);
    CQDlgTipSimple dialog;
    // Works out to (100 + 480, 50 + 296) = (580, 346).
    QCOMPARE(dialog.pos(), QPoint(100 + (1304 - 344) / 2, 50 + (820 - 228) / 2));
}

void TestTipDialogs::keptInside_data()
{
    QTest::addColumn<QRect>("window");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("expected");
    const QRect area(0, 0, 1920, 1040);
    QTest::newRow("inside stays") << QRect(100, 100, 344, 228) << area << QPoint(100, 100);
    // The window would end at 900 + 228 = 1128, past 1040, so it is lifted to y = 812.
    QTest::newRow("below lifted") << QRect(100, 900, 344, 228) << area << QPoint(100, 1040 - 228);
    QTest::newRow("left moved right") << QRect(-50, 100, 344, 228) << area << QPoint(0, 100);
    QTest::newRow("below and left") << QRect(-50, 1000, 344, 228) << area << QPoint(0, 812);
    // Only the bottom and left edges are corrected. This window reaches x = 2144 in an area 1920
    // wide and stays where it is, as does one above the top.
    QTest::newRow("right edge not corrected") << QRect(1800, 100, 344, 228) << area << QPoint(1800, 100);
    QTest::newRow("top edge not corrected") << QRect(100, -80, 344, 228) << area << QPoint(100, -80);
    const QRect offset(1920, 200, 1280, 800);
    // The area's own origin counts: 200 + 800 - 228 = 772. Using the height alone would give 572.
    QTest::newRow("area not at y 0") << QRect(2000, 900, 344, 228) << offset << QPoint(2000, 200 + 800 - 228);
    QTest::newRow("area not at x 0") << QRect(1900, 300, 344, 228) << offset << QPoint(1920, 300);
}

void TestTipDialogs::keptInside()
{
    QFETCH(QRect, window);
    QFETCH(QRect, area);
    QFETCH(QPoint, expected);
    QCOMPARE(DialogPlacement::keptInside(window, area), expected);
}

void TestTipDialogs::tipIsKeptOnItsScreen()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    CQDlgTipSimple dialog;
    // The dialog is 228 high and starts 50 pixels above the last row, so most of it hangs below
    // the screen.
    dialog.move(area.left() + 10, area.bottom() - 50);
    DialogPlacement::keepInsideScreen(&dialog);
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so equal values mean
    // that the edges meet exactly.
    QCOMPARE(dialog.geometry().bottom(), area.bottom());
    QCOMPARE(dialog.x(), area.left() + 10);
}

void TestTipDialogs::deleteTipSignals_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("answer");
    QTest::newRow("OK") << "btnOK" << "okClicked";
    QTest::newRow("Cancel") << "btnCancel" << "cancelClicked";
}

void TestTipDialogs::deleteTipSignals()
{
    QFETCH(QString, button);
    QFETCH(QString, answer);
    CQDialogExMgr registry;
    CQDlgDeleteTip dialog;
    QCOMPARE(dialog.windowFlags() & (Qt::Tool | Qt::FramelessWindowHint), Qt::Tool | Qt::FramelessWindowHint);
    QStringList order;
    connect(&dialog, &CQDlgDeleteTip::okClicked, [&] { order << "okClicked"; });
    connect(&dialog, &CQDlgDeleteTip::cancelClicked, [&] { order << "cancelClicked"; });
    connect(&dialog, &CQDlgDeleteTip::closed, [&] { order << "closed"; });
    int nListed = -1;
    const int nResult = execRunning(dialog, [&] {
        nListed = registry.count();
        QTest::mouseClick(dialog.findChild<QPushButton *>(button), Qt::LeftButton);
    });
    // The result is 0 for OK as well as for Cancel, so a caller must connect to the signals to
    // learn the answer.
    QCOMPARE(nResult, 0);
    // The answer comes before closed, and each is sent once. Code that cleans up on closed can
    // rely on the answer having been handled by then.
    QCOMPARE(order, (QStringList{answer, "closed"}));
    // A plain dialog: never listed, so no shade.
    QCOMPARE(nListed, 0);
    dialog.setText("Clear?");
    QCOMPARE(dialog.findChild<QLabel *>("label")->text(), QString("Clear?"));
}

QTEST_MAIN(TestTipDialogs)
#include "tst_tipdialogs.moc"
