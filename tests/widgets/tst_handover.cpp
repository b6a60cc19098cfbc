#include "CNamedSharedMemory.h"
#include "CommandLineArgParser.h"
#include "HandOverProof.h"
#include "HandOverSender.h"
#include "OwnedFileTake.h"
#include "RightMenuTask.h"
#include "support/ForeignOwner.h"
#include "support/HandOverSending.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <functional>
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
// The time given to a sender whose result comes only when its time is up (a
// receiver that never answers, or is busy, or does not know the secret): far
// more than one try takes on a loaded machine, as long as a later start's.
constexpr int kWholeTimeMs = 5000;

// A connection to the receiver the way it listens (its local socket, or its
// port on 127.0.0.1), for raw bytes.
std::unique_ptr<QIODevice> connectRaw(const CHandOverAddress &stAddress)
{
    if (!stAddress.szLocalPath.isEmpty()) {
        auto lpLocal = std::make_unique<QLocalSocket>();
        lpLocal->connectToServer(stAddress.szLocalPath);
        if (!lpLocal->waitForConnected(5000))
            return nullptr;
        return lpLocal;
    }
    auto lpTcp = std::make_unique<QTcpSocket>();
    lpTcp->connectToHost(QHostAddress::LocalHost, stAddress.nPort);
    if (!lpTcp->waitForConnected(5000))
        return nullptr;
    return lpTcp;
}

bool isClosed(QIODevice *lpSocket)
{
    if (auto *lpTcp = qobject_cast<QAbstractSocket *>(lpSocket))
        return lpTcp->state() == QAbstractSocket::UnconnectedState;
    return static_cast<QLocalSocket *>(lpSocket)->state() == QLocalSocket::UnconnectedState;
}

QByteArray frameOf(const QStringList &stArguments)
{
    return encodeHandOverFrame(QCoreApplication::applicationName().toUtf8(), stArguments);
}

// A row for the receiver on its local socket, and one on 127.0.0.1 only.
void addTransportRows()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("local") << false;
    QTest::newRow("tcp") << true;
}

// A sender speaking to the receiver by hand, on this thread (the receiver
// answers while QTRY waits): the hello, then the receiver's proof.
struct CRawSender
{
    std::unique_ptr<QIODevice> lpSocket;
    QByteArray stSecret;
    QByteArray stNonce = makeHandOverNonce();
    QByteArray stReceiverNonce;

    QByteArray frameWithTag(const QByteArray &stFrame) const
    {
        return stFrame + handOverFrameTag(stSecret, stNonce, stReceiverNonce, stFrame);
    }
};

// Connects and says hello; the receiver's nonce once its proof has come.
void greetReceiver(const CHandOverAddress &stAddress, CRawSender &stSender)
{
    stSender.stSecret = stAddress.stSecret;
    stSender.lpSocket = connectRaw(stAddress);
    QVERIFY(stSender.lpSocket);
    stSender.lpSocket->write(handOverHello(stSender.stSecret, stSender.stNonce));
    QTRY_VERIFY(stSender.lpSocket->bytesAvailable() >= kHandOverProofSize);
    stSender.stReceiverNonce =
        checkedProofNonce(stSender.stSecret, stSender.stNonce, stSender.lpSocket->read(kHandOverProofSize));
    QVERIFY(!stSender.stReceiverNonce.isEmpty());
}

// A listener on 127.0.0.1 that records what it hears. With the secret it
// plays a receiver: it proves itself, waits for the frame and after
// nOfferDelayMs answers with stAnswer. Without it, it answers what
// fnImpostor makes of the first bytes.
class CScriptedReceiver : public QObject
{
public:
    QTcpServer stServer;
    QByteArray stSecret;
    QByteArray stAnswer;
    int nOfferDelayMs = 0;
    std::function<QByteArray(const QByteArray &)> fnImpostor;
    // Connections answered busy before stAnswer is given.
    int nBusyFirst = 0;
    // Once the busy answers are given: "" as set above, "mute" (no proof nor
    // offer to any later connection) or "gone" (no longer listening).
    QString szAfterBusy;
    // The offer is not written but kept for the test to write (lpHeld).
    bool blHoldOffer = false;
    QPointer<QTcpSocket> lpHeld;
    QByteArray stHeard;
    int nConnections = 0;
    int nGo = 0;
    int nClosed = 0;

    CScriptedReceiver()
    {
        stServer.listen(QHostAddress::LocalHost);
        connect(&stServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *lpSocket = stServer.nextPendingConnection()) {
                ++nConnections;
                auto lpState = std::make_shared<QByteArray>();
                connect(lpSocket, &QTcpSocket::disconnected, this, [this] { ++nClosed; });
                connect(lpSocket, &QTcpSocket::readyRead, this, [this, lpSocket, lpState] { heard(lpSocket, *lpState); });
            }
        });
    }
    quint16 port() const { return stServer.serverPort(); }

private:
    void heard(QTcpSocket *lpSocket, QByteArray &stConnection)
    {
        const QByteArray stBytes = lpSocket->readAll();
        stHeard += stBytes;
        const bool blFirst = stConnection.isEmpty();
        stConnection += stBytes;
        if (fnImpostor) {
            if (blFirst)
                lpSocket->write(fnImpostor(stBytes));
            return;
        }
        if (szAfterBusy == QLatin1String("mute") && nBusyFirst <= 0 && !lpSocket->property("proven").toBool())
            return;
        if (stConnection.size() >= kHandOverHelloSize && !lpSocket->property("proven").toBool()) {
            const QByteArray stNonce = checkedHelloNonce(stSecret, stConnection.left(kHandOverHelloSize));
            lpSocket->setProperty("proven", true);
            lpSocket->write(handOverProof(stSecret, stNonce, makeHandOverNonce()));
        }
        if (stConnection.size() > kHandOverHelloSize && !lpSocket->property("offered").toBool()) {
            lpSocket->setProperty("offered", true);
            const QByteArray stOffer = nBusyFirst-- > 0 ? QByteArray(1, kHandOverBusy) : stAnswer;
            if (nBusyFirst <= 0 && szAfterBusy == QLatin1String("gone"))
                stServer.close();
            if (blHoldOffer)
                lpHeld = lpSocket;
            else
                QTimer::singleShot(nOfferDelayMs, lpSocket, [lpSocket, stOffer] { lpSocket->write(stOffer); });
        } else if (lpSocket->property("offered").toBool() && stBytes.endsWith(kHandOverGo)) {
            ++nGo;
        }
    }
};

// A later start in a process of its own, so that it can be stopped: it sends
// "x" to the port and secret it was given within VELMO_TEST_BUDGET ms and
// prints the result.
int runSender(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const CHandOverAddress stAddress(quint16(qEnvironmentVariableIntValue("VELMO_TEST_PORT")),
                                     QByteArray::fromHex(qgetenv("VELMO_TEST_SECRET")));
    const EmHandOverResult emResult = sendArguments(stAddress, {"x"}, qEnvironmentVariableIntValue("VELMO_TEST_BUDGET"));
    std::printf("result=%d\n", int(emResult));
    std::fflush(stdout);
    return 0;
}

// The state letter of a process's main thread ('S' sleeping in a wait, 'T'
// stopped), from /proc.
char processState(qint64 nPid)
{
    QFile stStat(QStringLiteral("/proc/%1/stat").arg(nPid));
    if (!stStat.open(QIODevice::ReadOnly))
        return '?';
    const QByteArray stLine = stStat.readAll();
    const int nEnd = stLine.lastIndexOf(')');
    return nEnd >= 0 && nEnd + 2 < stLine.size() ? stLine.at(nEnd + 2) : '?';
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

// Another user's flood: every 20 ms it drops its 200 connections to the port
// it was given (none when it is 0) and opens 200 new ones at once, and it
// tries the local socket's path again and again, until its input closes (60 s
// at most). It reports how many connections it opened to each.
int runFlood(int argc, char *argv[])
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
        return 77;
    QCoreApplication app(argc, argv);
    const quint16 nPort = quint16(qEnvironmentVariableIntValue("VELMO_TEST_PORT"));
    const QString szLocal = qEnvironmentVariable("VELMO_TEST_LOCAL");
    int nTcp = 0;
    int nLocal = 0;
    int nBursts = 0;
    std::vector<std::unique_ptr<QTcpSocket>> stOpen;
    QTimer stBurst;
    QObject::connect(&stBurst, &QTimer::timeout, &app, [&] {
        for (const std::unique_ptr<QTcpSocket> &lpSocket : stOpen)
            nTcp += lpSocket->state() == QAbstractSocket::ConnectedState;
        stOpen.clear();
        // Said once the flood is in full swing.
        if (++nBursts == 3) {
            std::printf("flooding\n");
            std::fflush(stdout);
        }
        for (int i = 0; i < 200 && nPort != 0; ++i) {
            stOpen.push_back(std::make_unique<QTcpSocket>());
            stOpen.back()->connectToHost(QHostAddress::LocalHost, nPort);
        }
    });
    stBurst.start(20);
    QTimer stLocal;
    QObject::connect(&stLocal, &QTimer::timeout, &app, [&] {
        QLocalSocket stSocket;
        stSocket.connectToServer(szLocal);
        nLocal += stSocket.waitForConnected(100);
    });
    stLocal.start(5);
    QSocketNotifier stInput(0, QSocketNotifier::Read);
    QObject::connect(&stInput, &QSocketNotifier::activated, &app, [&] {
        char ch;
        if (::read(0, &ch, 1) <= 0)
            app.quit();
    });
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    app.exec();
    std::printf("tcp=%d local=%d\n", nTcp, nLocal);
    std::fflush(stdout);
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
    void receiverJoinsSplitFrames_data();
    void receiverJoinsSplitFrames();
    void offerNotConfirmedIsDropped_data();
    void offerNotConfirmedIsDropped();
    void receiverTakesOwnArguments();
    void readerWaitsForTheWholeHello();
    void idleConnectionsDoNotCrowdOutSenders();
    void foreignUserIsNotHeard();
    void floodDoesNotKeepOwnHandOversOut_data();
    void floodDoesNotKeepOwnHandOversOut();
    void plainPathsAreOneTask();
    void handOverArgumentsAreAbsolute_data();
    void handOverArgumentsAreAbsolute();
    void senderLearnsWhetherTheFrameWasTaken();
    void senderSaysNoGoOnceItsTimeIsUp();
    void senderRemembersBusy_data();
    void senderRemembersBusy();
    void impostorLearnsNothing_data();
    void impostorLearnsNothing();
    void tasksAreBounded();
    void staleListFilesRemoved_data();
    void staleListFilesRemoved();
    void addressPublishedAndTakenOver();

private:
    QString writeList(const QString &szName, const QStringList &stPaths);
    // This test program as another user in szRole, told where the receiver listens.
    void startOtherUser(QProcess &stProcess, const char *szRole, const CHandOverAddress &stAddress);
    // On the receiver's local socket, or on 127.0.0.1 only.
    void startReceiver(CommandLineArgParser &stReceiver, CTaskLog &stLog, bool blTcp = false);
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

void TestHandOver::startOtherUser(QProcess &stProcess, const char *szRole, const CHandOverAddress &stAddress)
{
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.insert("VELMO_TEST_ROLE", szRole);
    stEnvironment.insert("VELMO_TEST_PORT", QString::number(stAddress.nPort));
    stEnvironment.insert("VELMO_TEST_LOCAL", stAddress.szLocalPath);
    // Its own runtime folder would be made in here, where it may not write.
    stEnvironment.insert("TMPDIR", m_home->path());
    stProcess.setProcessEnvironment(stEnvironment);
    stProcess.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stProcess.start(QCoreApplication::applicationFilePath(), QStringList());
}

void TestHandOver::startReceiver(CommandLineArgParser &stReceiver, CTaskLog &stLog, bool blTcp)
{
    stReceiver.setListFolder(m_listFolder);
    if (blTcp)
        stReceiver.setLocalPath(QString());
    connect(&stReceiver, &CommandLineArgParser::sig_rightMenuTask, this,
            [&stLog](int nCmd, const QStringList &stPaths) { stLog.stTasks.append({nCmd, stPaths}); });
    connect(&stReceiver, &CommandLineArgParser::sig_openPaths, this,
            [&stLog](const QStringList &stPaths) { stLog.stTasks.append({-1, stPaths}); });
    QVERIFY(stReceiver.start());
    QVERIFY(stReceiver.address().isValid());
    // The local socket where it can be had, 127.0.0.1 only without it.
    QCOMPARE(stReceiver.port() != 0, blTcp);
    QCOMPARE(stReceiver.address().szLocalPath.isEmpty(), blTcp);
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
    const QByteArray stNonce = makeHandOverNonce();
    QCOMPARE(stReader.feed(handOverHello(kSecret, stNonce)), CHandOverFrameReader::NeedMore);
    QVERIFY(stReader.authenticated());
    const QByteArray stReceiverNonce = checkedProofNonce(kSecret, stNonce, stReader.proof());
    QVERIFY(!stReceiverNonce.isEmpty());
    // Bytes after the frame's tag are not part of it.
    QCOMPARE(stReader.feed(stFrame + handOverFrameTag(kSecret, stNonce, stReceiverNonce, stFrame) + "junk"),
             CHandOverFrameReader::Complete);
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
        if (!ForeignOwner::unavailable().isEmpty())
            QSKIP(qPrintable(ForeignOwner::unavailable()));
        QVERIFY(ForeignOwner::give({writeList(name, {"/etc"})}));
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
    // With the hello the receiver's secret makes, the frame and its tag (the
    // right one unless given); or without it, what opens the connection, then
    // the frame.
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("withHello");
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<QByteArray>("tag");
    // Each row on the local socket and on 127.0.0.1.
    const auto row = [](const char *szRow) {
        return [szRow](bool blWithHello, const QByteArray &stOpening, const QByteArray &stFrame,
                       const QByteArray &stTag = QByteArray()) {
            for (const bool blTcp : {false, true})
                QTest::addRow("%s %s", blTcp ? "tcp" : "local", szRow)
                    << blTcp << blWithHello << stOpening << stFrame << stTag;
        };
    };
    const QByteArray szName = QCoreApplication::applicationName().toUtf8();
    const QByteArray stPayload = u32(1) + u32(28) + "-rightmenu!cmd+1!filelist+x";
    row("total 7")(true, QByteArray(), u32(7) + u32(0));
    row("name of 261 bytes")(true, QByteArray(), u32(8 + 261 + 4) + u32(261) + QByteArray(261, 'n') + u32(0));
    row("name longer than the frame")(true, QByteArray(), u32(12) + u32(8) + "abcd");
    row("another program")(true, QByteArray(), u32(8 + 5 + stPayload.size()) + u32(5) + "Other" + stPayload);
    row("oversized")(true, QByteArray(), u32(CommandLineArgParser::kMaxFrame + 1) + u32(szName.size()) + szName);
    const QByteArray stValid = frameOf({"-rightmenu!cmd+64", "-rightmenu!cmd+1!filelist+x"});
    row("wrong tag")(true, QByteArray(), stValid, QByteArray(kHandOverTagSize, 't'));
    row("no hello")(false, QByteArray(), stValid);
    const QByteArray stNonce = makeHandOverNonce();
    row("hello with a wrong tag")(false, stNonce + QByteArray(kHandOverTagSize, 'w'), stValid);
    row("another receiver's hello")(false, handOverHello(kSecret, stNonce), stValid);
    row("hello cut short")(false, QByteArray("\x5a\x5a\x5a"), stValid);
    row("the old opening, the secret itself")(false, QByteArray(), stValid);
}

void TestHandOver::receiverRefusesInvalidFrames()
{
    QFETCH(bool, tcp);
    QFETCH(bool, withHello);
    QFETCH(QByteArray, opening);
    QFETCH(QByteArray, frame);
    QFETCH(QByteArray, tag);
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog, tcp);
    writeList("x", {"/refused"});
    if (QByteArray(QTest::currentDataTag()).endsWith("the secret itself"))
        opening = stReceiver.address().stSecret;
    // A connection without the hello is not worth a log line.
    if (withHello)
        QTest::ignoreMessage(QtDebugMsg, "recv invalid tcp data");
    CRawSender stSender;
    if (withHello) {
        greetReceiver(stReceiver.address(), stSender);
        if (QTest::currentTestFailed())
            return;
        stSender.lpSocket->write(tag.isEmpty() ? stSender.frameWithTag(frame) : frame + tag);
    } else {
        stSender.lpSocket = connectRaw(stReceiver.address());
        QVERIFY(stSender.lpSocket);
        stSender.lpSocket->write(opening + frame);
    }
    QIODevice *lpSocket = stSender.lpSocket.get();
    QVERIFY(lpSocket->waitForBytesWritten(5000));
    // The receiver closes the connection at once, without an answer (and
    // without a proof where there was no hello); the command and its list stay
    // untouched.
    QTRY_VERIFY(isClosed(lpSocket));
    QCOMPARE(lpSocket->bytesAvailable(), 0);
    writeList("ok", {"/ok"});
    QCOMPARE(sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+2!filelist+ok"}), EmHandOverResult::Taken);
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(2, QStringList({"/ok"})));
    QVERIFY(QFileInfo::exists(m_listFolder + "/x"));
}

void TestHandOver::receiverJoinsSplitFrames_data()
{
    addTransportRows();
}

void TestHandOver::receiverJoinsSplitFrames()
{
    QFETCH(bool, tcp);
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog, tcp);
    writeList("split", {"/s"});
    CRawSender stSender;
    stSender.stSecret = stReceiver.address().stSecret;
    stSender.lpSocket = connectRaw(stReceiver.address());
    QVERIFY(stSender.lpSocket);
    QIODevice *lpSocket = stSender.lpSocket.get();
    const auto sendInPieces = [lpSocket](const QByteArray &stBytes, std::initializer_list<int> stCuts) {
        int nSent = 0;
        for (const int nCut : stCuts) {
            lpSocket->write(stBytes.mid(nSent, nCut - nSent));
            nSent = nCut;
            lpSocket->waitForBytesWritten(5000);
            QTest::qWait(30);
        }
        return stBytes.mid(nSent);
    };
    // The hello in pieces: no proof before all of it is there.
    const QByteArray stRest = sendInPieces(handOverHello(stSender.stSecret, stSender.stNonce), {20, 40, 63});
    QCOMPARE(lpSocket->bytesAvailable(), 0);
    lpSocket->write(stRest);
    QTRY_VERIFY(lpSocket->bytesAvailable() >= kHandOverProofSize);
    stSender.stReceiverNonce = checkedProofNonce(stSender.stSecret, stSender.stNonce, lpSocket->read(kHandOverProofSize));
    QVERIFY(!stSender.stReceiverNonce.isEmpty());
    // The frame in pieces that cut the length fields, the name, an argument and the tag.
    const QByteArray stFrame = stSender.frameWithTag(frameOf({"p", "-rightmenu!cmd+4!filelist+split"}));
    lpSocket->write(sendInPieces(stFrame, {2, 6, 10, 30, stFrame.size() - 10}));
    // The sender is offered its task; it is carried out once the sender says go.
    QTRY_VERIFY(lpSocket->bytesAvailable() >= kHandOverAnswerSize);
    QCOMPARE(lpSocket->read(kHandOverAnswerSize), encodeHandOverAnswer({1, 0}));
    QVERIFY(stLog.stTasks.isEmpty());
    lpSocket->write(QByteArray(1, kHandOverGo));
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(4, QStringList({"/s"})));
    QTRY_VERIFY(isClosed(lpSocket));
}

void TestHandOver::offerNotConfirmedIsDropped_data()
{
    addTransportRows();
}

void TestHandOver::offerNotConfirmedIsDropped()
{
    // The sender ran out of time while the receiver counted its tasks: it has
    // told its user that nothing was taken and goes without a word. The
    // receiver drops the tasks, and the room it set aside for them is free again.
    QFETCH(bool, tcp);
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog, tcp);
    QStringList stArguments;
    for (int i = 0; i < CommandLineArgParser::kMaxTasksPerFrame; ++i) {
        writeList(QStringLiteral("late%1").arg(i), {"/late"});
        stArguments << QStringLiteral("-rightmenu!cmd+1!filelist+late%1").arg(i);
    }
    // Offers hold their room while their senders may still confirm: five
    // fill it, and the sixth is offered nothing.
    std::vector<CRawSender> stSenders(CommandLineArgParser::kMaxWaitingTasks / CommandLineArgParser::kMaxTasksPerFrame + 1);
    for (size_t i = 0; i < stSenders.size(); ++i) {
        CRawSender &stSender = stSenders[i];
        greetReceiver(stReceiver.address(), stSender);
        if (QTest::currentTestFailed())
            return;
        stSender.lpSocket->write(stSender.frameWithTag(frameOf(stArguments)));
        QTRY_VERIFY(stSender.lpSocket->bytesAvailable() >= kHandOverAnswerSize);
        const quint32 nTaken = i + 1 < stSenders.size() ? quint32(CommandLineArgParser::kMaxTasksPerFrame) : 0;
        QCOMPARE(stSender.lpSocket->read(kHandOverAnswerSize),
                 encodeHandOverAnswer({nTaken, quint32(CommandLineArgParser::kMaxTasksPerFrame) - nTaken}));
    }
    // All of them go without a word.
    stSenders.clear();
    writeList("next", {"/next"});
    QCOMPARE(sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+2!filelist+next"}), EmHandOverResult::Taken);
    // Tasks run in the order they were confirmed: the dropped ones would have come first.
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(2, QStringList({"/next"})));
    QVERIFY(QFileInfo::exists(m_listFolder + "/late0"));
}

void TestHandOver::receiverTakesOwnArguments()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    writeList("self", {"/own"});
    // The program, a command, and an argument that names nothing.
    const CHandOverCounts stCounts =
        stReceiver.takeOwnArguments({"/usr/bin/prog", "-rightmenu!cmd+16!filelist+self", "relative"});
    QCOMPARE(stCounts.nTaken, 1u);
    QCOMPARE(stCounts.nRefused, 1u);
    QTRY_COMPARE(stLog.stTasks.size(), 1);
    QCOMPARE(stLog.stTasks[0], qMakePair(16, QStringList({"/own"})));
    stReceiver.quit();
    // Stopped: nothing listens any more, and nothing is taken.
    QCOMPARE(sendArguments(stReceiver.address(), {"-rightmenu!cmd+16!filelist+self"}, 1000), EmHandOverResult::NotReached);
    QCOMPARE(stReceiver.takeOwnArguments({"/usr/bin/prog", "/late"}).nTaken, 0u);
}

void TestHandOver::readerWaitsForTheWholeHello()
{
    // Nothing tells a guesser how much of a hello was right: a wrong one is
    // refused only once all of it is there, whatever byte was wrong, and it
    // gets no proof.
    const QByteArray stHello = handOverHello(kSecret, makeHandOverNonce());
    for (const int nWrong : {0, kHandOverNonceSize, kHandOverHelloSize - 1}) {
        QByteArray stGuess = stHello;
        stGuess[nWrong] = char(stGuess[nWrong] ^ 1);
        CHandOverFrameReader stReader("ab", kSecret, CommandLineArgParser::kMaxFrame);
        for (int i = 0; i + 1 < stGuess.size(); ++i)
            QCOMPARE(stReader.feed(stGuess.mid(i, 1)), CHandOverFrameReader::NeedMore);
        QCOMPARE(stReader.feed(stGuess.right(1)), CHandOverFrameReader::Invalid);
        QVERIFY(!stReader.authenticated());
        QVERIFY(stReader.proof().isEmpty());
    }
    // No secret to compare with: nothing is ever heard.
    CHandOverFrameReader stNone("ab", QByteArray(), CommandLineArgParser::kMaxFrame);
    QCOMPARE(stNone.feed(handOverHello(QByteArray(), makeHandOverNonce())), CHandOverFrameReader::Invalid);
}

void TestHandOver::idleConnectionsDoNotCrowdOutSenders()
{
    // On 127.0.0.1, where anyone may connect.
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog, true);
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
    // On 127.0.0.1, which the other user can reach: only the secret keeps it out.
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog, true);
    QVERIFY(publishHandOverAddress(stReceiver.address()));
    writeList("foreign", {"/foreign"});
    QProcess stForeign;
    startOtherUser(stForeign, "foreign", stReceiver.address());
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
    withdrawHandOverAddress(stReceiver.address());
}

void TestHandOver::floodDoesNotKeepOwnHandOversOut_data()
{
    // Where no private folder can be had, any local user can reach the port.
    addTransportRows();
}

void TestHandOver::floodDoesNotKeepOwnHandOversOut()
{
    QFETCH(bool, tcp);
    if (::geteuid() != 0)
        QSKIP("only root can start a process of another user");
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog, tcp);
    const quint16 nPort = stReceiver.port();
    QProcess stFlood;
    startOtherUser(stFlood, "flood", stReceiver.address());
    QVERIFY(stFlood.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(stFlood.canReadLine() || stFlood.state() == QProcess::NotRunning, 30000);
    if (stFlood.state() == QProcess::NotRunning && stFlood.exitCode() == 77)
        QSKIP("cannot become another user here");
    QCOMPARE(stFlood.readLine().trimmed(), QByteArray("flooding"));
    // Every one of this user's hand-overs gets through while the other user floods.
    const int kOwn = 50;
    QStringList stFailed;
    for (int i = 0; i < kOwn; ++i) {
        const QString szName = QStringLiteral("own%1").arg(i);
        writeList(szName, {"/" + szName});
        const EmHandOverResult emResult =
            sendWhileServing(stReceiver.address(), {"-rightmenu!cmd+2!filelist+" + szName}, 10000);
        if (emResult != EmHandOverResult::Taken)
            stFailed << szName;
    }
    QCOMPARE(stFailed, QStringList());
    QTRY_COMPARE(stLog.stTasks.size(), kOwn);
    // First starts made while the flood goes on, each a new receiver where the
    // last one listened: the files each was opened with arrive.
    stReceiver.quit();
    for (int i = 0; i < 10; ++i) {
        CommandLineArgParser stFirst(nPort);
        CTaskLog stFirstLog;
        startReceiver(stFirst, stFirstLog, tcp);
        QCOMPARE(stFirst.port(), nPort);
        const QString szOwn = QStringLiteral("/first%1").arg(i);
        stFirst.takeOwnArguments({"/usr/bin/Velmo", szOwn});
        QTRY_COMPARE(stFirstLog.stTasks.size(), 1);
        QCOMPARE(stFirstLog.stTasks[0], qMakePair(-1, QStringList({szOwn})));
    }
    stFlood.closeWriteChannel();
    QTRY_VERIFY_WITH_TIMEOUT(stFlood.canReadLine(), 30000);
    // The other user never reached the local socket; on 127.0.0.1 its flood
    // did reach the port.
    const QByteArray stReport = stFlood.readLine().trimmed();
    QVERIFY2(stReport.endsWith(" local=0"), stReport.constData());
    QVERIFY2(stReport.startsWith(tcp ? "tcp=" : "tcp=0 "), stReport.constData());
    QVERIFY2(!tcp || !stReport.startsWith("tcp=0 "), stReport.constData());
    QTRY_COMPARE_WITH_TIMEOUT(stFlood.state(), QProcess::NotRunning, 30000);
}

void TestHandOver::plainPathsAreOneTask()
{
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    writeList("menu", {"/menu"});
    QTemporaryDir stFiles;
    const QString szFile = stFiles.path() + "/a b";
    const QString szFolder = stFiles.path() + "/c d";
    QVERIFY(QFile(szFile).open(QIODevice::WriteOnly));
    QVERIFY(QDir().mkpath(szFolder));
    // The program, three paths around a command, and three arguments that name
    // nothing the receiver could take: a relative path, an option, and a path
    // where nothing is.
    CHandOverCounts stCounts;
    QCOMPARE(sendWhileServing(stReceiver.address(),
                              {"/usr/bin/prog", szFile, "-rightmenu!cmd+1!filelist+menu", szFolder, "relative", "--opt",
                               stFiles.path() + "/gone"},
                              10000, &stCounts),
             EmHandOverResult::PartlyTaken);
    QCOMPARE(stCounts.nTaken, 2u);
    QCOMPARE(stCounts.nRefused, 3u);
    QTRY_COMPARE(stLog.stTasks.size(), 2);
    QCOMPARE(stLog.stTasks[0], qMakePair(-1, QStringList({szFile, szFolder})));
    QCOMPARE(stLog.stTasks[1], qMakePair(1, QStringList({"/menu"})));
}

void TestHandOver::handOverArgumentsAreAbsolute_data()
{
    QTest::addColumn<QStringList>("given");
    QTest::addColumn<QStringList>("handed");
    QTest::newRow("program as it is") << QStringList({"Velmo"}) << QStringList({"Velmo"});
    QTest::newRow("relative path") << QStringList({"Velmo", "Photos"}) << QStringList({"Velmo", "/home/u/Photos"});
    QTest::newRow("parent folder") << QStringList({"Velmo", "../v/a.txt"}) << QStringList({"Velmo", "/home/v/a.txt"});
    QTest::newRow("absolute path") << QStringList({"Velmo", "/srv//x/"}) << QStringList({"Velmo", "/srv/x"});
    QTest::newRow("colon in a name") << QStringList({"Velmo", "a:b.txt"}) << QStringList({"Velmo", "/home/u/a:b.txt"});
    QTest::newRow("file address") << QStringList({"Velmo", "file:///tmp/a%20b"}) << QStringList({"Velmo", "/tmp/a b"});
    QTest::newRow("options as they are") << QStringList({"Velmo", "-rightmenu!cmd+1!filelist+x", "--style"})
                                         << QStringList({"Velmo", "-rightmenu!cmd+1!filelist+x", "--style"});
    QTest::newRow("chinese") << QStringList({"Velmo", QString::fromUtf8("照片 2024")})
                             << QStringList({"Velmo", QString::fromUtf8("/home/u/照片 2024")});
}

void TestHandOver::handOverArgumentsAreAbsolute()
{
    QFETCH(QStringList, given);
    QFETCH(QStringList, handed);
    QCOMPARE(handOverArguments(given, "/home/u"), handed);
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
    QCOMPARE(sendWhileServing({stMute.serverPort(), kSecret}, {"x"}, kWholeTimeMs), EmHandOverResult::Unanswered);
    // The receiver offers the tasks; the sender says go.
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    QCOMPARE(sendWhileServing(stReceiver.address(), {"x"}), EmHandOverResult::Taken);
    // A receiver too busy to take anything: the sender tries again while its
    // time lasts, learns that it was busy, and never says go.
    CScriptedReceiver stScripted;
    stScripted.stSecret = kSecret;
    stScripted.stAnswer = QByteArray(1, kHandOverBusy);
    QCOMPARE(sendWhileServing({stScripted.port(), kSecret}, {"x"}, kWholeTimeMs), EmHandOverResult::Busy);
    QVERIFY(stScripted.nConnections > 1);
    QCOMPARE(stScripted.nGo, 0);
    // Busy twice, then an offer that refuses part of the frame: the sender
    // learns which, and says go only to the offer.
    CScriptedReceiver stPartly;
    stPartly.stSecret = kSecret;
    stPartly.nBusyFirst = 2;
    stPartly.stAnswer = encodeHandOverAnswer({3, 2});
    CHandOverCounts stCounts;
    QCOMPARE(sendWhileServing({stPartly.port(), kSecret}, {"x"}, 10000, &stCounts), EmHandOverResult::PartlyTaken);
    QCOMPARE(stCounts.nTaken, 3u);
    QCOMPARE(stCounts.nRefused, 2u);
    QVERIFY(stPartly.nConnections >= 3);
    QTRY_COMPARE(stPartly.nGo, 1);
    // An offer that comes after the sender's time: the sender reports that
    // nothing was taken and never says go, so the receiver drops the tasks.
    CScriptedReceiver stLate;
    stLate.stSecret = kSecret;
    stLate.stAnswer = encodeHandOverAnswer({1, 0});
    stLate.nOfferDelayMs = 1500;
    QCOMPARE(sendWhileServing({stLate.port(), kSecret}, {"x"}, 1000), EmHandOverResult::Unanswered);
    QTRY_VERIFY_WITH_TIMEOUT(stLate.nClosed > 0, 10000);
    QCOMPARE(stLate.nGo, 0);
    // No address: nothing is tried.
    QCOMPARE(sendArguments(CHandOverAddress(), {"x"}, 1000), EmHandOverResult::NotReached);
}

void TestHandOver::senderSaysNoGoOnceItsTimeIsUp()
{
    // The offer reaches the sender only after its time is up (the machine
    // stood still while the sender waited for it: here the sender is stopped):
    // it has nothing to report but that nothing was taken, so it must not say
    // go, and the receiver drops the tasks.
    CScriptedReceiver stReceiver;
    stReceiver.stSecret = kSecret;
    stReceiver.stAnswer = encodeHandOverAnswer({1, 0});
    stReceiver.blHoldOffer = true;
    // The sender is stopped only once the test has seen its frame and found it
    // waiting: its time outlasts those steps on a loaded machine.
    const int nBudgetMs = kWholeTimeMs;
    QProcess stSender;
    QProcessEnvironment stEnvironment = QProcessEnvironment::systemEnvironment();
    stEnvironment.insert("VELMO_TEST_ROLE", "sender");
    stEnvironment.insert("VELMO_TEST_PORT", QString::number(stReceiver.port()));
    stEnvironment.insert("VELMO_TEST_SECRET", QString::fromLatin1(kSecret.toHex()));
    stEnvironment.insert("VELMO_TEST_BUDGET", QString::number(nBudgetMs));
    stSender.setProcessEnvironment(stEnvironment);
    stSender.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    stSender.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(stSender.waitForStarted(30000));
    const qint64 nPid = stSender.processId();
    // The frame is there: the sender's time began before it sent it.
    QTRY_VERIFY_WITH_TIMEOUT(stReceiver.lpHeld || stSender.state() == QProcess::NotRunning, 30000);
    QVERIFY(stReceiver.lpHeld);
    const QDeadlineTimer stSendersTime(nBudgetMs);
    // Stopped while it waits for the offer, and kept so until its time is up.
    QTRY_COMPARE_WITH_TIMEOUT(processState(nPid), 'S', 30000);
    QCOMPARE(::kill(pid_t(nPid), SIGSTOP), 0);
    QTRY_COMPARE_WITH_TIMEOUT(processState(nPid), 'T', 30000);
    QTRY_VERIFY_WITH_TIMEOUT(stSendersTime.hasExpired(), 30000);
    stReceiver.lpHeld->write(stReceiver.stAnswer);
    QVERIFY(stReceiver.lpHeld->flush());
    QCOMPARE(::kill(pid_t(nPid), SIGCONT), 0);
    QTRY_COMPARE_WITH_TIMEOUT(stSender.state(), QProcess::NotRunning, 30000);
    QCOMPARE(stSender.readAllStandardOutput().trimmed(),
             QByteArray("result=") + QByteArray::number(int(EmHandOverResult::Unanswered)));
    // The sender read the offer and closed the connection without the word.
    QTRY_VERIFY(stReceiver.nClosed > 0);
    QCOMPARE(stReceiver.nGo, 0);
    QCOMPARE(stReceiver.nConnections, 1);
}

void TestHandOver::senderRemembersBusy_data()
{
    // What the receiver does after answering busy once.
    QTest::addColumn<QString>("after");
    QTest::newRow("proves itself, offers nothing") << "";
    QTest::newRow("answers nothing") << "mute";
    QTest::newRow("stops listening") << "gone";
}

void TestHandOver::senderRemembersBusy()
{
    // The receiver answered busy; the tries after it learn nothing before the
    // sender's time is up: the sender reports busy, the one answer it had.
    QFETCH(QString, after);
    CScriptedReceiver stReceiver;
    stReceiver.stSecret = kSecret;
    stReceiver.nBusyFirst = 1;
    stReceiver.szAfterBusy = after;
    QCOMPARE(sendWhileServing({stReceiver.port(), kSecret}, {"x"}, kWholeTimeMs), EmHandOverResult::Busy);
    if (after != QLatin1String("gone"))
        QVERIFY(stReceiver.nConnections > 1);
    QCOMPARE(stReceiver.nGo, 0);
}

void TestHandOver::impostorLearnsNothing_data()
{
    // What the listener on the published port, which does not know the
    // secret, answers to the first bytes it hears; the sender's result.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("result");
    QTest::newRow("nothing") << "nothing" << int(EmHandOverResult::Unanswered);
    QTest::newRow("taken") << "taken" << int(EmHandOverResult::NotProven);
    QTest::newRow("random proof") << "random" << int(EmHandOverResult::NotProven);
    QTest::newRow("the hello sent back") << "echo" << int(EmHandOverResult::NotProven);
    QTest::newRow("a proof with another secret") << "other" << int(EmHandOverResult::NotProven);
}

void TestHandOver::impostorLearnsNothing()
{
    QFETCH(QString, answer);
    QFETCH(int, result);
    CScriptedReceiver stImpostor;
    stImpostor.fnImpostor = [answer](const QByteArray &stHello) {
        if (answer == "taken")
            return encodeHandOverAnswer({1, 0});
        if (answer == "random")
            return makeHandOverNonce() + makeHandOverNonce();
        if (answer == "echo")
            return stHello;
        if (answer == "other")
            return handOverProof(kSecret, stHello.left(kHandOverNonceSize), makeHandOverNonce());
        return QByteArray();
    };
    const QByteArray stSecret(CHandOverAddress::kSecretSize, 'v');
    const QString szPath = QString::fromUtf8("/home/u/私人 文件.txt");
    QCOMPARE(int(sendWhileServing({stImpostor.port(), stSecret}, {"/usr/bin/Velmo", szPath}, kWholeTimeMs)), result);
    // It heard nothing but hellos, one for each try (one that answers with
    // less than a proof holds the sender's try to its end; a wrong proof is
    // tried again): neither the secret nor the frame.
    QVERIFY(stImpostor.nConnections > (answer == "random" ? 1 : 0));
    QCOMPARE(stImpostor.stHeard.size() % kHandOverHelloSize, 0);
    QVERIFY(!stImpostor.stHeard.contains(stSecret));
    QVERIFY(!stImpostor.stHeard.contains(szPath.toUtf8()));
    QVERIFY(!stImpostor.stHeard.contains(frameOf({"/usr/bin/Velmo", szPath}).left(8)));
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
    // Each sender hears how many of its tasks were taken and how many refused.
    const auto sendCounted = [&stReceiver](const QStringList &stArguments) {
        CHandOverCounts stCounts;
        const EmHandOverResult emResult = sendWhileServing(stReceiver.address(), stArguments, 10000, &stCounts);
        return QStringLiteral("%1 %2/%3").arg(int(emResult)).arg(stCounts.nTaken).arg(stCounts.nRefused);
    };
    const auto expected = [](EmHandOverResult emResult, int nTaken, int nRefused) {
        return QStringLiteral("%1 %2/%3").arg(int(emResult)).arg(nTaken).arg(nRefused);
    };
    QCOMPARE(sendCounted(frameOfTasks(0, 25)), expected(EmHandOverResult::PartlyTaken, 20, 5));
    for (int nFrame = 1; nFrame <= 4; ++nFrame)
        QCOMPARE(sendCounted(frameOfTasks(nFrame, 20)), expected(EmHandOverResult::Taken, 20, 0));
    QCOMPARE(sendCounted(frameOfTasks(5, 20)), expected(EmHandOverResult::PartlyTaken, 0, 20));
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
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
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
        stFile.close();
        if (kind == "foreign")
            QVERIFY(ForeignOwner::give({szPath}));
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
    withdrawHandOverAddress({4712, stSecret, QString()});
    withdrawHandOverAddress({4711, kSecret, QString()});
    QCOMPARE(readHandOverAddress().nPort, quint16(4711));
    withdrawHandOverAddress({4711, stSecret, QString()});
    QCOMPARE(readHandOverAddress().nPort, quint16(0));
    QCOMPARE(readHandOverAddress().stSecret, QByteArray(CHandOverAddress::kSecretSize, '\0'));
    // A block that is a link is never opened.
    QFile::remove(szFile);
    QVERIFY(QFile::link(m_home->path() + "/outside.txt", szFile));
    QVERIFY(!publishHandOverAddress({4711, stSecret}));
    QFile::remove(szFile);
    if (!ForeignOwner::unavailable().isEmpty())
        return;
    // A block another user left while the folder was open to others is never
    // read, and it does not keep this user's instance from publishing.
    {
        QFile stForeign(szFile);
        QVERIFY(stForeign.open(QIODevice::WriteOnly));
        stForeign.write(QByteArray("\x39\x30", 2) + kSecret);
    }
    QVERIFY(ForeignOwner::give({szFile}));
    QVERIFY(publishHandOverAddress({4711, stSecret}));
    QCOMPARE(QFileInfo(szFile).ownerId(), ::geteuid());
    QCOMPARE(readHandOverAddress().stSecret, stSecret);
    withdrawHandOverAddress({4711, stSecret, QString()});
}

int main(int argc, char *argv[])
{
    if (qgetenv("VELMO_TEST_ROLE") == "foreign")
        return runForeignSender(argc, argv);
    if (qgetenv("VELMO_TEST_ROLE") == "flood")
        return runFlood(argc, argv);
    if (qgetenv("VELMO_TEST_ROLE") == "sender")
        return runSender(argc, argv);
    QCoreApplication app(argc, argv);
    TestHandOver test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_handover.moc"
