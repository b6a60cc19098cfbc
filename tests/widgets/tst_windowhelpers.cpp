/*
 * Checks how windows are sized, centred, dragged and maximised. The sizing test is pure arithmetic
 * on given rectangles; the others use real widgets. The drag tests send hand-made mouse events to
 * the title bar found inside the main window, so the position in each event is exact, and then
 * compare the window's geometry. State changes go through the window system and arrive later,
 * which is why they are waited for and not compared at once.
 */
#include "CFramelessWindow.h"
#include "CQUIWindowDragger.h"
#include "CQWidgetEx.h"
#include "CQWindowAdaptor.h"

#include <QGraphicsDropShadowEffect>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

// Window helpers: the adaptor's arithmetic, centring, the drop shadow, and the
// title-bar dragger driven against the real main window.
class TestWindowHelpers : public QObject
{
    Q_OBJECT

private slots:
    void adaptedGeometry_data();
    void adaptedGeometry();
    void centerWidget();
    void centerWidgetOnMainWindowScreen();
    void dropShadowAndProperty();
    void dragNormalWindow_data();
    void dragNormalWindow();
    void dragRestoresMaximised();
    void doubleClick();
    void titleBarDoubleClick_data();
    void titleBarDoubleClick();
};

// The design size is 1304 x 820 on a 1920 x 1080 screen with a minimum of 1020 x 574. The result
// is scaled to the free area, raised to the minimum, limited to the area and centred in it.
void TestWindowHelpers::adaptedGeometry_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<bool>("tallTaskbar");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1920x1040") << QRect(0, 0, 1920, 1040) << false << QRect(308, 110, 1304, 820);
    // Scaling gives a width of 1304 * 1280 / 1920 = 869, below the minimum, so 1020 x 574 is used,
    // centred at (1280 - 1020) / 2 = 130 and (680 - 574) / 2 = 53.
    QTest::newRow("1280x680 below minimum") << QRect(0, 0, 1280, 680) << false << QRect(130, 53, 1020, 574);
    // The minimum itself does not fit here, so the window takes the whole area.
    QTest::newRow("1000x560 smaller than minimum") << QRect(0, 0, 1000, 560) << false << QRect(0, 0, 1000, 560);
    // The width is 1304 * 2560 / 1920 = 1738 and the height 820 * 1400 / 1040 = 1103, both cut
    // down. Half the size is subtracted from the centre of the area, so y is 700 - 551 = 149, and
    // x includes the screen's offset of 1920.
    QTest::newRow("second screen 2560x1400") << QRect(1920, 0, 2560, 1400) << false
                                             << QRect(1920 + 1280 - 869, 700 - 551, 1738, 1103);
    // With the flag set, ten pixels less height do not shrink the window: it stays 820 high and
    // only moves up to y = 105.
    QTest::newRow("taller taskbar") << QRect(0, 0, 1920, 1030) << true << QRect(308, 105, 1304, 820);
}

void TestWindowHelpers::adaptedGeometry()
{
    QFETCH(QRect, area);
    QFETCH(bool, tallTaskbar);
    QFETCH(QRect, expected);
    QCOMPARE(CQWindowAdaptor::adaptedGeometry(QSize(1304, 820), area, QSize(1920, 1080), QSize(1020, 574), tallTaskbar),
             expected);
}

void TestWindowHelpers::centerWidget()
{
    // Without a widget the call reports failure and does nothing else.
    QVERIFY(!CQWidgetEx::centerWidget(nullptr, nullptr));
    QWidget reference;
    reference.setGeometry(100, 200, 600, 400);
    QWidget widget;
    widget.resize(201, 101);
    QVERIFY(CQWidgetEx::centerWidget(&widget, &reference));
    // Odd differences are rounded down: 399 / 2 = 199 and 299 / 2 = 149, so the widget lands at
    // (299, 349).
    QCOMPARE(widget.pos(), QPoint(100 + (600 - 201) / 2, 200 + (400 - 101) / 2));
}

void TestWindowHelpers::centerWidgetOnMainWindowScreen()
{
    QWidget orphan;
    orphan.resize(300, 200);
    const QRect stArea = QGuiApplication::primaryScreen()->availableGeometry();
    const QPoint stExpected(stArea.left() + (stArea.width() - 300) / 2, stArea.top() + (stArea.height() - 200) / 2);
    QVERIFY(CQWidgetEx::centerWidget(&orphan)); // no main window: the primary screen
    QCOMPARE(orphan.pos(), stExpected);
    CFramelessWindow window;
    // Puts the window at the corner of the primary screen's free area, so the expected place is
    // the same as before.
    window.move(stArea.topLeft());
    // Undoes the first centring; otherwise the second check would pass even if the call did
    // nothing.
    orphan.move(0, 0);
    QVERIFY(CQWidgetEx::centerWidget(&orphan, nullptr)); // the screen that holds the window's centre
    QCOMPARE(orphan.pos(), stExpected);
}

void TestWindowHelpers::dropShadowAndProperty()
{
    QWidget widget;
    CQWidgetEx::addDropShadow(&widget, QPointF(0, 0), QColor(106, 106, 106, 64), 20);
    auto *lpEffect = qobject_cast<QGraphicsDropShadowEffect *>(widget.graphicsEffect());
    QVERIFY(lpEffect);
    QCOMPARE(lpEffect->color(), QColor(106, 106, 106, 64));
    QCOMPARE(lpEffect->blurRadius(), 20.0);
    // The style sheet selects on the property, as in the program's own use; only the stored value
    // is checked here, not the colour.
    widget.setStyleSheet(QStringLiteral("QWidget[qstyle=\"max\"]{background:#000000;}"));
    QVERIFY(CQWidgetEx::setDynamicProperty(&widget, QStringLiteral("qstyle"), QStringLiteral("max")));
    QCOMPARE(widget.property("qstyle").toString(), QStringLiteral("max"));
}

void TestWindowHelpers::dragNormalWindow_data()
{
    QTest::addColumn<int>("buttonValue");
    QTest::addColumn<bool>("releaseFirst");
    QTest::addColumn<bool>("moves");
    QTest::newRow("left button") << int(Qt::LeftButton) << false << true;
    QTest::newRow("right button") << int(Qt::RightButton) << false << false;
    // The move still reports the button as held, so the dragger must have forgotten the press when
    // the release came and cannot rely on the move event alone.
    QTest::newRow("after release") << int(Qt::LeftButton) << true << false;
}

void TestWindowHelpers::dragNormalWindow()
{
    QFETCH(int, buttonValue);
    const auto button = Qt::MouseButton(buttonValue);
    QFETCH(bool, releaseFirst);
    QFETCH(bool, moves);
    CFramelessWindow window;
    window.setGeometry(100, 80, 1304, 820);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *lpBar = window.findChild<CQUIWindowDragger *>(QStringLiteral("uiTitleBar"));
    QVERIFY(lpBar);
    const QPoint stStart = window.geometry().topLeft();
    // Below the band whose presses the window takes for its top border.
    const QPoint stPress(lpBar->mapToGlobal(QPoint(50, 20)));
    QMouseEvent press(QEvent::MouseButtonPress, QPoint(50, 20), stPress, button, button, Qt::NoModifier);
    QApplication::sendEvent(lpBar, &press);
    if (releaseFirst) {
        QMouseEvent release(QEvent::MouseButtonRelease, QPoint(50, 20), stPress, button, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(lpBar, &release);
    }
    // The local position changes by (30, 20) but the global one by (37, -21). Only the global
    // difference may count, as local positions shift along with the window being dragged.
    QMouseEvent move(QEvent::MouseMove, QPoint(80, 40), stPress + QPoint(37, -21), Qt::NoButton, button, Qt::NoModifier);
    QApplication::sendEvent(lpBar, &move);
    QCOMPARE(window.geometry().topLeft(), moves ? stStart + QPoint(37, -21) : stStart);
}

void TestWindowHelpers::dragRestoresMaximised()
{
    CFramelessWindow window;
    window.setGeometry(100, 80, 1100, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.on_uiTitleBar_doubleClicked(); // maximise, keeping the normal geometry
    QTRY_VERIFY(window.isMaximized());
    QCOMPARE(window.savedNormalGeometry(), QRect(100, 80, 1100, 700));
    QCOMPARE(window.frameMargin(), 0);
    // The maximised window's top need not be 0, for instance below a panel, so the positions that
    // follow are taken from it.
    const int nTop = window.geometry().top();

    auto *lpBar = window.findChild<CQUIWindowDragger *>(QStringLiteral("uiTitleBar"));
    QVERIFY(lpBar);
    const QPoint stPress(600, nTop + 20);
    QMouseEvent press(QEvent::MouseButtonPress, lpBar->mapFromGlobal(stPress), stPress, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(lpBar, &press);
    const QPoint stMove(640, nTop + 25);
    QMouseEvent move(QEvent::MouseMove, lpBar->mapFromGlobal(stMove), stMove, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(lpBar, &move);
    QVERIFY(!window.isMaximized());
    // The window returns to its normal size with its middle under the pointer: x is 640 - 1100 / 2
    // = 90. The top stays where it was when maximised, although the pointer is 5 pixels lower than
    // at the press.
    QCOMPARE(window.geometry(), QRect(640 - 550, nTop, 1100, 700));
    // The margin goes from 0 back to 10 only once the change of state has reached the window, so
    // it is waited for.
    QTRY_COMPARE(window.frameMargin(), 10);

    // The drag goes on from the restored place.
    const QPoint stNext = stMove + QPoint(10, 15);
    QMouseEvent next(QEvent::MouseMove, lpBar->mapFromGlobal(stNext), stNext, Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(lpBar, &next);
    // From (90, nTop) the window follows the pointer by (10, 15). Had the dragger kept the offset
    // from the first press, it would jump here.
    QCOMPARE(window.geometry(), QRect(640 - 550 + 10, nTop + 15, 1100, 700));
}

void TestWindowHelpers::doubleClick()
{
    CQUIWindowDragger bar;
    QSignalSpy spy(&bar, &CQUIWindowDragger::doubleClicked);
    const QPoint stPos = bar.pos();
    QTest::mouseDClick(&bar, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
    // The presses that make up a double click must not move the bar.
    QCOMPARE(bar.pos(), stPos);
}

void TestWindowHelpers::titleBarDoubleClick_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("normal maximises") << int(Qt::WindowNoState) << int(Qt::WindowMaximized);
    QTest::newRow("maximised restores") << int(Qt::WindowMaximized) << int(Qt::WindowNoState);
    // Full screen does not count as maximised, so the double click maximises instead of restoring.
    QTest::newRow("full screen maximises") << int(Qt::WindowFullScreen) << int(Qt::WindowMaximized);
    QTest::newRow("minimised stays") << int(Qt::WindowMinimized) << int(Qt::WindowMinimized);
}

// A double click on the main window's title bar toggles maximise and restore,
// except on a minimised window.
void TestWindowHelpers::titleBarDoubleClick()
{
    QFETCH(int, before);
    QFETCH(int, after);
    CFramelessWindow window;
    window.setGeometry(100, 80, 1100, 700);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.setWindowState(Qt::WindowStates(before));
    QTRY_COMPARE(int(window.windowState()), before);
    auto *lpBar = window.findChild<CQUIWindowDragger *>(QStringLiteral("uiTitleBar"));
    QVERIFY(lpBar);
    // The signal is sent directly: that a mouse double click raises it is checked in
    // doubleClick(), and here only the window's answer matters.
    emit lpBar->doubleClicked();
    QTRY_COMPARE(int(window.windowState()), after);
    // Needed above all for the minimised row, where the comparison before it holds at once, even
    // if a change is still on its way.
    QTest::qWait(20); // a late state change would show here
    QCOMPARE(int(window.windowState()), after);
}

QTEST_MAIN(TestWindowHelpers)
#include "tst_windowhelpers.moc"
