#include "RuntimeFolder.h"
#include "support/ForeignOwner.h"
#include "support/HandOverSending.h"

#include <QLockFile>
#include <QtTest>

#include <unistd.h>

// A runtime folder that was once open to others, where another user left a
// folder with something in it under one of the program's names: neither this
// user nor the program can remove it. A real later start of the program still
// finds the running instance (played here by this test: it holds the
// instance lock, listens for hand-overs and publishes its address) under the
// names that stand in, hands its paths over through the local socket, and says
// which entry is blocked.
class TestBlockedRuntimeNames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStartGoesAroundABlockedName_data();
    void laterStartGoesAroundABlockedName();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<ForeignOwner::TakeBackAtEnd> m_takeBack;
};

void TestBlockedRuntimeNames::initTestCase()
{
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_takeBack = std::make_unique<ForeignOwner::TakeBackAtEnd>(m_home->path());
    homeForStarts(m_home->path());
}

void TestBlockedRuntimeNames::laterStartGoesAroundABlockedName_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::newRow("shared block") << "VelmoShared";
    QTest::newRow("hand-over socket") << "Velmo.handover";
    QTest::newRow("instance lock") << "Velmo.lock";
}

void TestBlockedRuntimeNames::laterStartGoesAroundABlockedName()
{
    QFETCH(QString, blocked);
    const QString szRuntime = m_home->path() + "/runtime-" + blocked;
    QVERIFY(QDir().mkpath(szRuntime));
    QVERIFY(QFile::setPermissions(szRuntime, QFile::Permissions(0x7777)));
    qputenv("XDG_RUNTIME_DIR", szRuntime.toLocal8Bit());
    const QString szBlocked = szRuntime + '/' + blocked;
    QVERIFY(QDir().mkpath(szBlocked));
    {
        QFile stTheirs(szBlocked + "/theirs");
        QVERIFY(stTheirs.open(QIODevice::WriteOnly));
    }
    QVERIFY(ForeignOwner::give({szBlocked + "/theirs", szBlocked}));

    // The running instance, under the names this user's processes agree on.
    const QString szLock = runtimeEntryPath("Velmo.lock", {".rmlock"});
    QVERIFY(!szLock.isEmpty());
    QLockFile stLock(szLock);
    QVERIFY(stLock.tryLock(0));
    CPathsReceiver stInstance;
    QVERIFY(stInstance.start());
    // Its own socket, not the 127.0.0.1 fallback.
    QCOMPARE(stInstance.receiver.address().nPort, quint16(0));
    QCOMPARE(QFileInfo(szRuntime).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());

    QTemporaryDir stFiles;
    QByteArray stErrors;
    QCOMPARE(runProgramServing({stFiles.path()}, QString(), &stErrors), 1);
    QTRY_COMPARE_WITH_TIMEOUT(stInstance.opened.size(), 1, 10000);
    QCOMPARE(stInstance.opened[0], QStringList({stFiles.path()}));
    // The start says which entry is in the way, and leaves it as it is.
    QVERIFY2(stErrors.contains(QFile::encodeName("runtime entry " + szBlocked + " is another user's")),
             stErrors.constData());
    QVERIFY(QFileInfo::exists(szBlocked + "/theirs"));
}

QTEST_GUILESS_MAIN(TestBlockedRuntimeNames)
#include "tst_blockedruntimenames.moc"
