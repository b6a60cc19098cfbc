#include "QUIWebEngineView.h"
#include "support/FormTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/WebTestSupport.h"
#include "support/WindowFixture.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWebEngineProfile>
#include <QtTest>

// Where the web pages' cache goes: inside the profile folder the program
// checks, never through an entry of the data folder that nobody checks. Its
// own process: the engine's profile is set up once per process.
class TestWebCache : public QObject
{
    Q_OBJECT

private slots:
    void cacheStaysInTheCheckedFolder();
};

void TestWebCache::cacheStaysInTheCheckedFolder()
{
    // A data folder that was once open to others, closed now, where a "Cache"
    // link to somewhere else was left.
    // The engine writes its profile until the application ends: the home goes after it.
    QTemporaryDir stHome(testHomeTemplate());
    QVERIFY(stHome.isValid());
    qputenv("HOME", QFile::encodeName(stHome.path()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(stHome.filePath("data")));
    const QString szData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QVERIFY(szData.startsWith(stHome.path()));
    QVERIFY(QDir().mkpath(szData));
    QVERIFY(QFile::setPermissions(szData, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString szElsewhere = stHome.filePath("elsewhere");
    QVERIFY(QDir().mkpath(szElsewhere));
    QVERIFY(QFile::link(szElsewhere, szData + "/Cache"));

    // A page the engine keeps in its disk cache.
    const QByteArray stMarker = "cached-page-7f3a";
    LocalHttpServer stServer;
    QVERIFY(stServer.listen());
    QUIWebEngineView stView;
    QVERIFY(!stView.page()->profile()->isOffTheRecord());
    QVERIFY(showCacheablePage(&stView, stServer, stMarker));

    // The page arrives in the cache inside the checked profile folder, and
    // nothing goes through the link.
    const QString szProfile = szData + "/QtWebEngine";
    QTRY_VERIFY_WITH_TIMEOUT(anyFileHolds(szProfile, stMarker), 30000);
    QVERIFY(QDir(szElsewhere).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
    QVERIFY(QFileInfo(szData + "/Cache").isSymLink());
    QCOMPARE(QFileInfo(szProfile).permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                   QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
}

VELMO_FORM_TEST_MAIN(TestWebCache)
#include "tst_webcache_gui.moc"
