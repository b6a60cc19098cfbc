#include "CFileTable.h"
#include "CLinuxFileSystem.h"
#include "FileInfoOperator.h"
#include "FileSystem.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "WinError.h"
#include "platform/filesystem/PathLimits.h"
#include "support/CFakeFileSystem.h"
#include "support/CInterferedCopyFileSystem.h"
#include "support/ForeignOwner.h"
#include "support/WorkerFixture.h"
#include "support/WorkerTestSupport.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>

#include <cerrno>

using namespace WorkerTestSupport;

// Renaming, moving and copying through the real worker and window, on real
// folders: every run is checked on disk (names and contents), in the table
// and in the record's undo stack.
class TestRename : public QObject, CWorkerFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void inPlace_data();
    void inPlace();
    void nothingToDoTouchesNothing();
    void unmatchedRowIsLeftAsItWas_data();
    void unmatchedRowIsLeftAsItWas();
    void percentNamesRenumbered_data();
    void percentNamesRenumbered();
    void numberedNameTakenMeanwhile_data();
    void numberedNameTakenMeanwhile();
    void pathLength_data();
    void pathLength();
    void nameLength_data();
    void nameLength();
    void folderCopyPathTooLongInside();
    void modes_data();
    void modes();
    void settingsTakenWithRequest();
    void folderIntoItselfIsRefused_data();
    void folderIntoItselfIsRefused();
    void outputFolderUnusable_data();
    void outputFolderUnusable();
    void outputFolderRefusedSaysWhy_data();
    void outputFolderRefusedSaysWhy();
    void outputFolderOfAnotherUser_data();
    void outputFolderOfAnotherUser();
    void outputFolderSwappedAfterItsCheck_data();
    void outputFolderSwappedAfterItsCheck();
    void sourceFolderReplacedAfterTheListing_data();
    void sourceFolderReplacedAfterTheListing();
    void sourceFolderReplacedBetweenItsRows_data();
    void sourceFolderReplacedBetweenItsRows();
    void heldFolderSwappedWithinTheAct_data();
    void heldFolderSwappedWithinTheAct();
    void entrySwappedAtItsMoveGoesBack_data();
    void entrySwappedAtItsMoveGoesBack();
    void linkBelowTheHeldFolderNotFollowed_data();
    void linkBelowTheHeldFolderNotFollowed();
    void listedEntrySwappedForALinkAfterItsProof_data();
    void listedEntrySwappedForALinkAfterItsProof();
    void subFolderMadeOnlyForAnEntry_data();
    void subFolderMadeOnlyForAnEntry();
    void subFolderOfARunStoppedAtOnce();
    void failureCodes_data();
    void failureCodes();
    void moveWhoseCopyIsReplacedFails();
    void cancelInsideFolderCopy();
    void folderCopyFailingInside_data();
    void folderCopyFailingInside();
    void undecodableNames_data();
    void undecodableNames();
    void undecodableOutputFolder();
    void failedRunKeepsUndoStack();
    void rowOntoAListedEntryGoneFromTheDisk();

private:
    // Lists "old>new" rows under the temporary folder, runs the rename and
    // returns the status of each row.
    QStringList runRows(const QStringList &stRows);
    // Requests the rename while its record is locked, which parks the run before
    // it reads anything; runs fnWhileParked once the worker is busy, then lets it
    // go. True when it began and finished.
    bool runParked(const std::function<void()> &fnWhileParked);
};

void TestRename::initTestCase()
{
    makeTablesAndWorker();
}

void TestRename::init()
{
    QVERIFY(startOn(BusinessRenameFile));
    renameFileParam().ruleFlags = EmRuleFlag::NameRule;
}

void TestRename::cleanup()
{
    QVERIFY(clearFolder());
}

QStringList TestRename::runRows(const QStringList &stRows)
{
    for (const QString &szRow : stRows) {
        const QStringList stParts = szRow.split(QLatin1Char('>'));
        listEntry(*m_table, path(stParts.at(0)), stParts.at(1));
    }
    ++renameFileParam().runId;
    if (!runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished))
        return {QStringLiteral("no single finish signal")};
    QStringList stStatus;
    const CQFileRowStore &model = *m_table->model();
    for (int i = 0; i < model.rowCount(); ++i)
        stStatus << rowStatus(*m_table, i);
    return stStatus;
}

bool TestRename::runParked(const std::function<void()> &fnWhileParked)
{
    OperParam &rec = renameFileParam();
    CWorkerSignal finished(m_worker.data(), &FileInfoOperator::renameFinished);
    rec.mutex.lock();
    m_worker->enableOperation();
    m_worker->rename(*m_table);
    const bool blBusy = QTest::qWaitFor([&]() { return m_worker->isBusy(); }, 5000);
    fnWhileParked();
    rec.mutex.unlock();
    return blBusy && finished.waitFor();
}

void TestRename::rowOntoAListedEntryGoneFromTheDisk()
{
    // b is listed, then gone from the disk: a takes its name, and b's row, which
    // comes after, must find a's record there (its name already given), not b's,
    // and leave a's file where it went.
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B"}));
    listEntry(*m_table, path("a"), "b");
    listEntry(*m_table, path("b"), "c");
    QVERIFY(QFile::remove(path("b")));
    QVERIFY(runRows({}).at(0).startsWith(QLatin1Char('2')));
    QVERIFY(!QFileInfo::exists(path("c")));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"b=A"});
    QCOMPARE(renameFileParam().files.value(path("b")).fileName, QStringLiteral("b"));
}

void TestRename::inPlace_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<int>("batch"); // items of the pushed undo batch, 0 for none

    const QString exists = QStringLiteral("3:File already exist");
    const QString badName = QStringLiteral("3:Incorrect file name");
    QTest::newRow("plain") << QStringList{"a.txt=A"} << QStringList{"a.txt>b.txt"} << false
                           << QStringList{"b.txt=A"} << QStringList{"2"} << 1;
    const QString kept = QStringLiteral("5:Name unchanged; left as it was");
    QTest::newRow("same name") << QStringList{"a.txt=A"} << QStringList{"a.txt>a.txt"} << false
                               << QStringList{"a.txt=A"} << QStringList{kept} << 0;
    QTest::newRow("swap") << QStringList{"a.txt=A", "b.txt=B"} << QStringList{"a.txt>b.txt", "b.txt>a.txt"} << false
                          << QStringList{"a.txt=A", "b.txt=B"} << QStringList{exists, exists} << 0;
    QTest::newRow("swap renumbered") << QStringList{"a.txt=A", "b.txt=B"} << QStringList{"a.txt>b.txt", "b.txt>a.txt"}
                                     << true << QStringList{"a.txt=B", "b(1).txt=A"} << QStringList{"2", "2"} << 2;
    QTest::newRow("chain blocked") << QStringList{"a=A", "b=B"} << QStringList{"a>b", "b>c"} << false
                                   << QStringList{"a=A", "c=B"} << QStringList{exists, "2"} << 1;
    QTest::newRow("chain in order") << QStringList{"a=A", "b=B"} << QStringList{"b>c", "a>b"} << false
                                    << QStringList{"b=A", "c=B"} << QStringList{"2", "2"} << 2;
    QTest::newRow("3-cycle") << QStringList{"a=A", "b=B", "c=C"} << QStringList{"a>b", "b>c", "c>a"} << false
                             << QStringList{"a=A", "b=B", "c=C"} << QStringList{exists, exists, exists} << 0;
    QTest::newRow("3-cycle renumbered") << QStringList{"a=A", "b=B", "c=C"} << QStringList{"a>b", "b>c", "c>a"} << true
                                        << QStringList{"a=C", "b(1)=A", "c(1)=B"} << QStringList{"2", "2", "2"} << 3;
    QTest::newRow("same new name") << QStringList{"x.txt=X", "y.txt=Y", "z.txt=Z"}
                                   << QStringList{"x.txt>n.txt", "y.txt>n.txt", "z.txt>n.txt"} << false
                                   << QStringList{"n.txt=X", "y.txt=Y", "z.txt=Z"} << QStringList{"2", exists, exists} << 1;
    QTest::newRow("same new name renumbered") << QStringList{"x.txt=X", "y.txt=Y", "z.txt=Z"}
                                              << QStringList{"x.txt>n.txt", "y.txt>n.txt", "z.txt>n.txt"} << true
                                              << QStringList{"n(1).txt=Y", "n(2).txt=Z", "n.txt=X"}
                                              << QStringList{"2", "2", "2"} << 3;
    QTest::newRow("numbers taken on disk") << QStringList{"n.txt=O", "n(1).txt=P", "n(3).txt=Q", "x.txt=X", "y.txt=Y"}
                                           << QStringList{"x.txt>n.txt", "y.txt>n.txt"} << true
                                           << QStringList{"n(1).txt=P", "n(2).txt=X", "n(3).txt=Q", "n(4).txt=Y", "n.txt=O"}
                                           << QStringList{"2", "2"} << 2;
    // A second run that gives every entry the name of the first: each one that
    // bears the numbered name of its clash keeps it.
    QTest::newRow("own numbered names kept") << QStringList{"旅行.txt=A", "旅行(1).txt=B", "旅行(2).txt=C"}
                                             << QStringList{"旅行.txt>旅行.txt", "旅行(1).txt>旅行.txt",
                                                            "旅行(2).txt>旅行.txt"}
                                             << true << QStringList{"旅行(1).txt=B", "旅行(2).txt=C", "旅行.txt=A"}
                                             << QStringList{kept, kept, kept} << 0;
    QTest::newRow("no suffix renumbered") << QStringList{"a=A", "b=B"} << QStringList{"a>b"} << true
                                          << QStringList{"b(1)=A", "b=B"} << QStringList{"2"} << 1;
    QTest::newRow("folder") << QStringList{"d/in.txt=I", "d/sub/", "e.txt=E"} << QStringList{"d>e"} << false
                            << QStringList{"e.txt=E", "e/", "e/in.txt=I", "e/sub/"} << QStringList{"2"} << 1;
    // Invalid names never reach the disk, even with renumbering on.
    QTest::newRow("colon") << QStringList{"a=A"} << QStringList{"a>b:c"} << true
                           << QStringList{"a=A"} << QStringList{badName} << 0;
    QTest::newRow("dot dot") << QStringList{"d/a=A"} << QStringList{"d/a>.."} << true
                             << QStringList{"d/", "d/a=A"} << QStringList{badName} << 0;
    QTest::newRow("dot") << QStringList{"d/a=A"} << QStringList{"d/a>."} << true
                         << QStringList{"d/", "d/a=A"} << QStringList{badName} << 0;
    QTest::newRow("separator") << QStringList{"d/a=A"} << QStringList{"d/a>x/b"} << true
                               << QStringList{"d/", "d/a=A"} << QStringList{badName} << 0;
    QTest::newRow("backslash") << QStringList{"a=A"} << QStringList{"a>..\\b"} << true
                               << QStringList{"a=A"} << QStringList{badName} << 0;
    QTest::newRow("reserved") << QStringList{"a=A"} << QStringList{"a>con"} << true
                              << QStringList{"a=A"} << QStringList{badName} << 0;
    QTest::newRow("empty") << QStringList{"a=A"} << QStringList{"a>"} << true
                           << QStringList{"a=A"} << QStringList{badName} << 0;
    // A name with nothing before its extension would hide the file here.
    const QString noBase = QStringLiteral("3:The new name cannot be an extension alone");
    QTest::newRow("base emptied") << QStringList{"员工名单.txt=A", "名单.txt=B"}
                                  << QStringList{"员工名单.txt>.txt", "名单.txt>.txt"} << true
                                  << QStringList{"员工名单.txt=A", "名单.txt=B"} << QStringList{noBase, noBase} << 0;
    QTest::newRow("base emptied, two extensions") << QStringList{"名单.tar.gz=A"} << QStringList{"名单.tar.gz>.gz"}
                                                  << true << QStringList{"名单.tar.gz=A"} << QStringList{noBase} << 0;
    QTest::newRow("own empty base") << QStringList{".profile=P"} << QStringList{".profile>.bashrc"} << false
                                    << QStringList{".bashrc=P"} << QStringList{"2"} << 1;
    // A new leading dot would hide the entry here; one the entry has may stay.
    const QString hidden = QStringLiteral("3:A new name beginning with a dot would hide the entry");
    QTest::newRow("folder given a leading dot") << QStringList{"abc/"} << QStringList{"abc>.x"} << true
                                                << QStringList{"abc/"} << QStringList{hidden} << 0;
    QTest::newRow("two dots and the extension") << QStringList{"abc.txt=A"} << QStringList{"abc.txt>..txt"} << true
                                                << QStringList{"abc.txt=A"} << QStringList{hidden} << 0;
    QTest::newRow("two extensions left") << QStringList{"a.tar.gz=A"} << QStringList{"a.tar.gz>.tar.gz"} << true
                                         << QStringList{"a.tar.gz=A"} << QStringList{hidden} << 0;
    QTest::newRow("hidden folder renamed") << QStringList{".d/"} << QStringList{".d>.e"} << false
                                           << QStringList{".e/"} << QStringList{"2"} << 1;
    // A name the rules leave as it is needs no attempt, whatever it holds.
    QTest::newRow("unchanged name with a colon") << QStringList{"a:b=A"} << QStringList{"a:b>a:b"} << true
                                                 << QStringList{"a:b=A"} << QStringList{kept} << 0;
    QTest::newRow("invalid beside valid") << QStringList{"a=A", "b=B"} << QStringList{"a>x|y", "b>c"} << false
                                          << QStringList{"a=A", "c=B"} << QStringList{badName, "2"} << 1;
}

void TestRename::inPlace()
{
    QFETCH(QStringList, before);
    QFETCH(QStringList, rows);
    QFETCH(bool, autoRename);
    QFETCH(int, batch);
    QVERIFY(TestFiles::makeTree(m_dir->path(), before));
    operParamStore().autoRename = autoRename;

    QFETCH(QStringList, after);
    after.sort();
    QTEST(runRows(rows), "status");
    QCOMPARE(TestFiles::tree(m_dir->path()), after);

    OperParam &rec = renameFileParam();
    QCOMPARE(rec.undoStack.size(), batch ? 1 : 0);
    if (batch)
        QCOMPARE(rec.undoStack.top().size(), batch);
    QCOMPARE(m_worker->processedCount(), rows.size());
    QCOMPARE(m_worker->totalCount(), rows.size());

    // Each succeeded row shows and is keyed by its new path; failed rows keep theirs.
    const CQFileRowStore &model = *m_table->model();
    QCOMPARE(model.rowCount(), rows.size());
    int nFailed = 0;
    int nUnchanged = 0;
    for (int i = 0; i < model.rowCount(); ++i) {
        const QString szPath = cell(model, i, 0, FileTableLayout::PathRole).toString();
        QVERIFY2(rec.files.contains(szPath), qPrintable(szPath));
        QCOMPARE(rec.files.value(szPath).absoluteFilePath, szPath);
        QVERIFY(QFileInfo::exists(szPath));
        // Records hold the entry's names and times as the disk has them now.
        const FileInfo now = FileInfo::fromPath(szPath);
        QCOMPARE(rec.files.value(szPath).fileName, now.fileName);
        QCOMPARE(rec.files.value(szPath).completeBaseName, now.completeBaseName);
        QCOMPARE(rec.files.value(szPath).suffix, now.suffix);
        QCOMPARE(rec.files.value(szPath).lastModified, now.lastModified);
        QCOMPARE(rec.files.value(szPath).birthTime, now.birthTime);
        QCOMPARE(cell(model, i, 0, Qt::DisplayRole).toString(), QFileInfo(szPath).fileName());
        if (rowStatus(*m_table, i).startsWith(QLatin1String("3:")))
            ++nFailed;
        else if (rowStatus(*m_table, i).startsWith(QLatin1String("5:")))
            ++nUnchanged;
    }
    QCOMPARE(rec.files.size(), rows.size());
    QCOMPARE(m_worker->failedCount(), nFailed);
    // A row left as it was is neither a success nor a failure.
    QCOMPARE(m_worker->unchangedCount(), nUnchanged);
}

void TestRename::percentNamesRenumbered_data()
{
    TestFiles::addPercentNameRows();
}

void TestRename::percentNamesRenumbered()
{
    QFETCH(QString, base);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a.txt=A", base + ".txt=B"}));
    operParamStore().autoRename = true;
    QCOMPARE(runRows({"a.txt>" + base + ".txt"}), QStringList{"2"});
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{base + "(1).txt=A", base + ".txt=B"}));
    const QString szTarget = path(base + "(1).txt");
    const FileInfo done = renameFileParam().undoStack.top().value(0);
    QCOMPARE(done.newName, base + "(1).txt");
    QCOMPARE(done.newBaseName, base + "(1)");
    QCOMPARE(cell(*m_table->model(), 0, 0, FileTableLayout::PathRole).toString(), szTarget);
}

namespace {

// exFAT through FUSE: no rename that refuses a taken name and no hard links, so a
// move names its target only once it found the name free. Another program makes
// numbered names of its own there: it takes each one the run is about to give, as
// far as nTakes, just before the run's look at it.
class CNumberedNamesTakenFileSystem : public CLinuxFileSystem
{
public:
    // blThenAll: once it took its last, it holds every numbered name beyond.
    explicit CNumberedNamesTakenFileSystem(int nTakes, bool blThenAll = false)
        : m_takes(nTakes)
        , m_thenAll(blThenAll)
        , m_lpPrevious(setFileSystem(this))
    {
    }
    ~CNumberedNamesTakenFileSystem() override { setFileSystem(m_lpPrevious); }

    int taken = 0;

    int entryKind(const QString &szPath, EmEntryKind &emKind) override
    {
        if (m_thenAll && taken == m_takes && szPath.section('/', -1).contains('(')) {
            emKind = EmEntryKind::File;
            return WinError::Success;
        }
        return CLinuxFileSystem::entryKind(szPath, emKind);
    }

protected:
    // The disk has no such rename through descriptors either; the way by paths
    // that follows it is where the other program acts.
    int renameNoReplaceIn(int, const QByteArray &, int, const QByteArray &) override
    {
        errno = EINVAL;
        return -1;
    }
    int renameNoReplace(const QByteArray &, const QByteArray &szDst) override
    {
        if (taken < m_takes && szDst.contains('(') && TestFiles::write(QFile::decodeName(szDst), "theirs"))
            ++taken;
        errno = EINVAL;
        return -1;
    }
    int linkEntry(int, const QByteArray &, int, const QByteArray &) override
    {
        errno = EPERM;
        return -1;
    }

private:
    int m_takes;
    bool m_thenAll;
    IFileSystem *m_lpPrevious;
};

} // namespace

void TestRename::numberedNameTakenMeanwhile_data()
{
    QTest::addColumn<int>("takes");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("given"); // the name the entry bears after the run
    QTest::addColumn<bool>("thenAll");  // after its takes it holds every numbered name

    const QString szTookEach =
        "3:Another program took each free numbered name just before it could be given; left as it was";
    QTest::newRow("the first number taken") << 1 << "2" << "x(2).txt" << false;
    QTest::newRow("three numbers taken") << 3 << "2" << "x(4).txt" << false;
    QTest::newRow("every number taken") << 1000 << szTookEach << "a.txt" << false;
    // The search after the name taken meanwhile finds none free: the other
    // program is still what took them, no unknown error.
    QTest::newRow("no number free after one taken") << 1 << szTookEach << "a.txt" << true;
}

void TestRename::numberedNameTakenMeanwhile()
{
    // A clash is numbered automatically while another program makes the numbered
    // names: a name found free and taken before the rename moves on to the next
    // number, replacing none of the other program's files, and where every one
    // tried is taken, the row says so rather than an unknown error.
    QFETCH(int, takes);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a.txt=A", "x.txt=X"}));
    operParamStore().autoRename = true;
    QFETCH(bool, thenAll);
    CNumberedNamesTakenFileSystem exfat(takes, thenAll);
    QFETCH(QString, status);
    QCOMPARE(runRows({"a.txt>x.txt"}), QStringList{status});
    QFETCH(QString, given);
    QCOMPARE(TestFiles::read(path(given)), QByteArray("A"));
    QStringList stTheirs;
    for (int i = 1; i <= exfat.taken; ++i)
        stTheirs << QStringLiteral("x(%1).txt=theirs").arg(i);
    QStringList stAfter = QStringList{"x.txt=X", given + "=A"} + stTheirs;
    stAfter.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stAfter);
}

void TestRename::unmatchedRowIsLeftAsItWas_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("batch");
    // Matched by name from a rule file, a name without a row keeps its name: in
    // place that is no rename at all. Moved, it is moved under that name.
    QTest::newRow("in place") << 0 << QStringList{"5:Not matched; name kept", "2"}
                              << QStringList{"a.txt=A", "new.txt=B"} << 1;
    QTest::newRow("move") << 1 << QStringList{"2", "2"} << QStringList{"out/", "out/a.txt=A", "out/new.txt=B"} << 2;
}

void TestRename::unmatchedRowIsLeftAsItWas()
{
    QFETCH(int, mode);
    QFETCH(int, batch);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a.txt=A", "b.txt=B"}));
    OperParam &rec = renameFileParam();
    rec.saveAsType = fromCode<EmSaveAsType>(mode);
    rec.saveToDir = path("out");
    rec.unmatchedPaths.insert(path("a.txt"));
    QTEST(runRows({"a.txt>a.txt", "b.txt>new.txt"}), "status");
    QTEST(TestFiles::tree(m_dir->path()), "after");
    // Neither a success nor a failure, and nothing to undo.
    QCOMPARE(m_worker->unchangedCount(), mode == 0 ? 1 : 0);
    QCOMPARE(m_worker->failedCount(), 0);
    QCOMPARE(rec.undoStack.top().size(), batch);
}

void TestRename::nothingToDoTouchesNothing()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    renameFileParam().ruleFlags = 0;
    QCOMPARE(runRows({"a>b"}), QStringList{"-"});
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a=A"});
    QVERIFY(renameFileParam().undoStack.isEmpty());
    QCOMPARE(m_worker->processedCount(), 0);
    QCOMPARE(m_worker->totalCount(), 0);
    QCOMPARE(m_worker->failedCount(), 0);
}

void TestRename::pathLength_data()
{
    QTest::addColumn<int>("targetLength"); // bytes of the first target path
    QTest::addColumn<bool>("clash");       // the first target is taken: renumbered "(1)"
    QTest::addColumn<QString>("status");

    // The system takes paths of up to 4095 bytes, however deep their folder.
    const QString tooLong = QStringLiteral("3:File path is too long");
    QTest::newRow("deep folder") << 400 << false << "2";
    QTest::newRow("4095 bytes") << 4095 << false << "2";
    QTest::newRow("4096 bytes") << 4096 << false << tooLong;
    QTest::newRow("renumbered to 4095") << 4092 << true << "2";
    QTest::newRow("renumbered to 4096") << 4093 << true << tooLong;
}

void TestRename::pathLength()
{
    QFETCH(int, targetLength);
    QFETCH(bool, clash);
    QFETCH(QString, status);
    operParamStore().autoRename = true;
    // A deep folder, then a name of 104 bytes that brings the target to the length asked.
    const QString szFolder = TestFiles::makeDeepFolder(m_dir->path(), targetLength - 1 - 104);
    QVERIFY(!szFolder.isEmpty());
    const QString szName = QString(100, QLatin1Char('n')) + ".txt";
    QCOMPARE(szFolder.size() + 1 + szName.size(), targetLength);
    QVERIFY(TestFiles::write(szFolder + "/a.txt", "A"));
    if (clash)
        QVERIFY(TestFiles::write(szFolder + "/" + szName, "taken"));

    listEntry(*m_table, szFolder + "/a.txt", szName);
    ++renameFileParam().runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QCOMPARE(rowStatus(*m_table, 0), status);

    const QString szExpected = status == "2" ? (clash ? szFolder + "/" + szName.chopped(4) + "(1).txt" : szFolder + "/" + szName)
                                             : szFolder + "/a.txt";
    QCOMPARE(TestFiles::read(szExpected), QByteArray("A"));
    if (clash)
        QCOMPARE(TestFiles::read(szFolder + "/" + szName), QByteArray("taken"));
    QCOMPARE(QDir(szFolder).entryList(QDir::Files).size(), clash ? 2 : 1);
}

void TestRename::nameLength_data()
{
    QTest::addColumn<QString>("base"); // of the new name "base.txt"
    QTest::addColumn<bool>("clash");   // the new name is taken: renumbered "(1)"
    QTest::addColumn<QString>("status");

    // Names are held to the file system's 255 bytes, not to a count of characters.
    const QString tooLong = QStringLiteral("3:Name is too long");
    QTest::newRow("83 Chinese characters (253 bytes)") << QString(83, QChar(0x540d)) << false << "2";
    QTest::newRow("90 Chinese characters (274 bytes)") << QString(90, QChar(0x540d)) << false << tooLong;
    QTest::newRow("255 bytes") << QString(251, 'n') << false << "2";
    QTest::newRow("256 bytes") << QString(252, 'n') << false << tooLong;
    QTest::newRow("renumbered to 255 bytes") << QString(248, 'n') << true << "2";
    QTest::newRow("renumbered to 256 bytes") << QString(249, 'n') << true << tooLong;
}

void TestRename::nameLength()
{
    QFETCH(QString, base);
    QFETCH(bool, clash);
    QFETCH(QString, status);
    if (maxNameBytes(m_dir->path()) != 255)
        QSKIP("The temporary folder's file system does not take names of 255 bytes");
    operParamStore().autoRename = true;
    const QString szName = base + ".txt";
    QVERIFY(TestFiles::write(path("a.txt"), "A"));
    if (clash)
        QVERIFY(TestFiles::write(path(szName), "taken"));

    QCOMPARE(runRows({"a.txt>" + szName}), QStringList{status});
    QStringList stAfter{status == "2" ? (clash ? base + "(1).txt=A" : szName + "=A") : "a.txt=A"};
    if (clash)
        stAfter << szName + "=taken";
    stAfter.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stAfter);
}

void TestRename::folderCopyPathTooLongInside()
{
    // The copy itself fits, an entry deep inside it would not: nothing is made.
    const QString szInner = TestFiles::makeDeepFolder(path("src/d"), 3900);
    QVERIFY(!szInner.isEmpty());
    QVERIFY(TestFiles::write(szInner + "/f.txt", "F"));
    const QString szOut = TestFiles::makeDeepFolder(path("out"), m_dir->path().size() + 400);
    QVERIFY(!szOut.isEmpty());
    renameFileParam().saveAsType = EmSaveAsType::Copy;
    renameFileParam().saveToDir = szOut;
    operParamStore().autoCreateDir = false;

    CFakeFileSystem fake; // sees what is tried
    QCOMPARE(runRows({"src/d>e"}), QStringList{"3:File path is too long"});
    for (const QString &szCall : fake.calls())
        QVERIFY2(!szCall.startsWith("makeDir") && !szCall.startsWith("makeHeldDir") && !szCall.startsWith("copyFile"),
                 qPrintable(szCall));
    QVERIFY(QDir(szOut).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
    QCOMPARE(TestFiles::read(szInner + "/f.txt"), QByteArray("F"));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::modes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("productFolder");
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("status");

    QTest::newRow("move") << 1 << false << false << QStringList{"src/a.txt=A"} << QStringList{"src/a.txt>b.txt"}
                          << QStringList{"out/", "out/b.txt=A", "src/"} << QStringList{"2"};
    QTest::newRow("move product folder") << 1 << true << false << QStringList{"src/a.txt=A"} << QStringList{"src/a.txt>b.txt"}
                                         << QStringList{"out/", "out/Tolvane/", "out/Tolvane/b.txt=A", "src/"} << QStringList{"2"};
    QTest::newRow("move onto taken") << 1 << false << false << QStringList{"src/a.txt=A", "out/b.txt=B"}
                                     << QStringList{"src/a.txt>b.txt"}
                                     << QStringList{"out/", "out/b.txt=B", "src/", "src/a.txt=A"}
                                     << QStringList{"3:File already exist"};
    QTest::newRow("copy") << 2 << false << false << QStringList{"src/a.txt=A"} << QStringList{"src/a.txt>b.txt"}
                          << QStringList{"out/", "out/b.txt=A", "src/", "src/a.txt=A"} << QStringList{"2"};
    // Measured against the output folder's file system before anything is tried;
    // the output folder is made only for an entry that goes into it.
    const QString longName = QString(90, QChar(0x540d)) + ".txt";
    QTest::newRow("move, name too long") << 1 << false << false << QStringList{"src/a.txt=A"}
                                         << QStringList{"src/a.txt>" + longName}
                                         << QStringList{"src/", "src/a.txt=A"}
                                         << QStringList{"3:Name is too long"};
    QTest::newRow("copy, name too long") << 2 << false << false << QStringList{"src/a.txt=A"}
                                         << QStringList{"src/a.txt>" + longName}
                                         << QStringList{"src/", "src/a.txt=A"}
                                         << QStringList{"3:Name is too long"};
    QTest::newRow("copy onto taken renumbered") << 2 << false << true << QStringList{"src/a.txt=A", "out/b.txt=B"}
                                                << QStringList{"src/a.txt>b.txt"}
                                                << QStringList{"out/", "out/b(1).txt=A", "out/b.txt=B", "src/", "src/a.txt=A"}
                                                << QStringList{"2"};
    QTest::newRow("copy folder") << 2 << false << false
                                 << QStringList{"src/d/x=1", "src/d/sub/y=2", "src/d/.hidden=3", "src/d/l->x", "src/d/empty/"}
                                 << QStringList{"src/d>e"}
                                 << QStringList{"out/", "out/e/", "out/e/.hidden=3", "out/e/empty/", "out/e/l->out/e/x",
                                                "out/e/sub/", "out/e/sub/y=2", "out/e/x=1",
                                                "src/", "src/d/", "src/d/.hidden=3", "src/d/empty/", "src/d/l->src/d/x",
                                                "src/d/sub/", "src/d/sub/y=2", "src/d/x=1"}
                                 << QStringList{"2"};
    QTest::newRow("copy folder onto taken renumbered") << 2 << false << true << QStringList{"src/d/x=1", "out/e/x=old"}
                                                       << QStringList{"src/d>e"}
                                                       << QStringList{"out/", "out/e(1)/", "out/e(1)/x=1", "out/e/", "out/e/x=old",
                                                                      "src/", "src/d/", "src/d/x=1"}
                                                       << QStringList{"2"};
    QTest::newRow("copy folder onto taken") << 2 << false << false << QStringList{"src/d/x=1", "out/e/x=old"}
                                            << QStringList{"src/d>e"}
                                            << QStringList{"out/", "out/e/", "out/e/x=old", "src/", "src/d/", "src/d/x=1"}
                                            << QStringList{"3:File already exist"};
}

void TestRename::settingsTakenWithRequest()
{
    // The window may change the switches while a run waits or runs (the
    // settings dialog, another business type's run): the run keeps those of
    // its request.
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a.txt=A", "out/Tolvane/b.txt=B"}));
    OperParam &rec = renameFileParam();
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = path("out");
    operParamStore().autoCreateDir = true;
    operParamStore().autoRename = true;
    listEntry(*m_table, path("src/a.txt"), "b.txt");
    ++rec.runId;

    QVERIFY(runParked([]() {
        operParamStore().autoCreateDir = false;
        operParamStore().autoRename = false;
    }));
    QCOMPARE(rowStatus(*m_table, 0), QStringLiteral("2"));
    QCOMPARE(TestFiles::tree(m_dir->path()),
             (QStringList{"out/", "out/Tolvane/", "out/Tolvane/b(1).txt=A", "out/Tolvane/b.txt=B", "src/"}));
}

void TestRename::modes()
{
    QFETCH(int, mode);
    QFETCH(bool, productFolder);
    QFETCH(bool, autoRename);
    QFETCH(QStringList, before);
    QFETCH(QStringList, rows);
    QVERIFY(TestFiles::makeTree(m_dir->path(), before));
    OperParam &rec = renameFileParam();
    rec.saveAsType = fromCode<EmSaveAsType>(mode);
    rec.saveToDir = path("out");
    operParamStore().autoCreateDir = productFolder;
    operParamStore().autoRename = autoRename;

    QFETCH(QStringList, after);
    after.sort();
    const QString szOld = path(rows.first().section('>', 0, 0));
    QTEST(runRows(rows), "status");
    QCOMPARE(TestFiles::tree(m_dir->path()), after);

    const CQFileRowStore &model = *m_table->model();
    const bool blOk = rowStatus(*m_table, 0) == QLatin1String("2");
    const QString szShown = cell(model, 0, 0, FileTableLayout::PathRole).toString();
    if (!blOk || mode == 2) {
        // Failed rows and copies keep their entry, name, location and record.
        QCOMPARE(szShown, szOld);
        QCOMPARE(cell(model, 0, 2, Qt::DisplayRole).toString(),
                 QDir::toNativeSeparators(QFileInfo(szOld).absolutePath()) + QDir::separator());
        QCOMPARE(rec.files.keys(), QStringList{szOld});
        QVERIFY(rec.files.value(szOld).newName == rows.first().section('>', 1));
    } else {
        const QString szFolder = productFolder ? path("out/Tolvane") : path("out");
        QCOMPARE(QFileInfo(szShown).absolutePath(), szFolder);
        QCOMPARE(cell(model, 0, 2, Qt::DisplayRole).toString(), QDir::toNativeSeparators(szFolder) + QDir::separator());
        QCOMPARE(rec.files.keys(), QStringList{szShown});
        QCOMPARE(rec.files.value(szShown).absolutePath, szFolder);
        QVERIFY(rec.files.value(szShown).newName.isEmpty());
    }
    QCOMPARE(rec.undoStack.size(), blOk ? 1 : 0);
    if (blOk) {
        const FileInfo &item = rec.undoStack.top().first();
        QCOMPARE(item.absoluteFilePath, szOld);
        QCOMPARE(codeOf(item.saveAsType), mode);
        QCOMPARE(item.saveToDir, productFolder ? path("out/Tolvane") : path("out"));
    }
}

void TestRename::folderIntoItselfIsRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("after");
    QTest::newRow("move") << 1 << QStringList({"d/", "d/out/", "d/out/g=F", "d/x=1"});
    QTest::newRow("copy") << 2 << QStringList({"d/", "d/out/", "d/out/g=F", "d/x=1", "f=F"});
}

void TestRename::folderIntoItselfIsRefused()
{
    // The output folder may lie inside a listed folder: copying that folder would
    // walk into its own copy, moving it cannot be done.
    QFETCH(int, mode);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/x=1", "f=F"}));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path("d/out");
    QCOMPARE(runRows({"d>e", "f>g"}), QStringList({"3:Target folder lies inside the source folder", "2"}));
    QTEST(TestFiles::tree(m_dir->path()), "after");
}

void TestRename::outputFolderUnusable_data()
{
    QTest::addColumn<QString>("outputFolder"); // under the temporary folder unless empty
    QTest::addColumn<bool>("productFolder");
    QTest::addColumn<QString>("status");
    const QString failed = QStringLiteral("3:Created unsuccessfully");

    QTest::newRow("beneath a file") << "blocker/out" << false << failed;
    QTest::newRow("product folder beneath a file") << "blocker" << true << failed;
    QTest::newRow("none given") << "" << false << failed;
    QTest::newRow("relative") << "rel" << false << failed;
    // The level above is made, the output folder itself cannot be: the made level
    // goes again, and the rows say why, in the system's words.
    QTest::newRow("made a level, then a name too long")
        << "made/" + QString(256, QLatin1Char('n')) << false << "3:File path is too long";
}

void TestRename::outputFolderUnusable()
{
    QFETCH(QString, outputFolder);
    QFETCH(bool, productFolder);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "blocker=X"}));
    renameFileParam().saveAsType = EmSaveAsType::Move;
    renameFileParam().saveToDir = outputFolder.isEmpty() || outputFolder == "rel" ? outputFolder : path(outputFolder);
    operParamStore().autoCreateDir = productFolder;
    const QString szCurrent = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QFETCH(QString, status);
    const QStringList stStatus = runRows({"a>c", "b>d"});
    QDir::setCurrent(szCurrent);
    QCOMPARE(stStatus, QStringList({status, status}));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"a=A", "b=B", "blocker=X"}));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::outputFolderRefusedSaysWhy_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("subFolder"); // the automatic sub-folder is on
    QTest::addColumn<int>("code");       // of the system's refusal to make the output folder
    QTest::addColumn<QString>("status");
    const QString protectedText = QStringLiteral("3:The media is write protected");
    const QString deniedText = QStringLiteral("3:Access is denied");
    QTest::newRow("move, sub-folder, write-protected") << 1 << true << int(WinError::WriteProtect) << protectedText;
    QTest::newRow("move, sub-folder, denied") << 1 << true << int(WinError::AccessDenied) << deniedText;
    QTest::newRow("copy, sub-folder, write-protected") << 2 << true << int(WinError::WriteProtect) << protectedText;
    QTest::newRow("move, new folder, denied") << 1 << false << int(WinError::AccessDenied) << deniedText;
    QTest::newRow("copy, new folder, disk full")
        << 2 << false << (WinError::kForeignErrorBit | ENOSPC) << "3:Not enough space on the disk";
}

void TestRename::outputFolderRefusedSaysWhy()
{
    // An output folder the system will not make fails every row with the
    // system's reason, as a rename in place on that disk says it.
    QFETCH(int, mode);
    QFETCH(bool, subFolder);
    QFETCH(int, code);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "out/"}));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path(subFolder ? "out" : "out/new");
    operParamStore().autoCreateDir = subFolder;
    const auto cleanup = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    // As a read-only disk or a folder the user may not write refuses every way of making it.
    CFakeFileSystem fake;
    fake.failWith("makeHeldDir", "/out/", code);
    fake.failWith("makePath", "/out/", code);
    QFETCH(QString, status);
    QCOMPARE(runRows({"a>c", "b>d"}), QStringList({status, status}));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"a=A", "b=B", "out/"}));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::outputFolderOfAnotherUser_data()
{
    QTest::addColumn<bool>("subFolder");       // the automatic sub-folder is on
    QTest::addColumn<QString>("output");       // the folder chosen
    QTest::addColumn<QStringList>("before");   // made before the run; "!" first: given to another user
    QTest::addColumn<QString>("meanwhile");    // a missing level another user makes just before the run does
    QTest::addColumn<QString>("status");       // of the row "a>c"
    QTest::addColumn<QString>("shown");        // the path the row shows afterwards
    QTest::addColumn<QStringList>("after");

    // A shared output folder (sticky, or group-writable as team folders are). "%1"
    // in a status stands for the path of the level that is not the user's.
    const QString theirs = QStringLiteral("3:The folder %1 is another user's or a link; nothing was put into it");
    QTest::newRow("sub-folder another user made first")
        << true << "out" << QStringList{"out/", "!out/Tolvane/"} << "" << "2" << "out/Tolvane(1)/c"
        << QStringList{"out/", "out/Tolvane(1)/", "out/Tolvane(1)/c=A", "out/Tolvane/"};
    QTest::newRow("link in the sub-folder's place")
        << true << "out" << QStringList{"out/", "else/", "out/Tolvane->../else"} << "" << "2" << "out/Tolvane(1)/c"
        << QStringList{"else/", "out/", "out/Tolvane(1)/", "out/Tolvane(1)/c=A", "out/Tolvane->else"};
    QTest::newRow("its numbered other taken as well")
        << true << "out" << QStringList{"out/", "!out/Tolvane/", "out/Tolvane(1)=F"} << "" << "2" << "out/Tolvane(2)/c"
        << QStringList{"out/", "out/Tolvane(1)=F", "out/Tolvane(2)/", "out/Tolvane(2)/c=A", "out/Tolvane/"};
    QTest::newRow("the user's own sub-folder") << true << "out" << QStringList{"out/", "out/Tolvane/"} << "" << "2"
                                               << "out/Tolvane/c" << QStringList{"out/", "out/Tolvane/", "out/Tolvane/c=A"};
    QTest::newRow("sub-folder another user makes meanwhile")
        << true << "out" << QStringList{"out/"} << "out/Tolvane" << "2" << "out/Tolvane(1)/c"
        << QStringList{"out/", "out/Tolvane(1)/", "out/Tolvane(1)/c=A", "out/Tolvane/"};
    QTest::newRow("level another user makes meanwhile")
        << false << "out/new/deeper" << QStringList{"out/"} << "out/new" << theirs << "a"
        << QStringList{"a=A", "out/", "out/new/"};
}

void TestRename::outputFolderOfAnotherUser()
{
    // In a folder others may write, whatever another user put under a name the
    // program makes of the output path never receives the user's files: they go
    // into a numbered sub-folder of the user's own, and the row shows it, or the
    // row fails and names the folder.
    QFETCH(bool, subFolder);
    QFETCH(QString, output);
    QFETCH(QStringList, before);
    QFETCH(QString, meanwhile);
    if (!ForeignOwner::unavailable().isEmpty() && (!meanwhile.isEmpty() || !before.filter("!").isEmpty()))
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_dir->path());
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    for (const QString &szEntry : before) {
        const bool blTheirs = szEntry.startsWith('!');
        const QString szMade = szEntry.mid(blTheirs ? 1 : 0);
        QVERIFY(TestFiles::makeTree(m_dir->path(), {szMade}));
        QVERIFY(!blTheirs || ForeignOwner::give({path(szMade.section('/', 0, -2))}));
    }
    CFakeFileSystem fake;
    bool blMade = meanwhile.isEmpty();
    std::function<void(const QString &)> fnMake = [&](const QString &szPath) {
        if (szPath != path(meanwhile)) {
            fake.beforeNext("makeHeldDir", fnMake);
            return;
        }
        blMade = QDir().mkdir(szPath) && ForeignOwner::give({szPath});
    };
    if (!meanwhile.isEmpty())
        fake.beforeNext("makeHeldDir", fnMake);
    renameFileParam().saveAsType = EmSaveAsType::Move;
    renameFileParam().saveToDir = path(output);
    operParamStore().autoCreateDir = subFolder;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    QFETCH(QString, status);
    if (status.contains("%1"))
        status = status.arg(path(meanwhile));
    QCOMPARE(runRows({"a>c"}), QStringList{status});
    QVERIFY(blMade);
    QFETCH(QString, shown);
    QCOMPARE(cell(*m_table->model(), 0, 0, FileTableLayout::PathRole).toString(), path(shown));
    QTEST(TestFiles::tree(m_dir->path()), "after");
    if (status != "2")
        return;
    // Its undo takes the entry back and the folder made for it, never theirs.
    ++renameFileParam().runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::undo, *m_table, &FileInfoOperator::undoFinished));
    QStringList stUndone;
    for (const QString &szEntry : before)
        stUndone << szEntry.mid(szEntry.startsWith('!') ? 1 : 0).replace("->../", "->");
    if (!meanwhile.isEmpty())
        stUndone << meanwhile + '/';
    stUndone << "a=A";
    stUndone.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stUndone);
}

void TestRename::outputFolderSwappedAfterItsCheck_data()
{
    QTest::addColumn<int>("mode");      // 1 move, 2 copy
    QTest::addColumn<QString>("entry"); // the first row's entry: "a" a file, "d" a folder
    QTest::addColumn<QString>("act");   // the call the sub-folder is swapped just before
    QTest::addColumn<bool>("link");     // a link to another folder put in its place, else another folder

    for (const bool blLink : {true, false}) {
        const char *szPut = blLink ? "link" : "folder";
        QTest::addRow("move, %s", szPut) << 1 << "a" << "moveFile" << blLink;
        QTest::addRow("copy, %s", szPut) << 2 << "a" << "copyFile" << blLink;
        QTest::addRow("folder copy, %s", szPut) << 2 << "d" << "makeHeldDir" << blLink;
    }
}

void TestRename::outputFolderSwappedAfterItsCheck()
{
    // In a team folder another member renames the user's sub-folder away once the
    // run has checked it, and puts a link to a folder of theirs (or another folder)
    // under its name: none of the user's entries goes there, and the rows say the
    // folder is no longer the one checked.
    QFETCH(int, mode);
    QFETCH(QString, entry);
    QFETCH(QString, act);
    QFETCH(bool, link);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "d/x=X", "out/", "theirs/"}));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path("out");
    operParamStore().autoCreateDir = true;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    CFakeFileSystem fake;
    bool blSwapped = false;
    std::function<void(const QString &)> fnSwap = [&](const QString &szPath) {
        // The sub-folder itself is made by the same call: the act is the first inside it.
        if (!szPath.startsWith(path("out/Tolvane/"))) {
            fake.beforeNext(act, fnSwap);
            return;
        }
        blSwapped = QDir(path("out")).rename("Tolvane", "away")
                    && TestFiles::makeTree(m_dir->path(), {link ? "out/Tolvane->../theirs" : "out/Tolvane/"});
    };
    fake.beforeNext(act, fnSwap);
    const QString moved = QStringLiteral("3:The folder was moved or replaced after it was checked; nothing was put into it");
    QCOMPARE(runRows({entry + ">c", "b>e"}), QStringList({moved, moved}));
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::tree(path("theirs")), QStringList());
    QCOMPARE(TestFiles::tree(path("out/away")), QStringList());
    if (!link)
        QCOMPARE(TestFiles::tree(path("out/Tolvane")), QStringList());
    QCOMPARE(TestFiles::tree(m_dir->path()).filter(QRegularExpression("^[abd]")),
             QStringList({"a=A", "b=B", "d/", "d/x=X"}));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::sourceFolderReplacedAfterTheListing_data()
{
    QTest::addColumn<int>("mode"); // 0 in place, 1 move, 2 copy
    QTest::addColumn<bool>("link"); // a link to the user's private folder put in its place, else another's folder

    for (const bool blLink : {true, false}) {
        const char *szPut = blLink ? "link to the private folder" : "another member's folder";
        QTest::addRow("in place, %s", szPut) << 0 << blLink;
        QTest::addRow("move, %s", szPut) << 1 << blLink;
        QTest::addRow("copy, %s", szPut) << 2 << blLink;
    }
}

void TestRename::sourceFolderReplacedAfterTheListing()
{
    // Another member renames the listed team folder away after the listing and
    // puts under its name a link to the user's private folder, or a folder of
    // theirs, holding a file of the listed name: only the entry the user listed
    // is ever renamed, moved or copied; the row says another is there now.
    QFETCH(int, mode);
    QFETCH(bool, link);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/in/report.txt=R", "private/report.txt=P",
                                                "theirs/report.txt=T", "out/"}));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path("out");
    listEntry(*m_table, path("team/in/report.txt"), "new.txt");
    QVERIFY(QDir(path("team")).rename("in", "away"));
    if (link)
        QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/in->../private"}));
    else
        QVERIFY(QDir(m_dir->path()).rename("theirs", "team/in"));
    ++renameFileParam().runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QCOMPARE(rowStatus(*m_table, 0), "3:" + replacedSinceText());
    QStringList after{"out/", "private/", "private/report.txt=P", "team/", "team/away/", "team/away/report.txt=R"};
    if (link)
        after << "team/in->private" << "theirs/" << "theirs/report.txt=T";
    else
        after << "team/in/" << "team/in/report.txt=T";
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::sourceFolderReplacedBetweenItsRows_data()
{
    QTest::addColumn<int>("mode"); // 0 in place, 1 move, 2 copy
    QTest::addColumn<QString>("act"); // the call of the first row's that another member follows

    QTest::newRow("in place") << 0 << "moveFile";
    QTest::newRow("move") << 1 << "moveFile";
    QTest::newRow("copy") << 2 << "copyFile";
}

void TestRename::sourceFolderReplacedBetweenItsRows()
{
    // Rows of one folder come apart in the view, a row of another folder between
    // them. Once the first is done, another member renames the team folder away
    // and puts one of theirs under its name, holding a file of the third row's
    // name: the folder held again for the third row is not the one the run held
    // first, and the row says the folder moved, not that another entry is there.
    QFETCH(int, mode);
    QFETCH(QString, act);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/in/a=A", "team/in/c=C", "other/b=B", "out/"}));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path("out");
    CFakeFileSystem fake;
    bool blReplaced = false;
    fake.afterNext(act, [&](const QString &) {
        blReplaced = QDir(path("team")).rename("in", "away") && TestFiles::makeTree(path("team"), {"in/c=T"});
    });
    const QStringList stStatus = runRows({"team/in/a>x", "other/b>y", "team/in/c>z"});
    QVERIFY(blReplaced);
    QCOMPARE(stStatus.value(1), "2");
    QCOMPARE(stStatus.value(2), "3:" + folderMovedText());
    QCOMPARE(TestFiles::tree(path("team/in")), QStringList{"c=T"});
    QVERIFY(TestFiles::tree(path("team/away")).contains("c=C"));
}

void TestRename::heldFolderSwappedWithinTheAct_data()
{
    QTest::addColumn<QString>("entry");         // the first row's entry: "a" a file, "d" a folder holding x, "n" an empty one
    QTest::addColumn<QString>("output");        // the folder chosen; the run makes Tolvane in it
    QTest::addColumn<QString>("act");           // the call the swap happens within
    QTest::addColumn<QString>("at");            // that call's target
    QTest::addColumn<QString>("swapped");       // the folder another member swaps for a link to theirs
    QTest::addColumn<QStringList>("theirsHeld"); // what their folder holds

    QTest::newRow("file copy") << "a" << "out" << "copyFile" << "out/Tolvane/c" << "out/Tolvane" << QStringList{};
    QTest::newRow("folder copy, its folder made")
        << "n" << "out" << "makeHeldDir" << "out/Tolvane/c" << "out/Tolvane" << QStringList{};
    // Their folder holds one named as the copy's: a file copied into it by its path would land there.
    QTest::newRow("folder copy, a file copied into it")
        << "d" << "out" << "copyFile" << "out/Tolvane/c/x" << "out/Tolvane" << QStringList{"c/"};
    QTest::newRow("output folder made in the level made above it")
        << "a" << "out/new" << "makeHeldDir" << "out/new/Tolvane" << "out/new" << QStringList{};
}

void TestRename::heldFolderSwappedWithinTheAct()
{
    // Another member swaps a folder the run holds for a link to a folder of
    // theirs after every look at it, just as a copy or a folder is about to be
    // made in it: nothing of the user's lands in their folder, and the rows from
    // then on say the folder is no longer the one checked.
    QFETCH(QString, entry);
    QFETCH(QString, output);
    QFETCH(QString, act);
    QFETCH(QString, at);
    QFETCH(QString, swapped);
    QFETCH(QStringList, theirsHeld);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "d/x=X", "n/", "out/", "theirs/"}));
    QVERIFY(TestFiles::makeTree(path("theirs"), theirsHeld));
    renameFileParam().saveAsType = EmSaveAsType::Copy;
    renameFileParam().saveToDir = path(output);
    operParamStore().autoCreateDir = true;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    CFakeFileSystem fake;
    bool blSwapped = false;
    const auto fnSwap = [&](const QString &) {
        blSwapped = QDir().rename(path(swapped), path(swapped) + "~away")
                    && QFile::link(path("theirs"), path(swapped));
    };
    std::function<void(const QString &)> fnFind = [&](const QString &szPath) {
        if (szPath == path(at))
            fake.beforeNext("openFolderToMakeIn", fnSwap);
        else
            fake.beforeNext(act, fnFind);
    };
    fake.beforeNext(act, fnFind);
    const QString moved = QStringLiteral("3:The folder was moved or replaced after it was checked; nothing was put into it");
    const QStringList stStatus = runRows({entry + ">c", "b>e"});
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::tree(path("theirs")), theirsHeld);
    // The act begun still goes into the folder held, wherever it is now.
    QVERIFY2(stStatus.at(0) == "2" || stStatus.at(0) == moved, qPrintable(stStatus.at(0)));
    QCOMPARE(stStatus.at(1), moved);
    QCOMPARE(TestFiles::tree(m_dir->path()).filter(QRegularExpression("^[abdn]")),
             QStringList({"a=A", "b=B", "d/", "d/x=X", "n/"}));
}

void TestRename::listedEntrySwappedForALinkAfterItsProof_data()
{
    QTest::addColumn<QString>("entry");   // listed in the team folder, copied to out/c
    QTest::addColumn<QString>("act");     // the call just before which another member swaps it
    QTest::addColumn<QString>("at");      // that call's path
    QTest::addColumn<QString>("swapped"); // in the team folder: put aside, a link to the private entry in its place
    QTest::addColumn<QString>("status");

    const QString changed = QStringLiteral("3:The file changed while it was being moved or copied; it was left as it was");
    QTest::newRow("file copy") << "report.txt" << "copyFile" << "out/c" << "report.txt" << "3:" + replacedSinceText();
    QTest::newRow("folder copy, the folder itself") << "d" << "holdFolderIn" << "team/d" << "d" << changed;
    QTest::newRow("folder copy, a file inside it") << "d" << "copyFile" << "out/c/x" << "d/x" << changed;
    QTest::newRow("folder copy, a link inside it") << "d" << "makeLink" << "out/c/l" << "d/l" << changed;
}

void TestRename::listedEntrySwappedForALinkAfterItsProof()
{
    // The run proves the listed entry of a team folder, then another member
    // swaps it for a link to the user's private file (or folder) just before
    // the copy reads it: nothing private lands in the output folder, the link is
    // never followed, and the row fails.
    QFETCH(QString, entry);
    QFETCH(QString, act);
    QFETCH(QString, at);
    QFETCH(QString, swapped);
    QVERIFY(TestFiles::makeTree(m_dir->path(),
                                {"team/report.txt=R", "team/d/x=X", "team/d/l->x", "private/secret.txt=PRIVATE", "out/"}));
    QVERIFY(QFile::setPermissions(path("private/secret.txt"), QFile::ReadOwner | QFile::WriteOwner));
    renameFileParam().saveAsType = EmSaveAsType::Copy;
    renameFileParam().saveToDir = path("out");
    const QString szSwapped = path("team/" + swapped);
    const QString szPrivate = path(swapped == "d" ? "private" : "private/secret.txt");
    CFakeFileSystem fake;
    bool blSwapped = false;
    std::function<void(const QString &)> fnSwap = [&](const QString &szPath) {
        if (szPath != path(at)) {
            fake.beforeNext(act, fnSwap);
            return;
        }
        blSwapped = QDir().rename(szSwapped, szSwapped + "~away") && QFile::link(szPrivate, szSwapped);
    };
    fake.beforeNext(act, fnSwap);
    QTEST(runRows({"team/" + entry + ">c"}).value(0), "status");
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::tree(path("out")), QStringList());
    QCOMPARE(TestFiles::read(path("private/secret.txt")), QByteArray("PRIVATE"));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::entrySwappedAtItsMoveGoesBack_data()
{
    QTest::addColumn<int>("mode");    // EmSaveAsType: renamed in place, or moved to out/
    QTest::addColumn<QString>("put"); // under the listed entry's name at the very move (makeTree's notation)
    QTest::addColumn<QString>("left"); // the same as the tree is read

    for (const EmSaveAsType emMode : {EmSaveAsType::InPlace, EmSaveAsType::Move}) {
        const char *szMode = emMode == EmSaveAsType::InPlace ? "in place" : "moved";
        QTest::addRow("%s, a link to a private file", szMode)
            << int(emMode) << "team/a->../private/secret.txt" << "team/a->private/secret.txt";
        QTest::addRow("%s, their file", szMode) << int(emMode) << "team/a=T" << "team/a=T";
        QTest::addRow("%s, their folder", szMode) << int(emMode) << "team/a/" << "team/a/";
    }
}

void TestRename::entrySwappedAtItsMoveGoesBack()
{
    // The run proves the listed entry, then another member of the team folder
    // puts an entry of theirs under its name at the very move: what the
    // rename moved is not the entry proven, so it goes back under its name,
    // replacing nothing, and the row fails; nothing goes to the undo.
    QFETCH(int, mode);
    QFETCH(QString, put);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/a=A", "private/secret.txt=PRIVATE", "out/"}));
    renameFileParam().saveAsType = EmSaveAsType(mode);
    renameFileParam().saveToDir = path("out");
    CFakeFileSystem fake;
    bool blSwapped = false;
    fake.beforeNext("moveFile", [&](const QString &) {
        blSwapped = QDir(path("team")).rename("a", "a~away") && TestFiles::makeTree(m_dir->path(), {put});
    });
    QCOMPARE(runRows({"team/a>c"}), QStringList{"3:" + replacedSinceText()});
    QVERIFY(blSwapped);
    QFETCH(QString, left);
    QStringList stExpected{"out/", "private/", "private/secret.txt=PRIVATE", "team/", "team/a~away=A", left};
    stExpected.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stExpected);
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::linkBelowTheHeldFolderNotFollowed_data()
{
    QTest::addColumn<QString>("replaced"); // the level made below the held output folder, replaced by a link

    QTest::newRow("the folder copied") << "out/Tolvane/c";
    QTest::newRow("a folder inside it") << "out/Tolvane/c/s";
}

void TestRename::linkBelowTheHeldFolderNotFollowed()
{
    // A folder copy makes its levels below the held output folder; another member
    // replaces one just made by a link to a folder of theirs: the copy goes on
    // only through folders, never through the link, and the row says why it stopped.
    QFETCH(QString, replaced);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/s/x=X", "out/", "theirs/"}));
    renameFileParam().saveAsType = EmSaveAsType::Copy;
    renameFileParam().saveToDir = path("out");
    operParamStore().autoCreateDir = true;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    CFakeFileSystem fake;
    bool blReplaced = false;
    std::function<void(const QString &)> fnReplace = [&](const QString &szPath) {
        if (szPath != path(replaced)) {
            fake.afterNext("makeHeldDir", fnReplace);
            return;
        }
        blReplaced = QDir().rename(szPath, szPath + "~away") && QFile::link(path("theirs"), szPath);
    };
    fake.afterNext("makeHeldDir", fnReplace);
    QCOMPARE(runRows({"d>c"}),
             QStringList{"3:The folder was moved or replaced after it was checked; nothing was put into it"});
    QVERIFY(blReplaced);
    QCOMPARE(TestFiles::tree(path("theirs")), QStringList());
    QCOMPARE(TestFiles::tree(path("d")), QStringList({"s/", "s/x=X"}));
}

void TestRename::subFolderMadeOnlyForAnEntry_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("gone"); // listed entries removed before the run
    QTest::addColumn<QStringList>("status");
    QTest::addColumn<QStringList>("after");

    const QString badName = QStringLiteral("3:Incorrect file name");
    const QString gone = QStringLiteral("3:File doesn't exist");
    QTest::newRow("every name refused") << QStringList{"src/a>x|y", "src/b>"} << QStringList{}
                                        << QStringList{badName, badName}
                                        << QStringList{"out/", "src/", "src/a=A", "src/b=B"};
    QTest::newRow("every entry gone") << QStringList{"src/a>x", "src/b>y"} << QStringList{"src/a", "src/b"}
                                      << QStringList{gone, gone} << QStringList{"out/", "src/"};
    QTest::newRow("one entry moved") << QStringList{"src/a>x", "src/b>y"} << QStringList{"src/a"}
                                     << QStringList{gone, "2"}
                                     << QStringList{"out/", "out/Tolvane/", "out/Tolvane/y=B", "src/"};
}

void TestRename::subFolderMadeOnlyForAnEntry()
{
    // The automatic sub-folder is made for the first entry that goes into it; a
    // run where none did leaves no empty folder behind.
    QFETCH(QStringList, rows);
    QFETCH(QStringList, gone);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/b=B", "out/"}));
    renameFileParam().saveAsType = EmSaveAsType::Move;
    renameFileParam().saveToDir = path("out");
    operParamStore().autoCreateDir = true;
    for (const QString &szRow : rows)
        listEntry(*m_table, path(szRow.section('>', 0, 0)), szRow.section('>', 1));
    for (const QString &szGone : gone)
        QVERIFY(QFile::remove(path(szGone)));
    const QStringList stStatus = runRows({});
    operParamStore().autoCreateDir = false;
    QTEST(stStatus, "status");
    QTEST(TestFiles::tree(m_dir->path()), "after");
}

void TestRename::subFolderOfARunStoppedAtOnce()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "out/"}));
    OperParam &rec = renameFileParam();
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = path("out");
    operParamStore().autoCreateDir = true;
    const auto restore = qScopeGuard([]() { operParamStore().autoCreateDir = false; });
    listEntry(*m_table, path("src/a"), "b");
    ++rec.runId;

    // Stopped while the run waits for its record: it begins stopped.
    QVERIFY(runParked([this]() { m_worker->disableOperation(); }));
    QCOMPARE(m_worker->processedCount(), 0);
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"out/", "src/", "src/a=A"}));
}

void TestRename::failureCodes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("pathPart"); // of the failing call's first path
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");

    QTest::newRow("denied") << 0 << "moveFile" << "/a" << 5 << "3:Access is denied";
    // The system's reason, as it gave it.
    QTest::newRow("read-only disk") << 0 << "moveFile" << "/a" << WinError::fromErrno(EROFS)
                                    << "3:The media is write protected";
    QTest::newRow("not permitted") << 1 << "moveFile" << "/a" << WinError::fromErrno(EPERM)
                                   << "3:Operation not permitted";
    QTest::newRow("a program being run") << 0 << "moveFile" << "/a" << WinError::fromErrno(ETXTBSY)
                                         << "3:File is a program being run";
    QTest::newRow("copy onto a read-only disk") << 2 << "copyFile" << "/a" << WinError::fromErrno(EROFS)
                                                << "3:The media is write protected";
    // What the move itself found: the source was written into or replaced meanwhile.
    QTest::newRow("source changed while moved")
        << 1 << "moveFile" << "/a" << int(WinError::SourceChanged)
        << "3:The file changed while it was being moved or copied; it was left as it was";
    QTest::newRow("link rewritten while copied") << 2 << "copyFile" << "/a" << int(WinError::LinkRewritten)
                                                 << "3:The link was rewritten while it was being copied";
    QTest::newRow("not a regular file") << 2 << "copyFile" << "/a" << int(WinError::NotRegularFile)
                                        << "3:Not a regular file; left untouched";
    QTest::newRow("in use") << 0 << "moveFile" << "/a" << 32 << "3:File is occupied";
    QTest::newRow("cancelled") << 0 << "moveFile" << "/a" << 1223 << QString("3:用户取消");
    QTest::newRow("not found") << 1 << "moveFile" << "/a" << 2 << "3:File doesn't exist";
    QTest::newRow("path not found") << 1 << "moveFile" << "/a" << 3 << "3:File doesn't exist";
    QTest::newRow("other") << 0 << "moveFile" << "/a" << 1117 << "3:Unknow error";
    // A system failure without a Windows code still says what it is.
    QTest::newRow("disk full") << 1 << "moveFile" << "/a" << (WinError::kForeignErrorBit | ENOSPC)
                               << "3:Not enough space on the disk";
    QTest::newRow("other system error") << 0 << "moveFile" << "/a" << (WinError::kForeignErrorBit | EBADMSG)
                                        << QString("3:System error %1 (EBADMSG)").arg(EBADMSG);
    QTest::newRow("copy denied") << 2 << "copyFile" << "/a" << 5 << "3:Access is denied";
    // Somebody removed the copy being written and saved a file of theirs in its place.
    const QString replaced = QStringLiteral("3:The target was replaced by another file while being written; both were kept");
    QTest::newRow("copy's target replaced") << 2 << "copyFile" << "/a" << int(WinError::TargetReplaced) << replaced;
    QTest::newRow("move's target replaced") << 1 << "moveFile" << "/a" << int(WinError::TargetReplaced) << replaced;
    // Its source, changed meanwhile, stays beside the name another file took: the row says where.
    QTest::newRow("move's source kept aside")
        << 1 << "moveFile" << "/a" << int(WinError::SourceKeptAside)
        << QStringLiteral("3:The source changed while it was moved and another file took its name; it is kept in the "
                          "same folder, named as before with ~velmo-moved- and a random ending");
    // As an overlay file system refuses a folder of a lower layer, or another volume a folder.
    const QString notMovable = QStringLiteral("3:The file system does not let this folder be renamed or moved here");
    QTest::newRow("folder refused in place") << 0 << "moveFile" << "/d" << 17 << notMovable;
    QTest::newRow("folder refused by a move") << 1 << "moveFile" << "/d" << 17 << notMovable;
    // A file that fails inside a folder copy fails the row.
    QTest::newRow("file in folder copy") << 2 << "copyFile" << "/d/" << 32 << "3:File is occupied";
    QTest::newRow("sub-folder in folder copy") << 2 << "makeHeldDir" << "/e/" << 5 << "3:Created unsuccessfully";
}

void TestRename::failureCodes()
{
    QFETCH(int, mode);
    QFETCH(QString, operation);
    QFETCH(QString, pathPart);
    QFETCH(int, code);
    const bool blFolder = QString(QTest::currentDataTag()).contains("folder");
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/sub/x=1", "d/y=2", "a=A", "b=B"}));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path("out");
    CFakeFileSystem fake;
    fake.failWith(operation, pathPart, code);

    QStringList stRows{blFolder ? "d>e" : "a>c", "b>f"};
    const QStringList stStatus = runRows(stRows);
    QTEST(stStatus.first(), "status");
    // The row after the failure went on as usual.
    QCOMPARE(stStatus.last(), QString("2"));
    QCOMPARE(TestFiles::read(path("a")), QByteArray("A"));
    QCOMPARE(TestFiles::read(path("d/y")), QByteArray("2"));
    QCOMPARE(TestFiles::read(path("d/sub/x")), QByteArray("1"));
    QCOMPARE(TestFiles::read(mode == 0 ? path("f") : path("out/f")), QByteArray("B"));
    QCOMPARE(renameFileParam().undoStack.top().size(), 1);
    QCOMPARE(m_worker->failedCount(), 1);
}

// The row of a move whose copy was replaced fails: the source stays, theirs stays,
// and the undo holds nothing that would move theirs away.
void TestRename::moveWhoseCopyIsReplacedFails()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "out/"}));
    renameFileParam().saveAsType = EmSaveAsType::Move;
    renameFileParam().saveToDir = path("out");
    CInterferedCopyFileSystem below;
    below.replaced = path("out/c");
    CFakeFileSystem fake(&below);
    const QStringList stStatus = runRows({"a>c", "b>f"});
    QCOMPARE(stStatus, (QStringList{"3:The target was replaced by another file while being written; both were kept", "2"}));
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "out/", "out/c=theirs", "out/f=B"}));
    QCOMPARE(renameFileParam().undoStack.top().size(), 1);
    QCOMPARE(renameFileParam().undoStack.top().value(0).absoluteFilePath, path("b"));
}

// Stops the run from inside the first file copy, as the cancel button would.
class CCancellingFileSystem : public CFakeFileSystem
{
public:
    explicit CCancellingFileSystem(FileInfoOperator &stWorker) : m_worker(stWorker) {}
    int copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven, const CHeldFolder &stTo,
                   const QString &szNewName, CEntryId *lpMade) override
    {
        const int nCode = CFakeFileSystem::copyFileIn(stFrom, szName, stProven, stTo, szNewName, lpMade);
        m_worker.disableOperation();
        return nCode;
    }

private:
    FileInfoOperator &m_worker;
};

void TestRename::cancelInsideFolderCopy()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/a=1", "d/b=2", "d/c=3", "f=F"}));
    renameFileParam().saveAsType = EmSaveAsType::Copy;
    renameFileParam().saveToDir = path("out");
    CCancellingFileSystem fake(*m_worker);

    // The folder row stops after its first file and removes its partial copy,
    // which no undo would reach; the next row is not reached.
    QCOMPARE(runRows({"d>e", "f>g"}), QStringList({QString("3:用户取消"), "-"}));
    QCOMPARE(m_worker->processedCount(), 1);
    QCOMPARE(m_worker->failedCount(), 1);
    QCOMPARE(fake.calls().filter(QRegularExpression("^copyFile ")).size(), 1);
    QVERIFY(!QFileInfo::exists(path("out/e")));
    QVERIFY(!QFileInfo::exists(path("out/g")));
    QCOMPARE(TestFiles::tree(path("d")), QStringList({"a=1", "b=2", "c=3"}));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::folderCopyFailingInside_data()
{
    QTest::addColumn<QString>("operation"); // failed once by the fake, "" for none
    QTest::addColumn<QString>("pathPart");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("status");

    const QString clash = QStringLiteral("3:Names inside the folder clash in the target (case or encoding)");
    // As on FAT or exFAT when the folder holds "a" and "A".
    QTest::newRow("file name taken inside") << "copyFile" << "/d/sub/x" << 80 << clash;
    QTest::newRow("folder name taken inside") << "makeHeldDir" << "/e/sub" << 183 << clash;
    QTest::newRow("file in use inside") << "copyFile" << "/d/sub/x" << 32 << "3:File is occupied";
    QTest::newRow("name not UTF-8 inside") << "" << "" << 0 << "3:File name is not UTF-8 encoded; left untouched";
}

void TestRename::folderCopyFailingInside()
{
    // Only a taken target folder is renumbered; a failure inside fails the row and
    // leaves no partial copy, which no undo could remove.
    QFETCH(QString, operation);
    QFETCH(QString, pathPart);
    QFETCH(int, code);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/y=2", "d/sub/x=1", "f=F"}));
    if (operation.isEmpty())
        QVERIFY(TestFiles::writeRawName(path("d/sub"), "\xb0\xa1.txt", "G"));
    renameFileParam().saveAsType = EmSaveAsType::Copy;
    renameFileParam().saveToDir = path("out");
    operParamStore().autoRename = true;
    const QStringList stSource = TestFiles::tree(path("d"));
    CFakeFileSystem fake;
    if (!operation.isEmpty())
        fake.failWith(operation, pathPart, code, 1);

    const QStringList stStatus = runRows({"d>e", "f>g"});
    QTEST(stStatus.first(), "status");
    QCOMPARE(stStatus.last(), QString("2"));
    QCOMPARE(TestFiles::tree(path("out")), QStringList{"g=F"});
    QCOMPARE(TestFiles::tree(path("d")), stSource);
    QCOMPARE(renameFileParam().undoStack.top().size(), 1);
}

void TestRename::undecodableNames_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("twin"); // a valid UTF-8 name that reads the same lies beside it
    QTest::addColumn<bool>("literal"); // the row is a valid name holding U+FFFD

    QTest::newRow("in place") << 0 << false << false;
    QTest::newRow("move") << 1 << false << false;
    QTest::newRow("copy") << 2 << false << false;
    QTest::newRow("in place beside its look-alike") << 0 << true << false;
    QTest::newRow("valid name holding U+FFFD") << 0 << false << true;
}

void TestRename::undecodableNames()
{
    // Names unpacked from archives made on GBK systems: the text read back leads
    // nowhere, or to another entry.
    QFETCH(int, mode);
    QFETCH(bool, twin);
    QFETCH(bool, literal);
    const QByteArray szGbk("\xb0\xa1.txt");
    const QString szRead = QFile::decodeName(szGbk);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"f=F"}));
    if (!literal)
        QVERIFY(TestFiles::writeRawName(m_dir->path(), szGbk, "G"));
    if (twin || literal)
        QVERIFY(TestFiles::writeRawName(m_dir->path(), szRead.toUtf8(), "U"));
    renameFileParam().saveAsType = fromCode<EmSaveAsType>(mode);
    renameFileParam().saveToDir = path("out");

    const QStringList stStatus = runRows({szRead + ">n.txt", "f>g"});
    QCOMPARE(stStatus.last(), QString("2"));
    const QString szBase = mode == 0 ? m_dir->path() : path("out");
    if (literal) {
        QCOMPARE(stStatus.first(), QString("2"));
        QCOMPARE(TestFiles::read(szBase + "/n.txt"), QByteArray("U"));
        return;
    }
    QCOMPARE(stStatus.first(), QString("3:File name is not UTF-8 encoded; left untouched"));
    QCOMPARE(TestFiles::readRawName(m_dir->path(), szGbk), QByteArray("G"));
    if (twin)
        QCOMPARE(TestFiles::readRawName(m_dir->path(), szRead.toUtf8()), QByteArray("U"));
    QVERIFY(!QFileInfo::exists(szBase + "/n.txt"));
    QCOMPARE(renameFileParam().undoStack.top().size(), 1);
}

void TestRename::undecodableOutputFolder()
{
    // Chosen by the text read back, the folder would be made anew under another
    // name, and the entries moved there.
    const QByteArray szGbk("\xb0\xa1");
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B"}));
    QVERIFY(TestFiles::makeRawFolder(m_dir->path(), szGbk));
    renameFileParam().saveAsType = EmSaveAsType::Move;
    renameFileParam().saveToDir = path(QFile::decodeName(szGbk));
    const QString refused = QStringLiteral("3:File name is not UTF-8 encoded; left untouched");
    QCOMPARE(runRows({"a>c", "b>d"}), QStringList({refused, refused}));
    QCOMPARE(TestFiles::read(path("a")), QByteArray("A"));
    QCOMPARE(TestFiles::read(path("b")), QByteArray("B"));
    // Nothing was made under the text read back.
    QVERIFY(!QFileInfo::exists(path(QFile::decodeName(szGbk))));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRename::failedRunKeepsUndoStack()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B"}));
    FileInfo earlier;
    earlier.absoluteFilePath = path("earlier");
    renameFileParam().undoStack.push({earlier});
    QCOMPARE(runRows({"a>b"}), QStringList{"3:File already exist"});
    QCOMPARE(renameFileParam().undoStack.size(), 1);
    QCOMPARE(renameFileParam().undoStack.top().first().absoluteFilePath, path("earlier"));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"a=A", "b=B"}));
}

QTEST_MAIN(TestRename)
#include "tst_rename.moc"
