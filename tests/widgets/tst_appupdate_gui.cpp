#include "CBLLAppUpdate.h"
#include "CQServiceMgr.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTranslator>
#include <QtTest>
#include <cerrno>

namespace {
// Answers the modal dialogs as they come, one answer each ("ok", "cancel",
// "Esc"), and records each as "<text>|single" or "<text>|two".
class CModalAnswers : public QObject
{
public:
    // Taken from the front, one for each dialog. Once the list is empty a further dialog gets
    // "Esc", so an unexpected one does not hold up the test for want of an answer, yet still shows
    // in stSeen.
    QStringList stAnswers;
    QStringList stSeen;

    explicit CModalAnswers(const QStringList &stGiven)
        : stAnswers(stGiven)
    {
        connect(&m_timer, &QTimer::timeout, this, &CModalAnswers::poll);
        // The ticks go on while a modal dialog runs its own event loop, which lets poll() answer a
        // dialog whose caller is still waiting for it.
        m_timer.start(10);
    }

private:
    void poll()
    {
        auto *lpDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // A tick can come before a dialog shows or while an answered one is still closing. Both
        // are passed over, so that no answer is spent on them.
        if (!lpDialog || !lpDialog->isVisible() || m_handled.contains(lpDialog))
            return;
        m_handled << lpDialog;
        // uiBottom2 belongs to the form with a single button, whose OK is btnOK_2; the other form
        // has btnOK and btnCancel. The flag goes into the record and also picks the button to
        // click below.
        const bool blSingle = lpDialog->findChild<QWidget *>("uiBottom2")->isVisibleTo(lpDialog);
        stSeen << lpDialog->findChild<QLabel *>("uiTip")->text() + (blSingle ? "|single" : "|two");
        // The row "updater missing", with its two dialogs, gives updater_missing1.png and
        // updater_missing2.png. A test without data rows has no tag, so its picture is named by
        // the number alone.
        lpDialog->grab().save(QStringLiteral(VELMO_BIN_DIR "/../screenshots/update/%1.png")
                                  .arg(QString(QTest::currentDataTag()).replace(' ', '_') + QString::number(stSeen.size())));
        const QString szAnswer = stAnswers.isEmpty() ? QStringLiteral("Esc") : stAnswers.takeFirst();
        if (szAnswer == "ok")
            lpDialog->findChild<QPushButton *>(blSingle ? "btnOK_2" : "btnOK")->click();
        else if (szAnswer == "cancel")
            lpDialog->findChild<QPushButton *>("btnCancel")->click();
        else
            lpDialog->reject();
    }

    QTimer m_timer;
    // A QPointer turns null when its dialog is destroyed, so a later dialog that gets the same
    // address is not taken for one already answered.
    QList<QPointer<QDialog>> m_handled;
};
}

// The update check against the service component's announced version, with
// its dialogs answered as a user would, and the updater it starts.
class TestAppUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checkUpdate_data();
    void checkUpdate();
    void startUpStepClosesWindowForUpdate();
    void latestVersion();
    void unsafeUpdaterArguments();
    void updaterRecordThroughTheFileSystem_data();
    void updaterRecordThroughTheFileSystem();

private:
    static void announce(const CWindowFixture &f, const QString &szVersion, const QString &szForce);
};

void TestAppUpdate::initTestCase()
{
    // The texts as users read them, also in the pictures of the dialogs.
    auto *lpTranslator = new QTranslator(qApp);
    QVERIFY(lpTranslator->load(QStringLiteral(VELMO_BIN_DIR) + "/translations/widgets.qm"));
    // Done before any data function runs, so the tr() texts in the expected rows and those on the
    // dialogs come from the same catalogue.
    QCoreApplication::installTranslator(lpTranslator);
    // Saving a picture does not create its folder, so the folder has to be there before the first
    // dialog is grabbed.
    QDir().mkpath(QStringLiteral(VELMO_BIN_DIR) + "/../screenshots/update");
}

// Sets what the service settings of the fixture announce. A null string removes the key, as if it
// had never been configured; the word "unreadable" is no version but asks for settings that cannot
// be opened.
void TestAppUpdate::announce(const CWindowFixture &f, const QString &szVersion, const QString &szForce)
{
    const QString szFile = f.home() + "/data/TolvaneOne/service.ini";
    if (szVersion == QLatin1String("unreadable")) {
        // A folder where the file belongs: unreadable even for root.
        QFile::remove(szFile);
        QVERIFY(QDir().mkpath(szFile));
        return;
    }
    // The local object writes its changes at the latest when it is destroyed, so the file is up to
    // date once this function returns.
    QSettings stIni(szFile, QSettings::IniFormat);
    if (szVersion.isNull())
        stIni.remove("server/version");
    else
        stIni.setValue("server/version", szVersion);
    if (szForce.isNull())
        stIni.remove("server/ForceUpdate");
    else
        stIni.setValue("server/ForceUpdate", szForce);
}

// server and force go to announce(), updater is the program folder, answers feed the dialogs, and
// dialogs and started are the expected outcome. The running program counts as 5.1.1, so 5.1.2 is
// newer.
void TestAppUpdate::checkUpdate_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("force");
    QTest::addColumn<bool>("showLatest");
    QTest::addColumn<QString>("updater");
    QTest::addColumn<QStringList>("answers");
    QTest::addColumn<QStringList>("dialogs");
    QTest::addColumn<bool>("started");
    const QString szAsk = CBLLAppUpdate::tr("New version detected, update or not?");
    const QString szLatest = CBLLAppUpdate::tr("It is already the latest version!");
    // The stand-in records its arguments; the updater itself would wait for a user.
    const QString szBin = QStringLiteral(VELMO_STANDIN_DIR);
    QTest::newRow("newer, accepted") << "5.1.2" << QString() << false << szBin << QStringList{"ok"}
                                     << QStringList{szAsk + "|two"} << true;
    // showLatest is on here, yet only one dialog is expected: declining an update is not followed
    // by the message about the latest version.
    QTest::newRow("newer, cancelled") << "5.1.2" << QString() << true << szBin << QStringList{"cancel"}
                                      << QStringList{szAsk + "|two"} << false;
    // A force value that is no number counts as not forced: the dialog keeps its two buttons, and
    // Esc declines.
    QTest::newRow("force not a number") << "5.1.2" << "soon" << false << szBin << QStringList{"Esc"}
                                        << QStringList{szAsk + "|two"} << false;
    // A forced update leaves no choice: the dialog has one button, and closing it with Esc starts
    // the updater all the same.
    QTest::newRow("forced, closed") << "5.1.2" << "1" << false << szBin << QStringList{"Esc"}
                                    << QStringList{szAsk + "|single"} << true;
    QTest::newRow("same, silent") << "5.1.1" << QString() << false << szBin << QStringList() << QStringList() << false;
    QTest::newRow("same, shown") << "5.1.1" << QString() << true << szBin << QStringList{"ok"}
                                 << QStringList{szLatest + "|single"} << false;
    // Unit by unit, "5.1.09" is below "5.1.1" (as "5.1.10" is below "5.1.9").
    QTest::newRow("unit order") << "5.1.09" << QString() << true << szBin << QStringList{"ok"}
                                << QStringList{szLatest + "|single"} << false;
    // Nothing announced, or no version configured at all: a check the user asked
    // for says there is no newer version; the silent one at start says nothing.
    QTest::newRow("nothing announced") << "000" << "1" << true << szBin << QStringList{"ok"}
                                       << QStringList{szLatest + "|single"} << false;
    // The force flag is set in this row and the one before; without an announced version it
    // neither asks nor starts anything.
    QTest::newRow("nothing announced, silent") << "000" << "1" << false << szBin << QStringList() << QStringList()
                                               << false;
    QTest::newRow("no version configured") << QString() << QString() << true << szBin << QStringList{"ok"}
                                           << QStringList{szLatest + "|single"} << false;
    // A settings file that cannot be read is told, not taken for "no update".
    QTest::newRow("unreadable settings") << "unreadable" << QString() << true << szBin << QStringList{"ok"}
                                         << QStringList{CBLLAppUpdate::tr("The update information cannot be read.")
                                                        + "|single"}
                                         << false;
    // Two dialogs in a row: the question is accepted, then the failed start is reported with its
    // error number in place of %d, and the check returns false.
    QTest::newRow("updater missing") << "5.1.2" << QString() << false << QDir::tempPath() + "/no-updater-here"
                                     << QStringList{"ok", "ok"}
                                     << QStringList{szAsk + "|two",
                                                    CBLLAppUpdate::tr("Error: Unable to start updater,%d").replace("%d", "2") + "|single"}
                                     << false;
}

void TestAppUpdate::checkUpdate()
{
    QFETCH(QString, server);
    QFETCH(QString, force);
    QFETCH(bool, showLatest);
    QFETCH(QString, updater);
    QFETCH(QStringList, answers);
    QFETCH(QStringList, dialogs);
    QFETCH(bool, started);
    CWindowFixture f;
    QVERIFY(f.showAt());
    // The start-up chain's silent check has run, with nothing announced.
    QTRY_VERIFY(f.window()->isStartUpFinished());
    announce(f, server, force);
    CBLLAppUpdate::setProgramFolder(updater);
    CModalAnswers stModal(answers);
    CBLLAppUpdate stUpdate;
    stUpdate.setQueryServer(true);
    // Returns only after its dialogs are closed, so stSeen is complete for the next line.
    QCOMPARE(stUpdate.checkUpdate(showLatest), started);
    QCOMPARE(stModal.stSeen, dialogs);
    QVERIFY(f.window()->isEnabled());
    const QString szRecord = f.home() + "/data/TolvaneOne/TarvUp.args";
    if (started) {
        // The updater is given the program, its process id and the version information.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(szRecord), 10000);
        QFile stFile(szRecord);
        QVERIFY(stFile.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(stFile.readAll()),
                 QString("/appfile=\"%1\"\n/ppid=\"%2\"\n/verinfo=\"5.1.1\"\n")
                     .arg(QCoreApplication::applicationFilePath())
                     .arg(QCoreApplication::applicationPid()));
    } else {
        // That a file does not appear cannot be waited for; the pause gives an updater started by
        // mistake time to leave its record.
        QTest::qWait(200);
        QVERIFY(!QFileInfo::exists(szRecord));
    }
}

void TestAppUpdate::startUpStepClosesWindowForUpdate()
{
    CWindowFixture f;
    // Announced before the first turn of the event loop runs the start-up chain.
    announce(f, "5.1.2", QString());
    // The new version has to be fetched before the event loop turns, or the start-up chain could
    // run its check on the earlier state.
    QVERIFY(CQServiceMgr::instance()->serverConfig()->fetch(0));
    CBLLAppUpdate::setProgramFolder(QStringLiteral(VELMO_STANDIN_DIR));
    CModalAnswers stModal({"ok"});
    // Waiting here turns the event loop, which runs both the start-up chain and the timer that
    // answers its dialog.
    QTRY_COMPARE(stModal.stSeen.size(), 1);
    QTRY_VERIFY(QFileInfo::exists(f.home() + "/data/TolvaneOne/TarvUp.args"));
    QTRY_VERIFY(!f.window()->isVisible());
    // The chain ends at the accepted update, so the start-up never counts as finished.
    QVERIFY(!f.window()->isStartUpFinished());
}

void TestAppUpdate::latestVersion()
{
    CWindowFixture f;
    IServiceServerConfig *lpServer = CQServiceMgr::instance()->serverConfig();
    for (const auto &stCase : {qMakePair(QString("5.1.1"), true), qMakePair(QString("5.1.2"), false),
                               qMakePair(QString("000"), true), qMakePair(QString("5.1.10"), false)}) {
        announce(f, stCase.first, QString());
        // Each round rewrites the settings, so they are fetched again before a new CBLLAppUpdate
        // is asked.
        QVERIFY(lpServer->fetch(0));
        QCOMPARE(CBLLAppUpdate().isLatestVersion(), stCase.second);
    }
}

// Quotes enclose each value and a line break ends each argument in the record. A value that holds
// either, or a control character such as 0x7f, gives an empty list; a space is accepted. The third
// path shows why: its version would otherwise read as a second /ppid line.
void TestAppUpdate::unsafeUpdaterArguments()
{
    QCOMPARE(CBLLAppUpdate::updaterArguments("/opt/a b/Velmo", 42, "5.1.1"),
             QStringList({"/appfile=\"/opt/a b/Velmo\"", "/ppid=\"42\"", "/verinfo=\"5.1.1\""}));
    QVERIFY(CBLLAppUpdate::updaterArguments("/opt/a\"b/Velmo", 42, "5.1.1").isEmpty());
    QVERIFY(CBLLAppUpdate::updaterArguments("/opt/ab/Velmo", 42, "5.1.1\n/ppid=\"1\"").isEmpty());
    QVERIFY(CBLLAppUpdate::updaterArguments("/opt/ab/Velmo", 42, QString("5.1") + QChar(0x7f)).isEmpty());
}

void TestAppUpdate::updaterRecordThroughTheFileSystem_data()
{
    QTest::addColumn<int>("refusal"); // of the new record's file, 0 for none
    QTest::newRow("written") << 0;
    QTest::newRow("refused") << int(WinError::AccessDenied);
    QTest::newRow("disk full") << int(WinError::fromErrno(ENOSPC));
}

void TestAppUpdate::updaterRecordThroughTheFileSystem()
{
    // The record is written as every file of the program is, so a file system
    // that refuses it (a full disk, say) is heard and nothing half written stays.
    QFETCH(int, refusal);
    CWindowFixture f;
    CFakeFileSystem stFs;
    // Access denied strikes when the file is created, the full disk when its content is written.
    // In the second case a file may already be there and has to be removed again.
    if (refusal != 0)
        stFs.failWith(refusal == WinError::AccessDenied ? QStringLiteral("createNewFile") : QStringLiteral("writeFile"),
                      QStringLiteral("TarvUp.args"), refusal);
    QCOMPARE(CBLLAppUpdate::recordUpdaterArguments({QStringLiteral("/ppid=\"1\"")}), refusal == 0);
    const QString szFolder = f.home() + "/data/TolvaneOne";
    QFile stRecord(szFolder + "/TarvUp.args");
    QCOMPARE(stRecord.open(QIODevice::ReadOnly), refusal == 0);
    if (refusal == 0)
        QCOMPARE(stRecord.readAll(), QByteArray("/ppid=\"1\"\n"));
    // Counts every file whose name contains TarvUp, hidden ones too, so that a leftover temporary
    // file under a similar name fails the test as well.
    QCOMPARE(QDir(szFolder).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("TarvUp")).size(),
             refusal == 0 ? 1 : 0);
}

QTEST_MAIN(TestAppUpdate)
#include "tst_appupdate_gui.moc"
