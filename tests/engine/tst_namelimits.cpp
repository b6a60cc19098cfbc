#include "FileNames.h"
#include "NameLimits.h"
#include "OperatorTexts.h"
#include "WinError.h"
#include "platform/filesystem/PathLimits.h"
#include "support/CFakeVolumeInfo.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// New names against what the file system takes, measured in bytes on real
// folders, and the names that would hide an entry.
class TestNameLimits : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void utf8Bytes_data();
    void utf8Bytes();
    void folderLimit();
    void limits_data();
    void limits();
    void refusals_data();
    void refusals();
    void rowsGoingFromFolderToFolder();
    void reportedLimitAboveUnits_data();
    void reportedLimitAboveUnits();
    void systemTooLongTellsNameFromPath_data();
    void systemTooLongTellsNameFromPath();

private:
    QTemporaryDir m_dir;
};

void TestNameLimits::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

void TestNameLimits::utf8Bytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << "";
    QTest::newRow("ASCII") << "report.txt";
    QTest::newRow("Latin") << "déjà vu";
    QTest::newRow("Chinese") << "员工名单.txt";
    QTest::newRow("outside the basic plane") << QString::fromUtf8("\xf0\x9f\x98\x80 \xf0\xa0\x80\x80");
}

void TestNameLimits::utf8Bytes()
{
    QFETCH(QString, text);
    QCOMPARE(utf8Length(text), text.toUtf8().size());
}

void TestNameLimits::folderLimit()
{
    // The temporary folder's file system says its own limit; a folder yet to be
    // made has that of the parent it goes into.
    const int nLimit = maxNameBytes(m_dir.path());
    QVERIFY(nLimit >= 255);
    QCOMPARE(maxNameBytes(m_dir.path() + "/not/made/yet"), nLimit);
    QCOMPARE(maxPathBytes(), 4095);
}

void TestNameLimits::limits_data()
{
    QTest::addColumn<int>("folderLength"); // characters of the folder's path, 0 for the temporary folder
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");

    const int fits = int(EmNameLimit::Fits);
    const int name = int(EmNameLimit::NameTooLong);
    const int path = int(EmNameLimit::PathTooLong);
    QTest::newRow("255 bytes") << 0 << QString(255, 'n') << fits;
    QTest::newRow("256 bytes") << 0 << QString(256, 'n') << name;
    QTest::newRow("85 Chinese characters (255 bytes)") << 0 << QString(85, QChar(0x540d)) << fits;
    QTest::newRow("90 Chinese characters (270 bytes)") << 0 << QString(90, QChar(0x540d)) << name;
    QTest::newRow("deep folder") << 1000 << QStringLiteral("员工名单.txt") << fits;
    QTest::newRow("path of 4095 bytes") << 3995 << QString(99, 'n') << fits;
    QTest::newRow("path of 4096 bytes") << 3995 << QString(100, 'n') << path;
    QTest::newRow("path of 4096 bytes in Chinese") << 3995 << QString(33, QChar(0x540d)) + "n" << path;
}

void TestNameLimits::limits()
{
    QFETCH(int, folderLength);
    QFETCH(QString, name);
    const QString szFolder = folderLength ? TestFiles::makeDeepFolder(m_dir.path(), folderLength) : m_dir.path();
    QVERIFY(!szFolder.isEmpty());
    if (maxNameBytes(szFolder) != 255)
        QSKIP("The temporary folder's file system does not take names of 255 bytes");
    CNameLimits stLimits;
    QTEST(int(stLimits.check(szFolder, name)), "limit");
    QTEST(int(stLimits.checkPath(szFolder + '/' + name)), "limit");
    // Asked again, the folder's limit comes from what was asked first.
    QTEST(int(stLimits.check(szFolder + '/', name)), "limit");
}

void TestNameLimits::refusals_data()
{
    QTest::addColumn<QString>("oldName"); // empty: an entry yet to be made
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("dir");
    QTest::addColumn<QString>("text");

    const QString noBase = emptyBaseNameText();
    const QString hidden = hiddenNameText();
    QTest::newRow("plain") << "abc.txt" << "def.txt" << false << "";
    QTest::newRow("extension alone") << "abc.txt" << ".txt" << false << noBase;
    QTest::newRow("two dots and the extension") << "abc.txt" << "..txt" << false << hidden;
    QTest::newRow("two extensions left") << "a.tar.gz" << ".tar.gz" << false << hidden;
    QTest::newRow("folder given a leading dot") << "abc" << ".x" << true << hidden;
    QTest::newRow("folder of dots") << "abc" << "...x" << true << hidden;
    QTest::newRow("leading dot kept") << ".profile" << ".bashrc" << false << "";
    QTest::newRow("hidden folder renamed") << ".config" << ".x" << true << "";
    QTest::newRow("leading dot dropped") << ".profile" << "profile" << false << "";
    QTest::newRow("dot inside") << "abc.txt" << "a..txt" << false << "";
    QTest::newRow("new folder with a leading dot") << "" << ".x" << true << hidden;
    QTest::newRow("new file extension alone") << "" << ".docx" << false << noBase;
    QTest::newRow("new file") << "" << "a.docx" << false << "";
    QTest::newRow("too long") << "abc.txt" << QString(86, QChar(0x540d)) << false << nameTooLongText();
    // A name without an extension given a leading dot is hidden by it; it had no
    // extension to be left alone.
    QTest::newRow("leading dot on a name without extension") << "a" << ".a" << false << hidden;
    QTest::newRow("other extension alone") << "abc.txt" << ".md" << false << noBase;
    // Names the program never gives come first, before the others.
    const QString bad = incorrectFileNameText();
    QTest::newRow("aux") << "a" << "aux" << false << bad;
    QTest::newRow("con") << "a.txt" << "con" << false << bad;
    QTest::newRow("NUL") << "a.txt" << "NUL" << false << bad;
    QTest::newRow("com1 folder") << "d" << "com1" << true << bad;
    QTest::newRow("colon") << "a.txt" << "10:30.txt" << false << bad;
    QTest::newRow("question mark") << "a.txt" << "a?.txt" << false << bad;
    QTest::newRow("backslash") << "a.txt" << "c\\d" << false << bad;
    QTest::newRow("dots alone") << "d" << ".." << true << bad;
    QTest::newRow("empty") << "a.txt" << "" << false << bad;
    QTest::newRow("new file reserved") << "" << "prn" << false << bad;
    // Half of a UTF-16 pair would reach the disk as "?".
    const QChar high(0xd800), low(0xdc00);
    QTest::newRow("lone high half") << "a.txt" << QString("a") + high + "b" << false << bad;
    QTest::newRow("lone low half") << "a.txt" << QString("a") + low + "b.txt" << false << bad;
    QTest::newRow("pair reversed") << "d" << QString("a") + low + high << true << bad;
    QTest::newRow("new file with a lone half") << "" << QString(high) + ".txt" << false << bad;
    QTest::newRow("whole pair") << "a.txt" << QString("a") + high + low + ".txt" << false << "";
}

void TestNameLimits::refusals()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, dir);
    CNameLimits stLimits;
    QTEST(nameRefusalText(newNameRefusal(stLimits, m_dir.path(), oldName, newName, dir)), "text");
}

void TestNameLimits::rowsGoingFromFolderToFolder()
{
    // One job's limits over rows of several folders, each asked again after
    // another: every row is measured against its own folder.
    const QString szDeep = TestFiles::makeDeepFolder(m_dir.path(), 3995);
    const QString szOther = m_dir.path() + "/other";
    QVERIFY(!szDeep.isEmpty() && QDir().mkpath(szOther));
    CFakeVolumeInfo stVolumes;
    stVolumes.setNameLimit(m_dir.path(), 255);
    stVolumes.setNameLimit(szDeep, 255);
    stVolumes.setNameLimit(szOther, 200);
    const QString szName(201, 'n');
    CNameLimits stLimits;
    for (int nPass = 0; nPass < 2; ++nPass) {
        QCOMPARE(stLimits.check(szDeep, szName), EmNameLimit::PathTooLong);
        QCOMPARE(stLimits.check(m_dir.path(), szName), EmNameLimit::Fits);
        QCOMPARE(stLimits.check(szOther, szName), EmNameLimit::NameTooLong);
        // A tree yet to be made is held to the name limit of the folder it goes into.
        QCOMPARE(stLimits.check(m_dir.path(), szName, szOther), EmNameLimit::NameTooLong);
        QCOMPARE(stLimits.check(m_dir.path(), szName), EmNameLimit::Fits);
    }
}

void TestNameLimits::reportedLimitAboveUnits_data()
{
    QTest::addColumn<int>("reported"); // bytes the file system reports
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("limit");
    const int fits = int(EmNameLimit::Fits);
    const int name = int(EmNameLimit::NameTooLong);
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80"); // two UTF-16 units, four bytes
    // FAT's long names and exFAT report 1,530 bytes and keep 255 UTF-16 units.
    QTest::newRow("255 units") << 1530 << QString(255, 'n') << fits;
    QTest::newRow("256 units") << 1530 << QString(256, 'n') << name;
    QTest::newRow("255 Chinese characters (765 bytes)") << 1530 << QString(255, QChar(0x540d)) << fits;
    QTest::newRow("256 Chinese characters") << 1530 << QString(256, QChar(0x540d)) << name;
    QTest::newRow("127 pairs and one unit") << 1530 << emoji.repeated(127) + "n" << fits;
    QTest::newRow("128 pairs (256 units)") << 1530 << emoji.repeated(128) << name;
    QTest::newRow("bytes past the report") << 600 << QString(250, QChar(0x540d)) << name;
    // A file system that reports 255 bytes or fewer counts bytes only.
    QTest::newRow("255 bytes reported") << 255 << QString(255, 'n') << fits;
    QTest::newRow("200 bytes reported") << 200 << QString(201, 'n') << name;
}

void TestNameLimits::reportedLimitAboveUnits()
{
    QFETCH(int, reported);
    QFETCH(QString, name);
    QFETCH(int, limit);
    CFakeVolumeInfo stVolumes;
    stVolumes.setNameLimit(m_dir.path(), reported);
    CNameLimits stLimits;
    QCOMPARE(int(stLimits.check(m_dir.path(), name)), limit);
    // The preview and the run read it through the one refusal.
    QCOMPARE(newNameRefusal(stLimits, m_dir.path(), QStringLiteral("a"), name, false),
             limitRefusal(EmNameLimit(limit)));
}

void TestNameLimits::systemTooLongTellsNameFromPath_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("fromLength"); // bytes of the paths, 0 for none
    QTest::addColumn<int>("toLength");
    QTest::addColumn<int>("result");
    const int tooLong = WinError::PathTooLong;
    QTest::newRow("both paths fit: the name") << tooLong << 100 << 4095 << kNameTooLong;
    QTest::newRow("no source, target fits") << tooLong << 0 << 300 << kNameTooLong;
    QTest::newRow("target past the limit") << tooLong << 100 << 4096 << tooLong;
    QTest::newRow("source past the limit") << tooLong << 4100 << 200 << tooLong;
    QTest::newRow("other codes kept") << int(WinError::AccessDenied) << 100 << 100 << int(WinError::AccessDenied);
}

void TestNameLimits::systemTooLongTellsNameFromPath()
{
    QFETCH(int, code);
    QFETCH(int, fromLength);
    QFETCH(int, toLength);
    const auto pathOf = [](int nLength) { return nLength ? "/" + QString(nLength - 1, QChar('p')) : QString(); };
    QTEST(lengthFailure(code, pathOf(fromLength), pathOf(toLength)), "result");
}

QTEST_GUILESS_MAIN(TestNameLimits)
#include "tst_namelimits.moc"
