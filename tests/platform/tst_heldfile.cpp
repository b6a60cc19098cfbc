#include "CLinuxFileSystem.h"
#include "IHeldFile.h"
#include "WinError.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A file held open from its making: made only where nothing is, written only
// through its descriptor, and known at its path only while the path leads to it.
class TestHeldFile : public QObject
{
    Q_OBJECT

private slots:
    void madeOnlyWhereNothingIs_data();
    void madeOnlyWhereNothingIs();
    void toldAtItsPath_data();
    void toldAtItsPath();
    void writtenAndEmptied();

private:
    CLinuxFileSystem m_fs;
};

void TestHeldFile::madeOnlyWhereNothingIs_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("code");
    QTest::newRow("nothing there") << QStringList{} << 0;
    QTest::newRow("a file") << QStringList{"f=keep"} << int(WinError::FileExists);
    QTest::newRow("a dangling link") << QStringList{"f->nowhere"} << int(WinError::FileExists);
    QTest::newRow("a link to a file") << QStringList{"g=keep", "f->g"} << int(WinError::FileExists);
}

void TestHeldFile::madeOnlyWhereNothingIs()
{
    QFETCH(QStringList, before);
    QFETCH(int, code);
    QTemporaryDir dir;
    QVERIFY(TestFiles::makeTree(dir.path(), before));
    std::unique_ptr<IHeldFile> lpHeld;
    QCOMPARE(m_fs.createHeldFile(dir.filePath("f"), lpHeld), code);
    QCOMPARE(bool(lpHeld), code == 0);
    QStringList stAfter = before;
    if (code == 0)
        stAfter.append("f=");
    stAfter.sort();
    QCOMPARE(TestFiles::tree(dir.path()), stAfter);
}

void TestHeldFile::toldAtItsPath_data()
{
    QTest::addColumn<QString>("change"); // what happens to the path after the making
    QTest::addColumn<bool>("atPath");
    QTest::addColumn<bool>("atNewName");
    QTest::newRow("left alone") << "" << true << false;
    QTest::newRow("renamed away") << "rename" << false << true;
    QTest::newRow("removed") << "remove" << false << false;
    QTest::newRow("replaced by a new file") << "new file" << false << false;
    QTest::newRow("replaced by a link to it") << "link" << false << true;
}

void TestHeldFile::toldAtItsPath()
{
    QFETCH(QString, change);
    QFETCH(bool, atPath);
    QFETCH(bool, atNewName);
    QTemporaryDir dir;
    const QString szPath = dir.filePath("f");
    const QString szMoved = dir.filePath("moved");
    std::unique_ptr<IHeldFile> lpHeld;
    QCOMPARE(m_fs.createHeldFile(szPath, lpHeld), 0);
    if (change == "rename")
        QVERIFY(QFile::rename(szPath, szMoved));
    else if (change == "remove")
        QVERIFY(QFile::remove(szPath));
    else if (change == "new file")
        QVERIFY(QFile::remove(szPath) && TestFiles::write(szPath, "mine"));
    else if (change == "link")
        QVERIFY(QFile::rename(szPath, szMoved) && QFile::link(szMoved, szPath));
    bool blAt = !atPath;
    QCOMPARE(lpHeld->isAt(szPath, blAt), 0);
    QCOMPARE(blAt, atPath);
    blAt = !atNewName;
    QCOMPARE(lpHeld->isAt(szMoved, blAt), 0);
    QCOMPARE(blAt, atNewName);
}

void TestHeldFile::writtenAndEmptied()
{
    // Written where the file is now, though its name went; the user's file under
    // the old name is not touched.
    QTemporaryDir dir;
    const QString szPath = dir.filePath("f");
    std::unique_ptr<IHeldFile> lpHeld;
    QCOMPARE(m_fs.createHeldFile(szPath, lpHeld), 0);
    QCOMPARE(lpHeld->write("a longer first text"), 0);
    QVERIFY(QFile::rename(szPath, dir.filePath("moved")) && TestFiles::write(szPath, "mine"));
    QCOMPARE(lpHeld->write("second"), 0);
    QCOMPARE(TestFiles::read(dir.filePath("moved")), QByteArray("second"));
    QCOMPARE(TestFiles::read(szPath), QByteArray("mine"));
    CEntryId stHeld, stMoved;
    QCOMPARE(lpHeld->identity(stHeld), 0);
    QCOMPARE(m_fs.madeEntryId(dir.filePath("moved"), stMoved), 0);
    QVERIFY(stHeld == stMoved && stHeld.holdsWrite(stMoved));
    QCOMPARE(lpHeld->empty(), 0);
    QCOMPARE(QFileInfo(dir.filePath("moved")).size(), 0);
    QCOMPARE(TestFiles::read(szPath), QByteArray("mine"));
}

QTEST_GUILESS_MAIN(TestHeldFile)
#include "tst_heldfile.moc"
