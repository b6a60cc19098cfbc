#include "CQServiceMgr.h"
#include "CServicePaths.h"
#include "CommandLineArgParser.h"
#include "HandOverPort.h"
#include "RightMenuTask.h"

#include <QLockFile>
#include <QTcpServer>
#include <QtTest>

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

private:
    int runTool(const QStringList &stArguments);
    std::unique_ptr<QTemporaryDir> m_home;
    std::unique_ptr<QLockFile> m_instanceLock;
};

void TestHandOverProcess::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    const QString szRuntime = m_home->path() + "/runtime";
    QVERIFY(QDir().mkpath(szRuntime));
    QFile::setPermissions(szRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Inherited by the programs this test starts.
    qputenv("HOME", m_home->path().toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", szRuntime.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (m_home->path() + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (m_home->path() + "/config").toLocal8Bit());
    QCoreApplication::setApplicationName("Velmo");
    m_instanceLock = std::make_unique<QLockFile>(szRuntime + "/Velmo.lock");
    QVERIFY(m_instanceLock->tryLock(0));
}

int TestHandOverProcess::runTool(const QStringList &stArguments)
{
    QProcess stTool;
    stTool.setProcessChannelMode(QProcess::ForwardedChannels);
    stTool.start(QStringLiteral(VELMO_BIN_DIR) + "/TarvRightMenu", stArguments);
    // The receiver in this process answers while the tool runs.
    QEventLoop stLoop;
    connect(&stTool, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &stLoop, &QEventLoop::quit);
    QTimer::singleShot(60000, &stLoop, &QEventLoop::quit);
    if (stTool.state() != QProcess::NotRunning)
        stLoop.exec();
    if (stTool.state() != QProcess::NotRunning || stTool.exitStatus() != QProcess::NormalExit)
        return -1;
    return stTool.exitCode();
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

QTEST_GUILESS_MAIN(TestHandOverProcess)
#include "tst_handoverprocess.moc"
