#include "RuntimeFolder.h"
#include "support/ForeignOwner.h"
#include "support/HandOverSending.h"

#include <QLocalServer>
#include <QLockFile>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// A session without a runtime folder of its own ($XDG_RUNTIME_DIR unset), on
// a machine whose temporary folder all users share: something already holds
// the name of the program's own runtime folder there ("Velmo-runtime-<uid>":
// another user's folder with something in it, a socket, a link, a pipe), and
// nobody but its owner can remove it. A real later start of the program still
// finds the running instance (played here by this test: it holds the instance
// lock, listens for hand-overs and publishes its address) in the folder that
// stands in, hands its file over and says which name is held.
class TestBlockedTempRuntime : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStartFindsTheInstanceBesideAHeldName_data();
    void laterStartFindsTheInstanceBesideAHeldName();

private:
    std::unique_ptr<QTemporaryDir> m_home;
    // Another user's entries in it given back before it is removed.
    std::unique_ptr<ForeignOwner::TakeBackAtEnd> m_takeBack;
};

void TestBlockedTempRuntime::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_takeBack = std::make_unique<ForeignOwner::TakeBackAtEnd>(m_home->path());
    homeForStarts(m_home->path());
    qunsetenv("XDG_RUNTIME_DIR");
}

void TestBlockedTempRuntime::laterStartFindsTheInstanceBesideAHeldName_data()
{
    QTest::addColumn<QString>("held");
    QTest::newRow("another user's folder") << "foreign folder";
    QTest::newRow("a socket") << "socket";
    QTest::newRow("a link") << "link";
    QTest::newRow("a pipe") << "fifo";
}

void TestBlockedTempRuntime::laterStartFindsTheInstanceBesideAHeldName()
{
    QFETCH(QString, held);
    if (held == "foreign folder" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    // The shared temporary folder: anyone may add, only an entry's owner may remove.
    const QString szTemp = m_home->path() + "/tmp-" + held;
    QVERIFY(QDir().mkpath(szTemp));
    QVERIFY(QFile::setPermissions(szTemp, QFile::Permissions(0x7777)));
    QCOMPARE(::chmod(QFile::encodeName(szTemp).constData(), S_ISVTX | 0777), 0);
    qputenv("TMPDIR", QFile::encodeName(szTemp));
    const QString szHeld = szTemp + QStringLiteral("/Velmo-runtime-%1").arg(::geteuid());
    QLocalServer stTheirSocket;
    if (held == "foreign folder") {
        QVERIFY(QDir().mkpath(szHeld + "/theirs"));
        QVERIFY(ForeignOwner::give({szHeld + "/theirs", szHeld}));
    } else if (held == "socket") {
        QVERIFY(stTheirSocket.listen(szHeld));
    } else if (held == "link") {
        QVERIFY(QFile::link(m_home->path(), szHeld));
    } else {
        QCOMPARE(::mkfifo(QFile::encodeName(szHeld).constData(), 0666), 0);
    }

    // The running instance, in the folder this user's processes agree on.
    const QString szRuntime = runtimeFolder();
    QCOMPARE(szRuntime, szHeld + "~2");
    QLockFile stLock(runtimeEntryPath("Velmo.lock", {".rmlock"}));
    QVERIFY(stLock.tryLock(0));
    CPathsReceiver stInstance;
    QVERIFY(stInstance.start());
    // Its own socket, not the 127.0.0.1 fallback.
    QCOMPARE(stInstance.receiver.address().nPort, quint16(0));

    QTemporaryDir stFiles;
    const QString szFile = stFiles.path() + QString::fromUtf8("/旅行.jpg");
    QVERIFY(QFile(szFile).open(QIODevice::WriteOnly));
    QByteArray stErrors;
    QCOMPARE(runProgramServing({szFile}, QString(), &stErrors), 1);
    QTRY_COMPARE_WITH_TIMEOUT(stInstance.opened.size(), 1, 10000);
    QCOMPARE(stInstance.opened[0], QStringList({szFile}));
    // The start says which name is held and what stands in, and leaves it as it is.
    QVERIFY2(stErrors.contains(QFile::encodeName("runtime folder " + szHeld + " is not a folder of this user alone; "
                                                 + szRuntime + " is used instead")),
             stErrors.constData());
    QVERIFY(QFileInfo(szHeld).exists() || QFileInfo(szHeld).isSymLink());
}

QTEST_GUILESS_MAIN(TestBlockedTempRuntime)
#include "tst_blockedtempruntime.moc"
