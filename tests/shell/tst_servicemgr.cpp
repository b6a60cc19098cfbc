/*
 * Drives CQServiceMgr against fake components living in this process and checks the exact calls it
 * makes. The loader and both fakes append text to one global journal, so a single list comparison
 * covers order and arguments across all of them. A test usually builds the bridge, clears the
 * journal, performs one step and compares. When a component is missing the bridge ends the
 * process, so those cases start this same executable again with an environment variable set, and
 * main() chooses between the child road and the normal test run.
 */
#include "CQServiceMgr.h"
#include "ComponentLoader.h"
#include "IServiceExport.h"
#include "ITarvLYExport.h"

#include <QtTest>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <cstdlib>
#include <memory>

// The bridge to the maker's components, against a recording pair of components
// put in place through the loader seam, and the roads of a missing component
// in a child process.

namespace {
// Journal shared by the loader and both fakes. Tests clear it between steps, so that a comparison
// covers only the step under test.
QStringList g_calls;
// Answer given by the fake's statisticsSwitch(); init() empties it, so a test that needs a value
// sets it afterwards.
QString g_statistics;
// These four switches are changed only on the child road, so tests in the parent process find both
// components complete.
bool g_serviceLoadable = true;
bool g_serviceExported = true;
bool g_ratingLoadable = true;
bool g_ratingYieldsInterface = true;

void record(const QString &strCall)
{
    g_calls << strCall;
}

// Joins without quoting, so an empty argument stays visible as a gap: a, empty, c gives "a,,c".
QString args(std::initializer_list<QString> values)
{
    return QStringList(values).join(QLatin1Char(','));
}

// One object plays the root interface and its six sub-interfaces. The prefix in the journal
// (service, paths, web, config, events) tells which part was called. Methods that do not call
// record() leave no trace, so the order checks say nothing about them.
class CRecordingService : public IServiceExport, public IServicePathProvider, public IServiceWebService,
                          public IServiceServerConfig, public IServiceProductInfo, public IServiceUserInfo,
                          public IServiceEventReporter
{
public:
    void release() override { record("service.release"); }
    void setParentWindow(quintptr n) override { record("service.setParentWindow(" + QString::number(n) + ")"); }
    void setConfigFile(const QString &s) override { record("service.setConfigFile(" + s + ")"); }
    void init(const QString &a, const QString &b, const QString &c, const QString &d, const QString &e) override
    {
        record("service.init(" + args({a, b, c, d, e}) + ")");
    }
    IServicePathProvider *pathProvider() override { return this; }
    IServiceWebService *webService() override { return this; }
    IServiceServerConfig *serverConfig() override { return this; }
    IServiceProductInfo *productInfo() override { return this; }
    IServiceUserInfo *userInfo() override { return this; }
    IServiceEventReporter *eventReporter() override { return this; }
    void setWebManagerUrl(const QString &s, int n) override { record("service.setWebManagerUrl(" + s + "," + QString::number(n) + ")"); }

    QString path(const QString &id, const QString &name) override
    {
        record("paths.path(" + args({id, name}) + ")");
        // Builds the answer from both arguments, so initOrder() can recognise it when it comes
        // back as the config file of each component.
        return "/data/" + id + "/" + name;
    }

    int fetchContext(int n) override
    {
        record("web.fetchContext(" + QString::number(n) + ")");
        // A value different from the 0 passed in: config.fetch(7) in the journal then proves that
        // this result was handed on.
        return 7;
    }
    QString pageUrl(const QString &, const QString &, const QString &) override { return QString(); }
    void openPage(const QString &, const QString &, int, const QString &) override {}
    void setClientType(const QString &s) override { record("web.setClientType(" + s + ")"); }
    QString aboutUsUrl(const QString &) override { return QString(); }
    QString signedUrl(const QString &, const QString &, const QString &, const QString &) override { return QString(); }
    QString systemInfo() override { return QString(); }

    QString serverVersion() override { return "000"; }
    QString productPageUrl() override { return QString(); }
    void setProductPageUrl(const QString &s) override { record("config.setProductPageUrl(" + s + ")"); }
    bool advertsEnabled() override { return false; }
    QString statisticsSwitch() override
    {
        record("config.statisticsSwitch");
        return g_statistics;
    }
    QString value(const QString &k) override
    {
        record("config.value(" + k + ")");
        // Derives the answer from the key, so every argument of channel.setChannel can be traced
        // back to the key it was read with.
        return k + "-value";
    }
    bool fetch(int n) override
    {
        record("config.fetch(" + QString::number(n) + ")");
        return true;
    }

    QString localVersion() override { return "5.1.1"; }
    QString versionInfo() override { return QString(); }
    QString machineCode() override { return QString(); }
    QString userId() override { return QString(); }

    void start() override { record("events.start"); }
    bool report(const char *, const QString &) override { return true; }
    QString sessionId() override { return QString(); }
    void setAppSecret(const QString &s) override { record("events.setAppSecret(" + s + ")"); }
    void setProductCode(const QString &s) override { record("events.setProductCode(" + s + ")"); }
    void setMode(int n) override { record("events.setMode(" + QString::number(n) + ")"); }
};

// Same scheme for the rating side: a single object answers for the export, its account and its
// channel, with the prefixes rating, account and channel.
class CRecordingRating : public ITarvLYExport, public ITarvLYAccount, public ITarvLYChannel
{
public:
    void setConfigFile(const QString &s) override { record("rating.setConfigFile(" + s + ")"); }
    void init(const QString &a, const QString &b, const QString &c, const QString &d, const QString &e) override
    {
        record("rating.init(" + args({a, b, c, d, e}) + ")");
    }
    void setCredentials(const QString &a, const QString &b, const QString &c) override
    {
        record("rating.setCredentials(" + args({a, b, c}) + ")");
    }
    void setClientType(const QString &s) override { record("rating.setClientType(" + s + ")"); }
    ITarvLYAccount *account() override { return this; }
    ITarvLYChannel *channel() override { return this; }
    void setParentWindow(quintptr n) override { record("account.setParentWindow(" + QString::number(n) + ")"); }
    void release() override { record("account.release"); }
    void setChannel(const QString &a, const QString &b, const QString &c, const QString &d) override
    {
        record("channel.setChannel(" + args({a, b, c, d}) + ")");
    }
    void submitRating(int) override {}
};

// Static objects that release() and freeRating() only journal and never delete, so the same two
// instances serve every test and their addresses can be compared.
CRecordingService g_service;
CRecordingRating g_rating;

IServiceExport *getService() { return &g_service; }
// Null stands for a module that loads and has its export function, yet yields no interface.
ITarvLYExport *getRating() { return g_ratingYieldsInterface ? &g_rating : nullptr; }
void freeRating() { record("rating.FreeExport"); }

// Hands out made-up module numbers: 1 for the service file, 2 for the rating file, 0 for failure.
// resolve() keeps no journal, so lookups do not appear in the expected lists.
class CRecordingLoader : public IComponentLoader
{
public:
    quintptr load(const QString &strFileName) override
    {
        record("load(" + strFileName + ")");
        if (strFileName == QLatin1String(kBuiltinServiceFile))
            return g_serviceLoadable ? 1 : 0;
        if (strFileName == QLatin1String(kRatingComponentFile))
            return g_ratingLoadable ? 2 : 0;
        return 0;
    }
    ComponentExport resolve(quintptr nModule, const char *lpName) override
    {
        // Wrapped so that == compares the characters; comparing two const char pointers would
        // compare addresses.
        const QByteArray name(lpName);
        // With g_serviceExported off this falls through to null although load() succeeded, which
        // separates a missing export from a missing file. The cast erases the real signature, so
        // the caller must cast back before calling.
        if (nModule == 1 && name == "getServiceExport" && g_serviceExported)
            return reinterpret_cast<ComponentExport>(&getService);
        if (nModule == 2 && name == "GetExport")
            return reinterpret_cast<ComponentExport>(&getRating);
        if (nModule == 2 && name == "FreeExport")
            return &freeRating;
        return nullptr;
    }
    void unload(quintptr nModule) override { record("unload(" + QString::number(nModule) + ")"); }
};

CRecordingLoader g_loader;

// Child road: build the bridge with one component missing, answer the message
// box, and print what it said. The process is expected to end inside the bridge.
int runMissingComponentChild(int argc, char *argv[], const QByteArray &missing)
{
    QApplication app(argc, argv);
    // The names are looked up as substrings, so "service-file,rating-file" switches off both files
    // at once.
    g_serviceLoadable = !missing.contains("service-file");
    g_serviceExported = !missing.contains("service-export");
    g_ratingLoadable = !missing.contains("rating-file");
    g_ratingYieldsInterface = !missing.contains("rating-interface");
    setComponentLoader(&g_loader);
    // The box opens while the CQServiceMgr constructor is still running, so the timer must be
    // started before it. A tick that finds no visible box does nothing and the next one looks
    // again.
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [] {
        for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
            if (auto *lpBox = qobject_cast<QMessageBox *>(lpWidget); lpBox && lpBox->isVisible()) {
                std::printf("box|%s|%s|%d\n", qPrintable(lpBox->windowTitle()), qPrintable(lpBox->text()),
                            lpBox->windowModality() != Qt::NonModal ? 1 : 0);
                // Flushed before the click because stdout is a pipe here and buffered, and the
                // answer to the box leads to the end of the process.
                std::fflush(stdout);
                lpBox->button(QMessageBox::Ok)->click();
            }
        }
    });
    timer.start(20);
    CQServiceMgr services;
    // Reached only if the constructor returns; the extra line and exit code 0 then make the
    // parent's comparisons fail.
    std::printf("built\n");
    return 0;
}
}

class TestServiceMgr : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs init() and cleanup() around every test function, and around each data row as
    // well.
    void init();
    void cleanup();
    void initOrder();
    void statisticsSwitch_data();
    void statisticsSwitch();
    void unloadOrder();
    void missingComponent_data();
    void missingComponent();

private:
    // Replaced by each init(), which also deletes the directory of the test before.
    std::unique_ptr<QTemporaryDir> m_home;
};

void TestServiceMgr::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    // Points the data directory at the fresh temporary one, so settings of the user running the
    // tests play no part. Tests that write no service.ini there run without settings.
    qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
    g_calls.clear();
    g_statistics.clear();
    // Has to happen before a CQServiceMgr is built, since its constructor already loads both
    // modules.
    setComponentLoader(&g_loader);
}

void TestServiceMgr::cleanup()
{
    setComponentLoader(nullptr);
}

void TestServiceMgr::initOrder()
{
    // Settings come from service.ini; an address that is not http(s) is dropped.
    QDir().mkpath(m_home->path() + "/TolvaneOne");
    QSettings ini(m_home->path() + "/TolvaneOne/service.ini", QSettings::IniFormat);
    ini.setValue("credentials/appSecret", "SECRET");
    ini.setValue("credentials/appId", "ID");
    ini.setValue("credentials/appKey", "KEY");
    ini.setValue("credentials/rsaPrivateKey", "RSA");
    ini.setValue("addresses/serviceBase", "https://base.example");
    // The file address must come out empty, seen below as service.setWebManagerUrl(,0), while the
    // plain http product page passes unchanged.
    ini.setValue("addresses/webManager", "file:///etc/passwd");
    ini.setValue("addresses/productPage", "http://product.example/page");
    // Writes the values out now instead of when ini leaves scope at the end of the test.
    ini.sync();

    CQServiceMgr services;
    // Construction alone only loads, service before rating; no component is configured until
    // initServices().
    QCOMPARE(g_calls, QStringList({"load(TarvService.dll)", "load(TarvLY.dll)"}));
    g_calls.clear();
    QVERIFY(services.initServices(77));
    const QString cfg = "/data/TolvaneOne/config.ini";
    // The path comes first because both components receive it. The rating component is then set up
    // completely before service.init. Window 77 reaches both sides, and fetchContext(0) answers 7,
    // which becomes the argument of config.fetch.
    QCOMPARE(g_calls, QStringList({
        "paths.path(TolvaneOne,config.ini)",
        "service.setParentWindow(77)",
        "rating.setConfigFile(" + cfg + ")",
        "rating.init(511,099,132,SECRET,https://base.example)",
        "rating.setCredentials(ID,KEY,RSA)",
        "rating.setClientType(qt)",
        "account.setParentWindow(77)",
        "service.setConfigFile(" + cfg + ")",
        "service.init(511,099,132,SECRET,https://base.example)",
        "service.setWebManagerUrl(,0)",
        "web.setClientType(qt)",
        "config.setProductPageUrl(http://product.example/page)",
        "web.fetchContext(0)",
        "config.fetch(7)",
    }));
}

void TestServiceMgr::statisticsSwitch_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("reporterStarted");
    QTest::newRow("on") << "1" << true;
    QTest::newRow("off") << "0" << false;
    QTest::newRow("nothing") << "" << false;
    // The two rows with a blank pin an exact comparison with "1": the value is not trimmed first.
    QTest::newRow("one and a blank") << "1 " << false;
    QTest::newRow("blank and one") << " 1" << false;
}

void TestServiceMgr::statisticsSwitch()
{
    QFETCH(QString, value);
    QFETCH(bool, reporterStarted);
    CQServiceMgr services;
    g_statistics = value;
    // Drops the two load lines written by the constructor.
    g_calls.clear();
    QVERIFY(services.initStatistics());
    QStringList expected{"config.statisticsSwitch"};
    // The reporter calls sit between reading the switch and reading the channel values. The secret
    // is empty because this test writes no service.ini.
    if (reporterStarted)
        expected << "events.setProductCode(132511000)" << "events.setAppSecret()" << "events.start" << "events.setMode(0)";
    // The channel is set whatever the switch says. The values are read as STC, CC, DevID but
    // passed on as DevID, CC, STC.
    expected << "config.value(Vandrel_STC)" << "config.value(Vandrel_CC)" << "config.value(Vandrel_DevID)"
             << "channel.setChannel(TolvaneOne,Vandrel_DevID-value,Vandrel_CC-value,Vandrel_STC-value)";
    QCOMPARE(g_calls, expected);
}

void TestServiceMgr::unloadOrder()
{
    {
        // The inner scope destroys the bridge before the final checks, leaving only its teardown
        // in the journal.
        CQServiceMgr services;
        QCOMPARE(CQServiceMgr::instance(), &services);
        // The casts matter because each base of the fake has its own address; the comparison needs
        // the pointer of the matching interface.
        QCOMPARE(services.serviceExport(), static_cast<IServiceExport *>(&g_service));
        QCOMPARE(services.ratingExport(), static_cast<ITarvLYExport *>(&g_rating));
        QCOMPARE(services.pathProvider(), static_cast<IServicePathProvider *>(&g_service));
        QCOMPARE(services.eventReporter(), static_cast<IServiceEventReporter *>(&g_service));
        g_calls.clear();
    }
    QVERIFY(!CQServiceMgr::instance());
    // The rating side goes first, the reverse of loading. Within each side the interface is
    // released before its module is unloaded, as its code lives in that module.
    QCOMPARE(g_calls, QStringList({"account.release", "rating.FreeExport", "unload(2)", "service.release", "unload(1)"}));
}

void TestServiceMgr::missingComponent_data()
{
    QTest::addColumn<QString>("missing");
    QTest::addColumn<QString>("message");
    QTest::newRow("service file") << "service-file" << "can't load TarvService";
    QTest::newRow("service export") << "service-export" << "can't load TarvService";
    QTest::newRow("rating file") << "rating-file" << "can't load TarvLY";
    QTest::newRow("rating yields nothing") << "rating-interface" << "can't load TarvLY";
    // Shows that the service is checked first and that the process ends after a single box.
    QTest::newRow("both: service first") << "service-file,rating-file" << "can't load TarvService";
}

void TestServiceMgr::missingComponent()
{
    QFETCH(QString, missing);
    QFETCH(QString, message);
    QProcess child;
    // A copy of the current environment, so the child keeps the display settings and the
    // XDG_DATA_HOME set by init().
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMO_TEST_MISSING", missing);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput());
    // Compares the whole output: exactly one box, modal (the trailing 1), and no "built" line.
    QCOMPARE(out, "box|Tip|" + message + "|1\n");
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Unix keeps the low eight bits of an exit code, so -1 arrives as 255.
    QCOMPARE(child.exitCode(), 255); // -1
}

int main(int argc, char *argv[])
{
    // Decided before any test runs: a child that went on to qExec would start children of its own.
    const QByteArray missing = qgetenv("VELMO_TEST_MISSING");
    if (!missing.isEmpty())
        return runMissingComponentChild(argc, argv, missing);
    QApplication app(argc, argv);
    TestServiceMgr test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_servicemgr.moc"
