/*
 * Drives the web dialog through real page loads and checks its size, its visible parts and the
 * cookies it sends. One product and one local server are set up before the first test and kept to
 * the end. A loading test puts an address in a bridge, hands the bridge to a dialog and waits
 * until the page or the error frame is up. The server's request counts and the engine's cookies
 * outlast a single test, so counts are compared with one taken beforehand, and the cookie test has
 * to run first. The layout tests call the dialog directly and load no page.
 */
#include "CQDlgWebViewTARV.h"
#include "CQSrvProduct.h"
#include "QUIWebEngineView.h"
#include "support/FakeCompositing.h"
#include "support/FormTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"

#include <QNetworkCookie>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEngineProfile>
#include <QtTest>

#include <memory>

// The web-page dialog on the real browser engine: the blank first page, the
// page, error and loading states, staleness against a local HTTP responder and
// fitting at a device pixel ratio of 1.5 (set for the whole process). The
// bundled pages talking to their bridges are in tst_webbridges_gui.

namespace {

const QByteArray kPage = "<html><body style='margin:0'><div style='width:300px;height:200px'>page</div></body></html>";

} // namespace

class TestWebDialog : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Has to stay the first test: Qt Test runs the slots in the order they are declared, and only
    // the first dialog of the process clears the cookies. A test that opened a dialog earlier
    // would use that up.
    void onlyFirstDialogClearsCookies();
    void loadStates_data();
    void loadStates();
    void refreshButtonLoadsAgain();
    void staleDialogRefreshesWithoutCookies();
    void fitsContent_data();
    void fitsContent();
    void shadowBandOnlyWithCompositor_data();
    void shadowBandOnlyWithCompositor();

private:
    // Declared first and so destroyed last: the folder HOME points to outlives the product and the
    // server.
    QTemporaryDir m_home{testHomeTemplate()};
    std::unique_ptr<CQSrvProduct> m_product;
    LocalHttpServer m_server;
    CUrlRecorder m_recorder{{"http", "https", "file", "foo"}};
};

void TestWebDialog::initTestCase()
{
    // Set before the product is created, so that whatever looks up HOME from then on gets the
    // temporary folder.
    qputenv("HOME", m_home.path().toLocal8Bit());
    m_product = std::make_unique<CQSrvProduct>();
    QVERIFY(m_server.listen());
    m_server.setResponse("/page", 200, kPage, "text/html");
    // With no-store each load has to reach the server, which is what lets the tests count loads by
    // requests. The cookie is set again by each answer, so a load that sent none still leaves s=1
    // behind for the next one.
    m_server.setExtraHeaders("/page", "Set-Cookie: s=1; Path=/\r\nCache-Control: no-store\r\n");
}

void TestWebDialog::cleanupTestCase()
{
    // Ends the product while the test run is still going on, instead of leaving it to the
    // destruction of the test object.
    m_product.reset();
}

void TestWebDialog::init()
{
    // Runs before each test function and also before each data row, so addresses recorded by one
    // row are not carried into the next.
    m_recorder.opened.clear();
}

void TestWebDialog::onlyFirstDialogClearsCookies()
{
    // A cookie the engine holds before the first dialog of the process.
    QUIWebEngineView view;
    QSignalSpy blank(&view, &QWebEngineView::loadFinished);
    view.setUrl(QUrl("about:blank"));
    QTRY_VERIFY(!blank.isEmpty());
    QWebEngineCookieStore *lpCookies = view.page()->profile()->cookieStore();
    // Setting a cookie is asynchronous. Without the wait for this signal the dialog could open
    // before the cookie exists, and the missing header checked below would prove nothing.
    QSignalSpy added(lpCookies, &QWebEngineCookieStore::cookieAdded);
    QNetworkCookie stOld("old", "1");
    stOld.setDomain("127.0.0.1");
    stOld.setPath("/");
    lpCookies->setCookie(stOld, QUrl(m_server.url("/")));
    QTRY_VERIFY(!added.isEmpty());

    CTestBridge bridge;
    bridge.szUrl = m_server.url("/page");
    {
        // The inner block destroys the first dialog before the second is opened. An empty Cookie
        // header means that "old=1" was cleared before the page was requested, not merely at some
        // later time.
        auto lpFirst = openWebDialog(&bridge);
        QVERIFY(waitWebDialogShown(lpFirst.get()));
        QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray());
    }
    // The page set a cookie; a later dialog keeps it.
    CTestBridge second;
    second.szUrl = m_server.url("/page");
    auto lpSecond = openWebDialog(&second);
    QVERIFY(waitWebDialogShown(lpSecond.get()));
    // Exactly s=1: the cookie from the first dialog's answer is still there, and the old one has
    // not come back.
    QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray("s=1"));
}

void TestWebDialog::loadStates_data()
{
    QTest::addColumn<bool>("reachable");
    QTest::addColumn<bool>("titleBar");
    QTest::addColumn<bool>("titleShown");
    QTest::newRow("page without title bar") << true << false << false;
    QTest::newRow("page with title bar") << true << true << true;
    // The bridge asks for no title bar here, yet the error page shows one.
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
    // The server is shared by the tests and rows, so only the difference from this count says
    // anything about this dialog.
    const int nRequests = m_server.requestCount("/page");
    // Built by hand and not through openWebDialog, because the checks below need the dialog as it
    // is before the real load starts: 160 x 160 with the loading part visible.
    auto lpDialog = std::make_unique<CQDlgWebViewTARV>(nullptr, false);
    // A copy of the generated struct. It holds pointers to widgets that belong to the dialog, so
    // it is usable only as long as the dialog lives.
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    bridge.attach(lpDialog.get());
    lpDialog->setJSObject(&bridge);
    QCOMPARE(lpDialog->size(), QSize(160, 160));
    QVERIFY(!ui.uiLoading->isHidden());
    // The blank first page's end starts the real load, even when it reports failure.
    lpDialog->sltLoadFinished(false);
    QCOMPARE(lpDialog->windowTitle(), QStringLiteral("Test page"));
    lpDialog->show();
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QCOMPARE(!ui.uiTitle->isHidden(), titleShown);
    QCOMPARE(!ui.uiLine->isHidden(), titleShown);
    QVERIFY(ui.uiLoading->isHidden());
    if (reachable) {
        // One request and no more: the dialog must not load the address twice on its way from the
        // blank page.
        QCOMPARE(m_server.requestCount("/page"), nRequests + 1);
        QVERIFY(ui.uiErrorFrame->isHidden());
        QVERIFY(lpDialog->showsAllowedPage());
    } else {
        QVERIFY(ui.webEngineView->isHidden());
        // The error page has a fixed size, as there is no page content to fit.
        QCOMPARE(lpDialog->size(), QSize(448, 308));
        QCOMPARE(ui.labAppTilte->text(), QStringLiteral("Test page"));
    }
}

void TestWebDialog::refreshButtonLoadsAgain()
{
    CTestBridge bridge;
    bridge.szUrl = unreachableUrl();
    auto lpDialog = openWebDialog(&bridge);
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(!ui.uiErrorFrame->isHidden());
    // The stored address is used again; the bridge is not asked.
    bridge.szUrl = m_server.url("/page");
    // Created before the click so that a load starting at once is not missed.
    QSignalSpy started(ui.webEngineView, &QWebEngineView::loadStarted);
    QTest::mouseClick(ui.uiErrorRefresh, Qt::LeftButton);
    // The click itself puts the dialog back to its loading size and state; these checks run before
    // the event loop has had a chance to report on the new load.
    QCOMPARE(lpDialog->size(), QSize(160, 160));
    QVERIFY(!ui.uiLoading->isHidden() && ui.uiErrorFrame->isHidden());
    QTRY_VERIFY(!started.isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(!ui.uiErrorFrame->isHidden(), 20000);
}

void TestWebDialog::staleDialogRefreshesWithoutCookies()
{
    CTestBridge bridge;
    bridge.szUrl = m_server.url("/page");
    auto lpDialog = openWebDialog(&bridge, true);
    const Ui_CQDlgWebViewTARV ui = lpDialog->getUi();
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    // The second argument of openWebDialog decides whether this timer exists; the end of the test
    // checks the dialog opened with false.
    auto *lpTimer = lpDialog->findChild<QTimer *>();
    QVERIFY(lpTimer && lpTimer->isActive());
    QCOMPARE(lpTimer->interval(), CQDlgWebViewTARV::kStaleAfterMs);

    // Fresh: the reload keeps the cookie the page set.
    const int nRequests = m_server.requestCount("/page");
    lpDialog->showLoading();
    lpDialog->refresh();
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/page"), nRequests + 1, 20000);
    QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray("s=1"));
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(!lpDialog->isStale());

    // Five minutes after the last load it is stale; the next refresh starts without cookies.
    lpTimer->start(0);
    QTRY_VERIFY(lpDialog->isStale());
    // The timer stops once the dialog is stale; nothing more can change until a refresh.
    QVERIFY(!lpTimer->isActive());
    lpDialog->showLoading();
    lpDialog->refresh();
    // The mark is cleared by the refresh call itself, before the new request has been answered.
    QVERIFY(!lpDialog->isStale());
    // Two more than the count taken before the first reload: one fresh reload and one stale one.
    QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/page"), nRequests + 2, 20000);
    QCOMPARE(m_server.lastRequestHeader("/page", "Cookie"), QByteArray());
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(!ui.webEngineView->isHidden());

    // A dialog without the timer never becomes stale.
    CTestBridge other;
    other.szUrl = m_server.url("/page");
    auto lpPlain = openWebDialog(&other, false);
    QVERIFY(waitWebDialogShown(lpPlain.get()));
    QVERIFY(!lpPlain->findChild<QTimer *>());
}

void TestWebDialog::fitsContent_data()
{
    QTest::addColumn<QSizeF>("content");
    QTest::addColumn<bool>("clampTop");
    QTest::addColumn<bool>("clampLeft");
    // Content sizes are in device pixels. At 1.5, 600 x 450 becomes 400 x 300, while a width of
    // 4000 becomes 2666.67 and is cut to 2666.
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
    // The expected sizes below divide by 1.5, so a run at another ratio stops here and not at a
    // puzzling size.
    QCOMPARE(lpScreen->devicePixelRatio(), 1.5);
    const QWidget *lpView = dialog.getUi().webEngineView;
    // Both sizes are read before the call, which changes them.
    const QSize stBefore = dialog.size();
    const QSize stView = lpView->rect().size();
    dialog.sltContentsSizeChanged(content);
    // The dialog changes by the difference between page and view, so the space around the view
    // keeps its size. A view 100 wide and a page 400 wide make the dialog 300 wider.
    const QSize stGrowth(int(content.width() / 1.5) - stView.width(), int(content.height() / 1.5) - stView.height());
    QCOMPARE(dialog.size(), stBefore + stGrowth);
    const QRect stAvailable = lpScreen->availableGeometry();
    // A dialog taller than the screen is aligned at the bottom: its y becomes negative and the top
    // runs off. One that is too wide starts at the left edge and runs off on the right.
    if (clampTop)
        QCOMPARE(dialog.y(), stAvailable.height() - dialog.height());
    else
        QVERIFY(dialog.y() + dialog.height() <= stAvailable.height());
    if (clampLeft)
        QCOMPARE(dialog.x(), stAvailable.x());
}

void TestWebDialog::shadowBandOnlyWithCompositor_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::newRow("compositing") << true;
    QTest::newRow("none") << false;
}

// The band around the page holds a translucent shadow; with nothing to blend
// it with the desktop it would show black, so the dialog keeps none.
void TestWebDialog::shadowBandOnlyWithCompositor()
{
    QFETCH(bool, compositing);
    // In place before the dialog is built, since the margins are read straight after construction
    // without showing it.
    CFakeCompositing stCompositing(compositing);
    CQDlgWebViewTARV dialog(nullptr, false);
    QCOMPARE(dialog.getUi().uiFrame->layout()->contentsMargins().isNull(), !compositing);
}

VELMO_WEB_DIALOG_TEST_MAIN(TestWebDialog)

#include "tst_webdialog_gui.moc"
