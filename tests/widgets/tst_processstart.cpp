#include "ProcessStart.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QtTest>
#include <optional>

// A test process starts as the program does (tests/ProcessStart.cpp runs before
// main): it reads local times with the zone read once, keeping a zone the user
// set in TZ; its default locale is the program's own; its system locale is the
// one the name-order tests need, whatever the caller's shell had; and it lives in
// a throw-away home, never in the user's own.
class TestProcessStart : public QObject
{
    Q_OBJECT

private slots:
    void startsAsTheProgramDoes();
    void opensAsManyFilesAsAllowed();
    void keepsTheUsersTimeZone();
    void livesInAThrowAwayHome();
};

namespace {

// A variable as the process was started with it, before anything ahead of main
// changed it; nothing when it was not set.
std::optional<QByteArray> startVariable(const QByteArray &szName)
{
    QFile stEnviron(QStringLiteral("/proc/self/environ"));
    if (!stEnviron.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray szPrefix = szName + '=';
    for (const QByteArray &szEntry : stEnviron.readAll().split('\0')) {
        if (szEntry.startsWith(szPrefix))
            return szEntry.mid(szPrefix.size());
    }
    return std::nullopt;
}

} // namespace

void TestProcessStart::startsAsTheProgramDoes()
{
    QCOMPARE(qgetenv("TZ"), startVariable("TZ").value_or(QByteArray(":/etc/localtime")));
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    QCOMPARE(QLocale::system().language(), QLocale::C);
}

void TestProcessStart::opensAsManyFilesAsAllowed()
{
    // A deep copied tree is undone holding a folder open per level: a desktop's
    // soft limit must not end the walk where the system allows more.
    rlimit stLimit{};
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &stLimit), 0);
    QCOMPARE(stLimit.rlim_cur, stLimit.rlim_max);
    if (stLimit.rlim_max <= 64)
        QSKIP("The hard limit leaves nothing to raise");
    rlimit stLowered = stLimit;
    stLowered.rlim_cur = 64;
    QCOMPARE(::setrlimit(RLIMIT_NOFILE, &stLowered), 0);
    prepareProgramProcess();
    QCOMPARE(::getrlimit(RLIMIT_NOFILE, &stLowered), 0);
    QCOMPARE(stLowered.rlim_cur, stLimit.rlim_max);
}

void TestProcessStart::keepsTheUsersTimeZone()
{
    const QByteArray szBefore = qgetenv("TZ");
    qputenv("TZ", "Asia/Shanghai");
    prepareProgramProcess();
    QCOMPARE(qgetenv("TZ"), QByteArray("Asia/Shanghai"));
    QCOMPARE(QDateTime(QDate(2015, 3, 4), QTime(0, 0)).offsetFromUtc(), 8 * 3600);
    qputenv("TZ", szBefore);
}

void TestProcessStart::livesInAThrowAwayHome()
{
    const QString szHome = QFile::decodeName(qgetenv("HOME"));
    QVERIFY(!szHome.isEmpty());
    QVERIFY2(szHome != QFile::decodeName(startVariable("HOME").value_or(QByteArray())), qPrintable(szHome));
    QVERIFY2(szHome.startsWith(QDir::tempPath() + QLatin1Char('/')), qPrintable(szHome));
    QCOMPARE(QDir::homePath(), szHome);
    for (const char *szName : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString szFolder = QFile::decodeName(qgetenv(szName));
        QVERIFY2(szFolder.startsWith(szHome + QLatin1Char('/')), szName);
        QVERIFY2(QFileInfo(szFolder).isDir(), szName);
    }
}

QTEST_MAIN(TestProcessStart)
#include "tst_processstart.moc"
