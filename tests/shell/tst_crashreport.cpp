/*
 * Exercises crash reporting against a local HTTP server and against child processes started from
 * this same executable. main() picks the role from the environment: a child either prints what
 * CCrashCatcher::install() returned or installs the catcher and raises SIGSEGV, and only a process
 * with neither variable set runs the test slots. The slots share a temporary data home and one
 * server; those that post first write the server's address to the settings file there. Text then
 * travels through onCatch() on a worker thread, while the test thread answers the request and
 * accepts the resulting message box.
 */
#include "CBLLDumpCatchUpload.h"
#include "CCatchHelperDll.h"
#include "CCrashCatcher.h"
#include "CQSrvProduct.h"
#include "ServiceSettings.h"
#include "support/ForeignOwner.h"
#include "support/LocalHttpServer.h"
#include "support/WindowFixture.h"

#include <QtTest>
#include <QApplication>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <chrono>
#include <csignal>
#include <future>
#include <cstdio>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

// Crash reports: the form the log service receives, the report-once rule, the
// reply shown as text, and a real crash of a child process handed over at the
// next start.

namespace {
constexpr char kChildFolderVariable[] = "VELMO_CRASH_CHILD_FOLDER";
constexpr char kInstallFolderVariable[] = "VELMO_CRASH_INSTALL_FOLDER";

struct ShownMessage
{
    QString caption;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
};

// Accepts the next message box from inside its loop and records it, while the
// returned watch lives.
CModalWatch answerNextMessageBox(ShownMessage &stShown)
{
    // The lambda keeps a reference to stShown, so the caller must declare the record before the
    // watch. A failed QVERIFY leaves only the lambda; the record then stays as it was and the
    // caller's check of the caption fails.
    return inspectNextModal(
        [&stShown](QDialog *lpDialog) {
            auto *lpBox = qobject_cast<QMessageBox *>(lpDialog);
            QVERIFY(lpBox);
            stShown = {lpBox->windowTitle(), lpBox->text(), lpBox->textFormat()};
        },
        QStringLiteral("Accept"));
}

// The component may call from any thread; the post blocks its caller, so it
// runs on a thread of its own while this one serves the responder and boxes.
void catchAway(CBLLDumpCatchUpload &upload, const char *lpText)
{
    std::future<int> result = std::async(std::launch::async, [&upload, lpText] { return upload.onCatch(0, lpText); });
    // The zero wait only polls. Calling get() right away would stall, because the reply the worker
    // waits for is sent from this thread's event loop.
    while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // 1 is expected whatever became of the report: sent and accepted, answered with 500, or not
    // sent at all.
    QCOMPARE(result.get(), 1);
}

// Returns what follows the blank line that ends the headers. For "POST / HTTP/1.1\r\n\r\nuid=1"
// the separator is at 15, so the body starts at 19 and is "uid=1".
QByteArray fieldsOf(const QByteArray &request)
{
    return request.mid(request.indexOf("\r\n\r\n") + 4);
}
}

class TestCrashReport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void formWithoutServiceUsesFallbacks();
    void formTextIsUtf8AndCannotAddFields();
    void reportedOnceAfterAcceptance();
    void childCrashIsHandedOverAtNextStart();
    void onlyOwnCrashTextIsRead_data();
    void onlyOwnCrashTextIsRead();

private:
    void setLogService(const QString &strUrl);

    QTemporaryDir m_home;
    // Shared by the slots, and requests are counted per path. The slot that counts uses "/log" for
    // itself, so posts to "/DoLoadLog.php" do not disturb its total.
    LocalHttpServer m_server;
};

void TestCrashReport::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_DATA_HOME", m_home.filePath("data").toUtf8());
    // In test mode QStandardPaths would ignore XDG_DATA_HOME and use a folder in the real home.
    QStandardPaths::setTestModeEnabled(false);
    QVERIFY(m_server.listen());
}

void TestCrashReport::setLogService(const QString &strUrl)
{
    const QString strFolder = productDataFolder(QString::fromLatin1(kProductDataId));
    QDir().mkpath(strFolder);
    QSettings ini(serviceSettingsFile(QString::fromLatin1(kProductDataId)), QSettings::IniFormat);
    ini.setValue(QStringLiteral("addresses/logService"), strUrl);
    // Writes the address to disk before returning, so code that opens the file next finds it.
    ini.sync();
}

void TestCrashReport::formWithoutServiceUsesFallbacks()
{
    // The fallbacks appear only while no service object exists. The one created below is local, so
    // it is gone again before the next slot, which expects the fallback version too.
    QVERIFY(!CQSrvProduct::instance());
    const auto fields = CBLLDumpCatchUpload::reportFields("boom");
    QCOMPARE(fields.at("uid"), std::string("8888888888"));
    QCOMPARE(fields.at("mcode"), std::string("unknown machine"));
    QCOMPARE(fields.at("vform"), std::string("132511099"));
    QCOMPARE(fields.at("exception"), std::string("boom"));

    // With the service: its version, and still the fallback for an empty user id.
    CQSrvProduct product;
    const auto served = CBLLDumpCatchUpload::reportFields("boom");
    QCOMPARE(served.at("uid"), std::string("8888888888"));
    QCOMPARE(served.at("vform"), std::string("5.1.1"));
    QVERIFY(served.at("mcode") != "unknown machine");
}

void TestCrashReport::formTextIsUtf8AndCannotAddFields()
{
    m_server.setResponse("/DoLoadLog.php", 200, "ok");
    setLogService(m_server.url("/DoLoadLog.php"));
    CBLLDumpCatchUpload upload;
    ShownMessage shown;
    const CModalWatch watch = answerNextMessageBox(shown);
    // "崩溃" in GBK, then characters that would cut or add a form field.
    catchAway(upload, "\xB1\xC0\xC0\xA3 a&uid=1+2%");
    QTRY_COMPARE(shown.caption, QStringLiteral("提示"));
    const QByteArray body = fieldsOf(m_server.lastRequest("/DoLoadLog.php"));
    // The GBK pairs B1C0 and C0A3 become E5B4A9 and E6BA83 in UTF-8. Space, &, =, + and % turn
    // into %20, %26, %3D, %2B and %25; a bare & would start a new field, and a bare + would be
    // read as a space.
    QCOMPARE(body.left(body.indexOf("&mcode=")), QByteArray("exception=%E5%B4%A9%E6%BA%83%20a%26uid%3D1%2B2%25"));
    QVERIFY(body.contains("&uid=8888888888&vform=132511099"));
    // The text's own "uid" is followed by %3D, so it does not match; a second hit would mean it
    // had become a field.
    QCOMPARE(body.count("uid="), 1);
}

void TestCrashReport::reportedOnceAfterAcceptance()
{
    setLogService(m_server.url("/log"));
    CBLLDumpCatchUpload upload;

    m_server.setResponse("/log", 500, "down");
    ShownMessage shown;
    const CModalWatch firstWatch = answerNextMessageBox(shown);
    catchAway(upload, "first");
    QTRY_COMPARE(shown.caption, QStringLiteral("错误"));
    // A refused report does not count, which is why the second text below is still sent.
    QCOMPARE(upload.reportCount(), 0);

    m_server.setResponse("/log", 200, "<b>收到</b>");
    const CModalWatch secondWatch = answerNextMessageBox(shown);
    catchAway(upload, "second");
    // The record still holds the first box's caption, so this waits until the second box has
    // overwritten it.
    QTRY_COMPARE(shown.caption, QStringLiteral("提示"));
    QCOMPARE(shown.text, QStringLiteral("<b>收到</b>"));
    // With automatic detection the tags would be rendered as bold text instead of being shown.
    QCOMPARE(shown.format, Qt::PlainText);
    QCOMPARE(upload.reportCount(), 1);

    catchAway(upload, "third");
    // "first" and "second" reached the server; "third" made no request.
    QCOMPARE(m_server.requestCount("/log"), 2);
}

class CRecordingObserver : public CDumpCatchObserverBase
{
public:
    virtual ~CRecordingObserver() = default;
    int onCatch(int, const char *lpText) override
    {
        // Copies the bytes, so the caller's buffer need not outlive the call.
        texts << QByteArray(lpText);
        return 1;
    }
    QList<QByteArray> texts;
};

void TestCrashReport::childCrashIsHandedOverAtNextStart()
{
    setLogService(QString());
    const QString strFolder = productDataFolder(QString::fromLatin1(kProductDataId));
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildFolderVariable), strFolder);
    // The sanitizers would catch the signal first; the run's other options stay.
    const QString strAsan = env.value(QStringLiteral("ASAN_OPTIONS"));
    // Appended last so that these values win over earlier ones: "detect_leaks=0" becomes
    // "detect_leaks=0:handle_segv=0:handle_abort=0".
    env.insert(QStringLiteral("ASAN_OPTIONS"),
               (strAsan.isEmpty() ? QString() : strAsan + QLatin1Char(':'))
                   + QStringLiteral("handle_segv=0:handle_abort=0"));
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    // The child must still die of the signal after its report is written; a handler that ended it
    // normally would give NormalExit.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    CCatchHelperDll loader;
    CRecordingObserver observer;
    registerCrashObserver(loader, &observer);
    QVERIFY(observer.texts.isEmpty()); // handed over on the event loop, not inside registration
    QTRY_COMPARE(observer.texts.size(), 1);
    QVERIFY(observer.texts.first().startsWith("Signal: 11 (SIGSEGV)\nTime: "));
    QVERIFY(observer.texts.first().contains("Backtrace:\n"));
    // Handed over once: the file starts empty for this run.
    QFile file(CCrashCatcher::crashFilePath(strFolder));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.size(), 0);
}

void TestCrashReport::onlyOwnCrashTextIsRead_data()
{
    QTest::addColumn<QString>("kind");
    // What install() returns in the child: the file's text for the first row, nothing for the
    // others.
    QTest::addColumn<QByteArray>("handedOver");
    QTest::newRow("own file") << "file" << QByteArray("Signal: 11 (SIGSEGV)\n");
    QTest::newRow("link to another file") << "link" << QByteArray();
    QTest::newRow("pipe") << "fifo" << QByteArray();
    QTest::newRow("another user's file") << "foreign" << QByteArray();
    QTest::newRow("own file others may write") << "writable" << QByteArray();
    QTest::newRow("own file its group may write") << "group-writable" << QByteArray();
    QTest::newRow("second name of another file") << "hardlink" << QByteArray();
    QTest::newRow("folder") << "folder" << QByteArray();
}

void TestCrashReport::onlyOwnCrashTextIsRead()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, handedOver);
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir stHome;
    const QString strFolder = stHome.filePath("TolvaneOne");
    QVERIFY(QDir().mkpath(strFolder));
    // Opened to others on purpose, so that the check at the end shows install() closing the
    // folder.
    QFile::setPermissions(strFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    const QString strCrash = CCrashCatcher::crashFilePath(strFolder);
    const QString strSecret = stHome.filePath("secret.txt");
    {
        QFile stSecret(strSecret);
        QVERIFY(stSecret.open(QIODevice::WriteOnly));
        stSecret.write("password=hunter2");
    }
    if (kind == "link") {
        QVERIFY(QFile::link(strSecret, strCrash));
    } else if (kind == "fifo") {
        // A plain open for reading would block here until a writer came; the child would then miss
        // its 30 seconds.
        QCOMPARE(::mkfifo(QFile::encodeName(strCrash).constData(), 0600), 0);
    } else if (kind == "hardlink") {
        // Owner and type look like those of an ordinary own file; the link count of 2 tells it
        // apart.
        QCOMPARE(::link(QFile::encodeName(strSecret).constData(), QFile::encodeName(strCrash).constData()), 0);
    } else if (kind == "folder") {
        // The entry inside shows later that the folder was moved whole, not emptied.
        QVERIFY(QDir().mkpath(strCrash + "/inside"));
    } else {
        QFile stFile(strCrash);
        QVERIFY(stFile.open(QIODevice::WriteOnly));
        // The same bytes as in the accepted row, so only owner or mode can make the difference.
        stFile.write("Signal: 11 (SIGSEGV)\n");
        stFile.close();
        if (kind == "foreign")
            QVERIFY(ForeignOwner::give({strCrash}));
        if (kind == "writable")
            QVERIFY(QFile::setPermissions(strCrash, QFile::permissions(strCrash) | QFile::WriteOther));
        if (kind == "group-writable")
            QVERIFY(QFile::setPermissions(strCrash, QFile::permissions(strCrash) | QFile::WriteGroup));
    }
    // Each install is once per process: a child does it and prints what it got.
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kInstallFolderVariable), strFolder);
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(30000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    // Hex keeps the text's own final newline from being trimmed along with the one printf adds:
    // "5369676e616c" reads back as "Signal".
    QCOMPARE(QByteArray::fromHex(child.readAllStandardOutput().trimmed()), handedOver);
    // What was not this user's own file is set aside, unread, and the log says so.
    const QStringList stAside = QDir(strFolder).entryList({"crash.txt.set-aside-*"}, QDir::AllEntries | QDir::System);
    // QDir::System is in the filter because a pipe is not listed without it.
    QCOMPARE(stAside.size(), kind == "file" ? 0 : 1);
    if (kind != "file")
        QVERIFY(child.readAllStandardError().contains(QFile::encodeName(strCrash + " not used")));
    if (kind == "folder")
        QVERIFY(QFileInfo::exists(strFolder + '/' + stAside.value(0) + "/inside"));
    // Whatever was there is now this run's own empty crash file, and what a
    // link pointed at is untouched.
    const QFileInfo stNow(strCrash);
    // isFile() follows links, so a link to a regular file would pass without the second test.
    QVERIFY(stNow.isFile() && !stNow.isSymLink());
    QCOMPARE(stNow.size(), 0);
    QCOMPARE(stNow.ownerId(), ::geteuid());
    const QFile::Permissions stOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                        QFile::WriteOther | QFile::ExeOther;
    // No group or other bit may remain: 0600 passes, 0644 would leave two read bits.
    QCOMPARE(stNow.permissions() & stOthers, QFile::Permissions());
    // The data folder is the user's alone.
    QCOMPARE(QFileInfo(strFolder).permissions() & stOthers, QFile::Permissions());
    QFile stSecret(strSecret);
    QVERIFY(stSecret.open(QIODevice::ReadOnly));
    QCOMPARE(stSecret.readAll(), QByteArray("password=hunter2"));
}

int main(int argc, char *argv[])
{
    const QByteArray installFolder = qgetenv(kInstallFolderVariable);
    // Both child roles return before QTest starts; otherwise each child would run the tests and
    // start children of its own.
    if (!installFolder.isEmpty()) {
        std::printf("%s\n", CCrashCatcher::install(QString::fromUtf8(installFolder)).toHex().constData());
        return 0;
    }
    const QByteArray folder = qgetenv(kChildFolderVariable);
    if (!folder.isEmpty()) {
        CCrashCatcher::install(QString::fromUtf8(folder));
        std::raise(SIGSEGV);
        // Reached only if raise() returns, and the parent then fails on the exit status.
        return 0;
    }
    QApplication app(argc, argv);
    TestCrashReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreport.moc"
