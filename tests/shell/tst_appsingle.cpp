#include "AppPaths.h"
#include "CQAppSingle.h"
#include "support/ForeignOwner.h"

#include <QtTest>
#include <QLocalServer>
#include <QLockFile>
#include <QWidget>

#include <csignal>
#include <cstdio>
#include <memory>

#include <unistd.h>

// One instance per user session, with real processes: this test program started
// again as "first" (a running instance with a minimised window) or as "probe"
// (a start that reports which road it takes and waits for its input to close).

namespace {
class CStateWatcher : public QObject
{
public:
    bool eventFilter(QObject *lpObject, QEvent *lpEvent) override
    {
        if (lpEvent->type() == QEvent::WindowStateChange) {
            auto *lpWidget = static_cast<QWidget *>(lpObject);
            if (!(lpWidget->windowState() & Qt::WindowMinimized) && lpWidget->isVisible()) {
                std::printf("activated\n");
                std::fflush(stdout);
            }
        }
        return false;
    }
};

int runChild(int argc, char *argv[], const QByteArray &role)
{
    CQAppSingle app(argc, argv);
    app.setWindowTitle(QStringLiteral("Velmo文件批量重命名"));
    app.checkRunning();
    std::printf("running=%d\n", app.isRunning() ? 1 : 0);
    std::fflush(stdout);
    if (role == "probe") {
        // Hold the decision (and a first instance's lock) until told to end.
        while (std::getchar() != EOF) {
        }
        return app.isRunning() ? 1 : 0;
    }
    if (role == "first-without-window")
        return app.exec();
    QWidget window;
    CStateWatcher watcher;
    window.installEventFilter(&watcher);
    window.showMinimized();
    app.setMainWindow(&window);
    return app.exec();
}
}

class TestAppSingle : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void laterStartActivatesFirst();
    void killedFirstDoesNotBlock();
    void connectionBeforeTheWindowExists();
    void lockWithoutServerCountsAsRunning();
    void simultaneousStartsGiveOneFirst();
    void foreignEntriesDoNotBlock_data();
    void foreignEntriesDoNotBlock();
    void staleAddressClearedByTheNextFirst();
    void programPaths();

private:
    QProcess *start(const char *role);
    static QString waitLine(QProcess *lpProcess);
    std::unique_ptr<QTemporaryDir> m_runtime;
    QList<QProcess *> m_processes;
};

void TestAppSingle::init()
{
    m_runtime = std::make_unique<QTemporaryDir>();
    QVERIFY(m_runtime->isValid());
    QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestAppSingle::cleanup()
{
    for (QProcess *lpProcess : m_processes) {
        lpProcess->kill();
        lpProcess->waitForFinished();
        delete lpProcess;
    }
    m_processes.clear();
}

QProcess *TestAppSingle::start(const char *role)
{
    auto *lpProcess = new QProcess;
    m_processes << lpProcess;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", m_runtime->path());
    env.insert("VELMO_TEST_ROLE", QString::fromLatin1(role));
    lpProcess->setProcessEnvironment(env);
    lpProcess->start(QCoreApplication::applicationFilePath(), QStringList());
    return lpProcess;
}

QString TestAppSingle::waitLine(QProcess *lpProcess)
{
    while (!lpProcess->canReadLine()) {
        if (!lpProcess->waitForReadyRead(30000))
            return QStringLiteral("<no line>");
    }
    return QString::fromUtf8(lpProcess->readLine()).trimmed();
}

void TestAppSingle::laterStartActivatesFirst()
{
    QProcess *lpFirst = start("first");
    QCOMPARE(waitLine(lpFirst), QStringLiteral("running=0"));
    QProcess *lpLater = start("probe");
    QCOMPARE(waitLine(lpLater), QStringLiteral("running=1"));
    lpLater->closeWriteChannel();
    QVERIFY(lpLater->waitForFinished(30000));
    QCOMPARE(lpLater->exitCode(), 1);
    QCOMPARE(waitLine(lpFirst), QStringLiteral("activated"));
    // The running instance's socket and lock stay user-only in the runtime folder.
    const QFileInfo socket(m_runtime->path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    QVERIFY(socket.exists());
    QCOMPARE(socket.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup), QFile::Permissions());
    QVERIFY(QFileInfo::exists(socket.filePath() + ".lock"));
}

void TestAppSingle::killedFirstDoesNotBlock()
{
    QProcess *lpFirst = start("first");
    QCOMPARE(waitLine(lpFirst), QStringLiteral("running=0"));
    ::kill(static_cast<pid_t>(lpFirst->processId()), SIGKILL);
    QVERIFY(lpFirst->waitForFinished(30000));
    // Its lock and socket name are left behind; the next start takes over both.
    QProcess *lpNext = start("probe");
    QCOMPARE(waitLine(lpNext), QStringLiteral("running=0"));
    QProcess *lpLater = start("probe");
    QCOMPARE(waitLine(lpLater), QStringLiteral("running=1"));
}

void TestAppSingle::connectionBeforeTheWindowExists()
{
    // A later start that arrives before the running instance has its window:
    // the connection is closed, nothing is activated, and the instance goes on
    // serving later starts.
    QProcess *lpFirst = start("first-without-window");
    QCOMPARE(waitLine(lpFirst), QStringLiteral("running=0"));
    for (int i = 0; i < 2; ++i) {
        QProcess *lpLater = start("probe");
        QCOMPARE(waitLine(lpLater), QStringLiteral("running=1"));
        lpLater->closeWriteChannel();
        QVERIFY(lpLater->waitForFinished(30000));
    }
    QCOMPARE(lpFirst->state(), QProcess::Running);
    QVERIFY(lpFirst->readAllStandardOutput().isEmpty());
}

void TestAppSingle::lockWithoutServerCountsAsRunning()
{
    // An instance that holds the lock but does not listen (yet): a later start
    // finds the lock, finds no window to bring forward, and goes on as later.
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QLockFile lock(m_runtime->path() + "/" + name + ".lock");
    QVERIFY(lock.tryLock(0));
    QProcess *lpLater = start("probe");
    QCOMPARE(waitLine(lpLater), QStringLiteral("running=1"));
    lpLater->closeWriteChannel();
    QVERIFY(lpLater->waitForFinished(30000));
    QCOMPARE(lpLater->exitCode(), 1);
}

void TestAppSingle::simultaneousStartsGiveOneFirst()
{
    QList<QProcess *> starts;
    for (int i = 0; i < 6; ++i)
        starts << start("probe");
    int nFirst = 0;
    for (QProcess *lpProcess : starts) {
        const QString line = waitLine(lpProcess);
        QVERIFY2(line == "running=0" || line == "running=1", qPrintable(line));
        nFirst += line == "running=0";
    }
    QCOMPARE(nFirst, 1);
}

void TestAppSingle::foreignEntriesDoNotBlock_data()
{
    QTest::addColumn<QString>("entry");
    QTest::newRow("listening socket") << "socket";
    QTest::newRow("held lock") << "lock";
}

void TestAppSingle::foreignEntriesDoNotBlock()
{
    QFETCH(QString, entry);
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    // While the runtime folder was open to others, another user put a live
    // socket or a held lock under the program's names.
    QFile::setPermissions(m_runtime->path(), QFile::Permissions(0x7777));
    const QString name = m_runtime->path() + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QLocalServer server;
    QLockFile lock(name + ".lock");
    QString planted;
    if (entry == "socket") {
        QVERIFY(server.listen(name));
        planted = name;
    } else {
        QVERIFY(lock.tryLock(0));
        planted = name + ".lock";
    }
    QVERIFY(ForeignOwner::give({planted}));
    // The start closes the folder, and what it finds there that is not its
    // user's neither answers for an instance nor holds one off.
    QProcess *lpFirst = start("probe");
    QCOMPARE(waitLine(lpFirst), QStringLiteral("running=0"));
    QCOMPARE(QFileInfo(m_runtime->path()).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    QCOMPARE(QFileInfo(planted).ownerId(), ::geteuid());
    QProcess *lpLater = start("probe");
    QCOMPARE(waitLine(lpLater), QStringLiteral("running=1"));
}

void TestAppSingle::staleAddressClearedByTheNextFirst()
{
    // A crashed instance left its hand-over address behind; another user may
    // hold that port by now. The start that takes over the lock clears it at
    // once, long before its own receiver publishes, so no later start reads it.
    const QString block = m_runtime->path() + "/" + QCoreApplication::applicationName() + "Shared";
    {
        QFile stale(block);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        QVERIFY(stale.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
        stale.write(QByteArray("\x39\x30", 2) + QByteArray(32, 's'));
    }
    QProcess *lpFirst = start("probe");
    QCOMPARE(waitLine(lpFirst), QStringLiteral("running=0"));
    QFile cleared(block);
    QVERIFY(cleared.open(QIODevice::ReadOnly));
    QCOMPARE(cleared.readAll().toHex(), QByteArray(34, '\0').toHex());
    // A later start leaves the running instance's block alone.
    {
        QFile published(block);
        QVERIFY(published.open(QIODevice::WriteOnly));
        published.write(QByteArray("\x39\x30", 2) + QByteArray(32, 'p'));
    }
    QProcess *lpLater = start("probe");
    QCOMPARE(waitLine(lpLater), QStringLiteral("running=1"));
    QVERIFY(cleared.seek(0));
    QCOMPARE(cleared.readAll(), QByteArray("\x39\x30", 2) + QByteArray(32, 'p'));
}

void TestAppSingle::programPaths()
{
    QCOMPARE(appFilePath(), QCoreApplication::applicationFilePath());
    QCOMPARE(appDirPath(), QCoreApplication::applicationDirPath());
    QVERIFY(QFileInfo(appFilePath()).isAbsolute());
}

int main(int argc, char *argv[])
{
    const QByteArray role = qgetenv("VELMO_TEST_ROLE");
    if (!role.isEmpty())
        return runChild(argc, argv, role);
    QCoreApplication app(argc, argv);
    TestAppSingle test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appsingle.moc"
