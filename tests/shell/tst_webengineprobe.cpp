#include "Processes.h"
#include "WebEngineProbe.h"

#include <QtTest>

// Which systems probe the web engine, and what the probe program's end means.
class TestWebEngineProbe : public QObject
{
    Q_OBJECT

private slots:
    void shouldProbe_data();
    void shouldProbe();
    void probe_data();
    void probe();
    void sandboxOffOnlyForRoot_data();
    void sandboxOffOnlyForRoot();
    void prepareSetsTheSandboxSwitch();
};

void TestWebEngineProbe::shouldProbe_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("probe");
    QTest::newRow("10.0") << "10.0" << true;
    QTest::newRow("7") << "7" << true;
    QTest::newRow("8.1") << "8.1" << false;
    QTest::newRow("6.3") << "6.3" << false;
    QTest::newRow("11") << "11" << false;
    QTest::newRow("12 (Debian)") << "12" << false;
    QTest::newRow("1") << "1" << false;
    QTest::newRow("empty") << "" << false;
}

void TestWebEngineProbe::shouldProbe()
{
    QFETCH(QString, version);
    QFETCH(bool, probe);
    QCOMPARE(shouldProbeWebEngine(version), probe);
}

void TestWebEngineProbe::probe_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("works");
    QTest::newRow("exits 0") << "exit 0" << true;
    QTest::newRow("exits 3") << "exit 3" << false;
    QTest::newRow("hangs") << "exec sleep 30" << false;
    QTest::newRow("missing") << QString() << false;
}

void TestWebEngineProbe::probe()
{
    QFETCH(QString, script);
    QFETCH(bool, works);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.path() + "/TarvEnvCheckQtWeb";
    if (!script.isNull()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QCOMPARE(probeWebEngine(program), works);
    // A failed probe on a system that needs it asks for OpenGL ES; other
    // systems never run the program.
    QCOMPARE(prepareWebEngine("10.0", program), !works);
    QCOMPARE(prepareWebEngine("12", program), false);
}

void TestWebEngineProbe::sandboxOffOnlyForRoot_data()
{
    QTest::addColumn<uint>("uid");
    QTest::addColumn<bool>("off");
    QTest::newRow("root") << 0u << true;
    QTest::newRow("first user") << 1000u << false;
    QTest::newRow("system user") << 1u << false;
    QTest::newRow("nobody") << 65534u << false;
}

void TestWebEngineProbe::sandboxOffOnlyForRoot()
{
    QFETCH(uint, uid);
    QFETCH(bool, off);
    QCOMPARE(webEngineSandboxMustBeOff(uid), off);
}

// The switch the program's start sets for the user it runs as (root here in
// CI, where the engine needs it; any other user keeps the sandbox).
void TestWebEngineProbe::prepareSetsTheSandboxSwitch()
{
    qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
    prepareWebEngine("12", QString());
    QCOMPARE(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"),
             effectiveUserId() == 0 ? QByteArray("1") : QByteArray());
    QVERIFY(!QCoreApplication::testAttribute(Qt::AA_UseOpenGLES));
}

QTEST_GUILESS_MAIN(TestWebEngineProbe)
#include "tst_webengineprobe.moc"
