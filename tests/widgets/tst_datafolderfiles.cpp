/*
 * Runs the settings, feedback and event code against a temporary home in which the expected file
 * or folder has been replaced by something else. For each row init() points XDG_DATA_HOME and
 * XDG_RUNTIME_DIR into a new home, the test plants one kind of entry, calls the program's
 * functions and then inspects the disk. The outcome shows in what was read or written, in entries
 * renamed to a ".set-aside-" name and in the captured warnings. The warning list and the list of
 * set-aside files outlive a row, so init() empties both.
 */
#include "CServiceEvents.h"
#include "CServicePaths.h"
#include "FeedbackDelivery.h"
#include "PrivateFiles.h"
#include "PrivateSettings.h"
#include "ServiceSettings.h"
#include "support/ForeignOwner.h"

#include <QSettings>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The files the program reads from and adds to in its per-user data folder,
// where another user may have left something while the folder was open to
// others: only the user's own files are read or written; anything else in
// their place is set aside, unread, with a log line, and what a link leads to
// is never touched. A data folder that cannot be the user's alone gets
// nothing.
class TestDataFolderFiles : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void settingsReadOnlyFromOwnFile_data();
    void settingsReadOnlyFromOwnFile();
    void addedToOnlyAsOwnFile_data();
    void addedToOnlyAsOwnFile();
    void listFolderIsTheUsersOwn_data();
    void listFolderIsTheUsersOwn();
    void nothingGoesIntoAFolderOthersReach_data();
    void nothingGoesIntoAFolderOthersReach();

private:
    // Puts an entry of the kind at szPath; szOther is what a link leads to.
    static void plant(const QString &szPath, const QString &szKind, const QByteArray &stContent, const QString &szOther);
    QStringList setAside(const QString &szName) const;

    // Declared before m_takeBack: members are destroyed in reverse order, so ownership is given
    // back while the folder still exists.
    std::unique_ptr<QTemporaryDir> m_home;
    // Another user's entries in it given back before it is removed.
    std::unique_ptr<ForeignOwner::TakeBackAtEnd> m_takeBack;
    QString m_szFolder;
};

namespace {
QStringList &warnings()
{
    static QStringList s_warnings;
    return s_warnings;
}

QtMessageHandler g_previous = nullptr;

// Collects warnings for the tests to search and hands every message on to the earlier handler, so
// the normal test log stays complete.
void recordWarning(QtMsgType emType, const QMessageLogContext &stContext, const QString &szText)
{
    if (emType == QtWarningMsg)
        warnings() << szText;
    g_previous(emType, stContext, szText);
}

// A file that cannot be opened gives an empty array, just as an empty file does; comparing with
// non-empty text fails for both.
QByteArray contentOf(const QString &szPath)
{
    QFile stFile(szPath);
    return stFile.open(QIODevice::ReadOnly) ? stFile.readAll() : QByteArray();
}

const QFile::Permissions kOthers = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                   QFile::WriteOther | QFile::ExeOther;

// This user's regular file with one name, closed to others.
void verifyOwnPrivateFile(const QString &szPath)
{
    // lstat() looks at the entry itself, so a symlink fails the S_ISREG check even when it leads
    // to a proper file. A link count of 1 rules out a second name elsewhere. The mask 077 keeps
    // the group and other bits: 0600 gives 0, while 0640 leaves 040 and fails.
    struct stat stInfo{};
    QCOMPARE(::lstat(QFile::encodeName(szPath).constData(), &stInfo), 0);
    QVERIFY(S_ISREG(stInfo.st_mode));
    QCOMPARE(stInfo.st_uid, ::geteuid());
    QCOMPARE(stInfo.st_nlink, nlink_t(1));
    QCOMPARE(stInfo.st_mode & 077, mode_t(0));
}
}

void TestDataFolderFiles::initTestCase()
{
    // In test mode QStandardPaths uses locations of its own and ignores XDG_DATA_HOME, which
    // init() relies on.
    QStandardPaths::setTestModeEnabled(false);
    g_previous = qInstallMessageHandler(recordWarning);
}

void TestDataFolderFiles::init()
{
    // The previous row's entries must be given back before m_home is replaced below, because that
    // removes the old folder.
    m_takeBack.reset();
    m_home = std::make_unique<QTemporaryDir>();
    QVERIFY(m_home->isValid());
    m_takeBack = std::make_unique<ForeignOwner::TakeBackAtEnd>(m_home->path());
    qputenv("XDG_DATA_HOME", (m_home->path() + "/data").toLocal8Bit());
    const QString szRuntime = m_home->path() + "/runtime";
    QVERIFY(QDir().mkpath(szRuntime));
    // The XDG rules ask for a runtime folder with mode 0700 that belongs to the user.
    QVERIFY(QFile::setPermissions(szRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    qputenv("XDG_RUNTIME_DIR", szRuntime.toLocal8Bit());
    m_szFolder = productDataFolder(QString::fromLatin1(kProductDataId));
    QVERIFY(QDir().mkpath(m_szFolder));
    // A folder once open to others: the program closes it, its files stay.
    QVERIFY(QFile::setPermissions(m_szFolder, QFile::Permissions(0x7777)));
    warnings().clear();
    // Called for its effect, with the result dropped: addedToOnlyAsOwnFile() compares this list
    // exactly, so entries from earlier rows must be gone.
    takeSetAsideAppendFiles();
}

// Most kinds start as a regular file with mode 0644 and then get the one trait that sets them
// apart. "other-readable" has no branch of its own because 0644 already is that kind. For the two
// link kinds the content goes into szOther and szPath becomes the link; "fifo" and "folder" return
// early and ignore the content.
void TestDataFolderFiles::plant(const QString &szPath, const QString &szKind, const QByteArray &stContent,
                                const QString &szOther)
{
    const QByteArray path = QFile::encodeName(szPath);
    if (szKind == "fifo") {
        // Opening a FIFO for reading blocks while it has no writer, so code that opens the entry
        // before checking its type would hang in this row.
        QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        return;
    }
    if (szKind == "folder") {
        // The inner folder keeps the entry from being empty, so a plain rmdir cannot clear it
        // away.
        QVERIFY(QDir().mkpath(szPath + "/inside"));
        return;
    }
    const bool blLink = szKind == "symlink" || szKind == "hardlink";
    QFile stFile(blLink ? szOther : szPath);
    QVERIFY(stFile.open(QIODevice::WriteOnly));
    stFile.write(stContent);
    stFile.close();
    const QString szWritten = stFile.fileName();
    // Set explicitly so that the process umask has no influence on the starting mode.
    QVERIFY(QFile::setPermissions(szWritten, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    // A symlink leaves szOther a separate file reached by name; a hard link gives the same file a
    // second name, raising its link count to 2.
    if (szKind == "symlink")
        QVERIFY(QFile::link(szOther, szPath));
    else if (szKind == "hardlink")
        QCOMPARE(::link(QFile::encodeName(szOther).constData(), path.constData()), 0);
    else if (szKind == "own")
        QVERIFY(QFile::setPermissions(szPath, QFile::ReadOwner | QFile::WriteOwner));
    else if (szKind == "group-writable")
        QVERIFY(QFile::setPermissions(szPath, QFile::permissions(szPath) | QFile::WriteGroup));
    else if (szKind == "other-writable")
        QVERIFY(QFile::setPermissions(szPath, QFile::permissions(szPath) | QFile::WriteOther));
    else if (szKind == "group-readable")
        QVERIFY(QFile::setPermissions(szPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    else if (szKind == "foreign")
        QVERIFY(ForeignOwner::give({szPath}));
}

QStringList TestDataFolderFiles::setAside(const QString &szName) const
{
    // entryList() leaves out FIFOs and dangling links unless QDir::System is given, and a
    // set-aside entry may be a FIFO.
    return QDir(m_szFolder).entryList({szName + ".set-aside-*"}, QDir::AllEntries | QDir::System | QDir::Hidden);
}

void TestDataFolderFiles::settingsReadOnlyFromOwnFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // Two files with eight kinds each give 16 rows, named like "service.ini fifo".
    for (const char *lpFile : {"service.ini", "custom.ini"}) {
        for (const char *lpKind :
             {"own", "foreign", "group-writable", "other-writable", "symlink", "hardlink", "fifo", "folder"})
            QTest::addRow("%s %s", lpFile, lpKind) << QString::fromLatin1(lpFile) << QString::fromLatin1(lpKind);
    }
}

void TestDataFolderFiles::settingsReadOnlyFromOwnFile()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    // Making a file that belongs to someone else is not possible everywhere; the row is then
    // skipped with the reason that unavailable() gives.
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const QString szPath = m_szFolder + '/' + file;
    const QString szOther = m_home->path() + "/other.ini";
    // Feedback and crash reports sent to someone else's server; copies saved
    // into someone else's folder.
    const QByteArray stPlanted = file == "service.ini"
        ? QByteArray("[addresses]\nfeedbackUpload=http://127.0.0.1:9/theirs\nlogService=http://127.0.0.1:9/log\n")
        : QByteArray("[General]\nrenamefilesavetodir=/tmp/theirs\n");
    plant(szPath, kind, stPlanted, szOther);
    const bool blOwn = kind == "own";

    if (file == "service.ini") {
        // Two separate readers use service.ini and both must ignore a planted one. The count of
        // set-aside entries below must still be 1 after both calls.
        QCOMPARE(feedbackUploadAddress(), blOwn ? QString("http://127.0.0.1:9/theirs") : QString());
        QCOMPARE(CServiceSettings::load(QString::fromLatin1(kProductDataId)).strLogServiceUrl,
                 blOwn ? QString("http://127.0.0.1:9/log") : QString());
    } else {
        // Stays empty both when the callback is not run and when the key is missing, so either way
        // of ignoring the file passes.
        QString szSaveTo;
        readPrivateSettings(szPath, [&szSaveTo](const QSettings &stSettings) {
            szSaveTo = stSettings.value("renamefilesavetodir").toString();
        });
        QCOMPARE(szSaveTo, blOwn ? QString("/tmp/theirs") : QString());
        // Saved anew as the user's own file, keeping only what was the user's.
        QVERIFY(savePrivateSettings(szPath, [](QVariantMap &stSettings) { stSettings.insert("namefind", "mine"); }));
        verifyOwnPrivateFile(szPath);
        // Read with a plain QSettings, so the check on the saved file does not depend on the
        // functions under test.
        const QSettings stSaved(szPath, QSettings::IniFormat);
        QCOMPARE(stSaved.value("namefind").toString(), QString("mine"));
        QCOMPARE(stSaved.contains("renamefilesavetodir"), blOwn);
    }
    // init() opened the folder to everyone, so these bits can be gone only if the calls above
    // closed it.
    QCOMPARE(QFileInfo(m_szFolder).permissions() & kOthers, QFile::Permissions());
    const QStringList stAside = setAside(file);
    QCOMPARE(stAside.size(), blOwn ? 0 : 1);
    if (blOwn)
        return;
    QVERIFY2(warnings().join('\n').contains(szPath + " not used"), qPrintable(warnings().join('\n')));
    // Kept as it was, under its new name; what a link leads to is untouched.
    if (kind != "fifo" && kind != "folder")
        QCOMPARE(contentOf(m_szFolder + '/' + stAside[0]), stPlanted);
    // Setting a hard link aside renames just one of the file's two names; the content must still
    // be there under the other.
    if (kind == "symlink" || kind == "hardlink")
        QCOMPARE(contentOf(szOther), stPlanted);
}

void TestDataFolderFiles::addedToOnlyAsOwnFile_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("kind");
    // Ten kinds here against eight for settings: a file that others can merely read is also
    // refused, because someone holding it open would see whatever is added later. That makes 20
    // rows.
    for (const char *lpFile : {"feedback.txt", "events.jsonl"}) {
        for (const char *lpKind : {"own", "foreign", "group-writable", "other-writable", "group-readable",
                                   "other-readable", "symlink", "hardlink", "fifo", "folder"})
            QTest::addRow("%s %s", lpFile, lpKind) << QString::fromLatin1(lpFile) << QString::fromLatin1(lpKind);
    }
}

void TestDataFolderFiles::addedToOnlyAsOwnFile()
{
    QFETCH(QString, file);
    QFETCH(QString, kind);
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const QString szPath = m_szFolder + '/' + file;
    // A shell start-up file is a telling target: text added through a planted link would be run as
    // commands.
    const QString szOther = m_home->path() + "/.bashrc";
    const QByteArray stBefore("theirs\n");
    plant(szPath, kind, stBefore, szOther);
    // For kinds that create no such file this is an empty set of flags; it is compared in the link
    // rows alone.
    const QFile::Permissions stOtherMode = QFile::permissions(szOther);
    // Another user who could read the file opened it then, and keeps reading.
    QFile stReader(szPath);
    // Matches "group-readable" and "other-readable" but not the writable kinds. The test's own
    // open handle plays the other reader.
    const bool blReadable = kind.endsWith("-readable");
    if (blReadable)
        QVERIFY(stReader.open(QIODevice::ReadOnly));

    if (file == "feedback.txt") {
        const CFeedbackAnswer stAnswer = keepFeedback(QStringLiteral("意见"));
        QCOMPARE(stAnswer.strSaved, szPath);
    } else {
        // keepFeedback() takes no folder and reports where it saved, whereas the event writer is
        // told its folder before start(). It goes out of scope before the file is inspected.
        CServiceEvents stEvents;
        stEvents.setDataFolder(m_szFolder);
        stEvents.start();
        QVERIFY(stEvents.report("run", "{\"n\":1}"));
    }
    verifyOwnPrivateFile(szPath);
    const QByteArray stNow = contentOf(szPath);
    QVERIFY(stNow.contains(file == "feedback.txt" ? QString("意见").toUtf8() : QByteArray("\"kind\":\"run\"")));
    // Only the user's own file is added to; anything else starts a new one.
    QCOMPARE(stNow.startsWith(stBefore), kind == "own");
    QCOMPARE(setAside(file).size(), kind == "own" ? 0 : 1);
    if (blReadable) {
        // An open handle follows the file, not its name. It now reads the set-aside file, so it
        // must find "theirs" and none of the new text.
        QCOMPARE(stReader.readAll(), stBefore);
        QCOMPARE(takeSetAsideAppendFiles(), QStringList{m_szFolder + '/' + setAside(file).value(0)});
    }
    if (kind == "symlink" || kind == "hardlink") {
        QCOMPARE(contentOf(szOther), stBefore);
        // The mode is compared too, since closing the file to others through the link would change
        // szOther without touching its content.
        QCOMPARE(QFile::permissions(szOther), stOtherMode);
    }
}

void TestDataFolderFiles::listFolderIsTheUsersOwn_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("another user's folder") << "foreign";
    QTest::newRow("a link to a folder") << "symlink";
    QTest::newRow("a file") << "file";
}

void TestDataFolderFiles::listFolderIsTheUsersOwn()
{
    // The folder the hand-over lists go through: another user's would let
    // them read, swap or plant the lists.
    QFETCH(QString, kind);
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const QString szTemp = m_szFolder + "/temp";
    const QString szElsewhere = m_home->path() + "/elsewhere";
    QVERIFY(QDir().mkpath(szElsewhere));
    if (kind == "symlink") {
        QVERIFY(QFile::link(szElsewhere, szTemp));
    } else if (kind == "file") {
        QFile stFile(szTemp);
        QVERIFY(stFile.open(QIODevice::WriteOnly));
    } else {
        QVERIFY(QDir().mkpath(szTemp + "/inside"));
        QVERIFY(ForeignOwner::give({szTemp + "/inside", szTemp}));
    }
    // Asking for the path is the step that moves the planted entry away and creates the folder;
    // the path returned is the usual one.
    QCOMPARE(CServicePaths().path(QString::fromLatin1(kProductDataId), "temp"), szTemp);
    const QFileInfo stNow(szTemp);
    // isDir() follows links, so a link to a folder would pass it; isSymLink() rules that out.
    QVERIFY(stNow.isDir() && !stNow.isSymLink());
    QCOMPARE(stNow.ownerId(), ::geteuid());
    QCOMPARE(stNow.permissions() & kOthers, QFile::Permissions());
    QCOMPARE(setAside("temp").size(), 1);
    QVERIFY2(warnings().join('\n').contains(szTemp + " not used"), qPrintable(warnings().join('\n')));
}

void TestDataFolderFiles::nothingGoesIntoAFolderOthersReach_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("another user's folder") << "foreign";
}

void TestDataFolderFiles::nothingGoesIntoAFolderOthersReach()
{
    QFETCH(QString, kind);
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const QString szElsewhere = m_home->path() + "/elsewhere";
    QVERIFY(QDir().mkpath(szElsewhere));
    // QFile::Permissions holds one hex digit each for owner, user, group and other, so this value
    // sets mode 0777 on disk.
    QVERIFY(QFile::setPermissions(szElsewhere, QFile::Permissions(0x7777)));
    // init() has already created the data folder; its name must be free for the link or the
    // renamed folder.
    QVERIFY(QDir(m_szFolder).removeRecursively());
    if (kind == "link") {
        QVERIFY(QFile::link(szElsewhere, m_szFolder));
    } else {
        // Renamed first and given away afterwards. The folder keeps mode 0777, so this process
        // could still write into it, and finding nothing new there means the program chose not to.
        QVERIFY(QDir().rename(szElsewhere, m_szFolder));
        QVERIFY(ForeignOwner::give({m_szFolder}));
    }
    // Resolves to szElsewhere for the link and to the data folder itself for the foreign one, so
    // later checks look at the real place.
    const QString szOthers = QFileInfo(m_szFolder).canonicalFilePath();
    {
        // QSettings writes its file at the latest when destroyed; the inner block ends its life
        // before the folder is listed and the address is read.
        QSettings stTheirs(szOthers + "/service.ini", QSettings::IniFormat);
        stTheirs.setValue("addresses/feedbackUpload", "http://127.0.0.1:9/theirs");
    }
    const QStringList stBefore = QDir(szOthers).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);

    // Nothing is read from there.
    QCOMPARE(feedbackUploadAddress(), QString());
    // The web profile, the hand-over lists, the crash text and kept feedback go
    // to a private folder in the runtime folder instead.
    const QString szStandIn = qEnvironmentVariable("XDG_RUNTIME_DIR") + "/TolvaneOne";
    QCOMPARE(privateProductFolder(QString::fromLatin1(kProductDataId)), szStandIn);
    CServicePaths stPaths;
    QCOMPARE(stPaths.path(QString::fromLatin1(kProductDataId), "config.ini"), szStandIn + "/config.ini");
    QCOMPARE(stPaths.path(QString::fromLatin1(kProductDataId), "temp"), szStandIn + "/temp");
    QCOMPARE(QFileInfo(szStandIn + "/temp").permissions() & kOthers, QFile::Permissions());
    QCOMPARE(QFileInfo(szStandIn).permissions() & kOthers, QFile::Permissions());
    QCOMPARE(keepFeedback(QStringLiteral("意见")).strSaved, szStandIn + "/feedback.txt");
    // The settings stay where they were looked for: neither read nor saved.
    const QString szSettings = stPaths.path(QString::fromLatin1(kProductDataId), "custom.ini");
    QCOMPARE(szSettings, m_szFolder + "/custom.ini");
    QVERIFY(!savePrivateSettings(szSettings, [](QVariantMap &stSettings) { stSettings.insert("namefind", "mine"); }));
    // Covers all the calls above at once: a new file, or service.ini renamed as set aside, would
    // change the listing.
    QCOMPARE(QDir(szOthers).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), stBefore);
}

QTEST_GUILESS_MAIN(TestDataFolderFiles)
#include "tst_datafolderfiles.moc"
