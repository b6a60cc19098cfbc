#include "CQDlgWebViewTARV.h"
#include "CQJSAboutUs.h"
#include "CQJSFeedBack.h"
#include "CQSrvProduct.h"
#include "CQWebPage.h"
#include "QUIWebEngineView.h"
#include "support/FormTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/WebTestSupport.h"

#include <QNetworkCookie>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QtTest>

#include <memory>

// The web-page dialog with its bridges on the real browser engine: the blank
// first page, the page, error and loading states, staleness against a local
// HTTP responder, fitting at a device pixel ratio of 1.5 (set for the whole
// process), the bundled pages talking to their bridges, and where a page may go.
// With VELMO_SHOTS_DIR set it writes pictures of the about, feedback and error pages there.

namespace {

// A bridge whose address and title bar the test chooses.
class CTestBridge : public CQJSBase
{
public:
    QString szUrl;
    bool blTitleBar = false;
    QString url() override { return szUrl; }
    QString title() override { return QStringLiteral("Test page"); }
    bool showTitleBar() override { return blTitleBar; }
};

// The address of a port nothing listens on.
QString unreachableUrl()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 nPort = server.serverPort();
    server.close();
    return QStringLiteral("http://127.0.0.1:%1/gone").arg(nPort);
}

const QByteArray kPage = "<html><body style='margin:0'><div style='width:300px;height:200px'>page</div></body></html>";

} // namespace

class TestWebDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void onlyFirstDialogClearsCookies();
    void loadStates_data();
    void loadStates();
    void refreshButtonLoadsAgain();
    void staleDialogRefreshesWithoutCookies();
    void fitsContent_data();
    void fitsContent();
    void pageClosesDialogWithResult();
    void bridgeSlotsServeOnlyTheirPage();
    void openUrlTakesOnlyWebAddresses();
    void navigationStaysHome();
    void shots();

private:
    std::unique_ptr<CQDlgWebViewTARV> open(CQJSBase *lpBridge, bool blStale = false);
    static bool waitShown(CQDlgWebViewTARV *lpDialog);
    static QVariant runJs(CQDlgWebViewTARV *lpDialog, const QString &szCode);
    static bool waitBridge(CQDlgWebViewTARV *lpDialog);
    void shoot(QWidget *lpWidget, const QString &szName);

    QTemporaryDir m_home;
    std::unique_ptr<CQSrvProduct> m_product;
    LocalHttpServer m_server;
    CUrlRecorder m_recorder{{"http", "https", "file", "foo"}};
};

void TestWebDialog::initTestCase()
{
    qputenv("HOME", m_home.path().toLocal8Bit());
    m_product = std::make_unique<CQSrvProduct>();
    QVERIFY(m_server.listen());
    m_server.setResponse("/page", 200, kPage, "text/html");
    m_server.setExtraHeaders("/page", "Set-Cookie: s=1; Path=/\r\nCache-Control: no-store\r\n");
}

void TestWebDialog::cleanupTestCase()
{
    m_product.reset();
}

void TestWebDialog::init()
{
    m_recorder.opened.clear();
}

std::unique_ptr<CQDlgWebViewTARV> TestWebDialog::open(CQJSBase *lpBridge, bool blStale)
{
    auto lpDialog = std::make_unique<CQDlgWebViewTARV>(nullptr, blStale);
    lpBridge->attach(lpDialog.get());
    lpDialog->setJSObject(lpBridge);
    lpDialog->show();
    return lpDialog;
}

bool TestWebDialog::waitShown(CQDlgWebViewTARV *lpDialog)
{
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    return QTest::qWaitFor([&] { return !ui.webEngineView->isHidden() || !ui.uiErrorFrame->isHidden(); }, 20000);
}

QVariant TestWebDialog::runJs(CQDlgWebViewTARV *lpDialog, const QString &szCode)
{
    return runPageScript(lpDialog->getUi().webEngineView->page(), szCode);
}

bool TestWebDialog::waitBridge(CQDlgWebViewTARV *lpDialog)
{
    return waitPageBridge(lpDialog->getUi().webEngineView->page(), 10000);
}

void TestWebDialog::onlyFirstDialogClearsCookies()
{
    // A cookie the engine holds before the first dialog of the process.
    QUIWebEngineView view;
    QSignalSpy blank(&view, &QWebEngineView::loadFinished);
    view.setUrl(QUrl("about:blank"));
    QTRY_VERIFY(!blank.isEmpty());
    QWebEngineCookieStore *lpCookies = view.page()->profile()->cookieStore();
    QSignalSpy added(lpCookies, &QWebEngineCookieStore::cookieAdded);
    QNetworkCookie stOld("old", "1");
    stOld.setDomain("127.0.0.1");
    stOld.setPath("/");
    lpCookies->setCookie(stOld, QUrl(m_server.url("/")));
    QTRY_VERIFY(!added.isEmpty());

    CTestBridge bridge;
    bridge.szUrl = m_server.url("/page");
    {
        auto lpFirst = open(&bridge);
        QVERIFY(waitShown(lpFirst.get()));
        QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray());
    }
    // The page set a cookie; a later dialog keeps it.
    CTestBridge second;
    second.szUrl = m_server.url("/page");
    auto lpSecond = open(&second);
    QVERIFY(waitShown(lpSecond.get()));
    QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray("s=1"));
}

void TestWebDialog::loadStates_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<bool>("titleShown");
    QTest::newRow("page without title bar") << true << false << false;
    QTest::newRow("page with title bar") << true << true << true;
    QTest::newRow("error page, title bar anyway") << false << false << true;
}

void TestWebDialog::loadStates()
{
    QFETCH(bool, reachable);
    QFETCH(bool, titleBar);
    QFETCH(bool, titleShown);
    CTestBridge bridge;
    bridge.szUrl = reachable ? m_server.url("/page") : unreachableUrl();
    bridge.blTitleBar = titleBar;
    const int nRequests = m_server.requestCount("/page");
    auto lpDialog = std::make_unique<CQDlgWebViewTARV>(nullptr, false);
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    bridge.attach(lpDialog.get());
    lpDialog->setJSObject(&bridge);
    QCOMPARE(lpDialog->size(), QSize(160, 160));
    QVERIFY(!ui.uiLoading->isHidden());
    // The blank first page's end starts the real load, even when it reports failure.
    lpDialog->sltLoadFinished(false);
    QCOMPARE(lpDialog->windowTitle(), QStringLiteral("Test page"));
    lpDialog->show();
    QVERIFY(waitShown(lpDialog.get()));
    QCOMPARE(!ui.uiTitle->isHidden(), titleShown);
    QCOMPARE(!ui.uiLine->isHidden(), titleShown);
    QVERIFY(ui.uiLoading->isHidden());
    if (reachable) {
        QCOMPARE(m_server.requestCount("/page"), nRequests + 1);
        QVERIFY(ui.uiErrorFrame->isHidden());
        QVERIFY(lpDialog->showsAllowedPage());
    } else {
        QVERIFY(ui.webEngineView->isHidden());
        QCOMPARE(lpDialog->size(), QSize(448, 308));
        QCOMPARE(ui.labAppTilte->text(), QStringLiteral("Test page"));
    }
}

void TestWebDialog::refreshButtonLoadsAgain()
{
    CTestBridge bridge;
    bridge.szUrl = unreachableUrl();
    auto lpDialog = open(&bridge);
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    QVERIFY(waitShown(lpDialog.get()));
    QVERIFY(!ui.uiErrorFrame->isHidden());
    // The stored address is used again; the bridge is not asked.
    bridge.szUrl = m_server.url("/page");
    QSignalSpy started(ui.webEngineView, &QWebEngineView::loadStarted);
    QTest::mouseClick(ui.uiErrorRefresh, Qt::LeftButton);
    QCOMPARE(lpDialog->size(), QSize(160, 160));
    QVERIFY(!ui.uiLoading->isHidden() && ui.uiErrorFrame->isHidden());
    QTRY_VERIFY(!started.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!ui.uiErrorFrame->isHidden(), 20000);
}

void TestWebDialog::staleDialogRefreshesWithoutCookies()
{
    CTestBridge bridge;
    bridge.szUrl = m_server.url("/page");
    auto lpDialog = open(&bridge, true);
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    QVERIFY(waitShown(lpDialog.get()));
    auto *lpTimer = lpDialog->findChild<QTimer *>();
    QVERIFY(lpTimer && lpTimer->isActive());
    QCOMPARE(lpTimer->interval(), CQDlgWebViewTARV::kStaleAfterMs);

    // Fresh: the reload keeps the cookie the page set.
    const int nRequests = m_server.requestCount("/page");
    lpDialog->showLoading();
    lpDialog->refresh();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/page"), nRequests + 1, 20000);
    QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray("s=1"));
    QVERIFY(waitShown(lpDialog.get()));
    QVERIFY(!lpDialog->isStale());

    // Five minutes after the last load it is stale; the next refresh starts without cookies.
    lpTimer->start(0);
    QTRY_VERIFY(lpDialog->isStale());
    QVERIFY(!lpTimer->isActive());
    lpDialog->showLoading();
    lpDialog->refresh();
    QVERIFY(!lpDialog->isStale());
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/page"), nRequests + 2, 20000);
    QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray());
    QVERIFY(waitShown(lpDialog.get()));
    QVERIFY(!ui.webEngineView->isHidden());

    // A dialog without the timer never becomes stale.
    CTestBridge other;
    other.szUrl = m_server.url("/page");
    auto lpPlain = open(&other, false);
    QVERIFY(waitShown(lpPlain.get()));
    QVERIFY(!lpPlain->findChild<QTimer *>());
}

void TestWebDialog::fitsContent_data()
{
    QTest::addColumn<QSizeF>("content");
    QTest::addColumn<bool>("clampTop");
    QTest::addColumn<bool>("clampLeft");
    QTest::newRow("600 x 450 at 1.5 is 400 x 300") << QSizeF(600, 450) << false << false;
    QTest::newRow("taller than the screen") << QSizeF(600, 3000) << true << false;
    QTest::newRow("wider than the screen") << QSizeF(4000, 450) << false << true;
}

void TestWebDialog::fitsContent()
{
    QFETCH(QSizeF, content);
    QFETCH(bool, clampTop);
    QFETCH(bool, clampLeft);
    CQDlgWebViewTARV dialog(nullptr, false);
    QScreen *lpScreen = dialog.screen();
    QCOMPARE(lpScreen->devicePixelRatio(), 1.5);
    const QWidget *lpView = dialog.getUi().webEngineView;
    const QSize stBefore = dialog.size();
    const QSize stView = lpView->rect().size();
    dialog.sltContentsSizeChanged(content);
    const QSize stGrowth(int(content.width() / 1.5) - stView.width(), int(content.height() / 1.5) - stView.height());
    QCOMPARE(dialog.size(), stBefore + stGrowth);
    const QRect stAvailable = lpScreen->availableGeometry();
    if (clampTop)
        QCOMPARE(dialog.y(), stAvailable.height() - dialog.height());
    else
        QVERIFY(dialog.y() + dialog.height() <= stAvailable.height());
    if (clampLeft)
        QCOMPARE(dialog.x(), stAvailable.x());
}

void TestWebDialog::pageClosesDialogWithResult()
{
    // The bundled feedback page's submit button closes the dialog through the bridge with 1.
    CQJSFeedBack bridge;
    CQDlgWebViewTARV dialog(nullptr, true);
    bridge.attach(&dialog);
    dialog.setJSObject(&bridge);
    QTimer::singleShot(0, [&] {
        if (waitShown(&dialog) && waitBridge(&dialog))
            dialog.getUi().webEngineView->page()->runJavaScript("document.getElementById('ok').click()");
    });
    QTimer::singleShot(60000, &dialog, [&] { dialog.done(-1); });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(dialog.getUi().webEngineView->isHidden());
}

void TestWebDialog::bridgeSlotsServeOnlyTheirPage()
{
    // A bridge whose dialog shows none of its pages does nothing.
    CTestBridge bridge;
    CQDlgWebViewTARV dialog(nullptr, false);
    bridge.attach(&dialog);
    dialog.show();
    QVERIFY(!dialog.showsAllowedPage());
    QVERIFY(bridge.sltGetSystemInfo().isEmpty());
    bridge.sltWebClose(1);
    QVERIFY(dialog.isVisible());

    // Its own page gets the service's system information through the channel.
    CQJSAboutUs about;
    auto lpAbout = open(&about);
    QVERIFY(waitShown(lpAbout.get()));
    QVERIFY(waitBridge(lpAbout.get()));
    QVERIFY(lpAbout->showsAllowedPage());
    runJs(lpAbout.get(), "document.getElementById('getSystemInfo').click()");
    QTRY_VERIFY(runJs(lpAbout.get(), "document.getElementById('systemInfo').textContent").toString()
                    .contains(QSysInfo::kernelVersion()));

    // Dialog gone first: the bridge outlives it and does nothing.
    lpAbout.reset();
    QVERIFY(!about.dialog());
    about.sltWebClose(1);
    about.sltClientCallInstallJS("1");
    QVERIFY(about.sltGetSystemInfo().isEmpty());
}

void TestWebDialog::openUrlTakesOnlyWebAddresses()
{
    CQJSFeedBack bridge;
    auto lpDialog = open(&bridge, true);
    QVERIFY(waitShown(lpDialog.get()));
    QVERIFY(waitBridge(lpDialog.get()));
    for (const char *lpUrl : {"file:///etc/passwd", "foo:bar", "javascript:alert(1)", "https://a.example/x?y=1"})
        runJs(lpDialog.get(), QStringLiteral("bridge.sltOpenUrl('%1')").arg(QLatin1String(lpUrl)));
    QTRY_COMPARE(m_recorder.opened, QList<QUrl>{QUrl("https://a.example/x?y=1")});
}

void TestWebDialog::navigationStaysHome()
{
    // One page tries each way out in turn; only a bundled page beside it is taken.
    const QString szLink = QStringLiteral("var a=document.createElement('a');a.href='%1';document.body.appendChild(a);a.click();");
    const struct
    {
        QString szScript;
        QString szOpened;
    } tries[] = {
        {"location.href='file:///etc/passwd'", ""},
        {"location.href='foo:bar'", ""},
        {szLink.arg("file:///etc/passwd"), ""},
        {szLink.arg("https://other.example/p"), "https://other.example/p"},
        {"location.href='https://other.example/q'", ""},
    };
    CQJSAboutUs bridge;
    auto lpDialog = open(&bridge);
    QVERIFY(waitShown(lpDialog.get()));
    QVERIFY(waitBridge(lpDialog.get()));
    QWebEnginePage *lpPage = lpDialog->getUi().webEngineView->page();
    for (const auto &attempt : tries) {
        m_recorder.opened.clear();
        runJs(lpDialog.get(), attempt.szScript);
        if (attempt.szOpened.isEmpty())
            QTest::qWait(300); // a refused navigation leaves no signal to wait for
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_recorder.opened, QList<QUrl>{QUrl(attempt.szOpened)}, 10000);
        QCOMPARE(lpPage->url().fileName(), QStringLiteral("about.html"));
        QCOMPARE(m_recorder.opened, attempt.szOpened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(attempt.szOpened)});
        QVERIFY2(lpDialog->getUi().uiErrorFrame->isHidden(), qPrintable(attempt.szScript));
    }
    runJs(lpDialog.get(), szLink.arg("feedback.html"));
    QTRY_COMPARE_WITH_TIMEOUT(lpPage->url().fileName(), QStringLiteral("feedback.html"), 10000);
    QVERIFY(lpDialog->showsAllowedPage());
}

void TestWebDialog::shots()
{
    if (qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR"))
        QSKIP("pictures only with VELMO_SHOTS_DIR set");
    CQJSAboutUs about;
    auto lpAbout = open(&about);
    QVERIFY(waitShown(lpAbout.get()) && waitBridge(lpAbout.get()));
    shoot(lpAbout.get(), "about");
    lpAbout.reset();

    CQJSFeedBack feedback;
    auto lpFeedback = open(&feedback, true);
    QVERIFY(waitShown(lpFeedback.get()) && waitBridge(lpFeedback.get()));
    shoot(lpFeedback.get(), "feedback");
    lpFeedback.reset();

    CTestBridge gone;
    gone.szUrl = unreachableUrl();
    auto lpError = open(&gone);
    QVERIFY(waitShown(lpError.get()));
    shoot(lpError.get(), "error");
}

void TestWebDialog::shoot(QWidget *lpWidget, const QString &szName)
{
    const QString szDir = qEnvironmentVariable("VELMO_SHOTS_DIR");
    QDir().mkpath(szDir);
    lpWidget->raise();
    QTest::qWait(800); // the page's compositor frame reaches the screen
    const QRect stFrame = lpWidget->frameGeometry();
    const QPixmap shot = lpWidget->screen()->grabWindow(0, stFrame.x(), stFrame.y(), stFrame.width(), stFrame.height());
    QVERIFY(shot.save(QDir(szDir).filePath(szName + ".png")));
}

int main(int argc, char *argv[])
{
    qputenv("QT_SCALE_FACTOR", "1.5");
    FormTest::prepareProcess();
    QApplication app(argc, argv);
    FormTest::prepareApplication();
    TestWebDialog tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_webdialog_gui.moc"
