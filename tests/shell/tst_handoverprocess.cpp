#include "CQServiceMgr.h"
#include "CServicePaths.h"
#include "CommandLineArgParser.h"
#include "HandOverPort.h"
#include "RightMenuTask.h"
#include "support/HandOverSending.h"

#include <QLockFile>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {
// What a later start writes on its error output, in the program's language,
// when the running instance refused nRefused of its nAll requests.
QByteArray refusedText(int nRefused, int nAll)
{
    return QStringLiteral("拒绝了本次启动的 %1 个请求中的 %2 个").arg(nAll).arg(nRefused).toUtf8();
}

// The running instance's receiver in a process of its own, so that it can be
// stopped: it publishes its address (on 127.0.0.1 only when VELMO_TEST_TCP is
// set), says "ready", prints every list of paths it opens and ends when its
// input closes.
int runReceiver(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName("Velmo");
    CommandLineArgParser stReceiver(0);
    if (qEnvironmentVariableIsSet("VELMO_TEST_TCP"))
        stReceiver.setLocalPath(QString());
    QObject::connect(&stReceiver, &CommandLineArgParser::sig_openPaths, [](const QStringList &stPaths) {
        std::printf("opened %s\n", stPaths.join('|').toUtf8().constData());
        std::fflush(stdout);
    });
    if (!stReceiver.start() || !publishHandOverAddress(stReceiver.address()))
        return 2;
    std::printf("ready\n");
    std::fflush(stdout);
    QSocketNotifier stInput(0, QSocketNotifier::Read);
    QObject::connect(&stInput, &QSocketNotifier::activated, &app, [&app] {
        char ch;
        if (::read(0, &ch, 1) <= 0)
            app.quit();
    });
    const int nExit = app.exec();
    withdrawHandOverAddress(stReceiver.address());
    return nExit;
}
}

// A real later start of the program, made by the context-menu tool, hands its
// command over to the running instance, played here by this test: it holds
// the instance lock, publishes its receiver's address and carries out the
// task. A start that reaches no one says so and ends with 3.
class TestHandOverProcess : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void laterStartHandsOverOrSaysItCouldNot();
    void laterStartHandsOverPlainPaths();
    void laterStartSaysWhatWasRefused();
    void laterStartOfMissingPathsIsRefused_data();
    void laterStartOfMissingPathsIsRefused();
    void laterStartOfAnUnreadableNameIsRefused_data();
    void laterStartOfAnUnreadableNameIsRefused();
    void lateAnswerIsNotTaken_data();
    void lateAnswerIsNotTaken();
    void impostorOnThePortLearnsNothing();
    void laterStartLeavesASilentListenerForTheNextInstance();

private:
    int runTool(const QStringList &stArguments);
    // The program itself started in szFolder; its error output goes to lpErrors.
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QLockFile> m_instanceLock;
};

void TestHandOverProcess::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    homeForStarts(m_home->path());
    m_instanceLock = lockAsTheRunningInstance(m_home->path());
    QVERIFY(m_instanceLock);
}

int TestHandOverProcess::runTool(const QStringList &stArguments)
{
    QProcess stTool;
    stTool.setProcessChannelMode(QProcess::ForwardedChannels);
    stTool.start(QStringLiteral(VELMO_BIN_DIR) + "/TarvRightMenu", stArguments);
    return waitServing(stTool);
}

void TestHandOverProcess::laterStartHandsOverOrSaysItCouldNot()
{
    QTemporaryDir stFiles;
    const QString szFolder = stFiles.path() + QString::fromUtf8("/照片 2024");
    QVERIFY(QDir().mkpath(szFolder));
    const QString szListFolder = CServicePaths().path(CQServiceMgr::kProductId, "temp");

    // A crashed instance left its address in the shared memory: nothing listens
    // there, the start says so (its message closes by itself) and ends with 3.
    {
        QTcpServer stGone;
        QVERIFY(stGone.listen(QHostAddress::LocalHost));
        QVERIFY(publishHandOverAddress({stGone.serverPort(), QByteArray(CHandOverAddress::kSecretSize, 's')}));
    }
    QCOMPARE(runTool({"8", szFolder}), 3);
    const QStringList stLeft = QDir(szListFolder).entryList(QDir::Files);
    QCOMPARE(stLeft.size(), 1);
    QVERIFY(isRightMenuListName(stLeft[0]));

    // The next receiver removes what a failed hand-over left, once it is old
    // enough that no start can still be on its way with it.
    {
        QFile stOld(szListFolder + '/' + stLeft[0]);
        QVERIFY(stOld.open(QIODevice::ReadWrite));
        QVERIFY(stOld.setFileTime(QDateTime::currentDateTime().addSecs(-120), QFileDevice::FileModificationTime));
    }
    CommandLineArgParser stReceiver(0);
    stReceiver.setListFolder(szListFolder);
    QList<QPair<int, QStringList>> stTasks;
    connect(&stReceiver, &CommandLineArgParser::sig_rightMenuTask, this,
            [&stTasks](int nCmd, const QStringList &stPaths) { stTasks.append({nCmd, stPaths}); });
    QVERIFY(stReceiver.start());
    QVERIFY(QDir(szListFolder).isEmpty());
    QVERIFY(publishHandOverAddress(stReceiver.address()));
    QCOMPARE(runTool({"1", szFolder, stFiles.path() + "/a.txt"}), 1);
    QTRY_COMPARE_WITH_TIMEOUT(stTasks.size(), 1, 10000);
    QCOMPARE(stTasks[0].first, 1);
    QCOMPARE(stTasks[0].second, QStringList({szFolder, stFiles.path() + "/a.txt"}));
    // The delivered list file is gone.
    QVERIFY(QDir(szListFolder).isEmpty());
}

void TestHandOverProcess::laterStartHandsOverPlainPaths()
{
    // "Open with" in a file manager: the paths are plain arguments, relative
    // to where the start was made, or file addresses.
    QTemporaryDir stFiles;
    QVERIFY(QDir().mkpath(stFiles.path() + QString::fromUtf8("/照片 2024")));
    QVERIFY(QFile(stFiles.path() + "/b c.txt").open(QIODevice::WriteOnly));
    CPathsReceiver stInstance;
    QVERIFY(stInstance.start());
    QByteArray stErrors;
    QCOMPARE(runProgramServing({QString::fromUtf8("照片 2024"), QUrl::fromLocalFile(stFiles.path() + "/b c.txt").toString()},
                        stFiles.path(), &stErrors),
             1);
    QTRY_COMPARE_WITH_TIMEOUT(stInstance.opened.size(), 1, 10000);
    QCOMPARE(stInstance.opened[0], QStringList({stFiles.path() + QString::fromUtf8("/照片 2024"), stFiles.path() + "/b c.txt"}));
}

void TestHandOverProcess::laterStartSaysWhatWasRefused()
{
    // More commands than one start may hand over: the start does not claim
    // them all; it ends with 4 and says how many were refused (its message
    // closes by itself).
    CommandLineArgParser stReceiver(0);
    QList<CHandOverRefusal> stRefused;
    connect(&stReceiver, &CommandLineArgParser::sig_refused, this,
            [&stRefused](const CHandOverRefusal &stRefusal) { stRefused << stRefusal; });
    QVERIFY(stReceiver.start());
    QVERIFY(publishHandOverAddress(stReceiver.address()));
    QStringList stArguments;
    for (int i = 0; i < CommandLineArgParser::kMaxTasksPerFrame + 5; ++i)
        stArguments << "-rightmenu!cmd+1!filelist+none.txt";
    QByteArray stErrors;
    QCOMPARE(runProgramServing(stArguments, QDir::tempPath(), &stErrors), 4);
    QVERIFY2(stErrors.contains(refusedText(5, 25)), stErrors.constData());
    // The window is told why: too many.
    QTRY_COMPARE(stRefused.size(), 1);
    QCOMPARE(stRefused[0].nTooMany, 5);
    QCOMPARE(stRefused[0].nNotUnderstood, 0);
    QVERIFY(stRefused[0].stMissing.isEmpty());
    // An option the program does not know is refused too: nothing was taken, but
    // the instance answered, so again 4 and not 3.
    QCOMPARE(runProgramServing({"-foo"}, QDir::tempPath(), &stErrors), 4);
    QVERIFY2(stErrors.contains(refusedText(1, 1)), stErrors.constData());
    QTRY_COMPARE(stRefused.size(), 2);
    QCOMPARE(stRefused[1].nNotUnderstood, 1);
    QCOMPARE(stRefused[1].nTooMany, 0);
}

void TestHandOverProcess::laterStartOfMissingPathsIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QString>("refused");
    QTest::addColumn<QStringList>("missing"); // the paths the window is told of
    QTest::newRow("all there") << QStringList{"a.txt", "folder"} << 1 << QStringList{"a.txt", "folder"} << QString()
                               << QStringList();
    QTest::newRow("nothing there") << QStringList{"nonexistent"} << 4 << QStringList()
                                   << QString::fromUtf8(refusedText(1, 1)) << QStringList{"nonexistent"};
    QTest::newRow("one of three gone") << QStringList{"a.txt", "gone.txt", "folder"} << 4
                                       << QStringList{"a.txt", "folder"} << QString::fromUtf8(refusedText(1, 2))
                                       << QStringList{"gone.txt"};
}

// A path where nothing is is refused in the running instance's answer: the
// start says how many in the program's language and ends with 4 at once, and
// the window is told the paths to name. The rest arrives.
void TestHandOverProcess::laterStartOfMissingPathsIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QStringList, opened);
    QFETCH(QString, refused);
    QFETCH(QStringList, missing);
    QTemporaryDir stFiles;
    QVERIFY(QFile(stFiles.path() + "/a.txt").open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(stFiles.path() + "/folder"));
    QVERIFY(QDir().mkpath(stFiles.path() + "/last"));
    CPathsReceiver stInstance;
    QStringList stToldMissing;
    connect(&stInstance.receiver, &CommandLineArgParser::sig_refused, this,
            [&stToldMissing](const CHandOverRefusal &stRefusal) { stToldMissing << stRefusal.stMissing; });
    QVERIFY(stInstance.start());
    QByteArray stErrors;
    QCOMPARE(runProgramServing(arguments, stFiles.path(), &stErrors), exitCode);
    if (!refused.isEmpty())
        QVERIFY2(stErrors.contains(refused.toUtf8()), stErrors.constData());
    for (QString &szPath : missing)
        szPath = stFiles.path() + '/' + szPath;
    // The instance takes the starts in order: once a later one has arrived,
    // whatever this one handed over is there.
    QCOMPARE(runProgramServing({"last"}, stFiles.path(), &stErrors), 1);
    QList<QStringList> stExpected;
    if (!opened.isEmpty()) {
        for (QString &szPath : opened)
            szPath = stFiles.path() + '/' + szPath;
        stExpected << opened;
    }
    stExpected << QStringList{stFiles.path() + "/last"};
    QTRY_COMPARE_WITH_TIMEOUT(stInstance.opened.size(), stExpected.size(), 10000);
    QCOMPARE(stInstance.opened, stExpected);
    QCOMPARE(stToldMissing, missing);
}

void TestHandOverProcess::laterStartOfAnUnreadableNameIsRefused_data()
{
    QTest::addColumn<QStringList>("readable"); // names given after the unreadable one
    QTest::addColumn<QString>("refused");
    // Alone, nothing is sent: the start itself says why.
    QTest::newRow("alone") << QStringList() << QStringLiteral("本次启动的 1 个路径的名称无法读取为文本，未交给正在运行的程序");
    QTest::newRow("beside a readable one") << QStringList{"a.txt"} << QString::fromUtf8(refusedText(1, 2));
}

// A name written in another encoding (GBK bytes, on a UTF-8 system) reads as
// text that names another entry: here one that happens to bear that text.
// That one is never added in the user's file's place, and the start does not
// claim it handed the file over: it ends with 4. The rest arrives.
void TestHandOverProcess::laterStartOfAnUnreadableNameIsRefused()
{
    QFETCH(QStringList, readable);
    QFETCH(QString, refused);
    QTemporaryDir stFiles;
    const QByteArray szGbk = "\xb1\xa8\xb8\xe6.txt"; // "报告.txt" in GBK
    const int fd = ::open((QFile::encodeName(stFiles.path()) + '/' + szGbk).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    QVERIFY(QFile(stFiles.path() + '/' + QFile::decodeName(szGbk)).open(QIODevice::WriteOnly));
    QVERIFY(QFile(stFiles.path() + "/a.txt").open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(stFiles.path() + "/last"));
    CPathsReceiver stInstance;
    QVERIFY(stInstance.start());
    // The bytes reach the program as they are: a shell makes them.
    QProcess stProgram;
    stProgram.setWorkingDirectory(stFiles.path());
    stProgram.start("/bin/sh", QStringList{"-c", "exec \"$0\" \"$(printf '\\261\\250\\270\\346.txt')\" \"$@\"",
                                           QStringLiteral(VELMO_BIN_DIR) + "/Velmo"}
                                   + readable);
    QCOMPARE(waitServing(stProgram), 4);
    const QByteArray stErrors = stProgram.readAllStandardError();
    QVERIFY2(stErrors.contains(refused.toUtf8()), stErrors.constData());
    // The instance takes the starts in order: once a later one has arrived,
    // whatever this one handed over is there.
    QByteArray stLastErrors;
    QCOMPARE(runProgramServing({"last"}, stFiles.path(), &stLastErrors), 1);
    QList<QStringList> stExpected;
    if (!readable.isEmpty())
        stExpected << QStringList{stFiles.path() + "/a.txt"};
    stExpected << QStringList{stFiles.path() + "/last"};
    QTRY_COMPARE_WITH_TIMEOUT(stInstance.opened.size(), stExpected.size(), 10000);
    QCOMPARE(stInstance.opened, stExpected);
}

void TestHandOverProcess::lateAnswerIsNotTaken_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("local socket") << false;
    QTest::newRow("127.0.0.1") << true;
}

void TestHandOverProcess::lateAnswerIsNotTaken()
{
    // The running instance is stopped for longer than a later start waits
    // (SIGSTOP stands for a machine that hangs): the start says the request
    // was not taken, and it never is, not even once the instance goes on.
    QFETCH(bool, tcp);
    QProcess stReceiver;
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.insert("VELMO_TEST_ROLE", "receiver");
    if (tcp)
        stEnvironment.insert("VELMO_TEST_TCP", "1");
    stReceiver.setProcessEnvironment(stEnvironment);
    stReceiver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stReceiver.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(stReceiver.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(stReceiver.canReadLine() || stReceiver.state() == QProcess::NotRunning, 30000);
    QCOMPARE(stReceiver.readLine().trimmed(), QByteArray("ready"));
    const pid_t nPid = pid_t(stReceiver.processId());
    QTemporaryDir stFiles;
    QCOMPARE(::kill(nPid, SIGSTOP), 0);
    QByteArray stErrors;
    const int nLate = runProgramServing({stFiles.path() + "/late.txt"}, stFiles.path(), &stErrors);
    QCOMPARE(::kill(nPid, SIGCONT), 0);
    QCOMPARE(nLate, 3);
    QVERIFY2(stErrors.contains("did not take"), stErrors.constData());
    // The next start goes through, and the instance takes requests in order:
    // once this one is there, the stopped one would have been too.
    QVERIFY(QFile(stFiles.path() + "/next.txt").open(QIODevice::WriteOnly));
    QCOMPARE(runProgramServing({stFiles.path() + "/next.txt"}, stFiles.path(), &stErrors), 1);
    QTRY_VERIFY_WITH_TIMEOUT(stReceiver.canReadLine(), 30000);
    QCOMPARE(QString::fromUtf8(stReceiver.readLine().trimmed()), "opened " + stFiles.path() + "/next.txt");
    stReceiver.closeWriteChannel();
    QVERIFY(stReceiver.waitForFinished(30000));
    QCOMPARE(stReceiver.readAllStandardOutput(), QByteArray());
}

void TestHandOverProcess::impostorOnThePortLearnsNothing()
{
    // The instance crashed and another user took its port before the next
    // instance published its own: what listens there answers like a receiver
    // but does not know the secret. The later start sends it neither the
    // secret nor its paths, and says the request was not taken.
    QTcpServer stImpostor;
    QVERIFY(stImpostor.listen(QHostAddress::LocalHost));
    QByteArray stHeard;
    connect(&stImpostor, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *lpSocket = stImpostor.nextPendingConnection()) {
            connect(lpSocket, &QTcpSocket::readyRead, lpSocket, [lpSocket, &stHeard] {
                stHeard += lpSocket->readAll();
                lpSocket->write(QByteArray("K\0\0\0\0\0\0\0\0", 9));
            });
        }
    });
    const QByteArray stSecret(CHandOverAddress::kSecretSize, 'v');
    QVERIFY(publishHandOverAddress({stImpostor.serverPort(), stSecret}));
    QTemporaryDir stFiles;
    const QString szPath = stFiles.path() + QString::fromUtf8("/私人 文件.txt");
    QByteArray stErrors;
    QCOMPARE(runProgramServing({szPath}, stFiles.path(), &stErrors), 3);
    QVERIFY(!stHeard.isEmpty());
    QVERIFY(!stHeard.contains(stSecret));
    QVERIFY(!stHeard.contains(szPath.toUtf8()));
    QVERIFY(!stHeard.contains(QByteArray("私人")));
    withdrawHandOverAddress({stImpostor.serverPort(), stSecret});
}

void TestHandOverProcess::laterStartLeavesASilentListenerForTheNextInstance()
{
    // The instance was killed, and what holds its port now takes connections
    // but never answers. A later start that read the old address before the
    // next instance published its own leaves that connection once the new
    // address is there, and its file arrives at the new instance.
    QTcpServer stSilent;
    QVERIFY(stSilent.listen(QHostAddress::LocalHost));
    QList<QTcpSocket *> stHeld;
    connect(&stSilent, &QTcpServer::newConnection, this, [&] {
        while (QTcpSocket *lpSocket = stSilent.nextPendingConnection())
            stHeld << lpSocket;
    });
    const CHandOverAddress stDead(stSilent.serverPort(), QByteArray(CHandOverAddress::kSecretSize, 'd'));
    QVERIFY(publishHandOverAddress(stDead));
    QTemporaryDir stFiles;
    const QString szFile = stFiles.path() + QString::fromUtf8("/照片.jpg");
    QVERIFY(QFile(szFile).open(QIODevice::WriteOnly));
    QProcess stLater;
    stLater.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", {szFile});
    // A busy machine can take minutes to start the program.
    QTRY_VERIFY_WITH_TIMEOUT(!stHeld.isEmpty() || stLater.state() == QProcess::NotRunning, 180000);
    QVERIFY(!stHeld.isEmpty());
    // The next instance, with its own address.
    CPathsReceiver stNext;
    QVERIFY(stNext.start());
    QCOMPARE(waitServing(stLater), 1);
    QTRY_COMPARE_WITH_TIMEOUT(stNext.opened.size(), 1, 10000);
    QCOMPARE(stNext.opened[0], QStringList({szFile}));
}

int main(int argc, char *argv[])
{
    if (qgetenv("VELMO_TEST_ROLE") == "receiver")
        return runReceiver(argc, argv);
    QCoreApplication app(argc, argv);
    TestHandOverProcess test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_handoverprocess.moc"
