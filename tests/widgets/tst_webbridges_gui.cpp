#include "CQDlgWebViewTARV.h"
#include "CQJSAboutUs.h"
#include "CQJSFeedBack.h"
#include "CQSrvProduct.h"
#include "FeedbackDelivery.h"
#include "ServiceSettings.h"
#include "WebPagePolicy.h"
#include "support/FormTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"

#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <memory>

// The bundled pages of the web-page dialog talking to their bridges on the real
// browser engine, at a device pixel ratio of 1.5 (set for the whole process),
// where a page may go, what the pages show a user and where feedback goes. With
// VELMO_SHOTS_DIR set it writes pictures of the about, feedback (before and
// after submitting) and error pages there.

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
    void pagesShowTheProduct_data();
    void pagesShowTheProduct();
    void feedbackGoesWhereThePageSays_data();
    void feedbackGoesWhereThePageSays();
    void shots();

private:
    void shoot(QWidget *lpWidget, const QString &szName);
    // Types szText into the open feedback page, presses 提交 and returns the
    // status line once the program has answered.
    static QString submitFeedback(CQDlgWebViewTARV *lpDialog, const QString &szText);
    static QString feedbackFile();
    static QString bodyText(CQDlgWebViewTARV *lpDialog);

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

QString TestWebBridges::feedbackFile()
{
    return productDataFolder(QString::fromLatin1(kProductDataId)) + "/feedback.txt";
}

QString TestWebBridges::bodyText(CQDlgWebViewTARV *lpDialog)
{
    return runDialogScript(lpDialog, "document.body.innerText").toString();
}

QString TestWebBridges::submitFeedback(CQDlgWebViewTARV *lpDialog, const QString &szText)
{
    runDialogScript(lpDialog, QStringLiteral("window.lastFeedbackAnswer = undefined;"
                                             "document.getElementById('advice').value = %1;"
                                             "document.getElementById('submit').click()")
                                  .arg(jsStringLiteral(szText)));
    if (!QTest::qWaitFor([&] { return runDialogScript(lpDialog, "window.lastFeedbackAnswer !== undefined").toBool(); },
                         30000))
        return QString();
    return runDialogScript(lpDialog, "document.getElementById('status').textContent").toString();
}

void TestWebBridges::pageClosesDialogWithResult()
{
    // After a feedback was submitted, the page's 完成 closes the dialog through the bridge with 1.
    CQJSFeedBack bridge;
    CQDlgWebViewTARV dialog(nullptr, true);
    bridge.attach(&dialog);
    dialog.setJSObject(&bridge);
    QTimer::singleShot(0, &dialog, [&] {
        if (!waitWebDialogShown(&dialog) || !waitDialogBridge(&dialog))
            return;
        submitFeedback(&dialog, QStringLiteral("关闭前的反馈"));
        if (runDialogScript(&dialog, "!document.getElementById('ok').hidden").toBool())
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

void TestWebBridges::pagesShowTheProduct_data()
{
    QTest::addColumn<bool>("feedback");
    QTest::addColumn<QStringList>("shown");
    QTest::newRow("about") << false
                           << QStringList{"关于我们", "Velmo文件批量重命名", "版本 v5.1.1", "批量重命名", "运行环境",
                                          QSysInfo::kernelVersion(), "确定"};
    QTest::newRow("feedback") << true << QStringList{"问题反馈与建议", "取消", "提交"};
}

// What a user sees on the shipped pages: the program and its words, nothing
// of a developer's (parameters, sample links, connection notes, test buttons).
void TestWebBridges::pagesShowTheProduct()
{
    QFETCH(bool, feedback);
    QFETCH(QStringList, shown);
    CQJSAboutUs about;
    CQJSFeedBack feedbackBridge;
    auto lpDialog = feedback ? openWebDialog(&feedbackBridge, true) : openWebDialog(&about);
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(waitDialogBridge(lpDialog.get()));
    if (!feedback) // the system line comes from the bridge
        QTRY_VERIFY(!runDialogScript(lpDialog.get(), "document.getElementById('systemInfo').textContent").toString().isEmpty());
    const QString szText = bodyText(lpDialog.get());
    for (const QString &szWanted : shown)
        QVERIFY2(szText.contains(szWanted), qPrintable(szWanted + " missing from: " + szText));
    for (const char *lpDeveloper : {"页面参数", "example.com", "已连接到程序", "获取系统信息", "反馈点击", "{", "}",
                                    "u_id", "session_id", "（无）"})
        QVERIFY2(!szText.contains(QString::fromUtf8(lpDeveloper)), qPrintable(QString::fromUtf8(lpDeveloper) + " in: " + szText));
    // Every button the page shows does something a user asked for.
    const QStringList buttons = runDialogScript(lpDialog.get(),
                                                "Array.from(document.querySelectorAll('button'))"
                                                ".filter(b => !b.hidden).map(b => b.id)")
                                    .toStringList();
    QCOMPARE(buttons, feedback ? QStringList({"close", "cancel", "submit"}) : QStringList({"close", "ok"}));
}

void TestWebBridges::feedbackGoesWhereThePageSays_data()
{
    QTest::addColumn<int>("uploadStatus"); // 0: no upload address set
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("says");
    QTest::newRow("no address") << 0 << true << QStringLiteral("未设置反馈上传地址，反馈已保存到本机：");
    QTest::newRow("taken") << 200 << false << QStringLiteral("反馈已提交");
    QTest::newRow("refused") << 500 << true << QStringLiteral("反馈未能发送，已保存到本机：");
}

// 提交 answers: the text reached the upload address, or it was added to the
// feedback file in the data folder, and the page names that file.
void TestWebBridges::feedbackGoesWhereThePageSays()
{
    QFETCH(int, uploadStatus);
    QFETCH(bool, kept);
    QFETCH(QString, says);
    LocalHttpServer server;
    QVERIFY(server.listen());
    QFile::remove(feedbackFile());
    {
        QSettings ini(serviceSettingsFile(QString::fromLatin1(kProductDataId)), QSettings::IniFormat);
        if (uploadStatus) {
            server.setResponse("/feedback", uploadStatus, "ok", "text/plain");
            ini.setValue(kFeedbackUploadKey, server.url("/feedback"));
        } else {
            ini.remove(kFeedbackUploadKey);
        }
    }
    CQJSFeedBack bridge;
    auto lpDialog = openWebDialog(&bridge, true);
    QVERIFY(waitWebDialogShown(lpDialog.get()));
    QVERIFY(waitDialogBridge(lpDialog.get()));
    const QString szText = QStringLiteral("重命名后 \"撤销\" 按钮&找不到=文件\n第二行");
    const QString szStatus = submitFeedback(lpDialog.get(), szText);
    QVERIFY2(szStatus.startsWith(says), qPrintable(szStatus));
    QCOMPARE(QFileInfo::exists(feedbackFile()), kept);
    if (kept) {
        QVERIFY2(szStatus.contains(feedbackFile()), qPrintable(szStatus));
        QFile file(feedbackFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(QString::fromUtf8(file.readAll()).contains(szText));
        QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
    }
    if (uploadStatus) {
        QCOMPARE(server.requestCount("/feedback"), 1);
        // One field holds the whole text, encoded.
        const QByteArray request = server.lastRequest("/feedback");
        const QByteArray body = request.mid(request.indexOf("\r\n\r\n") + 4);
        QUrlQuery form(QString::fromLatin1(body));
        QCOMPARE(form.queryItemValue("advice", QUrl::FullyDecoded), szText);
        QCOMPARE(form.queryItemValue("version"), QStringLiteral("5.1.1"));
    }
    // The text was taken: the page offers only 完成 now.
    QVERIFY(runDialogScript(lpDialog.get(), "document.getElementById('advice').disabled").toBool());
    QVERIFY(runDialogScript(lpDialog.get(), "!document.getElementById('ok').hidden").toBool());
    QSettings(serviceSettingsFile(QString::fromLatin1(kProductDataId)), QSettings::IniFormat).remove(kFeedbackUploadKey);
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
    submitFeedback(lpFeedback.get(), QStringLiteral("希望能按拍摄日期重命名照片。"));
    shoot(lpFeedback.get(), "feedback_submitted");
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
