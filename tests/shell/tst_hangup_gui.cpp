#include <QtTest>
#include <QProcess>
#include <QSettings>

#include <csignal>

// The built program started as "nohup Velmo &" starts it: with SIGHUP ignored.
// Closing the terminal must not end it; it still ends through its normal quit,
// keeping the settings, on a logout's SIGTERM.
class TestHangUp : public QObject
{
    Q_OBJECT

private slots:
    void ignoredHangUpKeepsTheProgram();
};

namespace {
// A signal mask line ("SigIgn", "SigCgt") of /proc/<pid>/status.
quint64 signalMask(qint64 pid, const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().toULongLong(nullptr, 16);
    }
    return 0;
}

bool inMask(quint64 mask, int signal)
{
    return (mask >> (signal - 1)) & 1u;
}
}

void TestHangUp::ignoredHangUpKeepsTheProgram()
{
    QTemporaryDir home;
    QVERIFY(home.isValid());
    const QString runtime = home.path() + "/runtime";
    QVERIFY(QDir().mkpath(runtime));
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", home.path());
    env.insert("XDG_RUNTIME_DIR", runtime);
    env.insert("XDG_DATA_HOME", home.path() + "/data");
    env.insert("XDG_CONFIG_HOME", home.path() + "/config");
    env.insert("XDG_CACHE_HOME", home.path() + "/cache");
    env.remove("QT_QPA_PLATFORM");
    QProcess program;
    program.setProcessEnvironment(env);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // nohup starts the program in its own place with SIGHUP ignored.
    program.start(QStringLiteral("nohup"), {QStringLiteral(VELMO_BIN_DIR) + "/Velmo"});
    QVERIFY(program.waitForStarted(30000));
    const qint64 pid = program.processId();
    // Its termination handling is in place once it catches SIGTERM.
    QTRY_VERIFY_WITH_TIMEOUT(inMask(signalMask(pid, "SigCgt"), SIGTERM), 60000);
    QVERIFY(inMask(signalMask(pid, "SigIgn"), SIGHUP));
    QVERIFY(!inMask(signalMask(pid, "SigCgt"), SIGHUP));
    ::kill(pid_t(pid), SIGHUP);
    QCOMPARE(program.state(), QProcess::Running);
    ::kill(pid_t(pid), SIGTERM);
    QTRY_COMPARE_WITH_TIMEOUT(program.state(), QProcess::NotRunning, 60000);
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
    QVERIFY(QSettings(home.path() + "/data/TolvaneOne/custom.ini", QSettings::IniFormat).contains("lsetting"));
}

QTEST_GUILESS_MAIN(TestHangUp)
#include "tst_hangup_gui.moc"
