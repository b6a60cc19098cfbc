/*
 * Exercises the service component that answers from local data: defaults, per-user paths,
 * overrides, page addresses and the event log, and then the loader that hands out this component
 * and the rating one. QtTest calls init() before each test function and data row, so each starts
 * with an empty data home. Overrides written by writeIni() count only after fetch() has read them.
 * Events are written once a config path is set and the reporter is started.
 */
#include "CBuiltinService.h"
#include "CTarvLYStandIn.h"
#include "ComponentLoader.h"
#include "ServiceSettings.h"

#include <QtTest>

#include <thread>
#include <vector>

// The program's own service and rating components: local answers, per-user
// paths, overrides from service.ini and usage events in a local file.
class TestBuiltinService : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void defaults();
    void paths();
    void pathsFromManyThreads();
    void overridesAfterFetch();
    void httpAddress_data();
    void httpAddress();
    void events();
    void loader();

private:
    void writeIni(const QMap<QString, QString> &values);
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_folder;
};

void TestBuiltinService::init()
{
    // Replacing the pointer deletes the previous temporary folder with its files, so nothing
    // carries over between tests.
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    qputenv("XDG_DATA_HOME", m_home->path().toLocal8Bit());
    // The folder is only named here, not made; defaults() and paths() depend on it being absent at
    // first.
    m_folder = m_home->path() + "/TolvaneOne";
}

// A key such as "server/version" becomes the entry "version" in the section [server].
void TestBuiltinService::writeIni(const QMap<QString, QString> &values)
{
    QDir().mkpath(m_folder);
    QSettings ini(m_folder + "/service.ini", QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        ini.setValue(it.key(), it.value());
    ini.sync();
}

void TestBuiltinService::defaults()
{
    CBuiltinService service;
    QCOMPARE(service.serverVersion(), QStringLiteral("000"));
    QCOMPARE(service.statisticsSwitch(), QStringLiteral("0"));
    QVERIFY(!service.advertsEnabled());
    QCOMPARE(service.localVersion(), QStringLiteral(VELMO_VERSION));
    QVERIFY(service.userId().isEmpty());
    QVERIFY(service.productPageUrl().isEmpty());
    // Without configured addresses the program's own pages answer.
    QCOMPARE(service.aboutUsUrl("theme_default"), QStringLiteral("qrc:/web/about.html?theme=theme_default&version=5.1.1"));
    QVERIFY(service.value("ForceUpdate").isEmpty());
    // With no base address, a page name that has no bundled page gives an empty address.
    QVERIFY(service.pageUrl("{}", "adv", QString()).isEmpty());
    const QUrl advert(service.pageUrl("{\"dev\":\"qt\"}", "/Index/Ad/newClientAd?", QString()));
    QCOMPARE(advert.adjusted(QUrl::RemoveQuery), QUrl("qrc:/web/advert.html"));
    // The JSON travels encoded in the query and has to be decoded fully before it equals the
    // input.
    QCOMPARE(QUrlQuery(advert).queryItemValue("params", QUrl::FullyDecoded), QStringLiteral("{\"dev\":\"qt\"}"));
    QVERIFY(!QUrlQuery(advert).hasQueryItem("tutorial")); // no tutorial configured
    // An ftp base is not accepted, so the bundled feedback page is used, still with a "sign" item.
    const QUrl feedback(service.signedUrl("{}", "QuestionAdvice/questionAdvice?", "ftp://x", "key"));
    QCOMPARE(feedback.adjusted(QUrl::RemoveQuery), QUrl("qrc:/web/feedback.html"));
    QVERIFY(QUrlQuery(feedback).hasQueryItem("sign"));
    // No data folder yet: nothing to fetch, nowhere to write events.
    QVERIFY(!service.fetch(0));
    service.eventReporter()->start();
    QVERIFY(!service.eventReporter()->report("1", "{}"));

    const CServiceSettings settings = CServiceSettings::load("TolvaneOne");
    // The component's file name has a default even when no settings exist, while the keys and the
    // base address stay empty.
    QCOMPARE(settings.strServiceComponentFile, QStringLiteral("TarvService.dll"));
    QVERIFY(settings.strAppSecret.isEmpty() && settings.strAppId.isEmpty() && settings.strAppKey.isEmpty());
    QVERIFY(settings.strRsaPrivateKey.isEmpty() && settings.strServiceBaseUrl.isEmpty());
    QVERIFY(!QFileInfo::exists(m_folder)); // reading settings makes nothing
}

void TestBuiltinService::paths()
{
    CBuiltinService service;
    IServicePathProvider *lpPaths = service.pathProvider();
    // Asking for a file path makes the folder around it but not the file; "temp" below is itself
    // made as a folder.
    QCOMPARE(lpPaths->path("TolvaneOne", "config.ini"), m_folder + "/config.ini");
    QVERIFY(QFileInfo(m_folder).isDir());
    QVERIFY(!QFileInfo::exists(m_folder + "/config.ini"));
    const QString temp = lpPaths->path("TolvaneOne", "temp");
    QCOMPARE(temp, m_folder + "/temp");
    QVERIFY(QFileInfo(temp).isDir());
    // The mask keeps only the bits for group and others, and all of them must be clear: the folder
    // is for its owner alone.
    QCOMPARE(QFileInfo(temp).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    // Neither part may lead out of the data folder.
    QVERIFY(lpPaths->path("../x", "config.ini").isEmpty());
    QVERIFY(lpPaths->path("TolvaneOne", "../../etc").isEmpty());
    // An empty first part is refused as well, so no path is built directly in the data home.
    QVERIFY(lpPaths->path("", "config.ini").isEmpty());
}

void TestBuiltinService::pathsFromManyThreads()
{
    CBuiltinService service;
    std::vector<std::thread> threads;
    // Each thread writes only its own element, so the results need no lock.
    QStringList results[8];
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&, i] { results[i] << service.pathProvider()->path("TolvaneOne", "temp"); });
    // All threads must have ended before their results are read.
    for (std::thread &t : threads)
        t.join();
    // The threads race to make the same folder; one that finds it already made must still get the
    // path, not an empty string.
    for (const QStringList &r : results)
        QCOMPARE(r, QStringList{m_folder + "/temp"});
    QVERIFY(QFileInfo(m_folder + "/temp").isDir());
}

void TestBuiltinService::overridesAfterFetch()
{
    // The values must be in the file before fetch(). The "about" entry is deliberately no web
    // address, to show that an override is checked before use.
    writeIni({{"server/version", "5.2.0"}, {"server/statistics", "1"}, {"server/adverts", "true"},
              {"server/Vandrel_CC", "cc"}, {"server/ForceUpdate", "1"},
              {"addresses/productPage", "https://product.example/p"}, {"addresses/about", "javascript:alert(1)"},
              {"addresses/tutorial", "https://help.example/learn?a=1&b=x+y"}});
    CBuiltinService service;
    // Tells the service which folder to work in; service.ini lies beside this config.ini.
    service.setConfigFile(service.pathProvider()->path("TolvaneOne", "config.ini"));
    QCOMPARE(service.serverVersion(), QStringLiteral("000")); // not fetched yet
    QVERIFY(service.fetch(service.fetchContext(0)));
    QCOMPARE(service.serverVersion(), QStringLiteral("5.2.0"));
    QCOMPARE(service.statisticsSwitch(), QStringLiteral("1"));
    QVERIFY(service.advertsEnabled());
    // Any entry of the [server] section can be read by its bare name, without the section.
    QCOMPARE(service.value("Vandrel_CC"), QStringLiteral("cc"));
    QCOMPARE(service.value("ForceUpdate"), QStringLiteral("1"));
    QCOMPARE(service.productPageUrl(), QStringLiteral("https://product.example/p"));
    QCOMPARE(QUrl(service.aboutUsUrl("x")).scheme(), QStringLiteral("qrc")); // never the script address
    // A refused address leaves the earlier one standing instead of clearing it; an accepted one,
    // as below, replaces even the value from the file.
    service.setProductPageUrl("ftp://elsewhere");
    QCOMPARE(service.productPageUrl(), QStringLiteral("https://product.example/p"));
    service.setProductPageUrl("http://set.example/");
    QCOMPARE(service.productPageUrl(), QStringLiteral("http://set.example/"));
    // A usable base address wins over the bundled page: its host is joined with the given path,
    // and the blank in the JSON must survive the encoding.
    const QUrl page(service.pageUrl("{\"a\":\"b c\"}", "/adv/page", "https://adv.example/"));
    QCOMPARE(page.host(), QStringLiteral("adv.example"));
    QCOMPARE(page.path(), QStringLiteral("/adv/page"));
    QCOMPARE(QUrlQuery(page).queryItemValue("params", QUrl::FullyDecoded), QStringLiteral("{\"a\":\"b c\"}"));
    QVERIFY(!QUrlQuery(page).hasQueryItem("tutorial")); // a service's own page gets no tutorial
    // The bundled advert page is told the tutorial's address, whole.
    const QUrl advert(service.pageUrl("{}", "/Index/Ad/newClientAd?", QString()));
    QCOMPARE(advert.adjusted(QUrl::RemoveQuery), QUrl("qrc:/web/advert.html"));
    // The address has its own "&" and "=". Put in unencoded, "&b=x+y" would become a separate item
    // and the tutorial would end at "a=1".
    QCOMPARE(QUrlQuery(advert).queryItemValue("tutorial", QUrl::FullyDecoded), QStringLiteral("https://help.example/learn?a=1&b=x+y"));
    QVERIFY(QUrlQuery(advert).hasQueryItem("params"));
    QVERIFY(!QUrlQuery(QUrl(service.signedUrl("{}", "QuestionAdvice/questionAdvice?", QString(), "k"))).hasQueryItem("tutorial"));
}

// A refused input gives an empty string.
void TestBuiltinService::httpAddress_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("https") << "https://a.example/x?y=1" << "https://a.example/x?y=1";
    // The scheme is matched without regard to case, but the text comes back as written.
    QTest::newRow("http upper scheme") << "HTTP://a.example" << "HTTP://a.example";
    QTest::newRow("blank around") << "  http://a.example  " << "http://a.example";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("no host") << "http://" << "";
    QTest::newRow("relative") << "a.example/x" << "";
    QTest::newRow("empty") << "" << "";
}

void TestBuiltinService::httpAddress()
{
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The leading :: is needed: inside this class the plain name means the test slot, not the
    // function under test.
    QCOMPARE(::httpAddress(input), expected);
}

void TestBuiltinService::events()
{
    CBuiltinService service;
    service.setConfigFile(service.pathProvider()->path("TolvaneOne", "config.ini"));
    IServiceEventReporter *lpEvents = service.eventReporter();
    QVERIFY(!lpEvents->report("1", "{\"x\":1}")); // not started
    QVERIFY(lpEvents->sessionId().isEmpty());
    lpEvents->setProductCode("132511000");
    lpEvents->setAppSecret("SECRET-VALUE");
    lpEvents->start();
    // Set after start(), and reporting must go on working.
    lpEvents->setMode(0);
    QVERIFY(!lpEvents->sessionId().isEmpty());
    QVERIFY(lpEvents->report("1", "{\"window\":\"MainWnd\"}"));
    // Text that is not JSON is still recorded, as a plain string in "event"; a JSON object is
    // nested as an object.
    QVERIFY(lpEvents->report("2", "not json"));
    QFile file(m_folder + "/events.jsonl");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray all = file.readAll();
    // The secret handed to the reporter must not reach the file.
    QVERIFY(!all.contains("SECRET-VALUE"));
    // Each event is one line. Trimming drops the last line break, which would otherwise add an
    // empty third element.
    const QList<QByteArray> lines = all.trimmed().split('\n');
    QCOMPARE(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    QCOMPARE(first.value("kind").toString(), QStringLiteral("1"));
    QCOMPARE(first.value("product").toString(), QStringLiteral("132511000"));
    QCOMPARE(first.value("session").toString(), lpEvents->sessionId());
    QCOMPARE(first.value("event").toObject().value("window").toString(), QStringLiteral("MainWnd"));
    QCOMPARE(QJsonDocument::fromJson(lines[1]).object().value("event").toString(), QStringLiteral("not json"));
}

void TestBuiltinService::loader()
{
    IComponentLoader *lpLoader = componentLoader();
    // An unknown file name gives the handle 0, the loader's sign of failure.
    QCOMPARE(lpLoader->load("Other.dll"), quintptr(0));
    const quintptr service = lpLoader->load(kBuiltinServiceFile);
    const quintptr rating = lpLoader->load(kRatingComponentFile);
    QVERIFY(service && rating && service != rating);
    // Each handle knows only its own exports: "GetExport" belongs to the rating component, so the
    // service handle must not find it.
    QVERIFY(!lpLoader->resolve(service, "GetExport"));
    auto getService = reinterpret_cast<GetServiceExportFn>(lpLoader->resolve(service, "getServiceExport"));
    auto getRating = reinterpret_cast<GetTarvLYExportFn>(lpLoader->resolve(rating, "GetExport"));
    QVERIFY(getService && getRating && lpLoader->resolve(rating, "FreeExport"));
    // The export hands out an interface; the cast proves which class stands behind it.
    QVERIFY(dynamic_cast<CBuiltinService *>(getService()));
    auto *lpRating = dynamic_cast<CTarvLYStandIn *>(getRating());
    QVERIFY(lpRating);
    lpRating->channel()->setChannel("TolvaneOne", "dev", "cc", "stc");
    QCOMPARE(lpRating->channelValues(), QStringList({"TolvaneOne", "dev", "cc", "stc"}));
    lpLoader->unload(rating);
    lpLoader->unload(service);
    // The function pointers can still be called after unload(), but must then return null.
    QVERIFY(!getService());
    QVERIFY(!getRating());
}

QTEST_GUILESS_MAIN(TestBuiltinService)
#include "tst_builtinservice.moc"
