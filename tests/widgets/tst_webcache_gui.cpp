#include "QUIWebEngineView.h"
#include "support/FormTestSupport.h"
#include "support/LocalHttpServer.h"
#include "support/WindowFixture.h"

#include <QDirIterator>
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

namespace {
// Whether a file below szFolder holds stNeedle.
bool anyFileHolds(const QString &szFolder, const QByteArray &stNeedle)
{
    QDirIterator it(szFolder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile stFile(it.next());
        if (stFile.open(QIODevice::ReadOnly) && stFile.readAll().contains(stNeedle))
            return true;
    }
    return false;
}
} // namespace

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
    stServer.setResponse("/page", 200, "<html><body>" + stMarker + "</body></html>", "text/html");
    stServer.setExtraHeaders("/page", "Cache-Control: max-age=3600\r\n");
    QUIWebEngineView stView;
    QVERIFY(!stView.page()->profile()->isOffTheRecord());
    QSignalSpy stLoaded(&stView, &QWebEngineView::loadFinished);
    stView.loadHome(QUrl(stServer.url("/page")));
    QTRY_VERIFY_WITH_TIMEOUT(!stLoaded.isEmpty(), 30000);
    QVERIFY(stLoaded.first().first().toBool());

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
