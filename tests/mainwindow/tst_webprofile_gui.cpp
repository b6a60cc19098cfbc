#include "AppLocale.h"
#include "CQDlgTipSimple.h"
#include "CQServiceMgr.h"
#include "QUIWebEngineView.h"
#include "ServiceSettings.h"
#include "support/ForeignOwner.h"
#include "support/LocalHttpServer.h"
#include "support/WebTestSupport.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/XInput.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWebEngineProfile>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

// The web pages' profile folder as an older version left it: once open to
// everyone, with a link to another user's folder where the engine keeps its
// cache and another where it keeps the GPU's. The program is started on a
// desktop with a window manager: the folder is set aside whole and made anew,
// the user is told where it went and closes the tip with a click, and a page
// the engine caches goes into the new folder, nothing into the other user's.
// Its own process: the engine's profile is set up once per process. Pictures
// go to build/screenshots/webprofile/ (or VELMO_SHOTS_DIR).
class TestWebProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void profileOthersReachedIsSetAside();

private:
    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<ForeignOwner::TakeBackAtEnd> m_takeBack;
};

namespace {
bool isEmptyFolder(const QString &szFolder)
{
    return QFileInfo(szFolder).isDir()
        && QDir(szFolder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}
} // namespace

void TestWebProfile::initTestCase()
{
    QVERIFY(XInput::available());
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) > 0);
}

void TestWebProfile::cleanupTestCase()
{
    // Another user's folders are given back first, or the home cannot go.
    m_takeBack.reset();
    m_fixture.reset();
}

void TestWebProfile::profileOthersReachedIsSetAside()
{
    QString szProfile, szTheirCache, szTheirGpu;
    bool blPlanted = false;
    m_fixture = std::make_unique<CWindowFixture>([&](const QString &szHome) {
        const QString szData = productDataFolder(CQServiceMgr::kProductId);
        szProfile = szData + "/QtWebEngine";
        szTheirCache = szHome + "/theirs/cache";
        szTheirGpu = szHome + "/theirs/gpu";
        m_takeBack = std::make_unique<ForeignOwner::TakeBackAtEnd>(szHome + "/theirs");
        const QFile::Permissions stEveryone(0x7777);
        blPlanted = QDir().mkpath(szProfile + "/Default") && QDir().mkpath(szTheirCache) && QDir().mkpath(szTheirGpu)
            && QFile::setPermissions(szData, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && QFile::setPermissions(szProfile, stEveryone) && QFile::setPermissions(szProfile + "/Default", stEveryone)
            && QFile::setPermissions(szTheirCache, stEveryone) && QFile::setPermissions(szTheirGpu, stEveryone)
            && QFile::link(szTheirCache, szProfile + "/Cache")
            && QFile::link(szTheirGpu, szProfile + "/Default/GPUCache")
            && (!ForeignOwner::unavailable().isEmpty()
                || ForeignOwner::give({szTheirCache, szTheirGpu, szProfile + "/Cache", szProfile + "/Default/GPUCache"}));
        // The log says what was found and where it went.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^%1 not used: writable by others; set aside as %1\\.set-aside-")
                                                    .arg(QRegularExpression::escape(szProfile))));
    });
    QVERIFY(blPlanted);
    CWindowFixture &f = *m_fixture;
    // Where and as large as it places itself; not waited for the focus, which
    // the tip may take first.
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));

    // Once started, the window tells where the folder went.
    const QStringList stAside = QDir(QFileInfo(szProfile).absolutePath())
                                    .entryList({"QtWebEngine.set-aside-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(stAside.size(), 1);
    const QString szAside = QFileInfo(szProfile).absolutePath() + '/' + stAside.first();
    CQDlgTipSimple *lpTip = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((lpTip = f.window()->findChild<CQDlgTipSimple *>("webProfileSetAsideTip")) &&
                                 lpTip->isVisible(),
                             30000);
    const QLabel *lpText = lpTip->findChild<QLabel *>("uiTip");
    QVERIFY2(lpText->text().contains(QStringLiteral("已改名为 ") + stAside.first()), qPrintable(lpText->text()));
    // Whole in the tip, none of it cut off.
    QVERIFY(lpText->heightForWidth(lpText->width()) <= lpText->height());
    const QImage stShot = shownScreen(f.window()->frameGeometry().united(lpTip->frameGeometry()));
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("webprofile"))).filePath(QStringLiteral("set_aside_tip.png"))));
    const QPointer<CQDlgTipSimple> lpShown(lpTip);
    QVERIFY(XInput::clickWidget(lpTip->findChild<QPushButton *>("btnOK_2")));
    QTRY_VERIFY(!lpShown || !lpShown->isVisible());

    // Set aside whole, links and all, nothing in it followed; a new folder of
    // the user's alone stands in its place.
    QVERIFY(QFileInfo(szAside + "/Cache").isSymLink());
    QVERIFY(QFileInfo(szAside + "/Default/GPUCache").isSymLink());
    struct stat stInfo{};
    QCOMPARE(::lstat(QFile::encodeName(szProfile).constData(), &stInfo), 0);
    QVERIFY(S_ISDIR(stInfo.st_mode));
    QCOMPARE(stInfo.st_uid, ::geteuid());
    QCOMPARE(stInfo.st_mode & 077, mode_t(0));

    // A page the engine keeps in its disk cache, in a view of the same profile.
    const QByteArray stMarker = "cached-page-5c1e";
    LocalHttpServer stServer;
    QVERIFY(stServer.listen());
    QUIWebEngineView stView;
    QVERIFY(!stView.page()->profile()->isOffTheRecord());
    QCOMPARE(stView.page()->profile()->cachePath(), szProfile);
    QVERIFY(showCacheablePage(&stView, stServer, stMarker));
    QTRY_VERIFY_WITH_TIMEOUT(anyFileHolds(szProfile, stMarker), 30000);
    QVERIFY(isEmptyFolder(szTheirCache));
    QVERIFY(isEmptyFolder(szTheirGpu));
    QVERIFY(!anyFileHolds(szAside, stMarker));
    // Told once.
    QVERIFY(QUIWebEngineView::takeSetAsideProfile().isEmpty());

    // Another view later (a web dialog) finds only what the engine made there:
    // nothing is set aside again, the cached page stays.
    const QUIWebEngineView stLater;
    QVERIFY(!stLater.page()->profile()->isOffTheRecord());
    QVERIFY(QUIWebEngineView::takeSetAsideProfile().isEmpty());
    QCOMPARE(QDir(QFileInfo(szProfile).absolutePath())
                 .entryList({"QtWebEngine.set-aside-*"}, QDir::AllEntries | QDir::System)
                 .size(),
             1);
    QVERIFY(anyFileHolds(szProfile, stMarker));
}

int main(int argc, char *argv[])
{
    return runOnOwnXServer(argc, argv, {QStringLiteral("1366x768x24"), 96, true}, [&] {
        TestWebProfile tc;
        QTEST_SET_MAIN_SOURCE_PATH
        return QTest::qExec(&tc, argc, argv);
    });
}

#include "tst_webprofile_gui.moc"
