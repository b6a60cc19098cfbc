/*
 * Puts the real main window into its normal, maximised, help tip and settings dialog states and
 * saves a PNG of each. initTestCase() must run first, since it sets the output folder, the working
 * directory and the translations. After that each test builds its own CWindowFixture, so only
 * m_szDir is shared. Nothing compares the pictures: a test passes when the expected state is
 * reached and the files are written.
 */
#include "AppLocale.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QHoverEvent>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

// Pictures of the running main window, normal at 1304 x 820 and maximised, as
// the window draws itself and as the screen shows it. Written to
// build/screenshots/window/, or to VELMO_SHOTS_DIR when it is set.
class TestWindowShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void normalAndMaximised();
    void helpTips();
    void commonSettings();

private:
    bool save(const QPixmap &stPicture, const QString &szFile) const
    {
        // A failed grab gives a null pixmap; returning false for it makes the caller's QVERIFY
        // report the line. The file suffix selects the image format.
        return !stPicture.isNull() && stPicture.save(QDir(m_szDir).filePath(szFile));
    }
    QString m_szDir;
};

void TestWindowShots::initTestCase()
{
    FormTest::watchForProblems();
    // A variable that is set but empty counts as unset here.
    m_szDir = qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR") ? QStringLiteral(VELMO_BIN_DIR "/../screenshots/window")
                                                              : qEnvironmentVariable("VELMO_SHOTS_DIR");
    QVERIFY(QDir().mkpath(m_szDir));
    QDir::setCurrent(QStringLiteral(VELMO_BIN_DIR));
    // A failure in this function makes QtTest skip all the picture tests.
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) > 0);
}

void TestWindowShots::normalAndMaximised()
{
    CWindowFixture f;
    CFramelessWindow *lpWindow = f.window();
    lpWindow->setGeometry(100, 80, 1304, 820);
    QTRY_VERIFY(lpWindow->isVisible()); // shown by its own start-up event
    QVERIFY(QTest::qWaitForWindowExposed(lpWindow));
    QTest::qWait(200); // let the first paint size the advert strip
    QVERIFY(save(lpWindow->grab(), QStringLiteral("window_1304x820.png")));
    // grab() repaints the widget into a pixmap, while window id 0 cuts the rectangle out of the
    // screen, including whatever lies on top.
    QVERIFY(save(lpWindow->screen()->grabWindow(0, lpWindow->x(), lpWindow->y(), lpWindow->width(),
                                                 lpWindow->height()),
                 QStringLiteral("window_1304x820_screen.png")));
    // Clicking the button, not calling showMaximized(), also covers its wiring. The state may
    // change only after more events, so the next line polls.
    f.widget<QPushButton>("btnMax")->click();
    QTRY_VERIFY(lpWindow->isMaximized());
    QTest::qWait(200);
    QVERIFY(save(lpWindow->grab(), QStringLiteral("window_maximised.png")));
    QVERIFY(save(lpWindow->screen()->grabWindow(0), QStringLiteral("window_maximised_screen.png")));
    // Comes last, so the pictures exist even when problems were collected.
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
}

void TestWindowShots::helpTips()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    for (const char *szButton : {"btnRenameTip", "btnSwapBaseNameTip"}) {
        auto *lpButton = f.widget<QWidget>(szButton);
        // A made-up hover enter, moving from outside the button to inside, works wherever the
        // mouse pointer is.
        QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
        QCoreApplication::sendEvent(lpButton, &enter);
        QTest::qWait(100);
        const QPoint stButton = lpButton->mapToGlobal(QPoint(lpButton->width() / 2, 0));
        // Takes 160 pixels to either side of the button's top middle, 140 above it and 30 below.
        // For a top middle at (500, 400) that is x 340 to 660 and y 260 to 430.
        QVERIFY(save(f.window()->screen()->grabWindow(0, stButton.x() - 160, stButton.y() - 140, 320, 170),
                     QStringLiteral("help_tip_%1.png").arg(QLatin1String(szButton))));
        // Closes this tip before the next button's picture is taken.
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(2, 2));
        QCoreApplication::sendEvent(lpButton, &leave);
    }
}

void TestWindowShots::commonSettings()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    // The call has to return with the dialog still open, or the grab below would come too late.
    f.window()->showCommonSettingDialog();
    QTest::qWait(300);
    QVERIFY(save(f.window()->screen()->grabWindow(0), QStringLiteral("common_settings.png")));
}

VELMO_FORM_TEST_MAIN(TestWindowShots)
#include "tst_windowshots_gui.moc"
