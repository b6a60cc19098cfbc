#include "CFileTable.h"
#include "FileInfoOperator.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CFakeFileSystem.h"
#include "support/CNoBirthTimeFileSystem.h"
#include "support/CRemountedFileSystem.h"
#include "support/FatMount.h"
#include "support/WorkerFixture.h"
#include "support/WorkerTestSupport.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkerTestSupport;

namespace {
const QDateTime kBefore(QDate(2020, 1, 1), QTime(10, 0, 0));
const QDateTime kOption(QDate(2021, 6, 1), QTime(12, 0, 0));
const QDateTime kTyped(QDate(2019, 3, 3), QTime(3, 3, 3));
const QDateTime kAccess(QDate(2022, 2, 2), QTime(2, 2, 2));
const QDateTime kOtherCreation(QDate(2001, 1, 1), QTime(1, 1, 1));
constexpr int kStamp = 5; // the record's stamps before the run
} // namespace

// File-time changes and their undo through the real worker, on real files.
class TestFileTime : public QObject, CWorkerFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void changeTimes_data();
    void changeTimes();
    void creationTimeKept();
    void undoRestores_data();
    void undoRestores();
    void undoRestoresToTheNanosecond();
    void undoChecksIdentity_data();
    void undoChecksIdentity();
    void undoThroughALinkChecksItsTarget_data();
    void undoThroughALinkChecksItsTarget();
    void undoLeavesAFileMadeAgainOnItsInode();
    void repeatedChangesAreUndone_data();
    void repeatedChangesAreUndone();
    void undoAfterAWriteKeepingTimes_data();
    void undoAfterAWriteKeepingTimes();
    void undoLeavesWhatChangedSinceTheRun_data();
    void undoLeavesWhatChangedSinceTheRun();
    void failureCodes();
    void folderTimes();
    void undoneOnADiskMountedAgain_data();
    void undoneOnADiskMountedAgain();
    void undoneOnARealStickPluggedInAgain_data();
    void undoneOnARealStickPluggedInAgain();
    void undecodableNameUntouched();

private:
    // Lists files a, b and c, all last written at kBefore.
    void listFiles();
    // Lists them and changes their last-write times to kOption, until a change of
    // b would show in its change time.
    void changeListedToOption();
    // Marks a row's time cell as typed, with the stamp it got.
    void editCell(int nRow, int nColumn, const QDateTime &dtTyped, uint nStamp);
    bool change();
    bool undo();
    // Lists the entries under names on m_table (folders, else files holding their
    // name), each last written at kBefore, and changes their last-write times to kOption.
    void changeToOption(const QStringList &stNames, bool blFolders);
    // "status:text" of the last undo's result for szName.
    QString undoneAs(const QString &szName) const;

    TimeAttrOperParam *m_rec = nullptr; // its record
};

void TestFileTime::initTestCase()
{
    makeTablesAndWorker();
}

void TestFileTime::init()
{
    QVERIFY(startOn(BusinessFileTime));
    m_rec = &fileTimeAttrParam();
    fileTimeAttrParam().createdEditStamp = kStamp;
    fileTimeAttrParam().modifiedEditStamp = kStamp;
    fileTimeAttrParam().ruleFlags = EmRuleFlag::Times;
}

void TestFileTime::cleanup()
{
    QVERIFY(clearFolder());
}

void TestFileTime::listFiles()
{
    for (const QString &szName : QStringList{"a", "b", "c"}) {
        QVERIFY(TestFiles::write(path(szName), szName.toUpper().toUtf8()));
        QFile file(path(szName));
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.setFileTime(kBefore, QFileDevice::FileModificationTime));
        file.close();
        listEntry(*m_table, path(szName));
    }
}

void TestFileTime::changeListedToOption()
{
    listFiles();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    QVERIFY(change());
    QTRY_VERIFY(TestFiles::changeTimePassed(path("b")));
}

void TestFileTime::changeToOption(const QStringList &stNames, bool blFolders)
{
    TestFiles::OwnTimes stBefore;
    stBefore.writeNs = stBefore.accessNs = kBefore.toMSecsSinceEpoch() * 1000000;
    for (const QString &szName : stNames) {
        QVERIFY(TestFiles::makeTree(m_dir->path(), {blFolders ? szName + "/" : szName + "=" + szName}));
        QVERIFY(TestFiles::putOwnTimes(path(szName), stBefore));
        listEntry(*m_table, path(szName));
    }
    m_rec->ruleFlags = EmRuleFlag::Times;
    m_rec->timeAttrFlags = EmTimeAttr::Modified;
    m_rec->modifiedTime = kOption;
    m_rec->createdEditStamp = kStamp;
    m_rec->modifiedEditStamp = kStamp;
    QVERIFY(change());
    for (int nRow = 0; nRow < stNames.size(); ++nRow)
        QCOMPARE(rowStatus(*m_table, nRow), QString("2"));
}

void TestFileTime::editCell(int nRow, int nColumn, const QDateTime &dtTyped, uint nStamp)
{
    m_table->model()->setValue(nRow, nColumn, dtTyped, FileTableLayout::TypedTimeRole);
    m_table->model()->setValue(nRow, nColumn, nStamp, FileTableLayout::EditStampRole);
}

bool TestFileTime::change()
{
    // As the window does before each run.
    TimeAttrOperParam &rec = *m_rec;
    ++rec.runId;
    ++rec.createdEditStamp;
    ++rec.modifiedEditStamp;
    return runJob(*m_worker, &FileInfoOperator::changeFileAttr, *m_table, &FileInfoOperator::changeFileAttrFinished);
}

QString TestFileTime::undoneAs(const QString &szName) const
{
    const UndoResult result = m_rec->undoResults.top().value(path(szName));
    return QStringLiteral("%1:%2").arg(result.status).arg(result.texts.value(0));
}

bool TestFileTime::undo()
{
    ++m_rec->runId;
    return runJob(*m_worker, &FileInfoOperator::undoChangeFileAttr, *m_table, &FileInfoOperator::undoChangeFileAttrFinished);
}

void TestFileTime::changeTimes_data()
{
    QTest::addColumn<int>("ruleFlags");
    QTest::addColumn<int>("timeFlags");
    QTest::addColumn<int>("startStamp"); // the record's stamps before the run
    QTest::addColumn<int>("editedStamp"); // stamp of row b's typed modification time, -1 unedited
    QTest::addColumn<QStringList>("times"); // last-write time of a, b, c after the run
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<int>("batch");

    const QStringList untouched{"before", "before", "before"};
    const QStringList ok{"2", "2", "2"};
    const QStringList notRun{"-", "-", "-"};
    QTest::newRow("no time flag") << 0 << 2 << kStamp << -1 << untouched << notRun << 0;
    QTest::newRow("flags not exactly 16") << 0x11 << 2 << kStamp << -1 << untouched << notRun << 0;
    QTest::newRow("option") << 0x10 << 2 << kStamp << -1 << QStringList{"option", "option", "option"} << ok << 3;
    QTest::newRow("typed, option off") << 0x10 << 0 << kStamp << kStamp << QStringList{"before", "typed", "before"} << ok << 1;
    QTest::newRow("typed beside option") << 0x10 << 2 << kStamp << kStamp << QStringList{"option", "typed", "option"} << ok << 3;
    QTest::newRow("typed before the previous run") << 0x10 << 0 << kStamp << kStamp - 1 << untouched << ok << 0;
    // Stamps start at zero: an unedited cell must not pass for one edited before this run.
    QTest::newRow("unedited, stamps from zero") << 0x10 << 2 << 0 << -1 << QStringList{"option", "option", "option"} << ok << 3;
    QTest::newRow("access time alone") << 0x10 << 4 << kStamp << -1 << untouched << ok << 0;
    QTest::newRow("access with option") << 0x10 << 6 << kStamp << -1 << QStringList{"option", "option", "option"} << ok << 3;
    const QString kept = QStringLiteral("3:Creation time cannot be changed");
    QTest::newRow("creation time") << 0x10 << 3 << kStamp << -1 << untouched << QStringList{kept, kept, kept} << 0;
}

void TestFileTime::changeTimes()
{
    QFETCH(int, ruleFlags);
    QFETCH(int, timeFlags);
    QFETCH(int, startStamp);
    QFETCH(int, editedStamp);
    QFETCH(QStringList, times);
    QFETCH(int, batch);
    listFiles();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.ruleFlags = RuleFlags(QFlag(ruleFlags));
    rec.timeAttrFlags = TimeAttrs(QFlag(timeFlags));
    rec.createdTime = kOtherCreation;
    rec.modifiedTime = kOption;
    rec.accessedTime = kAccess;
    rec.createdEditStamp = startStamp;
    rec.modifiedEditStamp = startStamp;
    if (editedStamp >= 0)
        editCell(1, 2, kTyped, uint(editedStamp));

    QVERIFY(change());
    const QHash<QString, QDateTime> stNamed{{"before", kBefore}, {"option", kOption}, {"typed", kTyped}};
    const CQFileRowStore &model = *m_table->model();
    QStringList stStatus;
    for (int i = 0; i < 3; ++i) {
        const QString szPath = path(QString(QChar('a' + i)));
        const QFileInfo info(szPath);
        QCOMPARE(info.lastModified(), stNamed.value(times.at(i)));
        QCOMPARE(TestFiles::read(szPath), QString(QChar('A' + i)).toUtf8());
        stStatus << rowStatus(*m_table, i);
        if (times.at(i) != QLatin1String("before")) {
            // Shown and recorded times follow the disk.
            QCOMPARE(cell(model, i, FileTableLayout::Time::Modified, FileTableLayout::ShownTimeRole).toDateTime(), stNamed.value(times.at(i)));
            QCOMPARE(rec.files.value(szPath).lastModified, stNamed.value(times.at(i)));
            if (timeFlags & 4)
                QCOMPARE(info.lastRead(), kAccess);
        }
    }
    QTEST(stStatus, "status");
    QCOMPARE(rec.undoStack.size(), batch ? 1 : 0);
    if (batch) {
        QCOMPARE(rec.undoStack.top().size(), batch);
        for (const FileInfo &item : rec.undoStack.top())
            QCOMPARE(item.lastModified, kBefore);
    }
}

void TestFileTime::creationTimeKept()
{
    listFiles();
    const QDateTime dtBirth = QFileInfo(path("a")).birthTime();
    if (!dtBirth.isValid())
        QSKIP("this file system keeps no creation time");
    TimeAttrOperParam &rec = fileTimeAttrParam();
    // Asking for the creation time the file already has, beside a new last-write time.
    rec.timeAttrFlags = EmTimeAttr::Created | EmTimeAttr::Modified;
    rec.createdTime = dtBirth;
    rec.modifiedTime = kOption;
    QVERIFY(change());
    QCOMPARE(rowStatus(*m_table, 0), QString("2"));
    QCOMPARE(QFileInfo(path("a")).lastModified(), kOption);
}

void TestFileTime::undoRestores_data()
{
    QTest::addColumn<bool>("unlistB");
    QTest::addColumn<QStringList>("results"); // of a, b and c
    QTest::addColumn<QStringList>("times");

    QTest::newRow("all") << false << QStringList{"1", "1", "1"} << QStringList{"before", "before", "before"};
    QTest::newRow("b no longer listed") << true << QStringList{"1", "4", "1"} << QStringList{"before", "option", "before"};
}

void TestFileTime::undoRestores()
{
    QFETCH(bool, unlistB);
    QFETCH(QStringList, results);
    QFETCH(QStringList, times);
    listFiles();
    const QDateTime dtRead = QFileInfo(path("a")).lastRead();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified | EmTimeAttr::Accessed;
    rec.modifiedTime = kOption;
    rec.accessedTime = kAccess;
    QVERIFY(change());
    QCOMPARE(QFileInfo(path("a")).lastRead(), kAccess);
    if (unlistB)
        rec.files.remove(path("b"));

    QVERIFY(undo());
    QVERIFY(rec.undoStack.isEmpty());
    QCOMPARE(rec.undoResults.size(), 1);
    QStringList stResults;
    for (const QString &szName : QStringList{"a", "b", "c"}) {
        const UndoResult result = rec.undoResults.top().value(path(szName));
        stResults << QString::number(result.status);
        QCOMPARE(result.texts, QStringList({QString(), path(szName)}));
    }
    QCOMPARE(stResults, results);
    // The access time is written back too, though the option set it (checked before
    // the contents are read, which would touch it).
    QCOMPARE(QFileInfo(path("a")).lastRead(), dtRead);
    for (int i = 0; i < 3; ++i) {
        const QString szPath = path(QString(QChar('a' + i)));
        QCOMPARE(QFileInfo(szPath).lastModified(), times.at(i) == "before" ? kBefore : kOption);
        QCOMPARE(TestFiles::read(szPath), QString(QChar('A' + i)).toUtf8());
    }
    QCOMPARE(rec.files.value(path("a")).lastModified, kBefore);
}

namespace {
// The last-access and last-write times of a file as the system tells them, to
// the nanosecond.
QString exactTimes(const QString &szPath)
{
    QProcess stat;
    stat.start(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%x|%y"), szPath});
    return stat.waitForFinished() ? QString::fromUtf8(stat.readAllStandardOutput()).trimmed() : QString();
}

bool touch(const QString &szPath, const char *szWhich, const char *szTime)
{
    return QProcess::execute(QStringLiteral("touch"), {QString::fromLatin1(szWhich), QStringLiteral("-d"),
                                                       QString::fromLatin1(szTime), szPath}) == 0;
}
} // namespace

void TestFileTime::undoRestoresToTheNanosecond()
{
    listFiles();
    QVERIFY(touch(path("a"), "-m", "2020-01-01 10:00:00.123456789"));
    QVERIFY(touch(path("a"), "-a", "2020-01-02 11:00:00.987654321"));
    const QString szBefore = exactTimes(path("a"));
    if (!szBefore.contains(QLatin1String(".123456789")))
        QSKIP("The test folder's file system keeps no nanoseconds (an ext4 with small inodes)");
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified | EmTimeAttr::Accessed;
    rec.modifiedTime = kOption;
    rec.accessedTime = kAccess;
    QVERIFY(change());
    QVERIFY(exactTimes(path("a")) != szBefore);

    QVERIFY(undo());
    QCOMPARE(rec.undoResults.top().value(path("a")).status, 1);
    QCOMPARE(exactTimes(path("a")), szBefore);
}

// Changes times as an overlay file system does those of an entry of a lower
// layer: the entry is copied up first, so that it gets a new identity.
class CCopyUpTimesFileSystem : public CFakeFileSystem
{
public:
    int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                     const QDateTime &dtLastAccess, const CSubMillis &stSubMillis, const CEntryId &stOnlyIf,
                     CTimesChange *lpChange) override
    {
        const QString szUp = szPath + QStringLiteral(".up");
        if (!QFile::copy(szPath, szUp) || !QFile::remove(szPath) || !QFile::rename(szUp, szPath))
            return 5;
        return CFakeFileSystem::setFileTimes(szPath, dtCreation, dtLastWrite, dtLastAccess, stSubMillis, stOnlyIf,
                                             lpChange);
    }
};

void TestFileTime::undoChecksIdentity_data()
{
    QTest::addColumn<bool>("copiedUp"); // by the change
    QTest::addColumn<bool>("replaced"); // between the change and the undo
    QTest::addColumn<QString>("result"); // of b
    QTest::addColumn<bool>("restored"); // b's times

    const QString left = QStringLiteral("3:Another entry is now at this path; left untouched");
    QTest::newRow("the same entry") << false << false << "1:" << true;
    QTest::newRow("replaced since the run") << false << true << left << false;
    QTest::newRow("copied up by the change") << true << false << "1:" << true;
}

void TestFileTime::undoChecksIdentity()
{
    QFETCH(bool, copiedUp);
    QFETCH(bool, replaced);
    QFETCH(bool, restored);
    listFiles();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    {
        QScopedPointer<CFakeFileSystem> fake(copiedUp ? new CCopyUpTimesFileSystem : nullptr);
        QVERIFY(change());
    }
    QCOMPARE(QFileInfo(path("b")).lastModified(), kOption);
    if (replaced) {
        // Another file under the same name, with times of its own.
        QVERIFY(QFile::copy(path("b"), path("b.new")));
        QVERIFY(QFile::remove(path("b")));
        QVERIFY(QFile::rename(path("b.new"), path("b")));
        QVERIFY(touch(path("b"), "-m", "2023-03-03 03:03:03"));
    }
    const QDateTime dtNow = QFileInfo(path("b")).lastModified();

    QVERIFY(undo());
    const UndoResult result = rec.undoResults.top().value(path("b"));
    QTEST(QStringLiteral("%1:%2").arg(result.status).arg(result.texts.value(0)), "result");
    QCOMPARE(QFileInfo(path("b")).lastModified(), restored ? kBefore : dtNow);
    QCOMPARE(TestFiles::read(path("b")), QByteArray("B"));
    // The others go back in any case.
    QCOMPARE(QFileInfo(path("a")).lastModified(), kBefore);
    QCOMPARE(QFileInfo(path("c")).lastModified(), kBefore);
}

void TestFileTime::undoThroughALinkChecksItsTarget_data()
{
    QTest::addColumn<bool>("replaced"); // the link's target, between the change and the undo
    QTest::addColumn<QString>("result");

    QTest::newRow("the same target") << false << "1:";
    QTest::newRow("target replaced since the run") << true
                                                   << "3:Another entry is now at this path; left untouched";
}

void TestFileTime::undoThroughALinkChecksItsTarget()
{
    // A listed link's times are its target's, and the change writes them there:
    // the undo checks that target, the link itself stays the same.
    QFETCH(bool, replaced);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"t=T", "l->t"}));
    QVERIFY(touch(path("t"), "-m", "2020-01-01 10:00:00")); // kBefore
    listEntry(*m_table, path("l"));
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    QVERIFY(change());
    QCOMPARE(QFileInfo(path("t")).lastModified(), kOption);
    if (replaced) {
        // Made while the target still holds its inode: another entry for certain.
        QVERIFY(TestFiles::write(path("t.new"), "other"));
        QVERIFY(QFile::remove(path("t")));
        QVERIFY(QFile::rename(path("t.new"), path("t")));
        QVERIFY(touch(path("t"), "-m", "2023-03-03 03:03:03"));
    }
    const QDateTime dtNow = QFileInfo(path("t")).lastModified();

    QVERIFY(undo());
    const UndoResult result = rec.undoResults.top().value(path("l"));
    QTEST(QStringLiteral("%1:%2").arg(result.status).arg(result.texts.value(0)), "result");
    QCOMPARE(QFileInfo(path("t")).lastModified(), replaced ? dtNow : kBefore);
}

void TestFileTime::undoLeavesAFileMadeAgainOnItsInode()
{
    // Without creation times a file deleted and made again on the freed inode
    // looks like the one changed but for its inode generation: the undo must not
    // write the old times onto it.
    CNoBirthTimeFileSystem noBirthTimes;
    listFiles();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    QVERIFY(change());
    bool blReused = false;
    QVERIFY(TestFiles::remakeOnItsInode(path("b"), "b=N", blReused));
    if (!blReused)
        QSKIP("This file system never gave the freed inode to the next file");
    QVERIFY(touch(path("b"), "-m", "2023-03-03 03:03:03"));
    const QDateTime dtNew = QFileInfo(path("b")).lastModified();

    QVERIFY(undo());
    QCOMPARE(undoneAs("b"), QStringLiteral("3:Another entry is now at this path; left untouched"));
    QCOMPARE(QFileInfo(path("b")).lastModified(), dtNew);
    QCOMPARE(TestFiles::read(path("b")), QByteArray("N"));
    QCOMPARE(QFileInfo(path("a")).lastModified(), kBefore);
    QCOMPARE(QFileInfo(path("c")).lastModified(), kBefore);
}

void TestFileTime::repeatedChangesAreUndone_data()
{
    QTest::addColumn<QString>("root"); // of the temporary folder: tmpfs gives no inode generation
    QTest::addColumn<QString>("how");

    for (const QString &szRoot : {QDir::tempPath(), QStringLiteral("/dev/shm")}) {
        const QByteArray szOn = " on " + szRoot.toUtf8();
        QTest::newRow("two runs" + szOn) << szRoot << "runs";
        QTest::newRow("a link and its target in one run" + szOn) << szRoot << "link";
    }
}

void TestFileTime::repeatedChangesAreUndone()
{
    // Each change of times moves the entry's change time, which tells the entry
    // where no inode generation does: the program's own changes, and their undo,
    // must not make the entry a stranger to the undo of an earlier one.
    QFETCH(QString, root);
    QFETCH(QString, how);
    if (!workUnder(root))
        QSKIP("No such folder");
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    if (how == "runs") {
        listFiles();
        QVERIFY(change());
        rec.modifiedTime = kTyped;
        QVERIFY(change());
        QCOMPARE(QFileInfo(path("b")).lastModified(), kTyped);
        QVERIFY(undo());
        QCOMPARE(rec.undoResults.top().value(path("b")).status, 1);
        QCOMPARE(QFileInfo(path("b")).lastModified(), kOption);
    } else {
        QVERIFY(TestFiles::makeTree(m_dir->path(), {"t=T", "l->t"}));
        QVERIFY(touch(path("t"), "-m", "2020-01-01 10:00:00")); // kBefore
        listEntry(*m_table, path("l"));
        listEntry(*m_table, path("t"));
        QVERIFY(change());
        QCOMPARE(QFileInfo(path("t")).lastModified(), kOption);
    }

    QVERIFY(undo());
    for (const QString &szName : how == "runs" ? QStringList{"a", "b", "c"} : QStringList{"l", "t"})
        QCOMPARE(undoneAs(szName), QStringLiteral("1:"));
    QCOMPARE(rec.undoResults.top().size(), how == "runs" ? 3 : 2);
    for (const QString &szName : how == "runs" ? QStringList{"a", "b", "c"} : QStringList{"t"})
        QCOMPARE(QFileInfo(path(szName)).lastModified(), kBefore);
    QVERIFY(rec.undoStack.isEmpty());
}

void TestFileTime::undoAfterAWriteKeepingTimes_data()
{
    QTest::addColumn<QString>("root");
    QTest::addColumn<bool>("noGenerations"); // nor creation times: an overlay
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("restored");

    // The generation, or the creation time, tells the file written to from one
    // made anew, and it keeps its size and last-write time: the undo goes on.
    QTest::newRow("with inode generations") << QDir::tempPath() << false << "1:" << true;
    QTest::newRow("with creation times (tmpfs)") << "/dev/shm" << false << "1:" << true;
    // With neither, only the change time tells it, and that moved: the file is left.
    QTest::newRow("without either (overlay)")
        << QDir::tempPath() << true << "3:Changed since the run; left untouched" << false;
}

void TestFileTime::undoAfterAWriteKeepingTimes()
{
    QFETCH(QString, root);
    QFETCH(bool, noGenerations);
    QFETCH(bool, restored);
    if (!workUnder(root))
        QSKIP("No such folder");
    QScopedPointer<CNoBirthTimeFileSystem> fewerStamps(noGenerations ? new CNoBirthTimeFileSystem(false) : nullptr);
    changeListedToOption();
    if (QTest::currentTestFailed())
        return;
    TestFiles::OwnTimes stTimes;
    QVERIFY(TestFiles::ownTimes(path("b"), stTimes));
    QVERIFY(TestFiles::writeInPlace(path("b"), "W"));
    QVERIFY(TestFiles::putOwnTimes(path("b"), stTimes));

    QVERIFY(undo());
    QTEST(undoneAs("b"), "result");
    QCOMPARE(QFileInfo(path("b")).lastModified(), restored ? kBefore : kOption);
    QCOMPARE(TestFiles::read(path("b")), QByteArray("W"));
    QCOMPARE(QFileInfo(path("a")).lastModified(), kBefore);
}

void TestFileTime::undoLeavesWhatChangedSinceTheRun_data()
{
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<QString>("edit"); // of b, after the run
    QTest::addColumn<QString>("result");

    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString replaced = QStringLiteral("3:Another entry is now at this path; left untouched");
    // "ext4" and "tmpfs" as they are; "small inodes" an ext4 keeping whole seconds and
    // no creation times, "overlay" one on it keeping no generations either, both
    // with every change of the test within the run's second.
    for (const char *szFileSystem : {"ext4", "tmpfs", "small inodes", "overlay"}) {
        const QByteArray szOn = QByteArray(" on ") + szFileSystem;
        QTest::newRow("written, longer" + szOn) << szFileSystem << "longer" << changed;
        QTest::newRow("written, as long" + szOn) << szFileSystem << "as long" << changed;
    }
    QTest::newRow("a pipe in its place on overlay") << "overlay" << "pipe" << replaced;
    QTest::newRow("a pipe in its place on small inodes") << "small inodes" << "pipe" << replaced;
    // The same inode and creation time, or generation: the same file, not written to.
    QTest::newRow("renamed away and back on tmpfs") << "tmpfs" << "renamed" << "1:";
    QTest::newRow("renamed away and back on ext4") << "ext4" << "renamed" << "1:";
}

void TestFileTime::undoLeavesWhatChangedSinceTheRun()
{
    // The time undo writes the old times back only onto the file the run left,
    // as the run left it: a file written to since keeps its times everywhere, and
    // what took its place is never written to.
    QFETCH(QString, fileSystem);
    QFETCH(QString, edit);
    if (!workUnder(fileSystem == "tmpfs" ? QStringLiteral("/dev/shm") : QDir::tempPath()))
        QSKIP("No such folder");
    QScopedPointer<CNoBirthTimeFileSystem> coarse(
        fileSystem == "small inodes" || fileSystem == "overlay"
            ? new CNoBirthTimeFileSystem(fileSystem == "small inodes", CNoBirthTimeFileSystem::kHourNs)
            : nullptr);
    changeListedToOption();
    if (QTest::currentTestFailed())
        return;
    bool blReused = true;
    if (edit == "longer") {
        QVERIFY(TestFiles::write(path("b"), "BB"));
    } else if (edit == "as long") {
        QVERIFY(TestFiles::writeInPlace(path("b"), "W"));
    } else if (edit == "pipe") {
        QVERIFY(TestFiles::remakeOnItsInode(path("b"), "b|", blReused));
    } else {
        QVERIFY(QFile::rename(path("b"), path("b.away")));
        QVERIFY(QFile::rename(path("b.away"), path("b")));
    }
    TestFiles::OwnTimes stBefore;
    QVERIFY(TestFiles::ownTimes(path("b"), stBefore));

    QVERIFY(undo());
    if (!blReused)
        QCOMPARE(undoneAs("b"), QStringLiteral("3:Another entry is now at this path; left untouched"));
    else
        QTEST(undoneAs("b"), "result");
    TestFiles::OwnTimes stAfter;
    QVERIFY(TestFiles::ownTimes(path("b"), stAfter));
    QFETCH(QString, result);
    if (result == "1:")
        QCOMPARE(QFileInfo(path("b")).lastModified(), kBefore);
    else
        QCOMPARE(stAfter.writeNs, stBefore.writeNs);
    if (edit != "pipe")
        QCOMPARE(TestFiles::read(path("b")), edit == "longer" ? QByteArray("BB") : edit == "as long" ? "W" : "B");
    QCOMPARE(QFileInfo(path("a")).lastModified(), kBefore);
    QCOMPARE(QFileInfo(path("c")).lastModified(), kBefore);
    if (edit == "pipe")
        QVERIFY(QFile::remove(path("b")));
    if (!blReused)
        QSKIP("This file system never gave the freed inode to the next entry");
}

void TestFileTime::failureCodes()
{
    listFiles();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    {
        CFakeFileSystem fake;
        fake.failWith("setFileTimes", "/a", 32);
        fake.failWith("setFileTimes", "/b", 5);
        QVERIFY(change());
    }
    QCOMPARE(rowStatus(*m_table, 0), QString("3:File is occupied"));
    QCOMPARE(rowStatus(*m_table, 1), QString("3:Access is denied"));
    QCOMPARE(rowStatus(*m_table, 2), QString("2"));
    QCOMPARE(m_worker->failedCount(), 2);
    QCOMPARE(rec.undoStack.top().size(), 1);

    CFakeFileSystem fake;
    fake.failWith("setFileTimes", "/c", 2);
    QVERIFY(undo());
    QCOMPARE(rec.undoResults.top().value(path("c")).status, 3);
    QCOMPARE(rec.undoResults.top().value(path("c")).texts.value(0), QString("File doesn't exist"));
    QCOMPARE(QFileInfo(path("c")).lastModified(), kOption);
    QVERIFY(rec.undoStack.isEmpty());
}

void TestFileTime::folderTimes()
{
    // Business type 4: the folder's own times change, nothing inside it does.
    m_table = &m_tables->table(BusinessDirTime);
    resetTable(*m_table);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/in=I"}));
    QFile file(path("d/in"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(kBefore, QFileDevice::FileModificationTime));
    file.close();
    const QDateTime dtFolder = QFileInfo(path("d")).lastModified();
    listEntry(*m_table, path("d"));
    TimeAttrOperParam &rec = dirTimeAttrParam();
    rec.ruleFlags = EmRuleFlag::Times;
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::changeFileAttr, *m_table, &FileInfoOperator::changeFileAttrFinished));
    QCOMPARE(rowStatus(*m_table, 0), QString("2"));
    QCOMPARE(QFileInfo(path("d")).lastModified(), kOption);
    QCOMPARE(QFileInfo(path("d/in")).lastModified(), kBefore);

    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::undoChangeFileAttr, *m_table, &FileInfoOperator::undoChangeFileAttrFinished));
    QCOMPARE(rec.undoResults.top().value(path("d")).status, 1);
    QCOMPARE(QFileInfo(path("d")).lastModified().toSecsSinceEpoch(), dtFolder.toSecsSinceEpoch());
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"d/", "d/in=I"}));
    QCOMPARE(QFileInfo(path("d/in")).lastModified(), kBefore);
}

void TestFileTime::undoneOnADiskMountedAgain_data()
{
    QTest::addColumn<bool>("folders");      // the folder table's run, else the file table's
    QTest::addColumn<bool>("uuid");         // the disk's UUID can be read
    QTest::addColumn<bool>("numbersLast");  // an ext4 stick, not FAT
    QTest::addColumn<QString>("edit");      // of file b on the disk mounted again, before the undo
    QTest::addColumn<QString>("result");    // of b
    QTest::addColumn<QString>("others");    // of a and c
    QTest::addColumn<bool>("waits");        // the undo of b is still to come

    const QString unknownDisk = QStringLiteral("3:The disk's device number changed and its identity cannot be read, "
                                               "so nothing proves it is the disk of the run; left untouched, the "
                                               "undo can be tried again");
    const QString written = QStringLiteral("3:This disk does not keep entry numbers and the file's size or last "
                                           "write time is no longer what the run left, so nothing proves it is "
                                           "that file; left untouched, the undo can be tried again");
    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    for (const bool blFolders : {false, true}) {
        const char *szKind = blFolders ? "folders" : "files";
        QTest::addRow("%s on FAT", szKind) << blFolders << true << false << "" << "1:" << "1:" << false;
        QTest::addRow("%s on FAT, disk unknown", szKind)
            << blFolders << false << false << "" << unknownDisk << unknownDisk << true;
        QTest::addRow("%s on ext4", szKind) << blFolders << true << true << "" << "1:" << "1:" << false;
        QTest::addRow("%s on ext4, disk unknown", szKind)
            << blFolders << false << true << "" << unknownDisk << unknownDisk << true;
    }
    QTest::newRow("file on FAT written since, longer") << false << true << false << "longer" << written << "1:"
                                                       << true;
    QTest::newRow("file on FAT written since, as long") << false << true << false << "as long" << written << "1:"
                                                        << true;
    QTest::newRow("file on ext4 written since") << false << true << true << "longer" << changed << "1:" << false;
}

void TestFileTime::undoneOnADiskMountedAgain()
{
    // The run changes the times on a stick, which is plugged in again (another
    // device number; on FAT every entry numbered anew): the undo knows the disk by
    // its UUID and, where numbers do not last, each entry by its name, kind, size
    // and the time the run set. What nothing proves is left, its row says why, and
    // its undo waits for a later one.
    QFETCH(bool, folders);
    QFETCH(bool, uuid);
    QFETCH(bool, numbersLast);
    QFETCH(QString, edit);
    CRemountedFileSystem stick(uuid, numbersLast);
    if (folders) {
        m_table = &m_tables->table(BusinessDirTime);
        resetTable(*m_table);
        m_rec = &dirTimeAttrParam();
    }
    changeToOption({"a", "b", "c"}, folders);
    if (QTest::currentTestFailed())
        return;
    stick.remount();
    if (edit == "longer")
        QVERIFY(TestFiles::write(path("b"), "bb"));
    else if (edit == "as long")
        QVERIFY(TestFiles::writeInPlace(path("b"), "B"));
    TestFiles::OwnTimes stEdited;
    QVERIFY(TestFiles::ownTimes(path("b"), stEdited));

    QVERIFY(undo());
    QFETCH(QString, result);
    QFETCH(QString, others);
    QCOMPARE(undoneAs("b"), result);
    QCOMPARE(undoneAs("a"), others);
    QCOMPARE(undoneAs("c"), others);
    for (const QString &szName : QStringList{"a", "c"})
        QCOMPARE(QFileInfo(path(szName)).lastModified(), others == "1:" ? kBefore : kOption);
    TestFiles::OwnTimes stAfter;
    QVERIFY(TestFiles::ownTimes(path("b"), stAfter));
    if (result == "1:")
        QCOMPARE(QFileInfo(path("b")).lastModified(), kBefore);
    else
        QCOMPARE(stAfter.writeNs, stEdited.writeNs);
    QFETCH(bool, waits);
    const int nWaiting = (waits ? 1 : 0) + (others == "1:" ? 0 : 2);
    QCOMPARE(m_worker->waitingCount(), nWaiting);
    QCOMPARE(m_rec->undoStack.size(), nWaiting ? 1 : 0);
    if (!waits)
        return;

    // Left for later, not used up: once b holds again what the run left, its undo goes through.
    QCOMPARE(m_rec->undoStack.top().size(), nWaiting);
    if (!edit.isEmpty()) {
        QVERIFY(TestFiles::write(path("b"), "b"));
        TestFiles::OwnTimes stAsLeft;
        stAsLeft.writeNs = stAsLeft.accessNs = kOption.toMSecsSinceEpoch() * 1000000;
        QVERIFY(TestFiles::putOwnTimes(path("b"), stAsLeft));
    }
    QVERIFY(undo());
    QCOMPARE(undoneAs("b"), edit.isEmpty() ? result : QStringLiteral("1:"));
    QCOMPARE(m_rec->undoStack.size(), edit.isEmpty() ? 1 : 0);
}

void TestFileTime::undoneOnARealStickPluggedInAgain_data()
{
    QTest::addColumn<bool>("exfat"); // else FAT
    QTest::addColumn<bool>("folders");
    for (const bool blExFat : {true, false}) {
        for (const bool blFolders : {false, true})
            QTest::addRow("%s, %s", blFolders ? "folders" : "files", blExFat ? "exFAT" : "FAT") << blExFat << blFolders;
    }
}

void TestFileTime::undoneOnARealStickPluggedInAgain()
{
    // The run changes the times of files or folders on a stick; the stick is
    // plugged in again (another loop device: another device number, every entry
    // numbered anew) and the undo gives each its times back.
    QFETCH(bool, exfat);
    QFETCH(bool, folders);
    CFatMount stick(exfat ? CFatMount::EmKind::ExFat : CFatMount::EmKind::Fat);
    if (!stick.isMounted())
        QSKIP("No FAT or exFAT loop mount possible here (it takes root and a driver)");
    QVERIFY(workUnder(stick.path()));
    // Its folder goes while the stick is still mounted, whatever the outcome.
    const auto leaveStick = qScopeGuard([this] { m_dir.reset(new QTemporaryDir); });
    if (folders) {
        m_table = &m_tables->table(BusinessDirTime);
        resetTable(*m_table);
        m_rec = &dirTimeAttrParam();
    }
    const QStringList names{"a", "b"};
    changeToOption(names, folders);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(stick.mountAgain());

    QVERIFY(undo());
    for (const QString &szName : names) {
        QCOMPARE(undoneAs(szName), QStringLiteral("1:"));
        QCOMPARE(QFileInfo(path(szName)).lastModified(), kBefore);
    }
    QVERIFY(m_rec->undoStack.isEmpty());
}

void TestFileTime::undecodableNameUntouched()
{
    // A GBK name reads back as the text of its valid UTF-8 look-alike beside it:
    // the row must not change the look-alike's times instead.
    listFiles();
    const QByteArray szGbk("\xb0\xa1");
    const QString szRead = QFile::decodeName(szGbk);
    QVERIFY(TestFiles::writeRawName(m_dir->path(), szGbk, "G"));
    QVERIFY(TestFiles::writeRawName(m_dir->path(), szRead.toUtf8(), "U"));
    const QDateTime dtTwin = QFileInfo(path(szRead)).lastModified();
    listEntry(*m_table, path(szRead));
    TimeAttrOperParam &rec = fileTimeAttrParam();
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = kOption;
    QVERIFY(change());
    QCOMPARE(rowStatus(*m_table, 3), QString("3:File name is not UTF-8 encoded; left untouched"));
    QCOMPARE(rowStatus(*m_table, 0), QString("2"));
    QCOMPARE(QFileInfo(path(szRead)).lastModified(), dtTwin);
    QCOMPARE(TestFiles::readRawName(m_dir->path(), szGbk), QByteArray("G"));
    QCOMPARE(rec.undoStack.top().size(), 3);
}

QTEST_MAIN(TestFileTime)
#include "tst_filetime.moc"
