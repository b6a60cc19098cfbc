#include "CStartupLoading.h"
#include "support/ForeignOwner.h"

#include <QtTest>
#include <QApplication>
#include <QRegularExpression>
#include <QLockFile>
#include <QScreen>
#include <QSettings>

#include <csignal>
#include <cstdio>

#include <memory>

#include <unistd.h>

// The built program under a real X server: it starts, shows its window and
// holds the instance; a second start exits at once with 1, or, when the
// instance does not take its command line, says so and exits with 3. A
// logout's or a kill's signal ends it through its normal quit, which keeps
// the settings.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsOnceAndShowsItsWindow();
    void animationHelperFollowsThePipe();
    void failedHandOverIsShown();
    void heldRuntimeFolderIsShown_data();
    void heldRuntimeFolderIsShown();
    void settingsSurviveTheEndOfASession_data();
    void settingsSurviveTheEndOfASession();

private:
    QProcessEnvironment environment() const { return environment(m_home->path(), m_runtime); }
    static QProcessEnvironment environment(const QString &szHome, const QString &szRuntime);
    // A private runtime folder inside a home.
    static QString makeRuntime(const QTemporaryDir &stHome);
    static QList<WId> shownWindowsOf(qint64 pid);
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_runtime;
};

void TestProgram::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_runtime = makeRuntime(*m_home);
}

void TestProgram::cleanupTestCase()
{
    m_home.reset();
}

QString TestProgram::makeRuntime(const QTemporaryDir &stHome)
{
    const QString szRuntime = stHome.path() + "/runtime";
    QDir().mkpath(szRuntime);
    QFile::setPermissions(szRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return szRuntime;
}

QProcessEnvironment TestProgram::environment(const QString &szHome, const QString &szRuntime)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", szHome);
    env.insert("XDG_RUNTIME_DIR", szRuntime);
    env.insert("XDG_DATA_HOME", szHome + "/data");
    env.insert("XDG_CONFIG_HOME", szHome + "/config");
    env.insert("XDG_CACHE_HOME", szHome + "/cache");
    env.remove("QT_QPA_PLATFORM");
    return env;
}

namespace {
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}
}

// Viewable top-level windows of a process on this X display (other tests may
// show windows on it at the same time). Only the windows whose class names the
// process's program are asked about, so that one look stays quick however many
// windows the other tests show.
QList<WId> TestProgram::shownWindowsOf(qint64 pid)
{
    QList<WId> windows;
    const QString program = QFileInfo(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget()).fileName();
    if (program.isEmpty())
        return windows;
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) .*\\(\"%1\" ").arg(QRegularExpression::escape(program)),
                                   QRegularExpression::MultilineOption);
    auto it = child.globalMatch(run("xwininfo", {"-root", "-children"}));
    while (it.hasNext()) {
        const QString id = it.next().captured(1);
        const QString props = run("xprop", {"-id", id, "_NET_WM_PID"});
        if (!props.contains(QStringLiteral("= %1").arg(pid)))
            continue;
        if (run("xwininfo", {"-id", id}).contains(QStringLiteral("Map State: IsViewable")))
            windows << WId(id.toULongLong(nullptr, 16));
    }
    return windows;
}

void TestProgram::startsOnceAndShowsItsWindow()
{
    const QString program = QStringLiteral(VELMO_BIN_DIR) + "/Velmo";
    QProcess first;
    first.setProcessEnvironment(environment());
    first.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    first.start(program, QStringList());
    QVERIFY(first.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(m_runtime + "/Velmo.lock"), 60000);
    QTRY_VERIFY_WITH_TIMEOUT(!shownWindowsOf(first.processId()).isEmpty(), 60000);
    QCOMPARE(first.state(), QProcess::Running);

    const QString shots = QStringLiteral(VELMO_BIN_DIR) + "/../screenshots";
    QDir().mkpath(shots);
    QTest::qWait(500); // let it finish painting for the picture
    QGuiApplication::primaryScreen()->grabWindow(shownWindowsOf(first.processId()).value(0)).save(shots + "/program_start.png");

    QProcess second;
    second.setProcessEnvironment(environment());
    second.start(program, QStringList());
    QVERIFY(second.waitForFinished(30000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QCOMPARE(first.state(), QProcess::Running);

    // A context-menu command for a folder, as the file manager would start it:
    // the later start hands it over and the running window turns to renaming folders.
    QProcess menu;
    menu.setProcessEnvironment(environment());
    menu.start(QStringLiteral(VELMO_BIN_DIR) + "/TarvRightMenu", {"8", m_home->path()});
    QVERIFY(menu.waitForFinished(30000));
    QCOMPARE(menu.exitCode(), 1);
    QTRY_VERIFY_WITH_TIMEOUT(QDir(m_home->path() + "/data/TolvaneOne/temp").isEmpty(), 10000);
    QTest::qWait(500);
    QGuiApplication::primaryScreen()->grabWindow(shownWindowsOf(first.processId()).value(0)).save(shots + "/program_rightmenu.png");
    QCOMPARE(first.state(), QProcess::Running);

    // A path where nothing is: the running window refuses it and names it, and
    // the later start says so with 4, not with the 1 of a start handed over,
    // in the program's language, with no message of its own.
    QProcess missing;
    missing.setProcessEnvironment(environment());
    missing.start(program, {m_home->path() + "/nonexistent"});
    QVERIFY(missing.waitForFinished(60000));
    QCOMPARE(missing.exitStatus(), QProcess::NormalExit);
    QCOMPARE(missing.exitCode(), 4);
    QVERIFY2(missing.readAllStandardError().contains(QStringLiteral("拒绝了本次启动的 1 个请求中的 1 个").toUtf8()),
             "no word of the refusal");
    QCOMPARE(first.state(), QProcess::Running);

    first.terminate();
    QVERIFY(first.waitForFinished(30000));
}

void TestProgram::animationHelperFollowsThePipe()
{
    // Our own helper program, as the program starts it: it greets (or launch
    // would have ended it), shows its window and leaves on the exit line.
    qputenv("XDG_RUNTIME_DIR", m_runtime.toLocal8Bit());
    CStartupLoading loading(m_runtime + "/TolvaneOneStartupLoading", QStringLiteral(VELMO_BIN_DIR) + "/TarvSetupLoading");
    QCOMPARE(loading.launch("loading_uires"), 0);
    const qint64 helper = loading.helperProcessId();
    QVERIFY(helper > 0);
    QTRY_VERIFY_WITH_TIMEOUT(!shownWindowsOf(helper).isEmpty(), 60000);
    loading.sendProgress(30);
    loading.sendProgress(60);
    QTest::qWait(300); // let it paint the figure for the picture
    const QString shots = QStringLiteral(VELMO_BIN_DIR) + "/../screenshots";
    QGuiApplication::primaryScreen()->grabWindow(shownWindowsOf(helper).value(0)).save(shots + "/startup_animation.png");
    loading.sendExit();
    QVERIFY(shownWindowsOf(helper).isEmpty());
}

void TestProgram::failedHandOverIsShown()
{
    // An instance that holds the lock but never publishes its receiver, as one
    // that hangs would: the later start gives up, tells the user and ends with 3.
    QTemporaryDir stHome;
    const QString szRuntime = makeRuntime(stHome);
    QLockFile stLock(szRuntime + "/Velmo.lock");
    QVERIFY(stLock.tryLock(0));
    QProcess later;
    later.setProcessEnvironment(environment(stHome.path(), szRuntime));
    // Its error output is read here (and passed on to the log): the program's
    // own word that the hand-over failed is what the test waits for.
    QByteArray report;
    connect(&later, &QProcess::readyReadStandardError, this, [&later, &report] {
        const QByteArray chunk = later.readAllStandardError();
        report += chunk;
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
    });
    later.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", {"-rightmenu!cmd+8!filelist+gone.txt"});
    QVERIFY(later.waitForStarted(30000));
    // A busy machine can take minutes to start the program and try the hand-over.
    QTRY_VERIFY_WITH_TIMEOUT(report.contains("did not take the command line"), 180000);
    // The message follows at once and stays until it closes by itself.
    QList<WId> shown;
    QTRY_VERIFY_WITH_TIMEOUT(!(shown = shownWindowsOf(later.processId())).isEmpty()
                                 || later.state() == QProcess::NotRunning,
                             60000);
    QVERIFY2(!shown.isEmpty(), "the program ended without showing its message");
    QTest::qWait(300); // let it finish painting for the picture
    const QString shots = QStringLiteral(VELMO_BIN_DIR) + "/../screenshots";
    QDir().mkpath(shots);
    QGuiApplication::primaryScreen()->grabWindow(shown.value(0)).save(shots + "/handover_failed.png");
    // The message closes by itself.
    QTRY_COMPARE_WITH_TIMEOUT(later.state(), QProcess::NotRunning, 60000);
    QCOMPARE(later.exitStatus(), QProcess::NormalExit);
    QCOMPARE(later.exitCode(), 3);
}

void TestProgram::heldRuntimeFolderIsShown_data()
{
    QTest::addColumn<bool>("lockOnly");
    QTest::addColumn<QString>("shot");
    // No runtime folder of the session, and in the shared temporary folder
    // something holds the program's own folder and every name that could
    // stand in for it.
    QTest::newRow("temporary runtime folder") << false << "runtime_folder_held.png";
    // A private runtime folder once open to others, where another user left
    // folders with something in them under the instance lock's name and every
    // name standing in for it: no instance lock, so later starts open their own
    // windows too.
    QTest::newRow("instance lock names") << true << "runtime_lock_names_held.png";
}

void TestProgram::heldRuntimeFolderIsShown()
{
    // Later starts cannot find this instance. The window says so, not only a
    // line on the error output.
    QFETCH(bool, lockOnly);
    QFETCH(QString, shot);
    QTemporaryDir stHome;
    QProcessEnvironment env = environment(stHome.path(), QString());
    std::unique_ptr<ForeignOwner::TakeBackAtEnd> lpTakeBack;
    if (lockOnly) {
        if (!ForeignOwner::unavailable().isEmpty())
            QSKIP(qPrintable(ForeignOwner::unavailable()));
        lpTakeBack = std::make_unique<ForeignOwner::TakeBackAtEnd>(stHome.path());
        const QString szRuntime = makeRuntime(stHome);
        QStringList stTheirs;
        for (int n = 1; n <= 16; ++n) {
            const QString szHeld = szRuntime + "/Velmo.lock" + (n == 1 ? QString() : QStringLiteral("~%1").arg(n));
            QVERIFY(QDir().mkpath(szHeld));
            QFile stFile(szHeld + "/theirs");
            QVERIFY(stFile.open(QIODevice::WriteOnly));
            stTheirs << stFile.fileName() << szHeld;
        }
        QVERIFY(ForeignOwner::give(stTheirs));
        env.insert("XDG_RUNTIME_DIR", szRuntime);
    } else {
        const QString szTemp = stHome.path() + "/tmp";
        QVERIFY(QDir().mkpath(szTemp));
        const QString szHeld = szTemp + QStringLiteral("/Velmo-runtime-%1").arg(::geteuid());
        QVERIFY(QFile::link(stHome.path(), szHeld));
        for (int n = 2; n <= 16; ++n)
            QVERIFY(QFile::link(stHome.path(), szHeld + QStringLiteral("~%1").arg(n)));
        env.remove("XDG_RUNTIME_DIR");
        env.insert("TMPDIR", szTemp);
    }
    QProcess program;
    program.setProcessEnvironment(env);
    QByteArray report;
    connect(&program, &QProcess::readyReadStandardError, this, [&program, &report] {
        const QByteArray chunk = program.readAllStandardError();
        report += chunk;
        std::fwrite(chunk.constData(), 1, size_t(chunk.size()), stderr);
    });
    program.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", QStringList());
    QVERIFY(program.waitForStarted(30000));
    // The main window and, over it, the message.
    QTRY_VERIFY_WITH_TIMEOUT(shownWindowsOf(program.processId()).size() >= 2 || program.state() == QProcess::NotRunning,
                             180000);
    QCOMPARE(program.state(), QProcess::Running);
    QVERIFY2(report.contains("no other name is free"), report.constData());
    QTest::qWait(300); // let it finish painting for the picture
    const QString shots = QStringLiteral(VELMO_BIN_DIR) + "/../screenshots";
    QDir().mkpath(shots);
    QGuiApplication::primaryScreen()->grabWindow(0).save(shots + "/" + shot);
    program.terminate();
    QVERIFY(program.waitForFinished(30000));
}

void TestProgram::settingsSurviveTheEndOfASession_data()
{
    QTest::addColumn<int>("signal");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestProgram::settingsSurviveTheEndOfASession()
{
    QFETCH(int, signal);
    QTemporaryDir stHome;
    const QString szRuntime = makeRuntime(stHome);
    QProcess program;
    program.setProcessEnvironment(environment(stHome.path(), szRuntime));
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", QStringList());
    QVERIFY(program.waitForStarted(30000));
    QTRY_VERIFY_WITH_TIMEOUT(!shownWindowsOf(program.processId()).isEmpty(), 60000);
    const QString szData = stHome.path() + "/data/TolvaneOne";
    const QString szSettings = szData + "/custom.ini";
    QVERIFY(!QFileInfo::exists(szSettings));
    ::kill(pid_t(program.processId()), signal);
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 60000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QSettings stSaved(szSettings, QSettings::IniFormat);
    QVERIFY(stSaved.contains("lsetting"));
    QVERIFY(stSaved.contains("saveoperparam"));
    // Folders and search texts stay the user's own.
    const QFile::Permissions stOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther;
    QCOMPARE(QFileInfo(szSettings).permissions() & stOthers, QFile::Permissions());
    QCOMPARE(QFileInfo(szData).permissions() & stOthers, QFile::Permissions());
}

QTEST_MAIN(TestProgram)
#include "tst_program_gui.moc"
