#include "ProcessStart.h"

#include <QLocale>
#include <QtTest>

// A test process starts as the program does (tests/ProcessStart.cpp runs before
// main): CTest starts it without TZ, and it reads local times with the zone
// read once; its default locale is the program's own; its system locale is the
// one the name-order tests need, whatever the caller's shell had.
class TestProcessStart : public QObject
{
    Q_OBJECT

private slots:
    void startsAsTheProgramDoes();
    void keepsTheUsersTimeZone();
};

void TestProcessStart::startsAsTheProgramDoes()
{
    QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    QCOMPARE(QLocale().name(), QStringLiteral("zh_CN"));
    QCOMPARE(QLocale::system().language(), QLocale::C);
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

QTEST_MAIN(TestProcessStart)
#include "tst_processstart.moc"
