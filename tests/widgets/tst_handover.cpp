#include "CNamedSharedMemory.h"
#include "CommandLineArgParser.h"
#include "OwnedFileTake.h"
#include "RightMenuTask.h"
#include "support/HandOverSending.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include <grp.h>
#include <unistd.h>

namespace {
QByteArray u32(quint32 nValue)
{
    char stRaw[4];
    qToLittleEndian(nValue, stRaw);
    return QByteArray(stRaw, 4);
}

struct CTaskLog
{
    QList<QPair<int, QStringList>> stTasks;
};

// The warnings of any thread while it lives.
class CDropLog
{
public:
    CDropLog() { s_lpLog = this; m_fnPrevious = qInstallMessageHandler(&CDropLog::handle); }
    ~CDropLog()
    {
        qInstallMessageHandler(m_fnPrevious);
        s_lpLog = nullptr;
    }
    QStringList lines() const
    {
        std::lock_guard<std::mutex> stLock(m_stMutex);
        return m_stLines;
    }

private:
    static void handle(QtMsgType emType, const QMessageLogContext &, const QString &szText)
    {
        if (emType != QtWarningMsg || !s_lpLog)
            return;
        std::lock_guard<std::mutex> stLock(s_lpLog->m_stMutex);
        s_lpLog->m_stLines << szText;
    }

    static inline CDropLog *s_lpLog = nullptr;
    QtMessageHandler m_fnPrevious = nullptr;
    mutable std::mutex m_stMutex;
    QStringList m_stLines;
};

const QByteArray kSecret(CHandOverAddress::kSecretSize, '\x5a');

QByteArray frameOf(const QStringList &stArguments)
{
    return encodeHandOverFrame(QCoreApplication::applicationName().toUtf8(), stArguments);
}

// Another user's process: it cannot read the shared block, so it tries the
// port it was given, with idle connections and with frames that lack the
// secret. It reports how many of its frames were answered and how many of
// their connections the receiver closed, then holds its idle connections
// until its input closes.
int runForeignSender(int argc, char *argv[])
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        return 77;
    QCoreApplication app(argc, argv);
    const quint16 nPort = quint16(qEnvironmentVariableIntValue("VELMO_TEST_PORT"));
    std::printf("address=%d\n", readHandOverAddress().nPort);
    std::fflush(stdout);
    QList<QTcpSocket *> stIdle;
    for (int i = 0; i < 2 * CommandLineArgParser::kMaxUnproven; ++i) {
        stIdle << new QTcpSocket(&app);
        stIdle.last()->connectToHost(QHostAddress::LocalHost, nPort);
    }
    int nAnswered = 0;
    int nClosed = 0;
    for (int i = 0; i < 10; ++i) {
        QTcpSocket stSocket;
        stSocket.connectToHost(QHostAddress::LocalHost, nPort);
        if (!stSocket.waitForConnected(5000))
            continue;
        stSocket.write(frameOf({"-rightmenu!cmd+64", "-rightmenu!cmd+1!filelist+foreign"}));
        stSocket.waitForBytesWritten(5000);
        nAnswered += stSocket.waitForReadyRead(3000) && stSocket.bytesAvailable() > 0;
        nClosed += stSocket.state() == QAbstractSocket::UnconnectedState || stSocket.waitForDisconnected(5000);
    }
    std::printf("answered=%d closed=%d\n", nAnswered, nClosed);
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
}

// The hand-over of later starts' command lines: the frame, the "-rightmenu"
// items, the list files, the receiver over real local connections and the
// published port.
class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void frameGoldenBytes();
    void payloadStopsAtMissingBytes();
    void rightMenuGrammar_data();
    void rightMenuGrammar();
    void listFileRoundTrip();
    void listFileRefused_data();
    void listFileRefused();
    void receiverRunsTasksFromFrames();
    void receiverRefusesInvalidFrames_data();
    void receiverRefusesInvalidFrames();
    void receiverJoinsSplitFrames();
    void receiverSendsToItself();
    void readerWaitsForTheWholeSecret();
    void idleConnectionsDoNotCrowdOutSenders();
    void foreignUserIsNotHeard();
    void senderLearnsWhetherTheFrameWasTaken();
    void tasksAreBounded();
    void staleListFilesRemoved_data();
    void staleListFilesRemoved();
    void addressPublishedAndTakenOver();

private:
    QString writeList(const QString &szName, const QStringList &stPaths);
    void startReceiver(CommandLineArgParser &stReceiver, CTaskLog &stLog);
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_listFolder;
};

void TestHandOver::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    const QString szRuntime = m_home->path() + "/runtime";
    QVERIFY(QDir().mkpath(szRuntime));
    QFile::setPermissions(szRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", szRuntime.toLocal8Bit());
    m_listFolder = m_home->path() + "/temp";
    QVERIFY(QDir().mkpath(m_listFolder));
}

QString TestHandOver::writeList(const QString &szName, const QStringList &stPaths)
{
    QFile stFile(m_listFolder + '/' + szName);
    if (!stFile.open(QIODevice::WriteOnly))
        return QString();
    stFile.write(encodeRightMenuList(stPaths));
    return stFile.fileName();
}

void TestHandOver::startReceiver(CommandLineArgParser &stReceiver, CTaskLog &stLog)
{
    stReceiver.setListFolder(m_listFolder);
    connect(&stReceiver, &CommandLineArgParser::sig_rightMenuTask, this,
            [&stLog](int nCmd, const QStringList &stPaths) { stLog.stTasks.append({nCmd, stPaths}); });
    QVERIFY(stReceiver.start());
    QVERIFY(stReceiver.port() != 0);
}

void TestHandOver::frameGoldenBytes()
{
    const QByteArray stFrame = encodeHandOverFrame("ab", {"x", QString::fromUtf8("中")});
    QCOMPARE(stFrame.toHex(), QByteArray("1a000000"
                                         "02000000"
                                         "6162"
                                         "02000000"
                                         "01000000"
                                         "78"
                                         "03000000"
                                         "e4b8ad"));
    CHandOverFrameReader stReader("ab", kSecret, CommandLineArgParser::kMaxFrame);
    // Bytes after the frame are not part of it.
    QCOMPARE(stReader.feed(kSecret + stFrame + "junk"), CHandOverFrameReader::Complete);
    QCOMPARE(decodeHandOverPayload(stReader.payload()), QStringList({"x", QString::fromUtf8("中")}));
}

void TestHandOver::payloadStopsAtMissingBytes()
{
    const QByteArray stTwo = u32(1) + "a" + u32(2) + "bc";
    QCOMPARE(decodeHandOverPayload(u32(3) + stTwo), QStringList({"a", "bc"}));
    QCOMPARE(decodeHandOverPayload(u32(3) + stTwo + u32(5) + "def"), QStringList({"a", "bc"}));
    QCOMPARE(decodeHandOverPayload(u32(2) + u32(1)), QStringList());
    QCOMPARE(decodeHandOverPayload("abc"), QStringList());
}

void TestHandOver::rightMenuGrammar_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<bool>("isTask");
    QTest::addColumn<QString>("items");
    QTest::newRow("plain") << "-rightmenu!cmd+1!filelist+list.txt" << true << "cmd=1;filelist=list.txt";
    QTest::newRow("any order") << "-rightmenu!filelist+a.txt!cmd+2" << true << "cmd=2;filelist=a.txt";
    QTest::newRow("key up to the next plus") << "-rightmenu!cmd+1!oops!filelist+a.txt" << true
                                             << "cmd=1;oops!filelist=a.txt";
    QTest::newRow("no plus after the key") << "-rightmenu!cmd+1!oops" << true << "cmd=1";
    QTest::newRow("later key wins") << "-rightmenu!cmd+1!cmd+8" << true << "cmd=8";
    QTest::newRow("value keeps plus signs") << "-rightmenu!filelist+a+b.txt" << true << "filelist=a+b.txt";
    QTest::newRow("nothing after the prefix") << "-rightmenu" << true << "";
    QTest::newRow("program path") << "/usr/bin/Velmo" << false << "";
    QTest::newRow("prefix is case-sensitive") << "-RightMenu!cmd+1" << false << "";
    QTest::newRow("prefix not at the start") << "x-rightmenu!cmd+1" << false << "";
}

void TestHandOver::rightMenuGrammar()
{
    QFETCH(QString, argument);
    QFETCH(bool, isTask);
    QFETCH(QString, items);
    CRightMenuTask stTask;
    QCOMPARE(parseRightMenuArgument(argument, stTask), isTask);
    QStringList stItems;
    for (auto it = stTask.stItems.cbegin(); it != stTask.stItems.cend(); ++it)
        stItems << it.key() + '=' + it.value();
    QCOMPARE(stItems.join(';'), items);
}

void TestHandOver::listFileRoundTrip()
{
    const QStringList stPaths = {"/home/u/a.txt", QString::fromUtf8("/home/u/文件 夹"), "", "/x/\U0001F600.png"};
    QCOMPARE(decodeRightMenuList(encodeRightMenuList(stPaths)), stPaths);
    // Characters outside the alphabet are skipped (CR of CR LF lines too); a
    // path ends at its first NUL; an empty line is an empty path.
    const QByteArray stLine = QByteArray("a\0b\0\0\0z\0", 8).toBase64();
    QCOMPARE(decodeRightMenuList(stLine.left(4) + "*" + stLine.mid(4) + "\r\n\r\n" + stLine),
             QStringList({"ab", "", "ab"}));
    QCOMPARE(decodeRightMenuList(""), QStringList());
}

void TestHandOver::listFileRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");
    const QString szOutside = m_home->path() + "/outside.txt";
    QTest::newRow("parent folder") << "../outside.txt" << szOutside;
    QTest::newRow("absolute path") << szOutside << szOutside;
    QTest::newRow("dot dot") << ".." << QString();
    QTest::newRow("link") << "link.txt" << szOutside;
    QTest::newRow("foreign owner") << "foreign.txt" << m_listFolder + "/foreign.txt";
    QTest::newRow("too big") << "big.txt" << m_listFolder + "/big.txt";
    QTest::newRow("folder") << "sub" << m_listFolder + "/sub";
    QTest::newRow("missing") << "missing.txt" << QString();
}

void TestHandOver::listFileRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);
    const QString szOutside = m_home->path() + "/outside.txt";
    QVERIFY(!writeList("../outside.txt", {"/etc"}).isEmpty());
    QFile::remove(m_listFolder + "/link.txt");
    QVERIFY(QFile::link(szOutside, m_listFolder + "/link.txt"));
    QVERIFY(QDir(m_listFolder).mkpath("sub"));
    QFile stBig(m_listFolder + "/big.txt");
    QVERIFY(stBig.open(QIODevice::WriteOnly));
    QVERIFY(stBig.resize(CommandLineArgParser::kMaxListFile + 1));
    stBig.close();
    if (name == "foreign.txt") {
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        const QByteArray stForeign = writeList(name, {"/etc"}).toLocal8Bit();
        QCOMPARE(::chown(stForeign.constData(), 65534, 65534), 0);
    }
    QByteArray stData;
    QVERIFY(!takeOwnedFile(m_listFolder, name, CommandLineArgParser::kMaxListFile, &stData));
    if (!kept.isEmpty())
        QVERIFY(QFileInfo::exists(kept));
}

void TestHandOver::receiverRunsTasksFromFrames()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    const QString szList = writeList("three.txt", {"/a", "/b/c", "/d"});
    writeList("../outside.txt", {"/etc"});
    writeList("second.txt", {"/e"});
    // Arguments without a task, a task without a list and one whose list is
    // missing give nothing; the others run in order.
    QCOMPARE(sendWhileServing(stReceiver.address(),
                              {"/usr/bin/prog", "-rightmenu!cmd+64", "-rightmenu!cmd+1!filelist+none.txt",
                               "-rightmenu!cmd+1!filelist+../outside.txt", "-rightmenu!cmd+x!filelist+three.txt",
                               "-rightmenu!filelist+second.txt!cmd+8"}),
             EmHandOverResult::Taken);
    QTRY_COMPARE(stLog.stTasks.size(), 2);
    QCOMPARE(stLog.stTasks[0].first, 0);
    QCOMPARE(stLog.stTasks[0].second, QStringList({"/a", "/b/c", "/d"}));
    QCOMPARE(stLog.stTasks[1], qMakePair(8, QStringList({"/e"})));
    QVERIFY(!QFileInfo::exists(szList));
    QVERIFY(!QFileInfo::exists(m_listFolder + "/second.txt"));
    QVERIFY(QFileInfo::exists(m_home->path() + "/outside.txt"));
}

void TestHandOver::receiverRefusesInvalidFrames_data()
{
    // What opens the connection (the receiver's secret unless given), then the frame.
    QTest::addColumn<bool>("withSecret");
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<QByteArray>("frame");
    const QByteArray szName = QCoreApplication::applicationName().toUtf8();
    const QByteArray stPayload = u32(1) + u32(28) + "-rightmenu!cmd+1!filelist+x";
    QTest::newRow("total 7") << true << QByteArray() << u32(7) + u32(0);
    QTest::newRow("name of 261 bytes") << true << QByteArray() << u32(8 + 261 + 4) + u32(261) + QByteArray(261, 'n') + u32(0);
    QTest::newRow("name longer than the frame") << true << QByteArray() << u32(12) + u32(8) + "abcd";
    QTest::newRow("another program") << true << QByteArray() << u32(8 + 5 + stPayload.size()) + u32(5) + "Other" + stPayload;
    QTest::newRow("oversized") << true << QByteArray() << u32(CommandLineArgParser::kMaxFrame + 1) + u32(szName.size()) + szName;
    const QByteArray stValid = frameOf({"-rightmenu!cmd+64", "-rightmenu!cmd+1!filelist+x"});
    QTest::newRow("no secret") << false << QByteArray() << stValid;
    QTest::newRow("wrong secret") << false << QByteArray(CHandOverAddress::kSecretSize, 'w') << stValid;
    QTest::newRow("another receiver's secret") << false << kSecret << stValid;
    QTest::newRow("secret cut short") << false << QByteArray("\x5a\x5a\x5a") << stValid;
}

void TestHandOver::receiverRefusesInvalidFrames()
{
    QFETCH(bool, withSecret);
    QFETCH(QByteArray, opening);
    QFETCH(QByteArray, frame);
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    writeList("x", {"/refused"});
    // A connection without the secret is not worth a log line.
    if (withSecret)
        QTest::ignoreMessage(QtDebugMsg, "recv invalid tcp data");
    QTcpSocket stSocket;
    stSocket.connectToHost(QHostAddress::LocalHost, stReceiver.port());
    QVERIFY(stSocket.waitForConnected(5000));
    stSocket.write((withSecret ? stReceiver.address().stSecret : opening) + frame);
    QVERIFY(stSocket.waitForBytesWritten(5000));
    // The receiver closes the connection at once, without an answer; the
    // command and its list stay untouched.
    QTRY_COMPARE(stSocket.state(), QAbstractSocket::UnconnectedState);
    QCOMPARE(stSocket.bytesAvailable(), 0);
    writeList("ok", {"/ok"});
    QCOMPARE(sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+2!filelist+ok"}), EmHandOverResult::Taken);
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(2, QStringList({"/ok"})));
    QVERIFY(QFileInfo::exists(m_listFolder + "/x"));
}

void TestHandOver::receiverJoinsSplitFrames()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    writeList("split", {"/s"});
    const QByteArray stFrame = stReceiver.address().stSecret + frameOf({"p", "-rightmenu!cmd+4!filelist+split"});
    QTcpSocket stSocket;
    stSocket.connectToHost(QHostAddress::LocalHost, stReceiver.port());
    QVERIFY(stSocket.waitForConnected(5000));
    // In pieces that cut the secret, the length fields, the name and an argument.
    int nSent = 0;
    for (const int nCut : {20, 34, 38, 42, 62}) {
        stSocket.write(stFrame.mid(nSent, nCut - nSent));
        nSent = nCut;
        QVERIFY(stSocket.waitForBytesWritten(5000));
        QTest::qWait(30);
    }
    QVERIFY(stLog.stTasks.isEmpty());
    stSocket.write(stFrame.mid(62));
    QVERIFY(stSocket.waitForBytesWritten(5000));
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    // The sender hears that its frame was taken.
    QTRY_VERIFY(stSocket.bytesAvailable() > 0);
    QCOMPARE(stSocket.read(1), QByteArray(1, kHandOverTaken));
    QCOMPARE(stLog.stTasks[0], qMakePair(4, QStringList({"/s"})));
}

void TestHandOver::receiverSendsToItself()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    writeList("self", {"/own"});
    stReceiver.sendToSelf({"/usr/bin/prog", "-rightmenu!cmd+16!filelist+self"});
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(16, QStringList({"/own"})));
    stReceiver.quit();
    // Stopped: nothing listens any more.
    QCOMPARE(sendArguments(stReceiver.address(), {"-rightmenu!cmd+16!filelist+self"}, 1000), EmHandOverResult::NotReached);
}

void TestHandOver::readerWaitsForTheWholeSecret()
{
    // Nothing tells a guesser how much of a secret was right: a wrong one is
    // refused only once all of it is there, whatever byte was wrong.
    for (const int nWrong : {0, CHandOverAddress::kSecretSize - 1}) {
        QByteArray stGuess = kSecret;
        stGuess[nWrong] = 'x';
        CHandOverFrameReader stReader("ab", kSecret, CommandLineArgParser::kMaxFrame);
        for (int i = 0; i + 1 < stGuess.size(); ++i)
            QCOMPARE(stReader.feed(stGuess.mid(i, 1)), CHandOverFrameReader::NeedMore);
        QCOMPARE(stReader.feed(stGuess.right(1)), CHandOverFrameReader::Invalid);
        QVERIFY(!stReader.authenticated());
    }
    // No secret to compare with: nothing is ever heard.
    CHandOverFrameReader stNone("ab", QByteArray(), CommandLineArgParser::kMaxFrame);
    QCOMPARE(stNone.feed(encodeHandOverFrame("ab", {"x"})), CHandOverFrameReader::Invalid);
}

void TestHandOver::idleConnectionsDoNotCrowdOutSenders()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    // Far more connections than the receiver holds, none of them saying anything.
    std::vector<std::unique_ptr<QTcpSocket>> stIdle;
    for (int i = 0; i < 3 * CommandLineArgParser::kMaxSockets; ++i) {
        stIdle.push_back(std::make_unique<QTcpSocket>());
        stIdle.back()->connectToHost(QHostAddress::LocalHost, stReceiver.port());
    }
    QTRY_VERIFY(std::all_of(stIdle.cbegin(), stIdle.cend(), [](const std::unique_ptr<QTcpSocket> &lpSocket) {
        return lpSocket->state() != QAbstractSocket::ConnectingState && lpSocket->state() != QAbstractSocket::HostLookupState;
    }));
    writeList("through", {"/through"});
    QCOMPARE(sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+2!filelist+through"}), EmHandOverResult::Taken);
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(2, QStringList({"/through"})));
}

void TestHandOver::foreignUserIsNotHeard()
{
    if (::geteuid() != 0)
        QSKIP("only root can start a process of another user");
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    QVERIFY(publishHandOverAddress(stReceiver.address()));
    writeList("foreign", {"/foreign"});
    QProcess stForeign;
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.insert("VELMO_TEST_ROLE", "foreign");
    stEnvironment.insert("VELMO_TEST_PORT", QString::number(stReceiver.port()));
    // Its own runtime folder would be made in here, where it may not write.
    stEnvironment.insert("TMPDIR", m_home->path());
    stForeign.setProcessEnvironment(stEnvironment);
    stForeign.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stForeign.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(stForeign.waitForStarted(30000));
    // The receiver serves while the other user tries.
    QTRY_VERIFY_WITH_TIMEOUT(stForeign.canReadLine() || stForeign.state() == QProcess::NotRunning, 30000);
    if (stForeign.state() == QProcess::NotRunning && stForeign.exitCode() == 77)
        QSKIP("cannot become another user here");
    // It cannot learn the address from the shared block.
    QCOMPARE(stForeign.readLine().trimmed(), QByteArray("address=0"));
    QTRY_VERIFY_WITH_TIMEOUT(stForeign.canReadLine(), 60000);
    // None of its frames was answered, and each connection was closed.
    QCOMPARE(stForeign.readLine().trimmed(), QByteArray("answered=0 closed=10"));
    // With its idle connections still open, this user's start goes through.
    writeList("own", {"/own"});
    QCOMPARE(sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+2!filelist+own"}), EmHandOverResult::Taken);
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(2, QStringList({"/own"})));
    stForeign.closeWriteChannel();
    QTRY_COMPARE_WITH_TIMEOUT(stForeign.state(), QProcess::NotRunning, 30000);
    QVERIFY(QFileInfo::exists(m_listFolder + "/foreign"));
    withdrawHandOverAddress(stReceiver.port());
}

void TestHandOver::senderLearnsWhetherTheFrameWasTaken()
{
    // Nothing listens.
    quint16 nGone = 0;
    {
        QTcpServer stGone;
        QVERIFY(stGone.listen(QHostAddress::LocalHost));
        nGone = stGone.serverPort();
    }
    QCOMPARE(sendWhileServing({nGone, kSecret}, {"x"}, 2000), EmHandOverResult::NotReached);
    // A listener that reads but never answers: the sender stops waiting.
    QTcpServer stMute;
    QVERIFY(stMute.listen(QHostAddress::LocalHost));
    QCOMPARE(sendWhileServing({stMute.serverPort(), kSecret}, {"x"}, 1000), EmHandOverResult::Unanswered);
    // The receiver answers once it took the frame.
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    QCOMPARE(sendWhileServing(stReceiver.address(), {"x"}), EmHandOverResult::Taken);
    // No address: nothing is tried.
    QCOMPARE(sendArguments(CHandOverAddress(), {"x"}, 1000), EmHandOverResult::NotReached);
}

void TestHandOver::tasksAreBounded()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    // The first task holds the task runner, so that the others wait.
    std::mutex stMutex;
    std::condition_variable stWake;
    bool blHeld = false;
    bool blReleased = false;
    std::atomic<int> nRun{0};
    connect(&stReceiver, &CommandLineArgParser::sig_rightMenuTask, this, [&](int, const QStringList &) {
        std::unique_lock<std::mutex> stLock(stMutex);
        blHeld = true;
        stWake.wait(stLock, [&] { return blReleased; });
        ++nRun;
    }, Qt::DirectConnection);
    writeList("held", {"/held"});
    QCOMPARE(sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+1!filelist+held"}), EmHandOverResult::Taken);
    QTRY_VERIFY([&] { std::lock_guard<std::mutex> stLock(stMutex); return blHeld; }());
    // One frame carries at most 20 tasks, and at most 100 wait in all.
    const auto frameOfTasks = [this](int nFrame, int nTasks) {
        QStringList stArguments;
        for (int i = 0; i < nTasks; ++i) {
            const QString szName = QStringLiteral("bounded%1-%2").arg(nFrame).arg(i);
            writeList(szName, {"/" + szName});
            stArguments << "-rightmenu!cmd+1!filelist+" + szName;
        }
        return stArguments;
    };
    CDropLog stDrops;
    QCOMPARE(sendWhileServing(stReceiver.address(), frameOfTasks(0, 25)), EmHandOverResult::Taken);
    for (int nFrame = 1; nFrame <= 5; ++nFrame)
        QCOMPARE(sendWhileServing(stReceiver.address(), frameOfTasks(nFrame, 20)), EmHandOverResult::Taken);
    // The decoder thread says what it dropped, once for each frame over a limit.
    QTRY_COMPARE(stDrops.lines(), QStringList({"hand-over: 5 tasks dropped beyond 20 in one frame",
                                               "hand-over: 20 tasks dropped, 100 are waiting"}));
    {
        std::lock_guard<std::mutex> stLock(stMutex);
        blReleased = true;
    }
    stWake.notify_all();
    QTRY_COMPARE(nRun.load(), 101);
    // The dropped tasks left their lists alone: the frame's last five and the whole last frame.
    QStringList stLeft = QDir(m_listFolder).entryList({"bounded*"}, QDir::Files);
    QCOMPARE(stLeft.size(), 25);
    QVERIFY(stLeft.contains("bounded0-24") && stLeft.contains("bounded5-0") && !stLeft.contains("bounded4-19"));
    for (const QString &szName : stLeft)
        QFile::remove(m_listFolder + '/' + szName);
}

void TestHandOver::staleListFilesRemoved_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("ageSecs");
    QTest::addColumn<bool>("removed");
    QTest::newRow("old list") << "rightmenu-a1B2c3.txt" << "file" << 120 << true;
    QTest::newRow("young list") << "rightmenu-a1B2c3.txt" << "file" << 10 << false;
    QTest::newRow("another name") << "notes-a1B2c3.txt" << "file" << 120 << false;
    QTest::newRow("name too long") << "rightmenu-a1B2c3d.txt" << "file" << 120 << false;
    QTest::newRow("link") << "rightmenu-a1B2c3.txt" << "link" << 120 << false;
    QTest::newRow("folder") << "rightmenu-a1B2c3.txt" << "folder" << 120 << false;
    QTest::newRow("another user's") << "rightmenu-a1B2c3.txt" << "foreign" << 120 << false;
}

void TestHandOver::staleListFilesRemoved()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(int, ageSecs);
    QFETCH(bool, removed);
    if (kind == "foreign" && ::geteuid() != 0)
        QSKIP("only root can give a file to another user");
    QTemporaryDir stFolder;
    const QString szPath = stFolder.path() + '/' + name;
    const QString szTarget = stFolder.path() + "/target.txt";
    QFile stTarget(szTarget);
    QVERIFY(stTarget.open(QIODevice::WriteOnly));
    stTarget.close();
    if (kind == "link") {
        QVERIFY(QFile::link(szTarget, szPath));
    } else if (kind == "folder") {
        QVERIFY(QDir().mkpath(szPath));
    } else {
        QFile stFile(szPath);
        QVERIFY(stFile.open(QIODevice::WriteOnly));
        stFile.write("list");
        QVERIFY(stFile.flush());
        QVERIFY(stFile.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
        if (kind == "foreign")
            QCOMPARE(::fchown(stFile.handle(), 65534, 65534), 0);
    }
    // The target the link points at is old too.
    {
        QFile stOld(szTarget);
        QVERIFY(stOld.open(QIODevice::ReadWrite));
        QVERIFY(stOld.setFileTime(QDateTime::currentDateTime().addSecs(-ageSecs), QFileDevice::FileModificationTime));
    }
    QCOMPARE(removeStaleOwnedFiles(stFolder.path(), isRightMenuListName, CommandLineArgParser::kStaleListFileSecs),
             removed ? 1 : 0);
    QCOMPARE(QFileInfo(szPath).exists() || QFileInfo(szPath).isSymLink(), !removed);
    QVERIFY(QFileInfo::exists(szTarget));
}

void TestHandOver::addressPublishedAndTakenOver()
{
    const QString szFile = qEnvironmentVariable("XDG_RUNTIME_DIR") + '/' + QCoreApplication::applicationName() + "Shared";
    QFile::remove(szFile);
    // Nothing published: a later start reads port 0 and sends nothing.
    QCOMPARE(readHandOverAddress().nPort, quint16(0));
    QCOMPARE(sendArguments(readHandOverAddress(), {"x"}, 1000), EmHandOverResult::NotReached);
    // A block of the older layout, only a port: nothing is published.
    {
        QFile stOld(szFile);
        QVERIFY(stOld.open(QIODevice::WriteOnly));
        stOld.write(QByteArray("\x39\x30", 2));
    }
    QVERIFY(!readHandOverAddress().isValid());
    // A block left by a crashed instance: taken over.
    {
        QFile stStale(szFile);
        QVERIFY(stStale.open(QIODevice::WriteOnly));
        stStale.write(QByteArray("\x39\x30", 2) + kSecret);
    }
    QCOMPARE(readHandOverAddress().nPort, quint16(12345));
    QCOMPARE(readHandOverAddress().stSecret, kSecret);
    const QByteArray stSecret(CHandOverAddress::kSecretSize, 'q');
    QVERIFY(publishHandOverAddress({4711, stSecret}));
    QCOMPARE(readHandOverAddress().nPort, quint16(4711));
    QCOMPARE(readHandOverAddress().stSecret, stSecret);
    QCOMPARE(QFileInfo(szFile).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    // Withdrawn only while it is still this instance's port, secret and all.
    withdrawHandOverAddress(4712);
    QCOMPARE(readHandOverAddress().nPort, quint16(4711));
    withdrawHandOverAddress(4711);
    QCOMPARE(readHandOverAddress().nPort, quint16(0));
    QCOMPARE(readHandOverAddress().stSecret, QByteArray(CHandOverAddress::kSecretSize, '\0'));
    // A block that is a link is never opened.
    QFile::remove(szFile);
    QVERIFY(QFile::link(m_home->path() + "/outside.txt", szFile));
    QVERIFY(!publishHandOverAddress({4711, stSecret}));
    QFile::remove(szFile);
}

int main(int argc, char *argv[])
{
    if (qgetenv("VELMO_TEST_ROLE") == "foreign")
        return runForeignSender(argc, argv);
    QCoreApplication app(argc, argv);
    TestHandOver test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_handover.moc"
