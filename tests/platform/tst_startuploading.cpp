#include "CStartupLoading.h"

#include <QtTest>
#include <QLocalSocket>

#include <csignal>
#include <cstdio>
#include <memory>

// The start-up animation controller against a fake helper: this test program
// started again with VELMO_FAKE_HELPER set to how it should behave. It records
// its arguments and every line it gets in the file named by VELMO_FAKE_RECORD.

namespace {
void recordLine(const QByteArray &line)
{
    QFile file(QString::fromLocal8Bit(qgetenv("VELMO_FAKE_RECORD")));
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line + '\n');
}

int runFakeHelper(int argc, char *argv[], const QByteArray &mode)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    recordLine("args:" + arguments.join(' ').toUtf8());
    if (mode == "early-exit")
        return 3;
    if (mode == "slow")
        QThread::msleep(400);
    QLocalSocket socket;
    socket.connectToServer(arguments.value(arguments.indexOf("--pipename") + 1));
    if (!socket.waitForConnected(5000))
        return 4;
    if (mode == "hello" || mode == "slow" || mode == "hello-deaf")
        socket.write("hello");
    else if (mode == "hello-newline")
        socket.write("hello\n");
    else if (mode == "hell")
        socket.write("hell");
    socket.flush();
    if (mode == "hello-deaf") {
        // Never notices the pipe closing: only being tied to the program ends it.
        for (;;)
            QThread::sleep(1);
    }
    while (socket.state() == QLocalSocket::ConnectedState) {
        if (!socket.waitForReadyRead(-1))
            break;
        while (socket.canReadLine()) {
            const QByteArray line = socket.readLine().trimmed();
            recordLine(line);
            if (line == "exit:")
                return 0;
        }
    }
    return 5;
}

// The wait for a helper that greets: it ends as soon as the greeting comes, and
// a helper (this test program started again) may be slow to start on a busy
// machine.
constexpr int kGreetedBudgetMs = 30000;

// A program that starts the animation and then waits to be killed.
int runProgram(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    CStartupLoading loading(qEnvironmentVariable("VELMO_TEST_PIPE"), QCoreApplication::applicationFilePath(),
                            qEnvironmentVariableIntValue("VELMO_TEST_BUDGET_MS"));
    const int nResult = loading.launch("loading_uires");
    std::printf("launch=%d helper=%lld\n", nResult, loading.helperProcessId());
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}

// Whether a process runs (a zombie waiting for its reaper does not).
bool processRuns(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    const int n = text.lastIndexOf(')');
    return n > 0 && text.mid(n + 2, 1) != "Z";
}
}

class TestStartupLoading : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void greeting_data();
    void greeting();
    void progressLines();
    void missingHelper();
    void commandLineLimit();
    void secondControllerCannotTakeThePipe();
    void stalePipeNameIsTakenOver();
    void helperDiesWithProgram();

private:
    QStringList recorded() const;
    // Starts this test as the program (runProgram) in a process of its own, its
    // helper faked in mode szHelper and waited for up to nBudgetMs; true once it
    // has said how its launch went.
    bool startProgram(QProcess &stProgram, const char *szHelper, int nBudgetMs) const;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_pipe;
    QString m_record;
};

void TestStartupLoading::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_pipe = m_dir->path() + "/TolvaneOneStartupLoading";
    m_record = m_dir->path() + "/record.txt";
    qputenv("VELMO_FAKE_RECORD", m_record.toLocal8Bit());
}

QStringList TestStartupLoading::recorded() const
{
    QFile file(m_record);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
}

bool TestStartupLoading::startProgram(QProcess &stProgram, const char *szHelper, int nBudgetMs) const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VELMO_TEST_ROLE", "program");
    env.insert("VELMO_TEST_PIPE", m_pipe);
    env.insert("VELMO_FAKE_HELPER", szHelper);
    env.insert("VELMO_TEST_BUDGET_MS", QString::number(nBudgetMs));
    stProgram.setProcessEnvironment(env);
    stProgram.start(QCoreApplication::applicationFilePath(), QStringList());
    return stProgram.waitForReadyRead(30000);
}

void TestStartupLoading::greeting_data()
{
    QTest::addColumn<QByteArray>("mode");
    QTest::addColumn<bool>("accepted");
    // Only the five bytes "hello" are a greeting; anything else keeps the
    // controller waiting until its budget is spent and the helper is ended.
    QTest::newRow("hello") << QByteArray("hello") << true;
    QTest::newRow("slow hello within the budget") << QByteArray("slow") << true;
    QTest::newRow("hello and a line feed") << QByteArray("hello-newline") << false;
    QTest::newRow("four bytes") << QByteArray("hell") << false;
    QTest::newRow("no greeting") << QByteArray("silent") << false;
    QTest::newRow("ends before greeting") << QByteArray("early-exit") << false;
}

void TestStartupLoading::greeting()
{
    QFETCH(QByteArray, mode);
    QFETCH(bool, accepted);
    qputenv("VELMO_FAKE_HELPER", mode);
    // A greeting that is refused keeps the controller waiting its whole budget,
    // short here. A helper that a busy machine (a sanitizer's build) starts only
    // after that budget never greeted at all: tried again with twice the budget.
    for (int nBudgetMs = accepted ? kGreetedBudgetMs : 1500;; nBudgetMs *= 2) {
        QFile::remove(m_record);
        CStartupLoading loading(m_pipe, QCoreApplication::applicationFilePath(), nBudgetMs);
        QCOMPARE(loading.launch("loading_uires"), 0);
        const qint64 pid = loading.helperProcessId();
        QVERIFY(pid > 0);
        if (!accepted && recorded().isEmpty() && nBudgetMs < 24000) {
            QTRY_VERIFY(!processRuns(pid));
            continue;
        }
        QCOMPARE(recorded().value(0), "args:--pipename " + m_pipe + " --pid " + QString::number(QCoreApplication::applicationPid()) + " --resoure_dir loading_uires");
        if (accepted) {
            QVERIFY(processRuns(pid));
            loading.sendExit();
            QCOMPARE(recorded().mid(1), QStringList{"exit:"});
        } else {
            // The helper was ended (or ended by itself) before launch returned.
            QTRY_VERIFY(!processRuns(pid));
            loading.sendProgress(50); // fails quietly or goes unheard
        }
        break;
    }
    qunsetenv("VELMO_FAKE_HELPER");
}

void TestStartupLoading::progressLines()
{
    qputenv("VELMO_FAKE_HELPER", "hello");
    CStartupLoading loading(m_pipe, QCoreApplication::applicationFilePath(), kGreetedBudgetMs);
    QCOMPARE(loading.launch("loading_uires"), 0);
    for (int n : {150, -5, 30, 60, 100})
        loading.sendProgress(n);
    loading.sendExit();
    QCOMPARE(recorded().mid(1), QStringList({"progress:100", "progress:0", "progress:30", "progress:60", "progress:100", "exit:"}));
    // After the exit line the pipe stays, and writes go nowhere without harm.
    loading.sendProgress(10);
    qunsetenv("VELMO_FAKE_HELPER");
}

void TestStartupLoading::missingHelper()
{
    CStartupLoading loading(m_pipe, m_dir->path() + "/TarvSetupLoading");
    QCOMPARE(loading.launch("loading_uires"), -23);
    QCOMPARE(loading.helperProcessId(), 0);
    CStartupLoading relative(m_dir->path() + "/pipe2", "TarvSetupLoading");
    QCOMPARE(relative.launch("loading_uires"), -22);
}

void TestStartupLoading::commandLineLimit()
{
    const QString program = QCoreApplication::applicationFilePath();
    const QString pipe = m_pipe;
    const QString pid = QString::number(QCoreApplication::applicationPid());
    // The program and the six arguments, each followed by a blank.
    const int fixed = program.size() + 1 + 11 + pipe.size() + 1 + 6 + pid.size() + 1 + 14 + 1;
    CStartupLoading loading(m_pipe, program, 100);
    QCOMPARE(loading.launch(QString(8192 - fixed + 1, 'x')), -22);
    QCOMPARE(recorded(), QStringList());
    qputenv("VELMO_FAKE_HELPER", "silent");
    QCOMPARE(loading.launch(QString(8192 - fixed, 'x')), 0);
    qunsetenv("VELMO_FAKE_HELPER");
}

void TestStartupLoading::secondControllerCannotTakeThePipe()
{
    CStartupLoading first(m_pipe, QCoreApplication::applicationFilePath(), kGreetedBudgetMs);
    qputenv("VELMO_FAKE_HELPER", "hello");
    // A helper of a later one could never be heard: none is started, and the
    // later start is not held up, however many come (none of them is served).
    for (int i = 0; i < 5; ++i) {
        CStartupLoading later(m_pipe, QCoreApplication::applicationFilePath());
        QCOMPARE(later.launch("loading_uires"), -22);
        QCOMPARE(later.helperProcessId(), 0);
        later.sendProgress(30);
        later.sendExit();
    }
    QCOMPARE(recorded(), QStringList());
    // The first still holds its name and serves its own helper.
    QVERIFY(QFileInfo::exists(m_pipe));
    QCOMPARE(first.launch("loading_uires"), 0);
    first.sendProgress(30);
    first.sendExit();
    QCOMPARE(recorded().mid(1), QStringList({"progress:30", "exit:"}));
    qunsetenv("VELMO_FAKE_HELPER");
}

void TestStartupLoading::stalePipeNameIsTakenOver()
{
    // A program killed while it held the pipe leaves the name behind.
    QProcess program;
    QVERIFY(startProgram(program, "early-exit", CStartupLoading::kGreetingBudgetMs));
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(30000));
    QVERIFY(QFileInfo::exists(m_pipe));
    QFile::remove(m_record);

    qputenv("VELMO_FAKE_HELPER", "hello");
    CStartupLoading next(m_pipe, QCoreApplication::applicationFilePath(), kGreetedBudgetMs);
    QCOMPARE(next.launch("loading_uires"), 0);
    next.sendProgress(60);
    next.sendExit();
    QCOMPARE(recorded().mid(1), QStringList({"progress:60", "exit:"}));
    qunsetenv("VELMO_FAKE_HELPER");
}

void TestStartupLoading::helperDiesWithProgram()
{
    QProcess program;
    QVERIFY(startProgram(program, "hello-deaf", kGreetedBudgetMs));
    const QString line = QString::fromUtf8(program.readLine()).trimmed();
    QVERIFY2(line.startsWith("launch=0 helper="), qPrintable(line));
    const qint64 helper = line.section('=', 2).toLongLong();
    QVERIFY(processRuns(helper));
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    QVERIFY(program.waitForFinished(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!processRuns(helper), 30000);
}

int main(int argc, char *argv[])
{
    const QByteArray helperMode = qgetenv("VELMO_FAKE_HELPER");
    if (!helperMode.isEmpty() && argc > 1)
        return runFakeHelper(argc, argv, helperMode);
    if (qgetenv("VELMO_TEST_ROLE") == "program")
        return runProgram(argc, argv);
    QCoreApplication app(argc, argv);
    TestStartupLoading test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startuploading.moc"
