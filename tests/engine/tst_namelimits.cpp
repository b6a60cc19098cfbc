#include "FileNames.h"
#include "NameLimits.h"
#include "OperatorTexts.h"
#include "platform/PathLimits.h"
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
}

void TestNameLimits::refusals()
{
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(bool, dir);
    CNameLimits stLimits;
    QTEST(nameRefusalText(newNameRefusal(stLimits, m_dir.path(), oldName, newName, dir)), "text");
}

QTEST_GUILESS_MAIN(TestNameLimits)
#include "tst_namelimits.moc"
