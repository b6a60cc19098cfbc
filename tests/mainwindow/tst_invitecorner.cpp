/*
 * Shows a real window, has it offer the panel, and measures the gaps between the panel's edges and
 * the window's. The panel is reached through one shared instance(), so the tests depend on what
 * earlier ones leave open.
 */
#include "CFramelessWindow.h"
#include "CQDlgTarvLyInviteComment.h"

#include <QPointer>
#include <QtTest>

// The rating invitation keeps the main window's bottom-right corner.
class TestInviteCorner : public QObject
{
    Q_OBJECT

private slots:
    void corner_data();
    void corner();
    void noPanelIsHarmless();
};

void TestInviteCorner::corner_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::addColumn<int>("inset"); // right inset; the bottom one is 30 more
    QTest::newRow("normal: inside the 10 px frame") << false << 15;
    QTest::newRow("maximised: no frame") << true << 5;
}

void TestInviteCorner::corner()
{
    QFETCH(bool, maximized);
    QFETCH(int, inset);
    CFramelessWindow window;
    window.show();
    QPointer<CQDlgTarvLyInviteComment> lpPanel =
        CQDlgTarvLyInviteComment::offer(&window, [&window] { window.moveTarvLyInviteComment(); });
    QVERIFY(lpPanel);
    if (maximized) {
        window.setWindowState(Qt::WindowMaximized);
        // The window system may apply the state later, so the size is measured only after the
        // wait.
        QTRY_VERIFY(window.isMaximized());
    } else {
        window.resize(1100, 700); // a resize moves the panel along
    }
    window.moveTarvLyInviteComment();
    const QRect panel = lpPanel->geometry();
    QCOMPARE(window.width() - (panel.x() + panel.width()), inset);
    QCOMPARE(window.height() - (panel.y() + panel.height()), inset + 30);
    if (!maximized) {
        window.resize(1200, 760);
        // Nothing repositions the panel explicitly after this resize, so the window must do it
        // itself. QRect::right() is x + width - 1, hence the extra 1.
        QCOMPARE(window.width() - lpPanel->geometry().right() - 1, inset);
    }
    lpPanel->close();
}

void TestInviteCorner::noPanelIsHarmless()
{
    CFramelessWindow window;
    QVERIFY(!CQDlgTarvLyInviteComment::instance());
    // Passes by returning without a crash.
    window.moveTarvLyInviteComment();
}

QTEST_MAIN(TestInviteCorner)
#include "tst_invitecorner.moc"
