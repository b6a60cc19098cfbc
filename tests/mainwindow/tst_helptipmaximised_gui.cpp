#include "CHelpTipBubble.h"
#include "CWorkerProgress.h"
#include "support/DesktopWindow.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"

#include <QDialog>
#include <QDir>
#include <QHoverEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <memory>

// The "?" beside 文件 N with the window maximised on a small laptop's screen
// (1366 x 768 at 96 DPI, with a window manager), where there is no room above
// the button for its tip: the pointer over it shows the tip whole on the
// screen, under the button and clear of it, and the tip stays while the
// pointer moves over the button. Pictures go to build/screenshots/helptip/
// (or VELMO_SHOTS_DIR).
class TestHelpTipMaximised : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void renameTipUnderButton();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    // The help tip on the screen now, null when none shows.
    QDialog *shownTip() const;

    std::unique_ptr<CWindowFixture> m_fixture;
    QTemporaryDir m_files;
};

namespace {

// Counts the hides of the windows it watches.
class CHideCount : public QObject
{
public:
    int hides = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Hide)
            ++hides;
        return false;
    }
};

// Where the pointer last hovered over the widget it watches.
class CHoverSeen : public QObject
{
public:
    QPoint last{-1, -1};

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverMove)
            last = static_cast<QHoverEvent *>(event)->pos();
        return false;
    }
};

} // namespace

QDialog *TestHelpTipMaximised::shownTip() const
{
    for (QDialog *lpDialog : window()->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (lpDialog->isVisible() && lpDialog->findChild<CHelpTipBubble *>())
            return lpDialog;
    }
    return nullptr;
}

void TestHelpTipMaximised::initTestCase()
{
    const QString szNotStarted = DesktopWindow::start(m_fixture);
    QVERIFY2(szNotStarted.isEmpty(), qPrintable(szNotStarted));
    // The "?" shows once the list has files.
    QVERIFY(m_files.isValid());
    const QString szPath = m_files.filePath(QString::fromUtf8("会议记录.docx"));
    QVERIFY(TestFiles::write(szPath, "notes"));
    window()->addPaths({szPath}, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    QTRY_COMPARE(window()->currentFileModel()->rowCount(), 1);
}

void TestHelpTipMaximised::cleanupTestCase()
{
    DesktopWindow::end(m_fixture);
}

void TestHelpTipMaximised::renameTipUnderButton()
{
    QVERIFY(XInput::clickWidget(m_fixture->requiredWidget<QWidget>("btnMax")));
    QTRY_VERIFY(window()->isMaximized());
    const QRect stAvailable = window()->screen()->availableGeometry();
    QCOMPARE(stAvailable, QRect(0, 0, 1366, 768));
    QTRY_COMPARE(window()->geometry(), stAvailable);
    QVERIFY(!shownTip());

    auto *lpButton = m_fixture->requiredWidget<QWidget>("btnRenameTip");
    QTRY_VERIFY(lpButton->isVisible());
    const QRect stButton(lpButton->mapToGlobal(QPoint(0, 0)), lpButton->size());
    CHideCount stHides;
    for (QDialog *lpDialog : window()->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (lpDialog->findChild<CHelpTipBubble *>())
            lpDialog->installEventFilter(&stHides);
    }
    CHoverSeen stHover;
    lpButton->installEventFilter(&stHover);

    // The pointer onto the button: the tip shows, as the window manager places it.
    QVERIFY(XInput::moveTo(stButton.center()));
    QPointer<QDialog> lpTip;
    QTRY_VERIFY2((lpTip = shownTip()) && lpTip->windowHandle() && lpTip->windowHandle()->isExposed(),
                 qPrintable(QStringLiteral("the tip never stayed on the screen; hidden %1 times").arg(stHides.hides)));
    const QRect stTip = lpTip->frameGeometry();
    const QString szWhere = QStringLiteral("tip %1,%2 %3x%4, button %5,%6 %7x%8")
                                .arg(stTip.x())
                                .arg(stTip.y())
                                .arg(stTip.width())
                                .arg(stTip.height())
                                .arg(stButton.x())
                                .arg(stButton.y())
                                .arg(stButton.width())
                                .arg(stButton.height());
    QVERIFY2(stAvailable.contains(stTip), qPrintable(szWhere));
    QVERIFY2(!stTip.intersects(stButton), qPrintable(szWhere));
    // No room above: under the button, its arrow up at it.
    QVERIFY2(stTip.top() > stButton.bottom(), qPrintable(szWhere));
    QVERIFY(lpTip->findChild<CHelpTipBubble *>()->pointsUp());
    QCOMPARE(stHides.hides, 0);

    // A little further over the button: the button has the move, the tip stays.
    const QPoint stFurther = lpButton->rect().center() + QPoint(3, 2);
    QVERIFY(XInput::moveTo(lpButton->mapToGlobal(stFurther)));
    QTRY_COMPARE(stHover.last, stFurther);
    QCOMPARE(stHides.hides, 0);
    QVERIFY(lpTip->isVisible());
    QCOMPARE(lpTip->frameGeometry(), stTip);

    const QImage stShot = shownScreen(stAvailable);
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("helptip"))).filePath(QStringLiteral("rename_tip_maximised.png"))));

    // Off the button, the tip goes.
    QVERIFY(XInput::moveTo(stAvailable.center()));
    QTRY_VERIFY(!lpTip->isVisible());
    lpButton->removeEventFilter(&stHover);
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {QStringLiteral("1366x768x24"), 96, true}, [&] {
        TestHelpTipMaximised tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_helptipmaximised_gui.moc"
