#include "OperParamStore.h"
#include "support/ForeignOwner.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"

#include <QSettings>
#include <QtTest>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

// The settings file found at a start was not written by the program for this
// user: another user's file left while the data folder was open to others, a
// file others may change, a link, a pipe. The real window starts with its
// defaults (a planted 另存至 folder is not taken), sets the entry aside, and
// at its end saves the user's settings as a new file of the user's own.
class TestForeignSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void onlyOwnSettingsAreRead_data();
    void onlyOwnSettingsAreRead();

private:
    std::unique_ptr<CWindowFixture> m_fixture;
};

void TestForeignSettings::initTestCase()
{
    m_fixture = std::make_unique<CWindowFixture>();
    m_fixture->closeWindow();
}

void TestForeignSettings::cleanupTestCase()
{
    m_fixture.reset();
}

void TestForeignSettings::onlyOwnSettingsAreRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("own file") << "own";
    QTest::newRow("another user's file") << "foreign";
    QTest::newRow("own file others may write") << "other-writable";
    QTest::newRow("own file its group may write") << "group-writable";
    QTest::newRow("link to a file") << "symlink";
    QTest::newRow("pipe") << "fifo";
}

void TestForeignSettings::onlyOwnSettingsAreRead()
{
    QFETCH(QString, kind);
    if (kind == "foreign" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    CWindowFixture &f = *m_fixture;
    if (f.window())
        f.closeWindow();
    const QString szSettings = f.settingsFile();
    const QString szFolder = QFileInfo(szSettings).absolutePath();
    for (const QString &szOld : QDir(szFolder).entryList({"custom.ini*"}, QDir::AllEntries | QDir::System))
        QVERIFY(QFile::remove(szFolder + '/' + szOld));
    const QString szTheirs = f.home() + "/theirs";
    const QString szWritten = kind == "symlink" ? f.home() + "/linked.ini" : szSettings;
    if (kind == "fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(szSettings).constData(), 0600), 0);
    } else {
        writeSettingsKeys(szWritten, {{"renamefilesavetodir", szTheirs}, {"saveoperparam", 1}});
        if (kind == "symlink")
            QVERIFY(QFile::link(szWritten, szSettings));
        if (kind == "own")
            QVERIFY(QFile::setPermissions(szSettings, QFile::ReadOwner | QFile::WriteOwner));
        if (kind == "other-writable")
            QVERIFY(QFile::setPermissions(szSettings, QFile::permissions(szSettings) | QFile::WriteOther));
        if (kind == "group-writable")
            QVERIFY(QFile::setPermissions(szSettings, QFile::permissions(szSettings) | QFile::WriteGroup));
        if (kind == "foreign")
            QVERIFY(ForeignOwner::give({szSettings}));
    }
    f.openWindow();
    const bool blOwn = kind == "own";
    QCOMPARE(renameFileParam().saveToDir == szTheirs, blOwn);
    const QStringList stAside = QDir(szFolder).entryList({"custom.ini.set-aside-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(stAside.size(), blOwn ? 0 : 1);

    // The end of the window writes the user's own file in its place.
    f.closeWindow();
    struct stat stInfo{};
    QCOMPARE(::lstat(QFile::encodeName(szSettings).constData(), &stInfo), 0);
    QVERIFY(S_ISREG(stInfo.st_mode));
    QCOMPARE(stInfo.st_uid, ::geteuid());
    QCOMPARE(stInfo.st_mode & 077, mode_t(0));
    QCOMPARE(QSettings(szSettings, QSettings::IniFormat).value("renamefilesavetodir").toString() == szTheirs, blOwn);
    if (kind == "symlink")
        QCOMPARE(QSettings(szWritten, QSettings::IniFormat).value("renamefilesavetodir").toString(), szTheirs);
}

VELMO_FORM_TEST_MAIN(TestForeignSettings)
#include "tst_foreignsettings_gui.moc"
