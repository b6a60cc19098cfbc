#include "CQDlgTipSimple.h"
#include "CQServiceMgr.h"
#include "PrivateFiles.h"
#include "QUIWebEngineView.h"
#include "ServiceSettings.h"
#include "support/ForeignOwner.h"
#include "support/LocalHttpServer.h"
#include "support/WebTestSupport.h"
#include "support/OwnXServer.h"
#include "support/Shots.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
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
// Before that, a start whose folder others may read but where every name to
// set it aside is taken: the pages keep nothing on disk, and the user is told.
// Its own process: the engine's profile is set up once per process, and only
// by the second start. Pictures go to build/screenshots/webprofile/ (or
// VELMO_SHOTS_DIR).
class TestWebProfile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void profileThatCannotBeSetAsideIsNotUsed();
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

// Waits for the window's tip about the web pages' folder, checks that its text
// holds szExpected and shows whole, keeps a picture of it as szShot, and
// closes it with a click.
void closeProfileTip(CFramelessWindow *lpWindow, const QString &szExpected, const QString &szShot)
{
    CQDlgTipSimple *lpTip = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((lpTip = lpWindow->findChild<CQDlgTipSimple *>("webProfileSetAsideTip")) &&
                                 lpTip->isVisible(),
                             30000);
    const QLabel *lpText = lpTip->findChild<QLabel *>("uiTip");
    QVERIFY2(lpText->text().contains(szExpected), qPrintable(lpText->text()));
    // Whole in the tip, none of it cut off.
    QVERIFY(lpText->heightForWidth(lpText->width()) <= lpText->height());
    const QImage stShot = shownScreen(lpWindow->frameGeometry().united(lpTip->frameGeometry()));
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(shotsDir(QStringLiteral("webprofile"))).filePath(szShot)));
    const QPointer<CQDlgTipSimple> lpShown(lpTip);
    QVERIFY(XInput::clickWidget(lpTip->findChild<QPushButton *>("btnOK_2")));
    QTRY_VERIFY(!lpShown || !lpShown->isVisible());
}
} // namespace

void TestWebProfile::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
}

void TestWebProfile::cleanupTestCase()
{
    // Another user's folders are given back first, or the home cannot go.
    m_takeBack.reset();
    m_fixture.reset();
}

void TestWebProfile::profileThatCannotBeSetAsideIsNotUsed()
{
    QString szProfile;
    QStringList stTaken;
    bool blPlanted = false;
    // Another user's entries are given back before the home goes.
    std::unique_ptr<CWindowFixture> lpFixture;
    std::unique_ptr<ForeignOwner::TakeBackAtEnd> lpTakeBack;
    lpFixture = std::make_unique<CWindowFixture>([&](const QString &szHome) {
        const QString szData = productDataFolder(CQServiceMgr::kProductId);
        szProfile = szData + "/QtWebEngine";
        lpTakeBack = std::make_unique<ForeignOwner::TakeBackAtEnd>(szHome);
        // As mkdir -p and the engine leave it under the usual umask, from the
        // time the data folder was open: others may read it, and another user
        // took every name it would be set aside under in the next seconds.
        const QFile::Permissions stReadable(0x7755);
        QFile stVisited(szProfile + "/Default/Visited Links");
        blPlanted = QDir().mkpath(szProfile + "/Default")
            && QFile::setPermissions(szData, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)
            && QFile::setPermissions(szProfile, stReadable) && QFile::setPermissions(szProfile + "/Default", stReadable)
            && stVisited.open(QIODevice::WriteOnly) && stVisited.setPermissions(QFile::Permissions(0x6644));
        const QDateTime stNow = QDateTime::currentDateTime();
        for (int nSecond = -1; nSecond <= 20 && blPlanted; ++nSecond) {
            const QString szStem =
                szProfile + ".set-aside-" + stNow.addSecs(nSecond).toString(QStringLiteral("yyyyMMdd-HHmmss"));
            for (int n = 1; n <= 100 && blPlanted; ++n) {
                stTaken << (n == 1 ? szStem : szStem + QStringLiteral("-%1").arg(n));
                QFile stTheirs(stTaken.last());
                blPlanted = stTheirs.open(QIODevice::WriteOnly);
            }
        }
        blPlanted = blPlanted && (!ForeignOwner::unavailable().isEmpty() || ForeignOwner::give(stTaken));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^%1 not used: readable by others, and it could not be set aside$")
                                                    .arg(QRegularExpression::escape(szProfile))));
    });
    QVERIFY(blPlanted);
    CWindowFixture &f = *lpFixture;
    f.window()->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window()));

    // Once started, the window says the pages keep nothing, and which folder is in the way.
    closeProfileTip(f.window(), QStringLiteral("网页的缓存文件夹 QtWebEngine 可被其他用户访问，且无法改名"),
                    QStringLiteral("not_set_aside_tip.png"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QUIWebEngineView::takeStuckProfile().isEmpty());
    const QUIWebEngineView stView;
    QVERIFY(stView.page()->profile()->isOffTheRecord());
    // Left as it was: nothing moved, closed or removed.
    QCOMPARE(QFileInfo(szProfile).permissions() & (QFile::ReadOther | QFile::ExeOther), QFile::ReadOther | QFile::ExeOther);
    QVERIFY(QFileInfo::exists(szProfile + "/Default/Visited Links"));
    QCOMPARE(QDir(QFileInfo(szProfile).absolutePath())
                 .entryList({"QtWebEngine.set-aside-*"}, QDir::AllEntries | QDir::System)
                 .size(),
             stTaken.size());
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
    closeProfileTip(f.window(), QStringLiteral("已改名为 ") + stAside.first(), QStringLiteral("set_aside_tip.png"));
    if (QTest::currentTestFailed())
        return;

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
    // What the engine made there is the user's own alone: a later start keeps it.
    QString szAsideAgain = "unset";
    QVERIFY(keepOnlyOwnFolderTree(szProfile, &szAsideAgain));
    QCOMPARE(szAsideAgain, QString());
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
