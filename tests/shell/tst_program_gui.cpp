#include "CStartupLoading.h"

#include <QtTest>
#include <QApplication>
#include <QRegularExpression>
#include <QScreen>

#include <memory>

// The built program under a real X server: it starts, shows its window and
// holds the instance; a second start exits at once with 1.
class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startsOnceAndShowsItsWindow();
    void animationHelperFollowsThePipe();

private:
    QProcessEnvironment environment() const;
    static QList<WId> shownWindowsOf(qint64 pid);
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_runtime;
};

void TestProgram::initTestCase()
{
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_runtime = m_home->path() + "/runtime";
    QVERIFY(QDir().mkpath(m_runtime));
    QFile::setPermissions(m_runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestProgram::cleanupTestCase()
{
    m_home.reset();
}

QProcessEnvironment TestProgram::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", m_home->path());
    env.insert("XDG_RUNTIME_DIR", m_runtime);
    env.insert("XDG_DATA_HOME", m_home->path() + "/data");
    env.insert("XDG_CONFIG_HOME", m_home->path() + "/config");
    env.insert("XDG_CACHE_HOME", m_home->path() + "/cache");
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
// show windows on it at the same time).
QList<WId> TestProgram::shownWindowsOf(qint64 pid)
{
    QList<WId> windows;
    const QRegularExpression child(QStringLiteral("^\\s+(0x[0-9a-f]+) "), QRegularExpression::MultilineOption);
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

QTEST_MAIN(TestProgram)
#include "tst_program_gui.moc"
