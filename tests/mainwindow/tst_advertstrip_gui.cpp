/*
 * Runs the advert code against two kinds of component: the built-in one, and a recorder that
 * CRecordingLoader puts in its place by answering load() and resolve() itself. The recorder and
 * its loader append to one shared log, g_calls, so tests compare the order and number of calls as
 * a whole list. init() clears the shared state before each data row, and cleanup() takes down the
 * services, their home folder and the loader in that order. A test that needs the recorder
 * installs it before startServices(). The executable also starts itself as a child process,
 * because a failed load ends the process it happens in.
 */
#include "AppLocale.h"
#include "CAdvertStandIn.h"
#include "CBuiltinService.h"
#include "CBLLAdvertiseMgrLoader.h"
#include "CQAdvMgr.h"
#include "CQJSAdv.h"
#include "CQServiceMgr.h"
#include "CQSrvProduct.h"
#include "ComponentLoader.h"
#include "QUIWebEngineView.h"
#include "ServiceSettings.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"

#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>
#include <QtTest>

#include <cstdio>
#include <memory>
#include <thread>

// The advert strip: the advert component's loader and its built-in stand-in,
// the manager with its switch and page address, the page bridge "tarvAdv" on
// the real browser engine, and the strip in the real window, of whose bottom
// bar it writes a picture to build/screenshots/window/ (or VELMO_SHOTS_DIR).

namespace {

QStringList g_calls;
// Empty, as init() leaves it, means that nothing is missing.
QString g_missingExport; // an export the recording component lacks, or "file"

// A recording advert component that stands in for "adv.dll"; every other
// component is the built-in one.
class CRecordingAdvert : public IBLLAdvertiseMgr
{
public:
    void advertClick(const char16_t *lpType, const char16_t *lpUrl, const char16_t *lpDescription) override
    {
        // One arg() call with three texts fills all places in a single pass, so a "%1" inside an
        // address or description is logged as it stands.
        g_calls << QStringLiteral("advertClick(%1,%2,%3)")
                       .arg(QString::fromUtf16(lpType), QString::fromUtf16(lpUrl), QString::fromUtf16(lpDescription));
    }
    // The callback is dropped, so this component never reports a status; tests that wait for one
    // use the built-in component.
    void setCallback(IBLLAdvertiseMgrInterface *) override { g_calls << QStringLiteral("setCallback"); }
    void setUserId(const char16_t *lpUserId) override
    {
        g_calls << QStringLiteral("setUserId(%1)").arg(QString::fromUtf16(lpUserId));
    }
};

CRecordingAdvert g_advert;
// Hands out the address of a global, so releasing it must not delete anything; releaseAdvert()
// only logs.
IBLLAdvertiseMgr *getAdvert() { return &g_advert; }
// The export is there but yields no object, which the loader has to accept; a missing export is
// the different case that ends the process.
IBLLAdvertiseMgr2 *getAdvert2() { return nullptr; }
void releaseAdvert() { g_calls << QStringLiteral("release"); }
void releaseAdvert2(IBLLAdvertiseMgr2 *) {}

// A service component that has adverts on and names a local file as their page.
class CFileAddressService : public CBuiltinService
{
public:
    // Overrides the configured switch: even after startServices(false) the adverts count as on, so
    // it is the page address that decides.
    bool advertsEnabled() override { return true; }
    QString pageUrl(const QString &, const QString &, const QString &) override { return "file:///etc/passwd"; }
};

bool g_fileAddressService = false;
CFileAddressService g_service;
IServiceExport *getService() { return &g_service; }

class CRecordingLoader : public IComponentLoader
{
public:
    // Handles that tell resolve() and unload() whose module they were given. They must differ from
    // 0, which stands for a failed load, and from the handles of the built-in loader, or calls
    // would go to the wrong side.
    static constexpr quintptr kModule = 99;
    static constexpr quintptr kServiceModule = 98;

    quintptr load(const QString &strFileName) override
    {
        // The service component is replaced only on request; otherwise its name falls through to
        // the built-in loader below.
        if (g_fileAddressService && strFileName == QLatin1String(kBuiltinServiceFile))
            return kServiceModule;
        if (strFileName != QLatin1String(kAdvertComponentFile))
            return m_lpBuiltin->load(strFileName);
        return g_missingExport == QLatin1String("file") ? quintptr(0) : kModule;
    }
    // Installs this loader over the built-in one it passes other components to.
    void install()
    {
        // Going back to the built-in loader first matters when this one is already installed:
        // componentLoader() would then return this object, and load() would call itself without
        // end.
        setComponentLoader(nullptr);
        m_lpBuiltin = componentLoader();
        setComponentLoader(this);
    }
    ComponentExport resolve(quintptr nModule, const char *lpName) override
    {
        if (nModule == kServiceModule)
            return QByteArray(lpName) == "getServiceExport" ? reinterpret_cast<ComponentExport>(&getService) : nullptr;
        if (nModule != kModule)
            return m_lpBuiltin->resolve(nModule, lpName);
        // Checked before the names below, so an export that exists can be made to vanish. The
        // value "file" matches no export and acts in load() alone.
        if (g_missingExport == QLatin1String(lpName))
            return nullptr;
        const QByteArray name(lpName);
        // The cast drops the real signature, so the caller has to cast back to exactly that
        // signature before calling.
        if (name == "getBLLAdvertiseMgrDLL")
            return reinterpret_cast<ComponentExport>(&getAdvert);
        if (name == "getBLLAdvertiseMgrDLL2")
            return reinterpret_cast<ComponentExport>(&getAdvert2);
        if (name == "releaseBLLAdvertiseMgrDLL")
            return &releaseAdvert;
        if (name == "releaseBLLAdvertiseMgrDLL2")
            return reinterpret_cast<ComponentExport>(&releaseAdvert2);
        return nullptr;
    }
    void unload(quintptr nModule) override
    {
        // Only the advert module's unload is logged. The service handle is swallowed, since its
        // object is a global and the built-in loader never issued that handle.
        if (nModule == kModule)
            g_calls << QStringLiteral("unload");
        else if (nModule != kServiceModule)
            m_lpBuiltin->unload(nModule);
    }

private:
    // Not owned, and null until install() has run; load(), resolve() and unload() rely on it for
    // other components.
    IComponentLoader *m_lpBuiltin = nullptr;
};

// Global, so that it outlives whatever loaded through it.
CRecordingLoader g_loader;

// Child road: load the component with one part missing, answer each message
// box and print it. The process is expected to end inside the loader.
int runMissingChild(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Has to be set before the loader object is built below, since its constructor is what loads
    // the component.
    g_missingExport = qEnvironmentVariable("VELMO_TEST_ADV_MISSING");
    g_loader.install();
    // A message box blocks its caller but runs an event loop of its own, so a timer can still find
    // the box and press OK.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
        for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
            if (auto *lpBox = qobject_cast<QMessageBox *>(lpWidget); lpBox && lpBox->isVisible()) {
                std::printf("box|%s|%s\n", qPrintable(lpBox->windowTitle()), qPrintable(lpBox->text()));
                // Flushed at once, so the line reaches the parent process however this one ends.
                std::fflush(stdout);
                lpBox->button(QMessageBox::Ok)->click();
            }
        }
    });
    timer.start(20);
    CBLLAdvertiseMgrLoader advert;
    // Reached only if the loader came back despite the missing part. The extra line and exit code
    // 1 then both fail the parent's checks.
    std::printf("built\n");
    return 1;
}

// The status reports of the stand-in, with the thread each came on.
class CStatusRecorder : public IBLLAdvertiseMgrInterface
{
public:
    // Runs on the reporting thread and takes no lock, so read the fields only once the component's
    // release() has waited for the report.
    void onAdvertStatus(const char16_t *lpStatus) override
    {
        texts << QString::fromUtf16(lpStatus);
        sameThread = std::this_thread::get_id() == m_gui;
    }
    QStringList texts;
    // Starts as true, so a report that never came fails the thread check as well. Each report
    // overwrites it, leaving the answer for the last one.
    bool sameThread = true;

private:
    // Taken at construction, so the recorder has to be created on the GUI thread.
    std::thread::id m_gui = std::this_thread::get_id();
};

} // namespace

class TestAdvertStrip : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void missingPartEndsWithZero_data();
    void missingPartEndsWithZero();
    void unloadReleasesOnce();
    void standInOpensOnlyWebAddresses_data();
    void standInOpensOnlyWebAddresses();
    void switchedOffReportsAtOnce_data();
    void switchedOffReportsAtOnce();
    void statusReachesPageUnchanged();
    void buttonOnlyWithTutorial_data();
    void buttonOnlyWithTutorial();
    void clickOpensAndReportsBack();
    void clicksSendUserIdFirst();
    void stripInWindow();

private:
    // A service root whose server configuration says whether adverts are on,
    // with the online tutorial's address.
    void startServices(bool blAdverts, const QString &szTutorial = QString());
    static QVariant runJs(QWebEngineView *lpView, const QString &szCode);

    // Declared before the product so that, as in cleanup(), the product is destroyed first, while
    // its data folder still exists.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<CQSrvProduct> m_product;
    // The schemes to be refused are listed too, so that a wrong opening shows up in the recorded
    // list.
    CUrlRecorder m_recorder{{"http", "https", "file", "foo", "javascript", "data"}};
};

namespace {
// The online tutorial, where the strip's button leads.
const QString kTutorial = QStringLiteral("https://help.example/tutorial?from=strip");

// A value in the service settings of the current home.
void setServiceValue(const QString &szKey, const QString &szValue)
{
    // The path follows the current home, so the environment must be set before this is called. The
    // value is in the file by the time the function returns, because QSettings writes on
    // destruction.
    const QString szFile = serviceSettingsFile(QString::fromLatin1(kProductDataId));
    QDir().mkpath(QFileInfo(szFile).path());
    QSettings ini(szFile, QSettings::IniFormat);
    ini.setValue(szKey, szValue);
}

// The server configuration's switch.
void setAdverts(bool blOn)
{
    setServiceValue("server/adverts", blOn ? "1" : "0");
}
}

void TestAdvertStrip::initTestCase()
{
    FormTest::watchForProblems();
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) > 0);
}

void TestAdvertStrip::init()
{
    g_calls.clear();
    g_missingExport.clear();
    g_fileAddressService = false;
    m_recorder.opened.clear();
}

void TestAdvertStrip::cleanup()
{
    // The product goes first, since it may still use its folder and unload components through the
    // installed loader; the loader is put back last.
    m_product.reset();
    m_home.reset();
    setComponentLoader(nullptr);
}

void TestAdvertStrip::startServices(bool blAdverts, const QString &szTutorial)
{
    // The order counts: the home folder first, because the settings path depends on it, then the
    // settings, and only then the service root that reads them.
    m_home = std::make_unique<QTemporaryDir>(testHomeTemplate());
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
    setAdverts(blAdverts);
    setServiceValue(QString::fromLatin1(kTutorialAddressKey), szTutorial);
    m_product = std::make_unique<CQSrvProduct>();
    CQServiceMgr::instance()->initServices(0);
}

QVariant TestAdvertStrip::runJs(QWebEngineView *lpView, const QString &szCode)
{
    return runPageScript(lpView->page(), szCode);
}

void TestAdvertStrip::missingPartEndsWithZero_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    // Compared letter for letter with the child's output, so the doubled comma is part of the
    // expected text.
    const QString szNoFunction = "error:can't get adv function,,please reinstall";
    QTest::newRow("component") << "file" << "error:can't load adv,please reinstall";
    QTest::newRow("first export") << "getBLLAdvertiseMgrDLL" << szNoFunction;
    // The last of the four exports, so a loader that checked only the earlier ones would be
    // caught.
    QTest::newRow("fourth export, the first three there") << "releaseBLLAdvertiseMgrDLL2" << szNoFunction;
}

void TestAdvertStrip::missingPartEndsWithZero()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMO_TEST_ADV_MISSING", missing);
    child.setProcessEnvironment(env);
    // The variable alone sends main() down the child road, so no arguments are passed.
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    // The whole output is compared: exactly one box and no "built" line. For the "component" row,
    // load() returns 0 and the output is "box|tip|error:can't load adv,please reinstall".
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), "box|tip|" + message + "\n");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
}

void TestAdvertStrip::unloadReleasesOnce()
{
    g_loader.install();
    {
        CBLLAdvertiseMgrLoader advert;
        QCOMPARE(advert.advertiseMgr(), static_cast<IBLLAdvertiseMgr *>(&g_advert));
        advert.unload();
        QCOMPARE(g_calls, QStringList({"release", "unload"}));
        QVERIFY(!advert.advertiseMgr());
        // Neither this second call nor the destructor at the end of the block may add to the log;
        // the comparison after the block covers both.
        advert.unload();
    }
    QCOMPARE(g_calls, QStringList({"release", "unload"}));
}

void TestAdvertStrip::standInOpensOnlyWebAddresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("opened");
    QTest::newRow("https") << "https://a.example/x?y=1" << true;
    QTest::newRow("http") << "http://a.example/" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("script") << "javascript:alert(1)" << false;
    QTest::newRow("data") << "data:text/html,<b>x</b>" << false;
    QTest::newRow("unknown scheme") << "foo:bar" << false;
    // The scheme passes but the host is empty, so a check of the scheme alone would let this
    // through.
    QTest::newRow("web scheme without host") << "https:///etc/passwd" << false;
    QTest::newRow("empty") << "" << false;
}

void TestAdvertStrip::standInOpensOnlyWebAddresses()
{
    QFETCH(QString, url);
    QFETCH(bool, opened);
    CAdvertStandIn advert;
    CStatusRecorder status;
    advert.setCallback(&status);
    advert.setUserId(advertText("user-7"));
    advert.advertClick(advertText("banner"), advertText(url), advertText("d"));
    // Checked before release(), so the opening must happen within advertClick() itself; only the
    // report comes later.
    QCOMPARE(m_recorder.opened, opened ? QList<QUrl>{QUrl(url)} : QList<QUrl>());
    advert.release(); // waits for the report
    const QString szState = opened ? "opened" : "refused";
    // A refusal is reported too, not passed over: the "file" row expects
    // {"state":"refused","type":"banner"}.
    QCOMPARE(status.texts, QStringList{"{\"state\":\"" + szState + "\",\"type\":\"banner\"}"});
    QVERIFY(!status.sameThread);
    // release() also forgets the user id that was set above.
    QVERIFY(advert.userId().isEmpty());
}

void TestAdvertStrip::switchedOffReportsAtOnce_data()
{
    QTest::addColumn<bool>("fileAddress");
    QTest::newRow("switched off") << false;
    QTest::newRow("on, but the page is neither a web page nor the program's") << true;
}

void TestAdvertStrip::switchedOffReportsAtOnce()
{
    QFETCH(bool, fileAddress);
    g_fileAddressService = fileAddress;
    g_loader.install();
    // Off in both rows; in the second one CFileAddressService says on regardless, and its file
    // address causes the refusal.
    startServices(false);
    QUIWebEngineView view;
    // A top-level widget that was never shown already counts as hidden, so without this the
    // isHidden() check below would prove nothing.
    view.show();
    view.setUrl(QUrl("about:blank"));
    CQAdvMgr manager;
    bool blInside = false;
    QList<QPair<bool, bool>> reports; // (isOK, before initAdvView returned)
    // Sender and receiver share a thread, so the lambda runs inside the emit, and blInside tells
    // whether initAdvView() was still running at that moment.
    connect(&manager, &CQAdvMgr::sigAdvFinished, this, [&](bool isOK) { reports.append({isOK, blInside}); });
    blInside = true;
    QVERIFY(manager.initAdvView(&view));
    blInside = false;
    // Exactly one report, negative and made during the call; {false, true} reads as not OK,
    // inside.
    QCOMPARE(reports, (QList<QPair<bool, bool>>{{false, true}}));
    QVERIFY(view.isHidden());
    QVERIFY(!manager.bridge());
    // The blank page's own load is reported as well.
    QTRY_COMPARE_WITH_TIMEOUT(reports.size(), 2, 20000);
    QCOMPARE(reports.at(1), qMakePair(true, false));
}

void TestAdvertStrip::statusReachesPageUnchanged()
{
    startServices(true);
    QUIWebEngineView view;
    CQAdvMgr manager;
    QSignalSpy finished(&manager, &CQAdvMgr::sigAdvFinished);
    QVERIFY(manager.initAdvView(&view));
    // Nothing in this test shows the view, so initAdvView() must have done it.
    QVERIFY(!view.isHidden());
    QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 20000);
    QCOMPARE(finished.first().first().toBool(), true);
    QCOMPARE(view.url().path(), QStringLiteral("/web/advert.html"));
    QVERIFY(waitPageBridge(view.page()));

    // Each text goes through the component's side: another thread, then queued to the page.
    const QStringList texts = {
        "it's",
        "back\\slash \\' \\\\",
        "line\r\nbreak\nand\rreturn",
        QString("para") + QChar(0x2028) + "graph" + QChar(0x2029) + "end",
        "\"double\" </script><script>window.injected=1</script>",
        "');window.injected=1;('",
        "tab\tbell\a%1 中文",
    };
    for (const QString &szText : texts) {
        // Joining at once keeps the captured references valid. The text may still be queued for
        // the page by then, hence the retrying comparison.
        std::thread([&] { manager.bridge()->onAdvertStatus(advertText(szText)); }).join();
        QTRY_COMPARE(runJs(&view, "window.lastAdStatus").toString(), szText);
    }
    // Two of the texts try to set this variable, so it stays undefined only if both arrived as
    // plain data.
    QCOMPARE(runJs(&view, "typeof window.injected").toString(), QStringLiteral("undefined"));
}

void TestAdvertStrip::buttonOnlyWithTutorial_data()
{
    QTest::addColumn<QString>("tutorial");
    QTest::addColumn<bool>("shown");
    QTest::newRow("tutorial configured") << kTutorial << true;
    QTest::newRow("no tutorial") << QString() << false;
    QTest::newRow("tutorial not a web address") << "javascript:alert(1)" << false;
}

void TestAdvertStrip::buttonOnlyWithTutorial()
{
    // The strip's button leads to the program's tutorial; without one it is not there.
    QFETCH(QString, tutorial);
    QFETCH(bool, shown);
    startServices(true, tutorial);
    QUIWebEngineView view;
    // The page needs a real size for its layout, because the checks below read offsetWidth, which
    // is 0 for an element that is not displayed.
    view.resize(800, 32);
    view.show();
    CQAdvMgr manager;
    QVERIFY(manager.initAdvView(&view));
    QVERIFY(waitPageBridge(view.page()));
    QCOMPARE(runJs(&view, "document.getElementById('advert').offsetWidth > 0").toBool(), shown);
    // The text is there in every row; only the button depends on the tutorial.
    QCOMPARE(runJs(&view, "document.getElementById('advertText').offsetWidth > 0").toBool(), true);
}

void TestAdvertStrip::clickOpensAndReportsBack()
{
    // The page's button through the bridge to the built-in component, which
    // opens the tutorial and reports back from a thread of its own.
    startServices(true, kTutorial);
    QUIWebEngineView view;
    CQAdvMgr manager;
    QVERIFY(manager.initAdvView(&view));
    QVERIFY(waitPageBridge(view.page()));
    runJs(&view, "document.getElementById('advert').click()");
    QTRY_COMPARE(m_recorder.opened, QList<QUrl>{QUrl(kTutorial)});
    QTRY_COMPARE(runJs(&view, "window.lastAdStatus").toString(), QStringLiteral("{\"state\":\"opened\",\"type\":\"tip\"}"));
    QCOMPARE(runJs(&view, "document.getElementById('status').textContent").toString(), QStringLiteral("已在浏览器中打开"));
}

void TestAdvertStrip::clicksSendUserIdFirst()
{
    g_loader.install();
    startServices(true, kTutorial);
    QUIWebEngineView view;
    CQAdvMgr manager;
    QVERIFY(manager.initAdvView(&view));
    // Setting up registers the callback once and sends no user id yet; the id goes out with each
    // click.
    QCOMPARE(g_calls, QStringList{"setCallback"});
    QVERIFY(waitPageBridge(view.page()));
    g_calls.clear();
    // Two clicks in one script show that the id is sent before each click, not just before the
    // first.
    runJs(&view, "document.getElementById('advert').click(); document.getElementById('advert').click()");
    const QString szClick = "advertClick(tip," + kTutorial + ",规则保存小贴士)";
    QTRY_COMPARE(g_calls, QStringList({"setUserId()", szClick, "setUserId()", szClick}));

    // Once the view shows a page that is not the advert page, clicks do nothing.
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setUrl(QUrl("about:blank"));
    QTRY_VERIFY(!loaded.isEmpty());
    g_calls.clear();
    // Called directly, because the blank page has no button left to click.
    manager.bridge()->sltAdvClick("tip", "https://a.example/", "d");
    QVERIFY(g_calls.isEmpty());
}

void TestAdvertStrip::stripInWindow()
{
    // The real window with adverts on: the mask goes once the page is there.
    CWindowFixture f;
    // The fixture has already opened a window in its own home. Closing it lets the settings be
    // written there before a new window starts and reads them.
    f.closeWindow();
    setAdverts(true);
    setServiceValue(QString::fromLatin1(kTutorialAddressKey), kTutorial);
    f.openWindow();
    QVERIFY(f.showAt());
    auto *lpView = f.widget<QUIWebEngineView>("webAdv");
    QTRY_VERIFY_WITH_TIMEOUT(f.widget<QWidget>("ad_mask")->isHidden(), 20000);
    QVERIFY(lpView->isVisible());
    QCOMPARE(lpView->url().path(), QStringLiteral("/web/advert.html"));
    QVERIFY(waitPageBridge(lpView->page()));
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));

    QWidget *lpBottom = f.widget<QWidget>("uiBottom");
    const auto shoot = [&](const QString &szName) {
        QTest::qWait(800); // the page's compositor frame reaches the screen
        // The picture is cut from the screen rather than drawn by the widget, so the bar's corner
        // is converted to screen coordinates, and nothing may cover the window.
        const QRect stBottom(lpBottom->mapToGlobal(QPoint(0, 0)), lpBottom->size());
        return f.window()->screen()->grabWindow(0, stBottom.x(), stBottom.y(), stBottom.width(), stBottom.height())
            .save(QDir(shotsDir("window")).filePath(szName));
    };
    QVERIFY(shoot("advert_strip.png"));
    // A click in the strip: the address opens outside, the component's word comes back.
    runJs(lpView, "document.getElementById('advert').click()");
    QTRY_COMPARE(runJs(lpView, "document.getElementById('status').textContent").toString(), QStringLiteral("已在浏览器中打开"));
    // No retry is needed: the component opens the address before it reports, and the report has
    // already reached the page.
    QCOMPARE(m_recorder.opened, QList<QUrl>{QUrl(kTutorial)});
    QVERIFY(shoot("advert_strip_clicked.png"));
}

int main(int argc, char *argv[])
{
    // Decided before any application object exists, since the child creates its own and a process
    // can hold only one.
    if (!qEnvironmentVariableIsEmpty("VELMO_TEST_ADV_MISSING"))
        return runMissingChild(argc, argv);
    FormTest::prepareProcess();
    QApplication app(argc, argv);
    FormTest::prepareApplication();
    TestAdvertStrip tc;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&tc, argc, argv);
}

#include "tst_advertstrip_gui.moc"
