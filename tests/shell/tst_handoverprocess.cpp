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
    void laterStartHandsOverPlainPaths();
    void laterStartSaysWhatWasRefused();

private:
    int runTool(const QStringList &stArguments);
    // The program itself started in szFolder; its error output goes to lpErrors.
    int runProgram(const QStringList &stArguments, const QString &szFolder, QByteArray *lpErrors);
    int waitFor(QProcess &stProcess);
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
    return waitFor(stTool);
}

int TestHandOverProcess::runProgram(const QStringList &stArguments, const QString &szFolder, QByteArray *lpErrors)
{
    QProcess stProgram;
    stProgram.setWorkingDirectory(szFolder);
    stProgram.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", stArguments);
    const int nExit = waitFor(stProgram);
    *lpErrors = stProgram.readAllStandardError();
    return nExit;
}

int TestHandOverProcess::waitFor(QProcess &stProcess)
{
    // The receiver in this process answers while the other process runs.
    QEventLoop stLoop;
    connect(&stProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &stLoop, &QEventLoop::quit);
    QTimer::singleShot(60000, &stLoop, &QEventLoop::quit);
    if (stProcess.state() != QProcess::NotRunning)
        stLoop.exec();
    if (stProcess.state() != QProcess::NotRunning || stProcess.exitStatus() != QProcess::NormalExit)
        return -1;
    return stProcess.exitCode();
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
    CommandLineArgParser stReceiver(0);
    QList<QStringList> stOpened;
    connect(&stReceiver, &CommandLineArgParser::sig_openPaths, this,
            [&stOpened](const QStringList &stPaths) { stOpened.append(stPaths); });
    QVERIFY(stReceiver.start());
    QVERIFY(publishHandOverAddress(stReceiver.address()));
    QByteArray stErrors;
    QCOMPARE(runProgram({QString::fromUtf8("照片 2024"), QUrl::fromLocalFile(stFiles.path() + "/b c.txt").toString()},
                        stFiles.path(), &stErrors),
             1);
    QTRY_COMPARE_WITH_TIMEOUT(stOpened.size(), 1, 10000);
    QCOMPARE(stOpened[0], QStringList({stFiles.path() + QString::fromUtf8("/照片 2024"), stFiles.path() + "/b c.txt"}));
}

void TestHandOverProcess::laterStartSaysWhatWasRefused()
{
    // More commands than one start may hand over: the start does not claim
    // them all; it ends with 4 and says how many were refused (its message
    // closes by itself).
    CommandLineArgParser stReceiver(0);
    QVERIFY(stReceiver.start());
    QVERIFY(publishHandOverAddress(stReceiver.address()));
    QStringList stArguments;
    for (int i = 0; i < CommandLineArgParser::kMaxTasksPerFrame + 5; ++i)
        stArguments << "-rightmenu!cmd+1!filelist+none.txt";
    QByteArray stErrors;
    QCOMPARE(runProgram(stArguments, QDir::tempPath(), &stErrors), 4);
    QVERIFY2(stErrors.contains("refused 5 of the 25 requests"), stErrors.constData());
}

QTEST_GUILESS_MAIN(TestHandOverProcess)
#include "tst_handoverprocess.moc"
