#include "CLinuxFileSystem.h"
#include "IHeldFile.h"
#include "WinError.h"
#include "support/CNoBirthTimeFileSystem.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// A file held open from its making: made only where nothing is, written only
// through its descriptor and only while as the program left it, and known at its
// path only while the path leads to it.
class TestHeldFile : public QObject
{
    Q_OBJECT

private slots:
    void madeOnlyWhereNothingIs_data();
    void madeOnlyWhereNothingIs();
    void toldAtItsPath_data();
    void toldAtItsPath();
    void writtenAndEmptied_data();
    void writtenAndEmptied();
    void leftAloneOnceChanged_data();
    void leftAloneOnceChanged();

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

void TestHeldFile::writtenAndEmptied_data()
{
    QTest::addColumn<bool>("coarse"); // on a file system whose times tick once an hour
    QTest::newRow("fine times") << false;
    QTest::newRow("coarse times") << true;
}

void TestHeldFile::writtenAndEmptied()
{
    // Each write replaces the whole content. The file is known wherever its name
    // went, and the user's file under the old name is not touched.
    QFETCH(bool, coarse);
    CNoBirthTimeFileSystem stCoarse(true, CNoBirthTimeFileSystem::kHourNs);
    CLinuxFileSystem &fs = coarse ? stCoarse : m_fs;
    QTemporaryDir dir;
    const QString szPath = dir.filePath("f");
    std::unique_ptr<IHeldFile> lpHeld;
    QCOMPARE(fs.createHeldFile(szPath, lpHeld), 0);
    QCOMPARE(lpHeld->write("a longer first text"), 0);
    QCOMPARE(lpHeld->write("second"), 0);
    QCOMPARE(TestFiles::read(szPath), QByteArray("second"));
    QCOMPARE(lpHeld->empty(), 0);
    QCOMPARE(QFileInfo(szPath).size(), 0);
    QCOMPARE(lpHeld->write("third"), 0);
    QVERIFY(QFile::rename(szPath, dir.filePath("moved")) && TestFiles::write(szPath, "mine"));
    CEntryId stHeld, stMoved;
    QCOMPARE(lpHeld->identity(stHeld), 0);
    QCOMPARE(fs.madeEntryId(dir.filePath("moved"), stMoved), 0);
    QVERIFY(stHeld.sameNumbers(stMoved) && stHeld.holdsWrite(stMoved));
    QCOMPARE(TestFiles::read(dir.filePath("moved")), QByteArray("third"));
    QCOMPARE(TestFiles::read(szPath), QByteArray("mine"));
}

void TestHeldFile::leftAloneOnceChanged_data()
{
    QTest::addColumn<QByteArray>("ours");  // what the program wrote into it first, if anything
    QTest::addColumn<QString>("change");   // what another process does to it then
    QTest::addColumn<QString>("call");     // what the program asks next: "write" or "empty"
    QTest::addColumn<bool>("coarse");      // on a file system whose times tick once an hour
    const QByteArray szList("the program's list");
    for (const char *lpCall : {"write", "empty"}) {
        QTest::addRow("%s after it was written into in place", lpCall) << QByteArray() << "in place" << lpCall << false;
        QTest::addRow("%s after the program's text was written over", lpCall) << szList << "in place" << lpCall << false;
        QTest::addRow("%s after its text was written over at the same size", lpCall)
            << szList << "same size" << lpCall << false;
        QTest::addRow("%s after its mode changed", lpCall) << QByteArray() << "mode" << lpCall << false;
        QTest::addRow("%s after it was renamed away and back", lpCall) << szList << "renamed" << lpCall << false;
        // Within one tick of such a clock a write leaves every stamp as it was.
        QTest::addRow("%s after its text was written over at the same size, coarse times", lpCall)
            << szList << "same size" << lpCall << true;
    }
}

// Someone else changed the held file since the program made or last wrote it,
// keeping its inode: what they left is neither written over nor emptied.
void TestHeldFile::leftAloneOnceChanged()
{
    QFETCH(QByteArray, ours);
    QFETCH(QString, change);
    QFETCH(QString, call);
    QFETCH(bool, coarse);
    CNoBirthTimeFileSystem stCoarse(true, CNoBirthTimeFileSystem::kHourNs);
    CLinuxFileSystem &fs = coarse ? stCoarse : m_fs;
    QTemporaryDir dir;
    const QString szPath = dir.filePath("f");
    std::unique_ptr<IHeldFile> lpHeld;
    QCOMPARE(fs.createHeldFile(szPath, lpHeld), 0);
    if (!ours.isEmpty())
        QCOMPARE(lpHeld->write(ours), 0);
    // Changes that keep the size show only in the change time.
    if (change != "in place")
        QTRY_VERIFY(TestFiles::changeTimePassed(szPath));
    TestFiles::OwnTimes stBefore, stAfter;
    QVERIFY(TestFiles::ownTimes(szPath, stBefore));
    if (change == "in place")
        QVERIFY(TestFiles::write(szPath, "mine"));
    else if (change == "same size")
        QVERIFY(TestFiles::write(szPath, QByteArray(ours.size(), 'm')));
    else if (change == "mode")
        QVERIFY(QFile::setPermissions(szPath, QFile::ReadOwner | QFile::WriteOwner));
    else if (change == "renamed")
        QVERIFY(QFile::rename(szPath, dir.filePath("g")) && QFile::rename(dir.filePath("g"), szPath));
    QVERIFY(TestFiles::ownTimes(szPath, stAfter));
    QCOMPARE(stAfter.inode, stBefore.inode);
    const QByteArray szTheirs = TestFiles::read(szPath);
    QCOMPARE(call == "write" ? lpHeld->write("the export") : lpHeld->empty(), int(WinError::EntryChanged));
    QCOMPARE(TestFiles::read(szPath), szTheirs);
    // Nor later: what they left is never taken for the program's own.
    QCOMPARE(lpHeld->empty(), int(WinError::EntryChanged));
    QCOMPARE(TestFiles::read(szPath), szTheirs);
}

QTEST_GUILESS_MAIN(TestHeldFile)
#include "tst_heldfile.moc"
