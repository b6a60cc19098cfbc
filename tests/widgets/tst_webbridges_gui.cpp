#include "CQDlgWebViewTARV.h"
#include "CQJSAboutUs.h"
#include "CQJSFeedBack.h"
#include "CQSrvProduct.h"
#include "support/FormTestSupport.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The bundled pages of the web-page dialog talking to their bridges on the real
// browser engine, at a device pixel ratio of 1.5 (set for the whole process),
// and where a page may go. With VELMO_SHOTS_DIR set it writes pictures of the
// about, feedback and error pages there.

class TestWebBridges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void pageClosesDialogWithResult();
    void bridgeSlotsServeOnlyTheirPage();
    void openUrlTakesOnlyWebAddresses();
    void navigationStaysHome();
    void shots();

private:
    void shoot(QWidget *lpWidget, const QString &szName);

    QTemporaryDir m_home{testHomeTemplate()};
    std::unique_ptr<CQSrvProduct> m_product;
    CUrlRecorder m_recorder{{"http", "https", "file", "foo"}};
};

void TestWebBridges::initTestCase()
{
    qputenv("HOME", m_home.path().toLocal8Bit());
    m_product = std::make_unique<CQSrvProduct>();
}

void TestWebBridges::cleanupTestCase()
{
    m_product.reset();
}

void TestWebBridges::init()
{
    m_recorder.opened.clear();
}

void TestWebBridges::pageClosesDialogWithResult()
{
    // The bundled feedback page's submit button closes the dialog through the bridge with 1.
    CQJSFeedBack bridge;
    CQDlgWebViewTARV dialog(nullptr, true);
    bridge.attach(&dialog);
    dialog.setJSObject(&bridge);
    QTimer::singleShot(0, &dialog, [&] {
        if (waitWebDialogShown(&dialog) && waitDialogBridge(&dialog))
            dialog.getUi().webEngineView->page()->runJavaScript("document.getElementById('ok').click()");
    });
    QTimer::singleShot(60000, &dialog, [&] { dialog.done(-1); });
    QCOMPARE(dialog.exec(), 1);
    QVERIFY(dialog.getUi().webEngineView->isHidden());
}

void TestWebBridges::bridgeSlotsServeOnlyTheirPage()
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
    auto lpAbout = openWebDialog(&about);
    QVERIFY(waitWebDialogShown(lpAbout.get()));
    QVERIFY(waitDialogBridge(lpAbout.get()));
    QVERIFY(lpAbout->showsAllowedPage());
    runDialogScript(lpAbout.get(), "document.getElementById('getSystemInfo').click()");
    QTRY_VERIFY(runDialogScript(lpAbout.get(), "document.getElementById('systemInfo').textContent").toString()
                    .contains(QSysInfo::kernelVersion()));

    // Dialog gone first: the bridge outlives it and does nothing.
    lpAbout.reset();
    QVERIFY(!about.dialog());
    about.sltWebClose(1);
    about.sltClientCallInstallJS("1");
    QVERIFY(about.sltGetSystemInfo().isEmpty());
}

void TestWebBridges::openUrlTakesOnlyWebAddresses()
{
    CQJSFeedBack bridge;
    auto lpDialog = openWebDialog(&bridge, true);
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(waitDialogBridge(lpDialog.get()));
    for (const char *lpUrl : {"file:///etc/passwd", "foo:bar", "javascript:alert(1)", "https://a.example/x?y=1"})
        runDialogScript(lpDialog.get(), QStringLiteral("bridge.sltOpenUrl('%1')").arg(QLatin1String(lpUrl)));
    QTRY_COMPARE(m_recorder.opened, QList<QUrl>{QUrl("https://a.example/x?y=1")});
}

void TestWebBridges::navigationStaysHome()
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
    auto lpDialog = openWebDialog(&bridge);
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(waitDialogBridge(lpDialog.get()));
    QWebEnginePage *lpPage = lpDialog->getUi().webEngineView->page();
    for (const auto &attempt : tries) {
        m_recorder.opened.clear();
        runDialogScript(lpDialog.get(), attempt.szScript);
        if (attempt.szOpened.isEmpty())
            QTest::qWait(300); // a refused navigation leaves no signal to wait for
        else
            QTRY_COMPARE_WITH_TIMEOUT(m_recorder.opened, QList<QUrl>{QUrl(attempt.szOpened)}, 10000);
        QCOMPARE(lpPage->url().fileName(), QStringLiteral("about.html"));
        QCOMPARE(m_recorder.opened, attempt.szOpened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(attempt.szOpened)});
        QVERIFY2(lpDialog->getUi().uiErrorFrame->isHidden(), qPrintable(attempt.szScript));
    }
    runDialogScript(lpDialog.get(), szLink.arg("feedback.html"));
    QTRY_COMPARE_WITH_TIMEOUT(lpPage->url().fileName(), QStringLiteral("feedback.html"), 10000);
    QVERIFY(lpDialog->showsAllowedPage());
}

void TestWebBridges::shots()
{
    if (qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR"))
        QSKIP("pictures only with VELMO_SHOTS_DIR set");
    CQJSAboutUs about;
    auto lpAbout = openWebDialog(&about);
    QVERIFY(waitWebDialogShown(lpAbout.get()) && waitDialogBridge(lpAbout.get()));
    shoot(lpAbout.get(), "about");
    lpAbout.reset();

    CQJSFeedBack feedback;
    auto lpFeedback = openWebDialog(&feedback, true);
    QVERIFY(waitWebDialogShown(lpFeedback.get()) && waitDialogBridge(lpFeedback.get()));
    shoot(lpFeedback.get(), "feedback");
    lpFeedback.reset();

    CTestBridge gone;
    gone.szUrl = unreachableUrl();
    auto lpError = openWebDialog(&gone);
    QVERIFY(waitWebDialogShown(lpError.get()));
    shoot(lpError.get(), "error");
}

void TestWebBridges::shoot(QWidget *lpWidget, const QString &szName)
{
    const QString szDir = qEnvironmentVariable("VELMO_SHOTS_DIR");
    QDir().mkpath(szDir);
    lpWidget->raise();
    QTest::qWait(800); // the page's compositor frame reaches the screen
    const QRect stFrame = lpWidget->frameGeometry();
    const QPixmap shot = lpWidget->screen()->grabWindow(0, stFrame.x(), stFrame.y(), stFrame.width(), stFrame.height());
    QVERIFY(shot.save(QDir(szDir).filePath(szName + ".png")));
}

VELMO_WEB_DIALOG_TEST_MAIN(TestWebBridges)

#include "tst_webbridges_gui.moc"
