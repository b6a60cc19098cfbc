#include "AppLocale.h"
#include "CBLLAppMenu.h"
#include "CBLLAppUpdate.h"
#include "CQDlgCommonSetting.h"
#include "CQDlgWebViewTARV.h"
#include "CQJSAboutUs.h"
#include "CQJSPageParams.h"
#include "CQServiceMgr.h"
#include "CQSrvProduct.h"
#include "ServiceSettings.h"
#include "support/FakeCompositing.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// The title bar's application menu and the bottom bar's buttons on the real
// window: where the menu opens and that it is gone afterwards, its entries
// (about guarded while open, feedback kept, the update check shared with the
// bottom bar), and the addresses the buttons hand to the desktop. With
// VELMO_SHOTS_DIR set, pictures of the open menu and the about page go there.

class TestAppMenu : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void menuPlacedAndDeleted_data();
    void menuPlacedAndDeleted();
    void aboutGuardedWhileOpen();
    void feedbackKeptAndBagCleared();
    void commonSettingEntry();
    void updateEntryAsBottomButton_data();
    void updateEntryAsBottomButton();
    void webButtons_data();
    void webButtons();
    void tutorial_data();
    void tutorial();

private:
    CUrlRecorder m_recorder{{"http", "https", "file", "javascript", "ftp"}};
    // The menu inside its shadow margin, as a compositing manager shows it.
    CFakeCompositing m_compositing{true};
};

namespace {
// The window with a top-level widget drawn over it where it stands on the
// screen, as a compositing desktop shows the two.
void saveOver(QWidget *lpWindow, QWidget *lpTop, const QString &szName)
{
    QPixmap stShot = lpWindow->grab();
    QPainter stPainter(&stShot);
    stPainter.drawPixmap(lpTop->geometry().topLeft() - lpWindow->geometry().topLeft(), lpTop->grab());
    stPainter.end();
    QVERIFY(stShot.save(shotsDir(QStringLiteral("menu")) + QLatin1Char('/') + szName));
}

// The service component's settings file, in the data folder it was given.
void writeService(const QString &szKey, const QString &szValue)
{
    const QString szConfig = CQServiceMgr::instance()->pathProvider()->path(CQServiceMgr::kProductId, QStringLiteral("config.ini"));
    QSettings stIni(QFileInfo(szConfig).absolutePath() + QStringLiteral("/service.ini"), QSettings::IniFormat);
    stIni.setValue(szKey, szValue);
}

// The message of a tip dialog; empty for any other dialog.
QString tipText(QDialog *lpDialog)
{
    auto *lpLabel = lpDialog->findChild<QLabel *>(QStringLiteral("uiTip"));
    return lpLabel ? lpLabel->text() : QString();
}

// Runs fnWhileOpen from inside the menu's loop once it shows, with the menu.
// The retries go with lpOwner (the test's window), so none runs after the test.
void whenMenuShows(QObject *lpOwner, std::function<void(QMenu *)> fnWhileOpen, int nTriesLeft = 500)
{
    QTimer::singleShot(10, lpOwner, [lpOwner, fnWhileOpen, nTriesLeft]() {
        auto *lpMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (lpMenu && lpMenu->isVisible())
            fnWhileOpen(lpMenu);
        else if (nTriesLeft > 0)
            whenMenuShows(lpOwner, fnWhileOpen, nTriesLeft - 1);
    });
}
} // namespace

void TestAppMenu::initTestCase()
{
    FormTest::watchForProblems();
    // The texts as users read them, in the checks and in the pictures.
    QCOMPARE(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")), 3);
    // An accepted update starts the stand-in, which records its arguments.
    CBLLAppUpdate::setProgramFolder(QStringLiteral(VELMO_STANDIN_DIR));
}

void TestAppMenu::init()
{
    m_recorder.opened.clear();
}

void TestAppMenu::menuPlacedAndDeleted_data()
{
    QTest::addColumn<bool>("fromButton");
    QTest::addColumn<bool>("escape");
    QTest::newRow("button, Esc") << true << true;
    QTest::newRow("button, click outside") << true << false;
    QTest::newRow("no button, Esc") << false << true;
}

void TestAppMenu::menuPlacedAndDeleted()
{
    QFETCH(bool, fromButton);
    QFETCH(bool, escape);
    CWindowFixture f;
    QVERIFY(f.showAt());
    const QPoint stCursor = f.window()->screen()->geometry().center();
    QCursor::setPos(stCursor);
    auto *lpButton = f.widget<QPushButton>("btnAppMenu");

    QPointer<QMenu> lpSeen;
    QList<QPointer<QAction>> stActions;
    QStringList stTexts;
    QRect stGeometry;
    int nPixelSize = 0;
    whenMenuShows(f.window(), [&](QMenu *lpMenu) {
        lpSeen = lpMenu;
        for (QAction *lpAction : lpMenu->actions()) {
            stActions << lpAction;
            stTexts << lpAction->text();
        }
        stGeometry = lpMenu->geometry();
        nPixelSize = lpMenu->font().pixelSize();
        if (fromButton && escape) {
            // The second entry under the keyboard, to show the selected look.
            QTest::keyClick(lpMenu, Qt::Key_Down);
            QTest::keyClick(lpMenu, Qt::Key_Down);
            saveOver(f.window(), lpMenu, QStringLiteral("app_menu.png"));
        }
        if (escape)
            QTest::keyClick(lpMenu, Qt::Key_Escape);
        else
            QTest::mouseClick(lpMenu, Qt::LeftButton, Qt::NoModifier, QPoint(-200, stGeometry.height() / 2));
    });
    if (fromButton)
        lpButton->click();
    else
        CBLLAppMenu::instance()->sltAppMenu();

    QVERIFY(lpSeen.isNull() && !stGeometry.isNull());
    QCOMPARE(stActions.size(), 5);
    for (const QPointer<QAction> &lpAction : qAsConst(stActions))
        QVERIFY(lpAction.isNull());
    QCOMPARE(stTexts, QStringList({CBLLAppMenu::tr("SoftHelp"), CBLLAppMenu::tr("UpdateCheck"), CBLLAppMenu::tr("FeedBack"),
                                   CBLLAppMenu::tr("AboutUs"), CBLLAppMenu::tr("CommonSetting")}));
    // The style sheet reached the menu.
    QCOMPARE(nPixelSize, 13);
    // The visible menu lies 20 pixels inside the transparent shadow margin.
    const QRect stVisible = stGeometry.adjusted(20, 20, -20, -20);
    if (fromButton) {
        const QPoint stButton = lpButton->mapToGlobal(QPoint(0, 0));
        QCOMPARE(stVisible.topLeft(), QPoint(stButton.x() - 10, stButton.y() + lpButton->height()));
    } else {
        QVERIFY2(qAbs(stVisible.center().x() - stCursor.x()) <= 1,
                 qPrintable(QStringLiteral("%1 vs %2").arg(stVisible.center().x()).arg(stCursor.x())));
        QCOMPARE(stVisible.top(), stCursor.y() + 20);
    }
}

void TestAppMenu::aboutGuardedWhileOpen()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    CBLLAppMenu *lpMenu = CBLLAppMenu::instance();
    QVERIFY(lpMenu);

    QPointer<QDialog> lpFirst;
    QPointer<QDialog> lpSecond;
    QString szTip;
    bool blRefitted = false;
    const CModalWatch aboutWatch = inspectNextModal(
        [&](QDialog *lpDialog) {
            lpFirst = lpDialog;
            auto *lpWeb = qobject_cast<CQDlgWebViewTARV *>(lpDialog);
            QVERIFY(lpWeb);
            // The bundled about page loads and shows.
            QTRY_VERIFY_WITH_TIMEOUT(lpWeb->getUi().webEngineView->isVisible(), 20000);
            QTRY_VERIFY(lpWeb->size() != QSize(160, 160));
            QTest::qWait(300);
            saveOver(f.window(), lpWeb, QStringLiteral("about.png"));
            // A screen change re-fits the open dialog: centred on the window again.
            lpWeb->move(0, 0);
            QMetaObject::invokeMethod(f.window(), "sltDpiChangeHandled", Q_ARG(QRect, QRect()));
            const QPoint stOff = lpWeb->geometry().center() - f.window()->geometry().center();
            blRefitted = qAbs(stOff.x()) <= 1 && qAbs(stOff.y()) <= 1;
            // A second request while it is open only tells the user.
            const CModalWatch tipWatch = inspectNextModal(
                [&](QDialog *lpTip) {
                    szTip = tipText(lpTip);
                    saveOver(f.window(), lpTip, QStringLiteral("about_busy_tip.png"));
                },
                QStringLiteral("btnOK_2"));
            lpMenu->sltAboutUs();
            QVERIFY(lpFirst && lpFirst->isVisible());
        },
        QStringLiteral("Esc"));
    lpMenu->sltAboutUs();
    QCOMPARE(szTip, CBLLAppMenu::tr("CQDlgWebViewTARV is using"));
    QVERIFY(blRefitted);
    // Gone once closed, and the next request makes a new one.
    QVERIFY(lpFirst.isNull());
    const CModalWatch secondWatch = inspectNextModal([&](QDialog *lpDialog) { lpSecond = lpDialog; }, QStringLiteral("Esc"));
    lpMenu->sltAboutUs();
    QVERIFY(lpSecond.isNull());
    QVERIFY(f.window()->findChildren<CQDlgWebViewTARV *>().isEmpty());
    // Each visit's bridge went with its dialog.
    QVERIFY(lpMenu->findChildren<CQJSAboutUs *>().isEmpty());
}

void TestAppMenu::feedbackKeptAndBagCleared()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    CBLLAppMenu *lpMenu = CBLLAppMenu::instance();
    CQJSPageParams::instance()->insert(QStringLiteral("left"), QStringLiteral("over"));
    QList<QDialog *> stShown;
    QList<QObject *> stPages;
    for (int i = 0; i < 2; ++i) {
        const CModalWatch watch = inspectNextModal(
            [&](QDialog *lpDialog) {
                stShown << lpDialog;
                stPages << static_cast<CQDlgWebViewTARV *>(lpDialog)->getUi().webEngineView->page();
            },
            QStringLiteral("Esc"));
        lpMenu->sltFeedBack();
        QCOMPARE(CQJSPageParams::instance()->toJson(), QStringLiteral("{}"));
    }
    QCOMPARE(stShown.size(), 2);
    QCOMPARE(stShown.at(0), stShown.at(1));
    // Shown again, it loads a fresh page.
    QVERIFY(stPages.at(0) != stPages.at(1));
    QCOMPARE(static_cast<QDialog *>(lpMenu->feedbackDialog()), stShown.at(0));
    QVERIFY(lpMenu->feedbackDialog()->isHidden());
}

void TestAppMenu::commonSettingEntry()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    whenMenuShows(f.window(), [](QMenu *lpMenu) {
        QTest::mouseClick(lpMenu, Qt::LeftButton, Qt::NoModifier, lpMenu->actionGeometry(lpMenu->actions().at(4)).center());
    });
    f.widget<QPushButton>("btnAppMenu")->click();
    // The window's common settings, shown without a modal loop of their own.
    auto *lpDialog = f.window()->findChild<CQDlgCommonSetting *>();
    QVERIFY(lpDialog);
    QTRY_VERIFY(lpDialog->isVisible());
    lpDialog->reject();
}

void TestAppMenu::updateEntryAsBottomButton_data()
{
    QTest::addColumn<bool>("fromMenu");
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("started");
    QTest::newRow("menu, newer") << true << "5.1.2" << true;
    QTest::newRow("button, newer") << false << "5.1.2" << true;
    QTest::newRow("menu, latest") << true << "5.1.1" << false;
    QTest::newRow("button, latest") << false << "5.1.1" << false;
    // No version configured at all (the default): no newer one, and it is said.
    QTest::newRow("menu, none configured") << true << QString() << false;
}

void TestAppMenu::updateEntryAsBottomButton()
{
    QFETCH(bool, fromMenu);
    QFETCH(QString, server);
    QFETCH(bool, started);
    CWindowFixture f;
    QVERIFY(f.showAt());
    QTRY_VERIFY(f.window()->isStartUpFinished());
    // Announced after start: only the manual check's fresh query sees it.
    if (!server.isNull())
        writeService(QStringLiteral("server/version"), server);

    QString szAsked;
    const CModalWatch watch = inspectNextModal([&](QDialog *lpDialog) { szAsked = tipText(lpDialog); },
                     started ? QStringLiteral("btnOK") : QStringLiteral("btnOK_2"));
    if (fromMenu) {
        whenMenuShows(f.window(), [](QMenu *lpMenu) {
            QTest::mouseClick(lpMenu, Qt::LeftButton, Qt::NoModifier, lpMenu->actionGeometry(lpMenu->actions().at(1)).center());
        });
        f.widget<QPushButton>("btnAppMenu")->click();
    } else {
        // Hidden while the installed version is the latest, but wired all the same.
        f.widget<QPushButton>("btnUpDate")->click();
    }
    QVERIFY(watch.answered());
    QCOMPARE(szAsked, started ? CBLLAppUpdate::tr("New version detected, update or not?")
                              : CBLLAppUpdate::tr("It is already the latest version!"));
    const QString szRecord = f.home() + "/data/TolvaneOne/TarvUp.args";
    if (started) {
        QVERIFY(!f.window()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(szRecord), 10000);
    } else {
        QVERIFY(f.window()->isVisible());
        QVERIFY(!QFileInfo::exists(szRecord));
    }
}

void TestAppMenu::webButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    const QString szProduct = QStringLiteral("btnOfficeWeb");
    const QString szPage = QStringLiteral("addresses/productPage");
    QTest::newRow("product, https") << szProduct << szPage << "https://product.example/p?a=1" << "https://product.example/p?a=1";
    QTest::newRow("product, http") << szProduct << szPage << "http://product.example/" << "http://product.example/";
    QTest::newRow("product, file") << szProduct << szPage << "file:///etc/passwd" << QString();
    QTest::newRow("product, script") << szProduct << szPage << "javascript:alert(1)" << QString();
    QTest::newRow("product, none") << szProduct << szPage << QString() << QString();
    const QString szSupport = QStringLiteral("btnOnlineKeFu");
    const QString szChat = QStringLiteral("addresses/support");
    QTest::newRow("support, https") << szSupport << szChat << "https://support.example/chat" << "https://support.example/chat";
    QTest::newRow("support, file") << szSupport << szChat << "file:///etc/passwd" << QString();
    QTest::newRow("support, none") << szSupport << szChat << QString() << QString();
}

void TestAppMenu::webButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, setting);
    QFETCH(QString, address);
    QFETCH(QString, opened);
    CWindowFixture f;
    QVERIFY(f.showAt());
    writeService(setting, address);
    CQServiceMgr::instance()->serverConfig()->setProductPageUrl(address);
    auto *lpAdvert = f.widget<QWidget>("webAdv");
    lpAdvert->hide();
    f.widget<QPushButton>(button)->click();
    // The product page button also brings the advert view back, once its address opened.
    QCOMPARE(lpAdvert->isVisible(), button == QLatin1String("btnOfficeWeb") && !opened.isEmpty());
    QCOMPARE(m_recorder.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

void TestAppMenu::tutorial_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("opened");
    QTest::newRow("https") << "https://help.example/tutorial" << "https://help.example/tutorial";
    QTest::newRow("file") << "file:///etc/passwd" << QString();
    QTest::newRow("script") << "javascript:alert(1)" << QString();
    QTest::newRow("none") << QString() << QString();
}

void TestAppMenu::tutorial()
{
    QFETCH(QString, address);
    QFETCH(QString, opened);
    // The tutorial's address is an installation setting, read when the service root starts.
    QTemporaryDir stHome;
    qputenv("HOME", stHome.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", (stHome.path() + "/data").toLocal8Bit());
    const QString szIni = serviceSettingsFile(QString::fromLatin1(kProductDataId));
    QVERIFY(QDir().mkpath(QFileInfo(szIni).absolutePath()));
    QSettings(szIni, QSettings::IniFormat).setValue(QStringLiteral("addresses/tutorial"), address);
    CQSrvProduct stProduct;
    CBLLAppMenu stMenu;
    stMenu.sltSoftHelp();
    QCOMPARE(m_recorder.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
}

VELMO_FORM_TEST_MAIN(TestAppMenu)
#include "tst_appmenu_gui.moc"
