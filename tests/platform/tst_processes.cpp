#include "Processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

// What the updater relies on to open the program again: whether the program
// has ended, and a start of exactly the file it names, never through a shell.
class TestProcesses : public QObject
{
    Q_OBJECT

private slots:
    void running();
    void endedButNotCollected();
    void startAgain_data();
    void startAgain();
};

void TestProcesses::running()
{
    QVERIFY(isProcessRunning(QCoreApplication::applicationPid()));
    QVERIFY(!isProcessRunning(0));
    QVERIFY(!isProcessRunning(-1));
    QProcess stChild;
    stChild.start(QStringLiteral("/bin/true"), QStringList());
    QVERIFY(stChild.waitForStarted());
    const qint64 nPid = stChild.processId();
    QVERIFY(stChild.waitForFinished());
    QVERIFY(!isProcessRunning(nPid));
}

void TestProcesses::endedButNotCollected()
{
    const pid_t nPid = ::fork();
    if (nPid == 0)
        ::_exit(0);
    QVERIFY(nPid > 0);
    // Until it is collected, an ended child stays in the process table.
    QTRY_VERIFY(!isProcessRunning(nPid));
    QVERIFY(QFile::exists(QStringLiteral("/proc/%1").arg(nPid)));
    int nStatus = 0;
    QCOMPARE(::waitpid(nPid, &nStatus, 0), nPid);
}

void TestProcesses::startAgain_data()
{
    QTest::addColumn<QString>("name"); // the program file inside the test folder
    QTest::addColumn<QString>("given"); // "absolute", "relative", "folder", "missing"
    QTest::addColumn<bool>("executable");
    QTest::addColumn<bool>("started");
    QTest::newRow("program") << "Velmo" << "absolute" << true << true;
    QTest::newRow("blanks and shell characters") << "a b;touch hacked $(id) `id`/Velmo&" << "absolute" << true << true;
    QTest::newRow("relative path") << "Velmo" << "relative" << true << false;
    QTest::newRow("not executable") << "Velmo" << "absolute" << false << false;
    QTest::newRow("folder") << "Velmo" << "folder" << true << false;
    QTest::newRow("missing") << "Velmo" << "missing" << true << false;
}

void TestProcesses::startAgain()
{
    QFETCH(QString, name);
    QFETCH(QString, given);
    QFETCH(bool, executable);
    QFETCH(bool, started);
    QTemporaryDir stTmp;
    QVERIFY(stTmp.isValid());
    // The program leaves a note of the folder it was started in, beside itself.
    const QString szProgram = stTmp.filePath(name);
    QVERIFY(QDir().mkpath(QFileInfo(szProgram).absolutePath()));
    QFile stScript(szProgram);
    QVERIFY(stScript.open(QIODevice::WriteOnly));
    stScript.write("#!/bin/sh\npwd > \"$0.started\"\n");
    stScript.close();
    if (executable)
        QVERIFY(stScript.setPermissions(stScript.permissions() | QFile::ExeOwner));
    QString szGiven = szProgram;
    const QString szOldCurrent = QDir::currentPath();
    const auto restore = qScopeGuard([&] { QDir::setCurrent(szOldCurrent); });
    if (given == QLatin1String("relative")) {
        QVERIFY(QDir::setCurrent(stTmp.path()));
        szGiven = name;
    } else if (given == QLatin1String("folder")) {
        szGiven = QFileInfo(szProgram).absolutePath();
    } else if (given == QLatin1String("missing")) {
        szGiven = szProgram + QStringLiteral("-gone");
    }
    const bool blStarted = startProgramAgain(szGiven);
    QCOMPARE(blStarted, started);
    if (!started) {
        QVERIFY(!QFile::exists(szProgram + QStringLiteral(".started")));
        return;
    }
    QFile stNote(szProgram + QStringLiteral(".started"));
    QTRY_VERIFY(stNote.size() > 0);
    QVERIFY(stNote.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromLocal8Bit(stNote.readAll()).trimmed(), QFileInfo(szProgram).absolutePath());
    // A shell would have split the path and run other commands in the program's folder.
    const QFileInfo stProgram(szProgram);
    QCOMPARE(stProgram.absoluteDir().entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({stProgram.fileName(), stProgram.fileName() + QStringLiteral(".started")}));
}

QTEST_GUILESS_MAIN(TestProcesses)
#include "tst_processes.moc"
