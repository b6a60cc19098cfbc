#include "PrivateSettings.h"
#include "WholeFile.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"

#include <QSettings>
#include <QtTest>
#include <cerrno>
#include <memory>

// Replacing a file of the program's own at once, through the installed file
// system: a reader finds the old content or the new, a failure leaves the old
// one and nothing beside it, and a link at the path is replaced, not written through.
class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void replaceWholeFile_data();
    void replaceWholeFile();
    void privateSettingsReplaced_data();
    void privateSettingsReplaced();
};

namespace {
QByteArray contentOf(const QString &szPath)
{
    QFile stFile(szPath);
    return stFile.open(QIODevice::ReadOnly) ? stFile.readAll() : QByteArray("(none)");
}

bool write(const QString &szPath, const QByteArray &szData)
{
    QFile stFile(szPath);
    return stFile.open(QIODevice::WriteOnly) && stFile.write(szData) == szData.size();
}
} // namespace

void TestWholeFile::replaceWholeFile_data()
{
    QTest::addColumn<QString>("before"); // "", "file" or "link" (to other.txt)
    QTest::addColumn<QString>("failing"); // the file-system call that fails, "" for none
    QTest::addColumn<int>("code");
    QTest::addColumn<QByteArray>("after");

    const int nDiskFull = WinError::fromErrno(ENOSPC);
    QTest::newRow("new") << "" << "" << 0 << QByteArray("new\n");
    QTest::newRow("file replaced") << "file" << "" << 0 << QByteArray("new\n");
    QTest::newRow("link replaced, its target kept") << "link" << "" << 0 << QByteArray("new\n");
    QTest::newRow("disk full while writing") << "file" << "writeFile" << nDiskFull << QByteArray("old\n");
    QTest::newRow("no new file beside it") << "file" << "createNewFile" << int(WinError::AccessDenied)
                                          << QByteArray("old\n");
    QTest::newRow("nothing there, disk full") << "" << "writeFile" << nDiskFull << QByteArray("(none)");
    QTest::newRow("rename over refused") << "file" << "replaceEntry" << int(WinError::AccessDenied)
                                         << QByteArray("old\n");
}

void TestWholeFile::replaceWholeFile()
{
    QFETCH(QString, before);
    QFETCH(QString, failing);
    QFETCH(int, code);
    QFETCH(QByteArray, after);
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    const QString szPath = stDir.filePath(QStringLiteral("record.args"));
    const QString szOther = stDir.filePath(QStringLiteral("other.txt"));
    QVERIFY(write(szOther, "theirs\n"));
    if (before == QLatin1String("file"))
        QVERIFY(write(szPath, "old\n"));
    else if (before == QLatin1String("link"))
        QVERIFY(QFile::link(szOther, szPath));

    CFakeFileSystem stFs;
    if (!failing.isEmpty())
        stFs.failWith(failing, QString(), code);
    QCOMPARE(::replaceWholeFile(szPath, "new\n"), code);
    QCOMPARE(contentOf(szPath), after);
    QCOMPARE(contentOf(szOther), QByteArray("theirs\n"));
    QCOMPARE(QFileInfo(szPath).isSymLink(), before == QLatin1String("link") && code != 0);
    // Nothing left beside it.
    const QStringList stLeft = QDir(stDir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    QCOMPARE(stLeft.size(), 1 + int(QFileInfo::exists(szPath) || QFileInfo(szPath).isSymLink()));
}

void TestWholeFile::privateSettingsReplaced_data()
{
    QTest::addColumn<QString>("failing"); // the file-system call that fails, "" for none
    QTest::newRow("saved") << "";
    QTest::newRow("no new file beside it") << "createNewFile";
    QTest::newRow("rename over refused") << "replaceEntry";
}

// The settings file is replaced the same way, through the installed file system.
void TestWholeFile::privateSettingsReplaced()
{
    QFETCH(QString, failing);
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    const QString szFolder = stDir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(szFolder));
    QVERIFY(QFile::setPermissions(szFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString szPath = szFolder + QStringLiteral("/custom.ini");
    QVERIFY(savePrivateSettings(szPath, [](QSettings &stSettings) { stSettings.setValue("namefind", "old"); }));

    CFakeFileSystem stFs;
    if (!failing.isEmpty()) {
        stFs.failWith(failing, QString(), WinError::AccessDenied);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings not saved: "));
    }
    QCOMPARE(savePrivateSettings(szPath, [](QSettings &stSettings) { stSettings.setValue("namefind", "new"); }),
             failing.isEmpty());
    QCOMPARE(QSettings(szPath, QSettings::IniFormat).value("namefind").toString(),
             failing.isEmpty() ? QStringLiteral("new") : QStringLiteral("old"));
    QCOMPARE(QFileInfo(szPath).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    QCOMPARE(QDir(szFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"custom.ini"});
    QCOMPARE(stFs.calls().filter(QStringLiteral("replaceEntry ")).size(), failing == "createNewFile" ? 0 : 1);
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
