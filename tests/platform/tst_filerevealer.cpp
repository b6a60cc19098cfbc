#include "CFileRevealer.h"
#include "IFileRevealer.h"
#include "support/FakeOpener.h"
#include "support/RecordingFileRevealer.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// A file manager on a private bus: records what it is asked to show.
class FakeFileManager : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public slots:
    void ShowItems(const QStringList &uris, const QString &) { calls << QStringLiteral("items:") + uris.join(' '); }
    void ShowFolders(const QStringList &uris, const QString &) { calls << QStringLiteral("folders:") + uris.join(' '); }

public:
    QStringList calls;
};

// A file manager that owns its name on the bus but never answers: its calls
// are kept without a reply, as by one that hangs.
class SilentFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")

public slots:
    void ShowItems(const QStringList &, const QString &) { keep(); }
    void ShowFolders(const QStringList &, const QString &) { keep(); }

public:
    int calls = 0;

private:
    void keep()
    {
        setDelayedReply(true);
        ++calls;
    }
};

// A bus daemon of our own that starts no service, so no program is ever run.
class PrivateBus
{
public:
    ~PrivateBus()
    {
        if (!m_szTag.isEmpty()) {
            client = service = QDBusConnection(QString());
            QDBusConnection::disconnectFromBus(QStringLiteral("client ") + m_szTag);
            QDBusConnection::disconnectFromBus(QStringLiteral("service ") + m_szTag);
        }
        if (m_daemon.state() != QProcess::NotRunning) {
            m_daemon.kill();
            m_daemon.waitForFinished();
        }
    }

    QString start()
    {
        const QString szDaemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (szDaemon.isEmpty() || !m_dir.isValid())
            return QString();
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return QString();
        config.write("<busconfig><type>session</type><listen>unix:dir=" + QFile::encodeName(m_dir.path())
                     + "</listen><policy context=\"default\"><allow send_destination=\"*\"/><allow receive_sender=\"*\"/><allow own=\"*\"/>"
                       "</policy></busconfig>");
        config.close();
        m_daemon.start(szDaemon, {QStringLiteral("--nofork"), QStringLiteral("--print-address"),
                                  QStringLiteral("--config-file=") + config.fileName()});
        if (!m_daemon.waitForStarted() || !m_daemon.waitForReadyRead(10000))
            return QString();
        return QString::fromUtf8(m_daemon.readLine()).trimmed();
    }

    // Starts the bus and connects a client and a service to it, named after the
    // test's data tag; false when no bus could be had.
    bool connect()
    {
        const QString szAddress = start();
        if (szAddress.isEmpty())
            return false;
        m_szTag = QString::fromLatin1(QTest::currentDataTag());
        client = QDBusConnection::connectToBus(szAddress, QStringLiteral("client ") + m_szTag);
        service = QDBusConnection::connectToBus(szAddress, QStringLiteral("service ") + m_szTag);
        return true;
    }

    QDBusConnection client{QString()};
    QDBusConnection service{QString()};

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_szTag;
};

class TestFileRevealer : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void withoutFileManagerOpensTheFolder_data();
    void withoutFileManagerOpensTheFolder();
    void folderNotOpenedIsTold_data();
    void folderNotOpenedIsTold();
    void neverOpenedWithThisProgram_data();
    void neverOpenedWithThisProgram();
    void openerInstalledMeanwhileServesTheNextClick();
    void installedRecorderReplacesDesktop();
    void fileManagerOnTheBus_data();
    void fileManagerOnTheBus();
    void silentFileManagerGivesWay_data();
    void silentFileManagerGivesWay();

private:
    void checkOnBus(QDBusConnection client, QDBusConnection service, bool running, bool select, const QString &path,
                    const QString &asked, const QString &opened);

    FakeOpener m_opener;
};

void TestFileRevealer::init()
{
    m_opener.clear();
}

void TestFileRevealer::withoutFileManagerOpensTheFolder_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("opened");
    QTest::newRow("select a file") << true << "/tmp/velmo out/names.txt" << "/tmp/velmo out";
    QTest::newRow("open a folder") << false << QString::fromUtf8("/tmp/导出") << QString::fromUtf8("/tmp/导出");
}

void TestFileRevealer::withoutFileManagerOpensTheFolder()
{
    QFETCH(bool, select);
    QFETCH(QString, path);
    QFETCH(QString, opened);
    // The session bus leads nowhere here.
    CFileRevealer revealer(QDBusConnection::sessionBus(), m_opener.program(0));
    QVERIFY(select ? revealer.revealFile(path) : revealer.openFolder(path));
    QTRY_COMPARE(m_opener.opened(), QStringList{opened});
}

void TestFileRevealer::folderNotOpenedIsTold_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<int>("opener"); // its exit code; -1 none installed, -2 a path with no program
    QTest::addColumn<bool>("started");
    QTest::newRow("no opener: select") << true << -1 << false;
    QTest::newRow("no opener: folder") << false << -1 << false;
    QTest::newRow("opener gone: select") << true << -2 << false;
    QTest::newRow("opener gone: folder") << false << -2 << false;
    QTest::newRow("opener fails: select") << true << 3 << true;
    QTest::newRow("opener fails: folder") << false << 4 << true;
}

// Without a file manager, an opener that cannot start or ends with a failure
// shows nothing: the caller is told which folder could not be shown.
void TestFileRevealer::folderNotOpenedIsTold()
{
    QFETCH(bool, select);
    QFETCH(int, opener);
    QFETCH(bool, started);
    const QString szFolder = QString::fromUtf8("/tmp/velmo 导出");
    const QString szPath = select ? szFolder + QStringLiteral("/names.txt") : szFolder;
    const QString szOpener = opener == -1 ? QString()
                             : opener == -2 ? m_opener.program(0) + QStringLiteral(".gone")
                                            : m_opener.program(opener);
    CFileRevealer revealer(QDBusConnection::sessionBus(), szOpener);
    QStringList stNotShown;
    const auto fnNotShown = [&stNotShown](const QString &szNotShown) { stNotShown << szNotShown; };
    // Settled once, after the folder was told.
    const auto fnSettled = [&stNotShown]() { stNotShown << QStringLiteral("settled"); };
    const bool blSent = select ? revealer.revealFile(szPath, fnNotShown, fnSettled)
                               : revealer.openFolder(szPath, fnNotShown, fnSettled);
    QVERIFY(stNotShown.isEmpty()); // told later, never inside the call
    QTRY_COMPARE(stNotShown, (QStringList{szFolder, "settled"}));
    if (opener == -1)
        QVERIFY(!blSent);
    QCOMPARE(m_opener.opened(), started ? QStringList{szFolder} : QStringList());
}

void TestFileRevealer::neverOpenedWithThisProgram_data()
{
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("answer"); // the desktop entry the asker names
    QTest::addColumn<int>("asker");      // its exit code; -1 none installed, -2 a path with no program, -3 hangs
    QTest::addColumn<bool>("opened");
    const QString szOwn = QStringLiteral("com.tolvane.velmo.desktop");
    QTest::newRow("own entry: folder") << false << szOwn << 0 << false;
    QTest::newRow("own entry: select") << true << szOwn << 0 << false;
    QTest::newRow("own entry by path") << false << "/usr/share/applications/" + szOwn << 0 << false;
    QTest::newRow("a file manager") << false << "org.example.Files.desktop" << 0 << true;
    QTest::newRow("an entry named much like ours") << true << "x" + szOwn << 0 << true;
    QTest::newRow("no default") << false << QString() << 0 << true;
    QTest::newRow("asker fails") << false << QString() << 4 << true;
    QTest::newRow("no asker") << false << QString() << -1 << true;
    QTest::newRow("asker gone") << true << QString() << -2 << true;
    QTest::newRow("asker never answers") << false << szOwn << -3 << true;
}

// Without a file manager on the bus, the folder goes to the desktop's opener
// only where that opener is not this program: handed back, the folder's files
// would become new rows. The caller is told the folder instead.
void TestFileRevealer::neverOpenedWithThisProgram()
{
    QFETCH(bool, select);
    QFETCH(QString, answer);
    QFETCH(int, asker);
    QFETCH(bool, opened);
    const QString szFolder = QString::fromUtf8("/tmp/velmo 导出");
    const QString szPath = select ? szFolder + QStringLiteral("/names.txt") : szFolder;
    const QString szAsker = asker == -1 ? QString()
                            : asker == -2 ? m_opener.folderDefault(answer) + QStringLiteral(".gone")
                                          : m_opener.folderDefault(answer, qMax(asker, 0), asker == -3);
    CFileRevealer revealer(QDBusConnection::sessionBus(), m_opener.program(0), szAsker);
    QStringList stNotShown;
    const auto fnNotShown = [&stNotShown](const QString &szNotShown) { stNotShown << szNotShown; };
    QVERIFY(select ? revealer.revealFile(szPath, fnNotShown) : revealer.openFolder(szPath, fnNotShown));
    if (opened) {
        // A hung asker is given up on after a few seconds.
        QTRY_COMPARE_WITH_TIMEOUT(m_opener.opened(), QStringList{szFolder}, 30000);
        QCOMPARE(stNotShown, QStringList());
    } else {
        QTRY_COMPARE(stNotShown, QStringList{szFolder});
        QCOMPARE(m_opener.opened(), QStringList());
    }
}

// A file manager installed while the program runs: the desktop revealer finds
// xdg-open at the next click, with no restart.
void TestFileRevealer::openerInstalledMeanwhileServesTheNextClick()
{
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QByteArray savedPath = qgetenv("PATH");
    const auto restorePath = qScopeGuard([&savedPath] { qputenv("PATH", savedPath); });
    qputenv("PATH", QFile::encodeName(bin.path()));
    const QString szFolder = QString::fromUtf8("/tmp/velmo 导出");
    CFileRevealer revealer;
    QStringList stNotShown;
    const auto fnNotShown = [&stNotShown](const QString &szNotShown) { stNotShown << szNotShown; };
    QVERIFY(!revealer.openFolder(szFolder, fnNotShown));
    QTRY_COMPARE(stNotShown, QStringList{szFolder});

    QVERIFY(QFile::link(m_opener.program(0), bin.filePath(QStringLiteral("xdg-open"))));
    QVERIFY(revealer.openFolder(szFolder, fnNotShown));
    QTRY_COMPARE(m_opener.opened(), QStringList{szFolder});
    QCOMPARE(stNotShown, QStringList{szFolder});
}

void TestFileRevealer::installedRecorderReplacesDesktop()
{
    IFileRevealer *lpDesktop = IFileRevealer::current();
    {
        RecordingFileRevealer recorder;
        QCOMPARE(IFileRevealer::current(), &recorder);
        IFileRevealer::current()->openFolder("/tmp");
        QCOMPARE(recorder.calls, QStringList{"open:/tmp"});
    }
    QCOMPARE(IFileRevealer::current(), lpDesktop);
}

void TestFileRevealer::fileManagerOnTheBus_data()
{
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("asked");  // what the file manager was asked
    QTest::addColumn<QString>("opened"); // what was opened without it
    QTest::newRow("select a file") << true << true << "/tmp/velmo out/names.txt"
                                   << "items:file:///tmp/velmo%20out/names.txt" << QString();
    QTest::newRow("open a folder") << true << false << "/tmp/velmo out" << "folders:file:///tmp/velmo%20out"
                                   << QString();
    QTest::newRow("no file manager: select") << false << true << "/tmp/velmo out/names.txt" << QString()
                                             << "/tmp/velmo out";
    QTest::newRow("no file manager: folder") << false << false << "/tmp/velmo out" << QString() << "/tmp/velmo out";
}

// The file manager is asked without the window waiting for its answer (a file
// manager that must start first would freeze it); only a failed call opens the
// folder instead.
void TestFileRevealer::fileManagerOnTheBus()
{
    QFETCH(bool, running);
    QFETCH(bool, select);
    QFETCH(QString, path);
    QFETCH(QString, asked);
    QFETCH(QString, opened);
    PrivateBus bus;
    if (!bus.connect())
        QSKIP("dbus-daemon is not available");
    checkOnBus(bus.client, bus.service, running, select, path, asked, opened);
}

void TestFileRevealer::silentFileManagerGivesWay_data()
{
    QTest::addColumn<bool>("select");
    QTest::newRow("select a file") << true;
    QTest::newRow("open a folder") << false;
}

// A file manager that takes the call and never answers is given up on, and the
// folder goes to the desktop's opener; the caller is told once it is settled,
// and never that it was not shown.
void TestFileRevealer::silentFileManagerGivesWay()
{
    QFETCH(bool, select);
    PrivateBus bus;
    if (!bus.connect())
        QSKIP("dbus-daemon is not available");
    SilentFileManager manager;
    QVERIFY(bus.service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
    QVERIFY(bus.service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    CFileRevealer revealer(bus.client, m_opener.program(0));
    const QString szFolder = QStringLiteral("/tmp/velmo out");
    const QString szPath = select ? szFolder + QStringLiteral("/names.txt") : szFolder;
    QStringList stTold;
    const auto fnNotShown = [&stTold](const QString &szNotShown) { stTold << "not shown " + szNotShown; };
    const auto fnSettled = [&stTold]() { stTold << QStringLiteral("settled"); };
    QVERIFY(select ? revealer.revealFile(szPath, fnNotShown, fnSettled)
                   : revealer.openFolder(szPath, fnNotShown, fnSettled));
    QTRY_COMPARE(manager.calls, 1);
    QVERIFY(stTold.isEmpty());
    QTRY_COMPARE_WITH_TIMEOUT(m_opener.opened(), QStringList{szFolder}, 30000);
    QTRY_COMPARE(stTold, QStringList{"settled"});
}

void TestFileRevealer::checkOnBus(QDBusConnection client, QDBusConnection service, bool running, bool select,
                                  const QString &path, const QString &asked, const QString &opened)
{
    QVERIFY(client.isConnected() && service.isConnected());
    FakeFileManager manager;
    if (running) {
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/FileManager1"), &manager,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }
    CFileRevealer revealer(client, m_opener.program(0));
    int nSettled = 0;
    const auto fnSettled = [&nSettled]() { ++nSettled; };
    QVERIFY(select ? revealer.revealFile(path, {}, fnSettled) : revealer.openFolder(path, {}, fnSettled));
    // Settled once the file manager answered, or the opener took the folder.
    QTRY_COMPARE(nSettled, 1);
    if (running) {
        QTRY_COMPARE(manager.calls, QStringList{asked});
        // Once the bus has answered a later call, the first answer is in too.
        client.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/"),
                                                   QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping")));
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QVERIFY(m_opener.opened().isEmpty());
    } else {
        QTRY_COMPARE(m_opener.opened(), QStringList{opened});
    }
}

int main(int argc, char **argv)
{
    // No session bus: the file manager cannot be reached, so the folder is opened instead.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmo-test-bus");
    QGuiApplication app(argc, argv);
    TestFileRevealer test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_filerevealer.moc"
