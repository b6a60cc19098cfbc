#include "CNamedSharedMemory.h"
#include "CommandLineArgParser.h"
#include "HandOverFrame.h"
#include "HandOverPort.h"
#include "OwnedFileTake.h"
#include "RightMenuTask.h"

#include <QHostAddress>
#include <QTcpSocket>
#include <QtEndian>
#include <QtTest>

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
    void portPublishedAndTakenOver();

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
    CHandOverFrameReader stReader("ab", CommandLineArgParser::kMaxFrame);
    // Bytes after the frame are not part of it.
    QCOMPARE(stReader.feed(stFrame + "junk"), CHandOverFrameReader::Complete);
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
    QVERIFY(sendArguments(stReceiver.port(), {"/usr/bin/prog", "-rightmenu!cmd+64", "-rightmenu!cmd+1!filelist+none.txt",
                                              "-rightmenu!cmd+1!filelist+../outside.txt",
                                              "-rightmenu!cmd+x!filelist+three.txt", "-rightmenu!filelist+second.txt!cmd+8"}));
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
    QTest::addColumn<QByteArray>("frame");
    const QByteArray szName = QCoreApplication::applicationName().toUtf8();
    const QByteArray stPayload = u32(1) + u32(28) + "-rightmenu!cmd+1!filelist+x";
    QTest::newRow("total 7") << u32(7) + u32(0);
    QTest::newRow("name of 261 bytes") << u32(8 + 261 + 4) + u32(261) + QByteArray(261, 'n') + u32(0);
    QTest::newRow("name longer than the frame") << u32(12) + u32(8) + "abcd";
    QTest::newRow("another program") << u32(8 + 5 + stPayload.size()) + u32(5) + "Other" + stPayload;
    QTest::newRow("oversized") << u32(CommandLineArgParser::kMaxFrame + 1) + u32(szName.size()) + szName;
}

void TestHandOver::receiverRefusesInvalidFrames()
{
    QFETCH(QByteArray, frame);
    CommandLineArgParser stReceiver(0);
    CTaskLog stLog;
    startReceiver(stReceiver, stLog);
    writeList("x", {"/refused"});
    QTest::ignoreMessage(QtDebugMsg, "recv invalid tcp data");
    QTcpSocket stSocket;
    stSocket.connectToHost(QHostAddress::LocalHost, stReceiver.port());
    QVERIFY(stSocket.waitForConnected(5000));
    stSocket.write(frame);
    QVERIFY(stSocket.waitForBytesWritten(5000));
    // The receiver closes the connection at once.
    QTRY_COMPARE(stSocket.state(), QAbstractSocket::UnconnectedState);
    writeList("ok", {"/ok"});
    QVERIFY(sendArguments(stReceiver.port(), {"-rightmenu!cmd+2!filelist+ok"}));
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
    const QByteArray stFrame =
        encodeHandOverFrame(QCoreApplication::applicationName().toUtf8(), {"p", "-rightmenu!cmd+4!filelist+split"});
    QTcpSocket stSocket;
    stSocket.connectToHost(QHostAddress::LocalHost, stReceiver.port());
    QVERIFY(stSocket.waitForConnected(5000));
    // In pieces that cut the length fields, the name and an argument.
    int nSent = 0;
    for (const int nCut : {2, 6, 10, 30}) {
        stSocket.write(stFrame.mid(nSent, nCut - nSent));
        nSent = nCut;
        QVERIFY(stSocket.waitForBytesWritten(5000));
        QTest::qWait(30);
    }
    QVERIFY(stLog.stTasks.isEmpty());
    stSocket.write(stFrame.mid(30));
    QVERIFY(stSocket.waitForBytesWritten(5000));
    QTRY_COMPARE(stLog.stTasks.size(), 1);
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
    QVERIFY(!sendArguments(stReceiver.port(), {"-rightmenu!cmd+16!filelist+self"}));
}

void TestHandOver::portPublishedAndTakenOver()
{
    const QString szFile = qEnvironmentVariable("XDG_RUNTIME_DIR") + '/' + QCoreApplication::applicationName() + "Shared";
    QFile::remove(szFile);
    // Nothing published: a later start reads 0 and sends nothing.
    QCOMPARE(readHandOverPort(), quint16(0));
    QVERIFY(!sendArguments(0, {"x"}));
    // A block left by a crashed instance holds a stale port: taken over.
    {
        QFile stStale(szFile);
        QVERIFY(stStale.open(QIODevice::WriteOnly));
        stStale.write(QByteArray("\x39\x30", 2));
    }
    QCOMPARE(readHandOverPort(), quint16(12345));
    QVERIFY(publishHandOverPort(4711));
    QCOMPARE(readHandOverPort(), quint16(4711));
    QCOMPARE(QFileInfo(szFile).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup), 0);
    // Withdrawn only while it is still this instance's port.
    QVERIFY(publishHandOverPort(4711));
    withdrawHandOverPort(4712);
    QCOMPARE(readHandOverPort(), quint16(4711));
    QVERIFY(publishHandOverPort(4711));
    withdrawHandOverPort(4711);
    QCOMPARE(readHandOverPort(), quint16(0));
    // A block that is a link is never opened.
    QFile::remove(szFile);
    QVERIFY(QFile::link(m_home->path() + "/outside.txt", szFile));
    QVERIFY(!publishHandOverPort(4711));
    QFile::remove(szFile);
}

QTEST_GUILESS_MAIN(TestHandOver)
#include "tst_handover.moc"
