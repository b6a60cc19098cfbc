#include "PrivateSettings.h"
#include "WholeFile.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/ForeignOwner.h"
#include "support/TestFiles.h"

#include <QDateTime>
#include <QDirIterator>
#include <QSettings>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <functional>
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
    void privateSettingsRoundTrip_data();
    void privateSettingsRoundTrip();
    void leftoversRemoved_data();
    void leftoversRemoved();
    void settingsScratchLeftoversRemoved_data();
    void settingsScratchLeftoversRemoved();
    void privateSettingsReadAgainAtOnce();
};

namespace {
QByteArray contentOf(const QString &szPath)
{
    QFile stFile(szPath);
    return stFile.open(QIODevice::ReadOnly) ? stFile.readAll() : QByteArray("(none)");
}

// Every entry in szFolder, hidden ones too.
QStringList entriesOf(const QString &szFolder)
{
    return QDir(szFolder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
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
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("logged"); // the reason the warning gives
    QTest::newRow("saved") << "" << 0 << "";
    QTest::newRow("no new file beside it") << "createNewFile" << WinError::fromErrno(EDQUOT)
                                           << "EDQUOT (Disk quota exceeded)";
    QTest::newRow("disk full while writing") << "writeFile" << WinError::fromErrno(ENOSPC)
                                             << "ENOSPC (No space left on device)";
    QTest::newRow("rename over refused") << "replaceEntry" << WinError::fromErrno(EIO) << "EIO (Input/output error)";
    QTest::newRow("read-only disk") << "createNewFile" << WinError::fromErrno(EROFS) << "EROFS (Read-only file system)";
    QTest::newRow("not permitted") << "replaceEntry" << WinError::fromErrno(EPERM)
                                   << "EPERM (Operation not permitted)";
    QTest::newRow("access denied") << "replaceEntry" << WinError::fromErrno(EACCES) << "EACCES (Permission denied)";
    QTest::newRow("replaced while written") << "writeFile" << int(WinError::EntryReplaced) << "code -5";
}

// The settings file is replaced the same way, through the installed file
// system; a failure is logged with the system's reason.
void TestWholeFile::privateSettingsReplaced()
{
    QFETCH(QString, failing);
    QFETCH(int, code);
    QFETCH(QString, logged);
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    const QString szFolder = stDir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(szFolder));
    QVERIFY(QFile::setPermissions(szFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString szPath = szFolder + QStringLiteral("/custom.ini");
    QVERIFY(savePrivateSettings(szPath, [](QVariantMap &stSettings) { stSettings.insert("namefind", "old"); }));

    CFakeFileSystem stFs;
    if (!failing.isEmpty()) {
        stFs.failWith(failing, QString(), code);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Settings not saved: .*: %1$")
                                                                  .arg(QRegularExpression::escape(logged))));
    }
    QCOMPARE(savePrivateSettings(szPath, [](QVariantMap &stSettings) { stSettings.insert("namefind", "new"); }),
             failing.isEmpty());
    QCOMPARE(QSettings(szPath, QSettings::IniFormat).value("namefind").toString(),
             failing.isEmpty() ? QStringLiteral("new") : QStringLiteral("old"));
    QCOMPARE(QFileInfo(szPath).permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
             QFile::Permissions());
    QCOMPARE(entriesOf(szFolder), (QStringList{"custom.ini", "temp"}));
    QCOMPARE(entriesOf(szFolder + QStringLiteral("/temp")), QStringList());
    QCOMPARE(stFs.calls().filter(QStringLiteral("replaceEntry ")).size(),
             failing == "createNewFile" || failing == "writeFile" ? 0 : 1);
    // The text goes into the new file through the file system, nothing else writes it.
    const QStringList stWrites = stFs.calls().filter(QStringLiteral("writeFile "));
    QCOMPARE(stWrites.size(), failing == "createNewFile" ? 0 : 1);
    if (!stWrites.isEmpty())
        QVERIFY2(stWrites.first().startsWith(QStringLiteral("writeFile ") + szPath + QStringLiteral(".new-")),
                 qPrintable(stWrites.first()));
}

namespace {
// Every key a QSettings finds in the INI file szPath, with its value.
QVariantMap readBack(const QString &szPath)
{
    const QSettings stSettings(szPath, QSettings::IniFormat);
    QVariantMap stKeys;
    for (const QString &szKey : stSettings.allKeys())
        stKeys.insert(szKey, stSettings.value(szKey));
    return stKeys;
}
} // namespace

void TestWholeFile::privateSettingsRoundTrip_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("Chinese") << "namefind" << QVariant(QString::fromUtf8("员工名单 第三季度"));
    QTest::newRow("hexadecimal digits after Chinese, in a group")
        << QString::fromUtf8("查找/替换") << QVariant(QString::fromUtf8("中a1F9"));
    QTest::newRow("outside the basic plane") << "emoji" << QVariant(QString::fromUtf8("\xf0\x9f\x98\x80" "Fe"));
    QTest::newRow("special characters")
        << "special" << QVariant(QString(" a;b=c,d\\e\"f\tg\nh\r#[x]%") + QChar(0) + QString("7 "));
    QTest::newRow("a semicolon its only special character") << "semicolon" << QVariant(QStringLiteral("a;b"));
    QTest::newRow("a key of special characters") << " a b=c;d%[e]\\f\"g#" << QVariant(QStringLiteral("v"));
    QTest::newRow("starts with @") << "at" << QVariant(QStringLiteral("@Variant(x)"));
    QTest::newRow("empty") << "empty" << QVariant(QString());
    QTest::newRow("a list") << "list"
                            << QVariant(QStringList{QString::fromUtf8("照片, 2024"), "a\"b", "", QString::fromUtf8(" 空格 "),
                                                    "@at"});
    QTest::newRow("a list of one") << "one" << QVariant(QStringList{QString::fromUtf8("一")});
    QTest::newRow("an empty list") << "none" << QVariant(QStringList());
    QTest::newRow("a number") << "number" << QVariant(-42);
    QTest::newRow("a switch") << "switch" << QVariant(true);
    QTest::newRow("a fraction") << "fraction" << QVariant(0.1);
    QTest::newRow("bytes") << "bytes" << QVariant(QByteArray("\0\xff\x80 (a)", 7));
    QTest::newRow("a time with its offset")
        << "time" << QVariant(QDateTime(QDate(2024, 3, 1), QTime(12, 30, 5, 123), Qt::OffsetFromUTC, 28800));
    QTest::newRow("a map") << "group/map" << QVariant(QVariantMap{{"a", 1}, {QString::fromUtf8("键"), "b"}});
    QTest::newRow("a group named General") << "general/x" << QVariant(QStringLiteral("y"));
    QTest::newRow("a group named GENERAL") << "GENERAL/x" << QVariant(QStringLiteral("y"));
}

// Whatever the settings hold comes back as QSettings gives back what it wrote
// itself, also once rewritten from what was read; nothing but the file and
// the private temporary folder, empty, is left in the folder (no lock, no
// temporary file).
void TestWholeFile::privateSettingsRoundTrip()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    {
        QSettings stQt(stDir.filePath(QStringLiteral("qt.ini")), QSettings::IniFormat);
        stQt.setValue(key, value);
        stQt.setValue(QStringLiteral("later"), QString::fromUtf8("后来"));
    }
    // Read under another name: QSettings would give back what it still holds of the file it wrote.
    const QString szQtWrote = stDir.filePath(QStringLiteral("qt-copy.ini"));
    QVERIFY(QFile::copy(stDir.filePath(QStringLiteral("qt.ini")), szQtWrote));
    const QVariantMap stExpected = readBack(szQtWrote);
    const QVariant stExpectedValue = QSettings(szQtWrote, QSettings::IniFormat).value(key);

    const QString szFolder = stDir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(szFolder));
    const QString szPath = szFolder + QStringLiteral("/custom.ini");
    QVERIFY(savePrivateSettings(szPath, [&](QVariantMap &stSettings) { stSettings.insert(key, value); }));
    // Found at once, by its key alone, as a start reads it.
    QCOMPARE(QSettings(szPath, QSettings::IniFormat).value(key), stExpectedValue);
    QVERIFY(savePrivateSettings(szPath, [](QVariantMap &stSettings) {
        stSettings.insert(QStringLiteral("later"), QString::fromUtf8("后来"));
    }));
    QCOMPARE(readBack(szPath), stExpected);
    QCOMPARE(entriesOf(szFolder), (QStringList{"custom.ini", "temp"}));
    QCOMPARE(entriesOf(szFolder + QStringLiteral("/temp")), QStringList());
}

// A process that has read the settings finds the saved ones at once, also
// where the new file has the old one's size and, to the millisecond, its time
// (a save within the same millisecond, a disk with a coarse clock): QSettings
// reads a file again only once one of them has changed.
void TestWholeFile::privateSettingsReadAgainAtOnce()
{
    QTemporaryDir stDir;
    QVERIFY(stDir.isValid());
    const QString szFolder = stDir.filePath(QStringLiteral("data"));
    QVERIFY(QDir().mkpath(szFolder));
    const QString szPath = szFolder + QStringLiteral("/custom.ini");
    QVERIFY(savePrivateSettings(szPath, [](QVariantMap &stSettings) { stSettings.insert("namefind", "old"); }));
    QCOMPARE(QSettings(szPath, QSettings::IniFormat).value("namefind").toString(), QStringLiteral("old"));
    const QFileInfo stOld(szPath);

    CFakeFileSystem stFs;
    stFs.afterNext(QStringLiteral("writeFile"), [&stOld](const QString &szNew) {
        QFile stNew(szNew);
        QVERIFY(stNew.open(QIODevice::ReadOnly));
        QVERIFY(stNew.setFileTime(stOld.lastModified(), QFileDevice::FileModificationTime));
    });
    QVERIFY(savePrivateSettings(szPath, [](QVariantMap &stSettings) { stSettings.insert("namefind", "new"); }));
    QCOMPARE(QFileInfo(szPath).size(), stOld.size());
    QCOMPARE(QSettings(szPath, QSettings::IniFormat).value("namefind").toString(), QStringLiteral("new"));
}

void TestWholeFile::leftoversRemoved_data()
{
    QTest::addColumn<QStringList>("before"); // beside custom.ini in its folder, all an hour old
    QTest::addColumn<QString>("change");     // "" or what is done to the entry "custom.ini.new-k3x9"
    QTest::addColumn<QStringList>("after");

    const QStringList stKept{"custom.ini=keys", "custom.ini.new-k3x9=half"};
    QTest::newRow("left by a kill") << stKept << "" << QStringList{"custom.ini=keys"};
    QTest::newRow("folder open to others") << stKept << "folder 0755" << stKept;
    QTest::newRow("another user's") << stKept << "foreign" << stKept;
    QTest::newRow("being written") << stKept << "recent" << stKept;
    // Another running instance may still be writing one for up to a minute.
    QTest::newRow("half a minute old") << stKept << "age 30" << stKept;
    QTest::newRow("a minute and a half old") << stKept << "age 90" << QStringList{"custom.ini=keys"};
    QTest::newRow("a link") << QStringList{"custom.ini=keys", "custom.ini.new-k3x9->custom.ini"} << ""
                            << QStringList{"custom.ini=keys", "custom.ini.new-k3x9->custom.ini"};
    QTest::newRow("a folder") << QStringList{"custom.ini=keys", "custom.ini.new-k3x9/"} << ""
                              << QStringList{"custom.ini=keys", "custom.ini.new-k3x9/"};
    // Not names replaceWholeFileBy gives.
    const QStringList stOthers{"custom.ini=keys", "custom.ini.new-K3X9=mine", "custom.ini.new-=mine",
                               "custom.ini.new-k3x9.txt=mine", "other.ini.new-k3x9=mine"};
    QTest::newRow("other names") << stOthers << "" << stOthers;
}

// What a save killed halfway left beside the settings goes at the next start,
// and only what is surely the program's own.
void TestWholeFile::leftoversRemoved()
{
    QFETCH(QStringList, before);
    QFETCH(QString, change);
    QTemporaryDir tmp;
    const QString szFolder = tmp.filePath("data");
    ForeignOwner::TakeBackAtEnd stTakeBack(tmp.path());
    QVERIFY(TestFiles::makeTree(szFolder, before));
    QVERIFY(QFile::setPermissions(szFolder, change == "folder 0755" ? QFile::Permissions(0x7755) : QFile::Permissions(0x7700)));
    const QDateTime dtOld = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &szName : QDir(szFolder).entryList(QDir::Files | QDir::NoDotAndDotDot)) {
        QFile stFile(szFolder + "/" + szName);
        QVERIFY(stFile.open(QIODevice::ReadWrite));
        QVERIFY(stFile.setFileTime(dtOld, QFileDevice::FileModificationTime));
    }
    const QString szLeft = szFolder + "/custom.ini.new-k3x9";
    if (change == "recent")
        QVERIFY(TestFiles::write(szLeft, "half"));
    if (change.startsWith("age ")) {
        QFile stFile(szLeft);
        QVERIFY(stFile.open(QIODevice::ReadWrite));
        const QDateTime dtWritten = QDateTime::currentDateTime().addSecs(-change.mid(4).toInt());
        QVERIFY(stFile.setFileTime(dtWritten, QFileDevice::FileModificationTime));
    }
    if (change == "foreign") {
        if (!ForeignOwner::unavailable().isEmpty())
            QSKIP(qPrintable(ForeignOwner::unavailable()));
        QVERIFY(ForeignOwner::give({szLeft}));
    }
    removeWholeFileLeftovers(szFolder + "/custom.ini");
    QFETCH(QStringList, after);
    after.sort();
    QCOMPARE(TestFiles::tree(szFolder), after);
}

void TestWholeFile::settingsScratchLeftoversRemoved_data()
{
    QTest::addColumn<QStringList>("before"); // in the settings folder beside custom.ini
    QTest::addColumn<int>("ageSecs");        // of every entry under "temp"
    QTest::addColumn<QStringList>("after");  // under "temp"

    const QStringList stKilled{"temp/settings-aB3xY9/custom.ini=half", "temp/settings-aB3xY9/custom.ini.lock="};
    QTest::newRow("left by a kill") << stKilled << 3600 << QStringList{};
    // Another running instance may be saving through it.
    QTest::newRow("half a minute old") << stKilled << 30
                                       << QStringList{"settings-aB3xY9/", "settings-aB3xY9/custom.ini=half",
                                                      "settings-aB3xY9/custom.ini.lock="};
    QTest::newRow("holding a folder") << QStringList{"temp/settings-aB3xY9/custom.ini=half", "temp/settings-aB3xY9/d/"}
                                      << 3600 << QStringList{"settings-aB3xY9/", "settings-aB3xY9/d/"};
    const QStringList stOthers{"temp/settings-aB3x/custom.ini=mine", "temp/other/custom.ini=mine",
                               "temp/settings-aB3xY9.txt=mine", "temp/settings-aB3xY8->other"};
    QTest::newRow("other names and kinds")
        << stOthers << 3600
        << QStringList{"other/", "other/custom.ini=mine", "settings-aB3x/", "settings-aB3x/custom.ini=mine",
                       "settings-aB3xY8->other", "settings-aB3xY9.txt=mine"};
}

// The scratch folder a save killed halfway left in the settings' private "temp"
// goes at the next start, as the new file beside the settings does.
void TestWholeFile::settingsScratchLeftoversRemoved()
{
    QFETCH(QStringList, before);
    QFETCH(int, ageSecs);
    QTemporaryDir tmp;
    const QString szFolder = tmp.filePath("data");
    QVERIFY(TestFiles::makeTree(szFolder, QStringList{"custom.ini=keys"} + before));
    QVERIFY(QFile::setPermissions(szFolder, QFile::Permissions(0x7700)));
    QVERIFY(QFile::setPermissions(szFolder + "/temp", QFile::Permissions(0x7700)));
    TestFiles::OwnTimes stTimes;
    stTimes.accessNs = stTimes.writeNs = (QDateTime::currentSecsSinceEpoch() - ageSecs) * 1000000000LL;
    QDirIterator it(szFolder + "/temp", QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    QStringList stEntries;
    while (it.hasNext())
        stEntries << it.next();
    // Inner entries first: each change inside a folder moves its own times.
    std::sort(stEntries.begin(), stEntries.end(), std::greater<QString>());
    for (const QString &szEntry : qAsConst(stEntries))
        QVERIFY2(TestFiles::putOwnTimes(szEntry, stTimes), qPrintable(szEntry));
    removePrivateSettingsLeftovers(szFolder + "/custom.ini");
    QFETCH(QStringList, after);
    after.sort();
    QCOMPARE(TestFiles::tree(szFolder + "/temp"), after);
    QCOMPARE(TestFiles::read(szFolder + "/custom.ini"), QByteArray("keys"));
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
