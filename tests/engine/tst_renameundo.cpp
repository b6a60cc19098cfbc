#include "CFileTable.h"
#include "CHeldFolder.h"
#include "EntryIdentity.h"
#include "FileInfoOperator.h"
#include "FileSystem.h"
#include "FileTableLayout.h"
#include "FolderTree.h"
#include "IFileSystem.h"
#include "OperParamStore.h"
#include "VolumeIdentity.h"
#include "OperatorTexts.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/CFakeVolumeInfo.h"
#include "support/CFolderFilledAsideFileSystem.h"
#include "support/CNoBirthTimeFileSystem.h"
#include "support/CPoorDiskFileSystem.h"
#include "support/CRemountedFileSystem.h"
#include "support/FatMount.h"
#include "support/ForeignOwner.h"
#include "support/CReusedInodeFileSystem.h"
#include "support/CTickReplacingFileSystem.h"
#include "support/SmallInodeMount.h"
#include "support/StandInMounts.h"
#include "support/WorkerFixture.h"
#include "support/WorkerTestSupport.h"
#include "support/TestFiles.h"
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkerTestSupport;

// Undo of rename, move and copy runs through the real worker, on real
// folders: names and contents come back, and every entry reports its result.
namespace {
// Acts on the disk just after the undo has looked at szTarget (as someone saving
// over the copy at that moment would), once, on a file system that keeps no
// creation times and, when asked, no inode generations either.
class CActAfterLookFileSystem : public CNoBirthTimeFileSystem
{
public:
    CActAfterLookFileSystem(const QString &szTarget, std::function<bool()> fnAct, bool blGenerations)
        : CNoBirthTimeFileSystem(blGenerations)
        , m_target(szTarget)
        , m_act(std::move(fnAct))
    {
    }

    int madeEntryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) override
    {
        const int nCode = CNoBirthTimeFileSystem::madeEntryIdIn(stIn, szName, stId);
        if (stIn.pathOf(szName) == m_target && armed && !acted)
            acted = m_act();
        return nCode;
    }

    bool armed = false; // by the test, once the run is over
    bool acted = false;

private:
    QString m_target;
    std::function<bool()> m_act;
};

// Stands in a file system whose stamps tick by the hour and that keeps no creation
// times nor inode generations, and counts the entries set aside to be removed.
class CAsideCountingFileSystem : public CNoBirthTimeFileSystem
{
public:
    CAsideCountingFileSystem()
        : CNoBirthTimeFileSystem(false, kHourNs)
    {
    }

    std::atomic<int> setAside{0};

protected:
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        ++setAside;
        return CNoBirthTimeFileSystem::renameInFolder(fdDir, szName, szAside);
    }
};

// Stands in a file system whose creation times tick in hundredths of a second, as
// FAT's and exFAT's do, and that keeps no inode generations: a folder made again
// on a freed inode within the tick gets the creation time the removed one had.
class CCoarseBirthTimeFileSystem : public CNoBirthTimeFileSystem
{
public:
    CCoarseBirthTimeFileSystem()
        : CNoBirthTimeFileSystem(false)
    {
    }
    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        constexpr qint64 kTickNs = 10 * 1000 * 1000;
        CEntryId id = CNoBirthTimeFileSystem::keptIdentity(stId);
        id.birthNs = stId.birthNs / kTickNs * kTickNs;
        return id;
    }
};

// Stands in a FUSE share: entries numbered anew once the kernel forgets them, no
// creation times nor generations; what proves an entry is its size and times.
class CFuseShareFileSystem : public CRemountedFileSystem
{
public:
    CFuseShareFileSystem()
        : CRemountedFileSystem(false)
    {
    }
    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        CEntryId id = CRemountedFileSystem::keptIdentity(stId);
        id.birthNs = 0;
        return id;
    }
};

// Stands in a file system that takes names of at most nMaxBytes (as FUSE file
// systems and eCryptfs do) and says so, under szRoot.
class CShortNamesFileSystem : public CLinuxFileSystem
{
public:
    CShortNamesFileSystem(const QString &szRoot, int nMaxBytes)
        : m_maxBytes(nMaxBytes)
        , m_lpPrevious(setFileSystem(this))
    {
        m_volumes.setNameLimit(szRoot, nMaxBytes);
    }
    ~CShortNamesFileSystem() override { setFileSystem(m_lpPrevious); }

protected:
    // Stands in for the rename through descriptors as for the one by paths.
    int renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName) override
    {
        return renameNoReplaceByPaths(fdFrom, szName, fdTo, szNewName);
    }
    int renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst) override
    {
        if (fits(szDst))
            return CLinuxFileSystem::renameNoReplace(szSrc, szDst);
        errno = ENAMETOOLONG;
        return -1;
    }

private:
    bool fits(const QByteArray &szPath) const { return szPath.size() - szPath.lastIndexOf('/') - 1 <= m_maxBytes; }

    int m_maxBytes;
    CFakeVolumeInfo m_volumes;
    IFileSystem *m_lpPrevious;
};
} // namespace

class TestRenameUndo : public QObject, CWorkerFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void undoRestores_data();
    void undoRestores();
    void changedSinceRun_data();
    void changedSinceRun();
    void undoTouchesOnlyWhatTheRunMade_data();
    void undoTouchesOnlyWhatTheRunMade();
    void entrySwappedAtTheMoveBackGoesBack_data();
    void entrySwappedAtTheMoveBackGoesBack();
    void wayBackNotTheUsersFolder_data();
    void wayBackNotTheUsersFolder();
    void wayBackIntoTheTeamFolderItLeft_data();
    void wayBackIntoTheTeamFolderItLeft();
    void wayBackOnlyIntoTheFolderItLeft_data();
    void wayBackOnlyIntoTheFolderItLeft();
    void wayBackMadeAgainLevelByLevel_data();
    void wayBackMadeAgainLevelByLevel();
    void anotherUsersLookalikeOnAShareIsNotTaken_data();
    void anotherUsersLookalikeOnAShareIsNotTaken();
    void anotherMemberSwapsAFolderBetweenLookAndAct_data();
    void anotherMemberSwapsAFolderBetweenLookAndAct();
    void copyUndoRemovesOnlyThroughItsHolds_data();
    void copyUndoRemovesOnlyThroughItsHolds();
    void copyUndoStopsWhereAFolderMoved();
    void failureCodes_data();
    void failureCodes();
    void entryReplacedAfterListingIsLeft();
    void renameThatCopiesUpIsUndone();
    void madeSubFolderGoesWithUndo_data();
    void madeSubFolderGoesWithUndo();
    void madeSubFolderFilledAsideIsSaid_data();
    void madeSubFolderFilledAsideIsSaid();
    void madeLevelsGoWithUndo_data();
    void madeLevelsGoWithUndo();
    void foldersMadeAgainByTheUserStay_data();
    void foldersMadeAgainByTheUserStay();
    void diskUnmountsOnceTheRunEnds_data();
    void diskUnmountsOnceTheRunEnds();
    void unprovenFoldersStayAndAreSaid_data();
    void unprovenFoldersStayAndAreSaid();
    void undoneOnADiskMountedAgain_data();
    void undoneOnADiskMountedAgain();
    void outputFolderReplacedOnADiskNumberingAnew();
    void undoneOnARealStickPluggedInAgain_data();
    void undoneOnARealStickPluggedInAgain();
    void modesComeBackFromAStick_data();
    void modesComeBackFromAStick();
    void copyOnARealStickIsJudgedByItsOwnBytes_data();
    void copyOnARealStickIsJudgedByItsOwnBytes();
    void fuseMountNamingTheDiskIsNotTakenForIt_data();
    void fuseMountNamingTheDiskIsNotTakenForIt();
    void subFolderOfTwoTablesGoesWithTheLastUndo_data();
    void subFolderOfTwoTablesGoesWithTheLastUndo();
    void entryBackFromAMoveIsUndoneAgain();
    void saveUnderTheOldNameKeptOnAPoorDisk_data();
    void saveUnderTheOldNameKeptOnAPoorDisk();
    void editedCopyBackUnderItsNameOnAPoorDisk_data();
    void editedCopyBackUnderItsNameOnAPoorDisk();
    void copyReplacedAtOnceIsKept_data();
    void copyReplacedAtOnceIsKept();
    void editedCopyIsKept_data();
    void editedCopyIsKept();
    void untouchedCopyOnFuseFatIsUndone_data();
    void untouchedCopyOnFuseFatIsUndone();
    void copySavedIntoAsItIsRemovedIsKept_data();
    void copySavedIntoAsItIsRemovedIsKept();
    void copysBytesAreReadBeforeItIsSetAside_data();
    void copysBytesAreReadBeforeItIsSetAside();
    void copyForgottenByTheKernelIsJudgedByItsBytes_data();
    void copyForgottenByTheKernelIsJudgedByItsBytes();
    void copyChangedAfterItsLookIsKept_data();
    void copyChangedAfterItsLookIsKept();
    void copyChangedWithinTheTickIsKept_data();
    void copyChangedWithinTheTickIsKept();
    void usersFileUnderTheCopysNameStaysPut_data();
    void usersFileUnderTheCopysNameStaysPut();
    void copyOfAListedLinkIsUndoneWithinTheTick_data();
    void copyOfAListedLinkIsUndoneWithinTheTick();
    void copyWrittenWithinTheSecondOnSmallInodesIsKept_data();
    void copyWrittenWithinTheSecondOnSmallInodesIsKept();
    void copyOfTheLongestNameIsUndone();
    void copyUndoneWithinTheFolderNameLimit_data();
    void copyUndoneWithinTheFolderNameLimit();
    void secondUndoAfterCopyBack();
    void entryMovedAcrossTwiceIsUndoneToTheStart_data();
    void entryMovedAcrossTwiceIsUndoneToTheStart();
    void stoppedUndoKeepsTheRest();
    void stopWithinAComparisonPutsTheCopyBack_data();
    void stopWithinAComparisonPutsTheCopyBack();
    void copyPutBackByAStopGoesWithTheNextUndo_data();
    void copyPutBackByAStopGoesWithTheNextUndo();
    void emptyStack();
    void folderTable();
    void timeRestoreLeavesRenameBatch();
    void deepFolderUndone_data();
    void deepFolderUndone();
    void folderRenamedAwayWithinTheRun_data();
    void folderRenamedAwayWithinTheRun();

private:
    // Lists "old>new" rows, runs the rename with mode nMode into szOut and
    // checks that every row succeeded.
    bool renameRows(const QStringList &stRows, int nMode, const QString &szOut = QStringLiteral("out"));
    bool undo();
    // "status:text" of the top result hash under szRelative, "" when absent.
    QString result(const QString &szRelative) const;
    // An ext4 of 128-byte inodes (an overlay on it when asked), the test's folder
    // moved onto it; not mounted where mounting is not possible (it takes root).
    std::unique_ptr<CSmallInodeMount> mountSmallInodes(bool blOverlay);
    // A temporary folder on another file system than the test's folder; null when there is none.
    std::unique_ptr<QTemporaryDir> folderOnAnotherFileSystem() const;
};

void TestRenameUndo::initTestCase()
{
    makeTablesAndWorker();
}

void TestRenameUndo::init()
{
    operParamStore().autoCreateDir = false;
    QVERIFY(startOn(BusinessRenameFile));
    renameFileParam().ruleFlags = EmRuleFlag::NameRule;
}

bool TestRenameUndo::renameRows(const QStringList &stRows, int nMode, const QString &szOut)
{
    OperParam &rec = renameFileParam();
    rec.saveAsType = fromCode<EmSaveAsType>(nMode);
    rec.saveToDir = QDir::isAbsolutePath(szOut) ? szOut : path(szOut);
    for (const QString &szRow : stRows)
        listEntry(*m_table, path(szRow.section('>', 0, 0)), szRow.section('>', 1));
    ++rec.runId;
    if (!runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished))
        return false;
    return m_worker->failedCount() == 0 && rec.undoStack.size() == 1 && rec.undoStack.top().size() == stRows.size();
}

bool TestRenameUndo::undo()
{
    ++renameFileParam().runId;
    return runJob(*m_worker, &FileInfoOperator::undo, *m_table, &FileInfoOperator::undoFinished);
}

std::unique_ptr<CSmallInodeMount> TestRenameUndo::mountSmallInodes(bool blOverlay)
{
    auto mount = std::make_unique<CSmallInodeMount>(blOverlay);
    if (mount->isMounted(blOverlay))
        workUnder(mount->path());
    return mount;
}

QString TestRenameUndo::result(const QString &szRelative) const
{
    const OperParam &rec = renameFileParam();
    if (rec.undoResults.isEmpty())
        return QStringLiteral("no results");
    const auto it = rec.undoResults.top().constFind(path(szRelative));
    if (it == rec.undoResults.top().constEnd())
        return QString();
    return QStringLiteral("%1:%2").arg(it->status).arg(it->texts.value(0));
}

void TestRenameUndo::undoRestores_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("between"); // made after the run, before the undo
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("results"); // "key=status:text"

    // x goes to y, then z takes x's free name: only a last-first undo gets both back.
    QTest::newRow("in place, last first") << 0 << QStringList{"x=X", "z=Z"} << QStringList{"x>y", "z>x"} << QStringList{}
                                          << QStringList{"x=X", "z=Z"} << QStringList{"y=1:", "x=1:"};
    QTest::newRow("renumbered clash") << 0 << QStringList{"a.txt=A", "b.txt=B"} << QStringList{"a.txt>b.txt"}
                                      << QStringList{} << QStringList{"a.txt=A", "b.txt=B"} << QStringList{"b(1).txt=1:"};
    QTest::newRow("move") << 1 << QStringList{"src/a=A", "src/b=B"} << QStringList{"src/a>c", "src/b>d"} << QStringList{}
                          << QStringList{"src/", "src/a=A", "src/b=B"} << QStringList{"out/c=1:", "out/d=1:"};
    QTest::newRow("move, old folder gone") << 1 << QStringList{"src/a=A"} << QStringList{"src/a>c"} << QStringList{"-src"}
                                           << QStringList{"src/", "src/a=A"} << QStringList{"out/c=1:"};
    QTest::newRow("copy") << 2 << QStringList{"a=A"} << QStringList{"a>c"} << QStringList{}
                          << QStringList{"a=A"} << QStringList{"a=1:"};
    // The copy holds a link to a folder outside it: only the link goes.
    QTest::newRow("copy folder") << 2 << QStringList{"d/x=1", "d/sub/y=2", "keep/k=K", "d/outside->../keep"}
                                 << QStringList{"d>e"} << QStringList{}
                                 << QStringList{"d/", "d/outside->keep", "d/sub/", "d/sub/y=2", "d/x=1", "keep/",
                                                "keep/k=K"}
                                 << QStringList{"d=1:"};
}

// Applies "between" steps: "-rel" removes a file or folder tree, "+entry" makes
// one (TestFiles notation), "ro rel" takes the owner's write permission, "a>b"
// renames a to b, "theirs rel" gives an entry to another user.
static bool applySteps(const QString &szRoot, const QStringList &stSteps)
{
    for (const QString &szStep : stSteps) {
        if (szStep.startsWith("theirs ")) {
            if (!ForeignOwner::give({szRoot + "/" + szStep.mid(7)}))
                return false;
            continue;
        }
        const QString szRest = szStep.mid(szStep.startsWith("ro ") ? 3 : 1);
        const QString szPath = szRoot + "/" + szRest;
        if (szStep.startsWith('-') && !(QFileInfo(szPath).isDir() ? QDir(szPath).removeRecursively() : QFile::remove(szPath)))
            return false;
        if (!szStep.startsWith('+') && szStep.contains('>')
            && !QDir(szRoot).rename(szStep.section('>', 0, 0), szStep.section('>', 1)))
            return false;
        if (szStep.startsWith('+') && !TestFiles::makeTree(szRoot, {szRest}))
            return false;
        if (szStep.startsWith("ro ") && !QFile::setPermissions(szRoot + "/" + szRest, QFile::ReadOwner))
            return false;
    }
    return true;
}

void TestRenameUndo::undoRestores()
{
    QFETCH(int, mode);
    QFETCH(QStringList, before);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, between);
    QFETCH(QStringList, after);
    QFETCH(QStringList, results);
    QVERIFY(TestFiles::makeTree(m_dir->path(), before));
    operParamStore().autoRename = true;
    QVERIFY(renameRows(rows, mode));
    QVERIFY(applySteps(m_dir->path(), between));

    QVERIFY(undo());
    after.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    OperParam &rec = renameFileParam();
    QVERIFY(rec.undoStack.isEmpty());
    QCOMPARE(rec.undoResults.size(), 1);
    QCOMPARE(rec.undoResults.top().size(), results.size());
    for (const QString &szResult : results)
        QCOMPARE(result(szResult.section('=', 0, 0)), szResult.section('=', 1));
    QCOMPARE(m_worker->totalCount(), rows.size());
    QCOMPARE(m_worker->processedCount(), rows.size());
    QCOMPARE(m_worker->failedCount(), 0);

    // Each result carries the entry's old path; restored records describe it again.
    for (auto it = rec.undoResults.top().constBegin(); it != rec.undoResults.top().constEnd(); ++it) {
        QCOMPARE(it->texts.size(), 2);
        QVERIFY(QFileInfo::exists(it->texts.at(1)));
        if (mode != 2)
            QCOMPARE(rec.files.value(it.key()).absoluteFilePath, it->texts.at(1));
    }
}

void TestRenameUndo::changedSinceRun_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("between");
    QTest::addColumn<bool>("unlist"); // the row was removed from the list
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");

    QTest::newRow("no longer listed") << 0 << QStringList{} << true << QStringList{"c=A"} << "c" << "4:";
    QTest::newRow("old path taken") << 0 << QStringList{"+a=new"} << false << QStringList{"a=new", "c=A"} << "c"
                                    << "3:File already exist";
    QTest::newRow("renamed entry gone") << 0 << QStringList{"-c"} << false << QStringList{} << "c" << "3:File doesn't exist";
    QTest::newRow("copy deleted") << 2 << QStringList{"-out/c"} << false << QStringList{"a=A"} << "a"
                                  << "3:File doesn't exist";
    // Copies are undone even when their row left the list: their row never changed.
    QTest::newRow("copy no longer listed") << 2 << QStringList{} << true << QStringList{"a=A"} << "a" << "1:";
}

void TestRenameUndo::changedSinceRun()
{
    QFETCH(int, mode);
    QFETCH(QStringList, between);
    QFETCH(bool, unlist);
    QFETCH(QStringList, after);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(renameRows({"a>c"}, mode));
    for (const QString &szStep : between) {
        if (szStep.startsWith('-'))
            QVERIFY(QFile::remove(path(szStep.mid(1))));
        else
            QVERIFY(TestFiles::makeTree(m_dir->path(), {szStep.mid(1)}));
    }
    if (unlist)
        renameFileParam().files.clear();

    QVERIFY(undo());
    after.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    QFETCH(QString, key);
    QTEST(result(key), "result");
    QCOMPARE(renameFileParam().undoResults.top().value(path(key)).texts.value(1), path("a"));
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRenameUndo::undoTouchesOnlyWhatTheRunMade_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("row");
    QTest::addColumn<QStringList>("between"); // steps of applySteps after the run
    QTest::addColumn<QStringList>("after");   // besides the unchanged "src" tree
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");

    const QString replaced = QStringLiteral("3:Another entry is now at this path; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    QTest::newRow("own file in place of a copied file") << 2 << QStringList{"src/a>c"} << QStringList{"-out/c", "mine>out/c"}
                                                        << QStringList{"out/", "out/c=M"} << "src/a" << replaced;
    QTest::newRow("own file in place of a copied folder") << 2 << QStringList{"src/d>e"}
                                                          << QStringList{"-out/e", "mine>out/e"}
                                                          << QStringList{"out/", "out/e=M"} << "src/d" << replaced;
    QTest::newRow("own file moved into a copied folder") << 2 << QStringList{"src/d>e"} << QStringList{"mine>out/e/mine"}
                                                         << QStringList{"out/", "out/e/", "out/e/mine=M"} << "src/d" << kept;
    QTest::newRow("copied folder renamed, own folder in its place")
        << 2 << QStringList{"src/d>e"} << QStringList{"out/e>out/f", "+out/e/", "mine>out/e/x"}
        << QStringList{"out/", "out/e/", "out/e/x=M", "out/f/", "out/f/sub/", "out/f/sub/y=2", "out/f/x=1"} << "src/d"
        << replaced;
    // The output folder moved aside and a link to it put in its place: the
    // folder held through the link is proven the run's own by its identity, and
    // only the copy the run made there goes.
    QTest::newRow("link in place of the output folder") << 2 << QStringList{"src/a>c"}
                                                        << QStringList{"out>moved", "+out->moved"}
                                                        << QStringList{"mine=M", "moved/", "out->moved"}
                                                        << "src/a" << QString("1:");
    // A link to another folder holding a file of the copy's name: not the run's
    // folder, which took the copy along.
    QTest::newRow("link to another folder in place of the output folder")
        << 2 << QStringList{"src/a>c"} << QStringList{"out>moved", "+other/c=A", "+out->other"}
        << QStringList{"mine=M", "moved/", "moved/c=A", "other/", "other/c=A", "out->other"} << "src/a"
        << QStringLiteral("3:The folder holding the copy was moved or replaced after it was checked; nothing more "
                          "of the copy was removed");
    QTest::newRow("own file in place of a renamed one") << 0 << QStringList{"src/a>c"} << QStringList{"-src/c", "mine>src/c"}
                                                        << QStringList{"src/c=M"} << "src/c" << replaced;
    QTest::newRow("own file in place of a moved one") << 1 << QStringList{"src/a>c"} << QStringList{"-out/c", "mine>out/c"}
                                                      << QStringList{"out/", "out/c=M"} << "out/c" << replaced;
}

void TestRenameUndo::undoTouchesOnlyWhatTheRunMade()
{
    QFETCH(int, mode);
    QFETCH(QStringList, row);
    QFETCH(QStringList, between);
    QFETCH(QStringList, after);
    const QStringList stSource{"src/", "src/a=A", "src/d/", "src/d/sub/", "src/d/sub/y=2", "src/d/x=1"};
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/d/x=1", "src/d/sub/y=2", "mine=M"}));
    QVERIFY(renameRows(row, mode));
    QVERIFY(applySteps(m_dir->path(), between));

    QVERIFY(undo());
    QStringList stExpected = after;
    for (const QString &szEntry : stSource) {
        if (mode == 2 || !szEntry.startsWith("src/a"))
            stExpected << szEntry;
    }
    stExpected.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stExpected);
    QFETCH(QString, key);
    QTEST(result(key), "result");
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

void TestRenameUndo::entrySwappedAtTheMoveBackGoesBack_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("at"); // where the run put the entry

    QTest::newRow("in place") << 0 << "src/c";
    QTest::newRow("moved") << 1 << "out/c";
}

void TestRenameUndo::entrySwappedAtTheMoveBackGoesBack()
{
    // The undo proves the entry the run left, then another member of the
    // folder puts a file of theirs under its name at the very move back: what
    // the rename moved is not the entry proven, so it goes back, replacing
    // nothing, and the row says another entry is there. The run's entry stays
    // where the other member put it.
    QFETCH(int, mode);
    QFETCH(QString, at);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "out/"}));
    QVERIFY(renameRows({"src/a>c"}, mode));
    CFakeFileSystem fake;
    bool blSwapped = false;
    fake.beforeNext("moveFile", [&](const QString &) {
        blSwapped = QFile::rename(path(at), path(at + "~away")) && TestFiles::write(path(at), "T");
    });
    QVERIFY(undo());
    QVERIFY(blSwapped);
    QCOMPARE(result(at), QStringLiteral("3:Another entry is now at this path; left untouched"));
    QCOMPARE(TestFiles::read(path(at)), QByteArray("T"));
    QCOMPARE(TestFiles::read(path(at + "~away")), QByteArray("A"));
    QVERIFY(!QFileInfo::exists(path("src/a")));
}

void TestRenameUndo::wayBackNotTheUsersFolder_data()
{
    QTest::addColumn<bool>("atTheMove"); // put there just before the move back, else before the undo
    QTest::addColumn<QString>("put");    // under the emptied source folder's name: "link" to another
                                         // folder, "own" folder, "theirs" (another user's folder)
    QTest::addColumn<QString>("result"); // "%1" the source folder

    const QString theirs = QStringLiteral("3:The folder %1 is another user's or a link; nothing was put into it");
    const QString moved =
        QStringLiteral("3:The folder was moved or replaced after it was checked; nothing was put into it");
    QTest::newRow("link before the undo") << false << "link" << theirs;
    QTest::newRow("another user's folder before the undo") << false << "theirs" << theirs;
    QTest::newRow("link at the move back") << true << "link" << moved;
    QTest::newRow("own folder at the move back") << true << "own" << moved;
}

void TestRenameUndo::wayBackNotTheUsersFolder()
{
    // Another member of a shared folder renames the user's emptied source folder
    // away and puts a link to a folder of theirs, or a folder, under its name: the
    // undo puts nothing there. Before the undo it finds no folder of the user's
    // own there; just before the move back, no longer the folder it checked.
    QFETCH(bool, atTheMove);
    QFETCH(QString, put);
    if (put == "theirs" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_dir->path());
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "else/"}));
    QVERIFY(renameRows({"src/a>c"}, 1));
    const auto fnSwap = [&]() {
        return QDir(m_dir->path()).rename("src", "away")
               && TestFiles::makeTree(m_dir->path(), {put == "link" ? "src->else" : "src/"})
               && (put != "theirs" || ForeignOwner::give({path("src")}));
    };
    CFakeFileSystem fake;
    bool blSwapped = false;
    if (atTheMove)
        fake.beforeNext("moveFile", [&](const QString &) { blSwapped = fnSwap(); });
    else
        blSwapped = fnSwap();
    QVERIFY(undo());
    QVERIFY(blSwapped);
    QFETCH(QString, result);
    QCOMPARE(this->result("out/c"), result.arg(path("src")));
    QCOMPARE(TestFiles::read(path("out/c")), QByteArray("A"));
    QCOMPARE(TestFiles::tree(path("else")), QStringList());
    QCOMPARE(TestFiles::tree(path("away")), QStringList());
    if (put != "link")
        QCOMPARE(QDir(path("src")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    // Left where the run put it, for an undo once the way back is there again.
    QCOMPARE(renameFileParam().undoStack.size(), 1);
    QCOMPARE(m_worker->waitingCount(), 1);
}

void TestRenameUndo::wayBackOnlyIntoTheFolderItLeft_data()
{
    // The user's team/vic (open to all to read) holds private, closed to others,
    // from which a file was moved out.
    QTest::addColumn<QStringList>("before"); // steps of applySteps after the run, before the undo
    QTest::addColumn<QString>("at");         // the call of the undo just before which "swap" is done
    QTest::addColumn<QStringList>("swap");
    QTest::addColumn<QString>("result");     // "%1" the folder "named"
    QTest::addColumn<QString>("named");
    QTest::addColumn<bool>("made");          // a folder is at team/vic/private afterwards

    const QString theirs = QStringLiteral("3:The folder %1 is another user's or a link; nothing was put into it");
    const QString notLeft = QStringLiteral("3:The folder %1 is not the one the entry left; nothing was put into "
                                           "it, the undo can be tried again");
    const QString gone = QStringLiteral("3:The folder %1 the entry left is gone, and the folder that held it is not "
                                        "there as it was to make it again in; nothing was put anywhere, the undo "
                                        "can be tried again");
    const QString moved =
        QStringLiteral("3:The folder was moved or replaced after it was checked; nothing was put into it");
    const QStringList theirsAbove{"team/vic>team/vic-old", "+team/vic/", "theirs team/vic"};
    // The emptied folder removed, made again where it was, as closed as it was.
    QTest::newRow("folder gone") << QStringList{"-team/vic/private"} << "" << QStringList{} << "1:" << ""
                                 << true;
    // Another member renames the folder above away and puts one of theirs, or a
    // link to one, under its name: nothing is made in it.
    QTest::newRow("another user's folder above") << theirsAbove << "" << QStringList{} << theirs << "team/vic"
                                                 << false;
    QTest::newRow("another user's folder above, as the undo holds the way back")
        << QStringList{} << "holdOwnFolder" << theirsAbove << theirs << "team/vic" << false;
    QTest::newRow("a link to another user's folder above")
        << QStringList{"team/vic>team/vic-old", "theirs else", "+team/vic->../else"} << "" << QStringList{} << theirs
        << "team/vic" << false;
    // A folder of the user's own is no proof: only the folders recorded are.
    QTest::newRow("another own folder above") << QStringList{"team/vic>team/vic-old", "mine>team/vic"} << ""
                                              << QStringList{} << gone << "team/vic/private" << false;
    QTest::newRow("another own folder in its place")
        << QStringList{"team/vic/private>team/vic/private-old", "+team/vic/private/"} << "" << QStringList{}
        << notLeft << "team/vic/private" << true;
    // Recorded too: made again first, then the folder in it.
    QTest::newRow("the folder above gone too") << QStringList{"-team/vic"} << "" << QStringList{} << "1:" << ""
                                               << true;
    // Proven, then swapped just before the folder is made in it.
    QTest::newRow("another user's folder above, as the folder is made")
        << QStringList{"-team/vic/private"} << "makeHeldDir" << theirsAbove << moved << "" << false;
}

void TestRenameUndo::wayBackOnlyIntoTheFolderItLeft()
{
    // The way back of a moved entry is the folder it left, proven by what the
    // run read of it through its hold, or one made again in the folder that held
    // it (the user's own, proven too), as closed to others as it was. Anything
    // else leaves the entry where the run put it, and its undo for later.
    QFETCH(QStringList, before);
    QFETCH(QString, at);
    QFETCH(QStringList, swap);
    const bool blTheirs = !(before + swap).filter(QRegularExpression("^theirs ")).isEmpty();
    if (blTheirs && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_dir->path());
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/vic/private/a=A", "mine/", "else/"}));
    QVERIFY(QFile::setPermissions(path("team/vic/private"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QVERIFY(renameRows({"team/vic/private/a>c"}, 1));
    QVERIFY(applySteps(m_dir->path(), before));
    CFakeFileSystem fake;
    bool blSwapped = at.isEmpty();
    if (!at.isEmpty())
        fake.beforeNext(at, [&](const QString &) { blSwapped = applySteps(m_dir->path(), swap); });

    QVERIFY(undo());
    QVERIFY(blSwapped);
    QFETCH(QString, result);
    QFETCH(QString, named);
    QCOMPARE(this->result("out/c"), named.isEmpty() ? result : result.arg(path(named)));
    const bool blBack = result == "1:";
    QCOMPARE(TestFiles::read(path(blBack ? "team/vic/private/a" : "out/c")), QByteArray("A"));
    QCOMPARE(QFileInfo::exists(path("out/c")), !blBack);
    QCOMPARE(QFileInfo::exists(path("team/vic/private/a")), blBack);
    QFETCH(bool, made);
    QCOMPARE(QFileInfo(path("team/vic/private")).isDir(), made);
    QCOMPARE(TestFiles::tree(path("else")), QStringList());
    struct stat st{};
    if (blBack) {
        QCOMPARE(::stat(QFile::encodeName(path("team/vic/private")).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
    QCOMPARE(renameFileParam().undoStack.size(), blBack ? 0 : 1);
    QCOMPARE(m_worker->waitingCount(), blBack ? 0 : 1);
    // The reason the window's note names is the row's.
    const int nReason = blBack                                 ? 0
                        : result.contains("is gone")           ? int(UndoWaitFolderGone)
                        : result.contains("moved or replaced") ? int(UndoWaitFolderMoved)
                                                               : int(UndoWaitNotItsFolder);
    QCOMPARE(m_worker->waitingReasons(), nReason);
}

void TestRenameUndo::wayBackMadeAgainLevelByLevel_data()
{
    QTest::addColumn<QStringList>("before"); // steps of applySteps after the run, before the undo
    QTest::addColumn<QString>("result");     // "%1" the folder "named"
    QTest::addColumn<QString>("named");

    const QString theirs = QStringLiteral("3:The folder %1 is another user's or a link; nothing was put into it");
    const QString gone = QStringLiteral("3:The folder %1 the entry left is gone, and the folder that held it is not "
                                        "there as it was to make it again in; nothing was put anywhere, the undo "
                                        "can be tried again");
    QTest::newRow("two levels gone") << QStringList{"-team/vic"} << "1:" << "";
    QTest::newRow("three levels gone") << QStringList{"-team"} << "1:" << "";
    // The nearest level still there must be the one recorded, the user's own
    // itself: nothing is made in another, nor through a link.
    QTest::newRow("a link where the nearest level was")
        << QStringList{"team>team-old", "+team->mine"} << theirs << "team";
    QTest::newRow("another own folder where the nearest level was")
        << QStringList{"team>team-old", "+team/"} << gone << "team/vic/private";
}

void TestRenameUndo::wayBackMadeAgainLevelByLevel()
{
    // The user removed the folder a file was moved out of together with the one
    // above it (or more): its undo makes each level again where it was, each
    // inside the one recorded above it or just made, as closed to others as
    // it was, and moves the file back.
    QFETCH(QStringList, before);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/vic/private/a=A", "mine/"}));
    QVERIFY(QFile::setPermissions(path("team/vic"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                        | QFile::ReadGroup | QFile::ExeGroup));
    QVERIFY(QFile::setPermissions(path("team/vic/private"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    struct stat stTeam{};
    QCOMPARE(::stat(QFile::encodeName(path("team")).constData(), &stTeam), 0);
    QVERIFY(renameRows({"team/vic/private/a>c"}, 1));
    QVERIFY(applySteps(m_dir->path(), before));

    QVERIFY(undo());
    QFETCH(QString, result);
    QFETCH(QString, named);
    QCOMPARE(this->result("out/c"), named.isEmpty() ? result : result.arg(path(named)));
    const bool blBack = result == "1:";
    QCOMPARE(TestFiles::read(path(blBack ? "team/vic/private/a" : "out/c")), QByteArray("A"));
    QCOMPARE(renameFileParam().undoStack.size(), blBack ? 0 : 1);
    QCOMPARE(m_worker->waitingCount(), blBack ? 0 : 1);
    QCOMPARE(TestFiles::tree(path("mine")), QStringList());
    if (!blBack) {
        QVERIFY(!QFileInfo::exists(path("team/vic")));
        return;
    }
    const auto modeOf = [&](const QString &szRelative) {
        struct stat st{};
        return ::stat(QFile::encodeName(path(szRelative)).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    QCOMPARE(modeOf("team"), int(stTeam.st_mode & 07777));
    QCOMPARE(modeOf("team/vic"), 0750);
    QCOMPARE(modeOf("team/vic/private"), 0700);
}

void TestRenameUndo::anotherUsersLookalikeOnAShareIsNotTaken_data()
{
    QTest::addColumn<bool>("folder"); // the output folder replaced, else only the moved file in it
    QTest::addColumn<QString>("at");  // the call of the undo just before which, "" before the undo

    QTest::newRow("the output folder") << true << "";
    QTest::newRow("the moved file") << false << "";
    QTest::newRow("the moved file, as the undo looks at it") << false << "entryId";
}

void TestRenameUndo::anotherUsersLookalikeOnAShareIsNotTaken()
{
    // On a share whose numbers do not last, another member renames the output
    // folder (or the moved file in it) away and puts one of theirs in its place
    // holding a file of the same size and times (touch -r): the undo never
    // takes their bytes back as the user's file.
    QFETCH(bool, folder);
    QFETCH(QString, at);
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_dir->path());
    CFuseShareFileSystem share;
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"in/a.txt=AAA", "out/"}));
    QVERIFY(renameRows({"in/a.txt>a.txt"}, 1));
    TestFiles::OwnTimes times;
    QVERIFY(TestFiles::ownTimes(path("out/a.txt"), times));
    const auto fnPlant = [&]() {
        return (folder ? QDir(m_dir->path()).rename("out", "away") && QDir().mkdir(path("out"))
                       : QDir(path("out")).rename("a.txt", "kept.txt"))
            && TestFiles::write(path("out/a.txt"), "BBB") && TestFiles::putOwnTimes(path("out/a.txt"), times)
            && ForeignOwner::give(folder ? QStringList{path("out"), path("out/a.txt")}
                                         : QStringList{path("out/a.txt")});
    };
    CFakeFileSystem fake(&share);
    bool blPlanted = false;
    if (at.isEmpty())
        QVERIFY(blPlanted = fnPlant());
    else
        fake.beforeNext(at, [&](const QString &) { blPlanted = fnPlant(); });

    QVERIFY(undo());
    QVERIFY(blPlanted);
    // Another folder at the output folder's path: the user's went elsewhere.
    QCOMPARE(result("out/a.txt"), "3:" + (folder ? folderMovedText() : replacedSinceText()));
    QVERIFY(!QFileInfo::exists(path("in/a.txt")));
    QCOMPARE(TestFiles::read(path("out/a.txt")), QByteArray("BBB"));
    QCOMPARE(TestFiles::read(path(folder ? "away/a.txt" : "out/kept.txt")), QByteArray("AAA"));
}

void TestRenameUndo::wayBackIntoTheTeamFolderItLeft_data()
{
    QTest::addColumn<QString>("put");  // under the source folder's name at the undo: the "same"
                                       // folder, another user's folder ("theirs"), a "link" to it, or
                                       // the emptied folder removed and made "anew" by the colleague
    QTest::addColumn<QString>("disk"); // "" this one, "remounted" since the run (its numbers last),
                                       // "fleeting" (numbers given anew once forgotten: FAT through FUSE),
                                       // "overlay" (on ext4 of 128-byte inodes: neither generations nor
                                       // creation times)
    QTest::addColumn<QString>("result"); // "" back in it, "theirs" or "unproven" refused, the undo kept

    QTest::newRow("the same folder") << "same" << "" << "";
    QTest::newRow("the same folder, the disk mounted again") << "same" << "remounted" << "";
    QTest::newRow("the same folder on a disk numbering anew") << "same" << "fleeting" << "unproven";
    QTest::newRow("another user's folder in its place") << "theirs" << "" << "theirs";
    QTest::newRow("a link to it in its place") << "link" << "" << "theirs";
    QTest::newRow("made anew") << "anew" << "" << "theirs";
    // The new folder gets the freed inode at once there, and nothing tells it apart.
    QTest::newRow("made anew on an overlay on small inodes") << "anew" << "overlay" << "unproven";
    QTest::newRow("the same folder on an overlay on small inodes") << "same" << "overlay" << "unproven";
}

void TestRenameUndo::wayBackIntoTheTeamFolderItLeft()
{
    // A team folder belongs to the colleague who made it: the user moved entries
    // out of it, and the undo puts them back into that very folder. Only where
    // its numbers prove it the one they left: another user's folder under its
    // name, a link to it, or one on a disk whose numbers prove nothing, is
    // refused, the entry left where the run put it and its undo kept.
    QFETCH(QString, put);
    QFETCH(QString, disk);
    QFETCH(QString, result);
    const bool back = result.isEmpty();
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    std::unique_ptr<CSmallInodeMount> lpMount;
    if (disk == "overlay") {
        lpMount = mountSmallInodes(true);
        if (!lpMount->isMounted(true))
            QSKIP("No loop or overlay mount possible here (it takes root)");
    }
    // The undo record holds what the run made: let go before the mount goes.
    const auto release = qScopeGuard([]() { renameFileParam().undoStack.clear(); });
    const ForeignOwner::TakeBackAtEnd takeBack(m_dir->path());
    std::unique_ptr<CRemountedFileSystem> lpDisk(
        disk.isEmpty() || disk == "overlay" ? nullptr : new CRemountedFileSystem(true, disk == "remounted"));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A"}));
    // A team folder: the colleague's, and everyone may write in it, or the run
    // could not move the user's file out of it (root could, any other user not).
    QVERIFY(QFile::setPermissions(path("src"), QFileDevice::Permissions(0x7777)));
    QVERIFY(ForeignOwner::give({path("src")}));
    QVERIFY(renameRows({"src/a>c"}, 1));
    if (lpDisk && disk == "remounted")
        lpDisk->remount();
    if (put == "anew") {
        CEntryId idLeft, idNew;
        QCOMPARE(fileSystem().entryId(path("src"), idLeft), 0);
        QVERIFY(QDir(m_dir->path()).rmdir("src"));
        QVERIFY(QDir(m_dir->path()).mkdir("src"));
        QVERIFY(ForeignOwner::give({path("src")}));
        QCOMPARE(fileSystem().entryId(path("src"), idNew), 0);
        if (disk == "overlay")
            QCOMPARE(idNew.inode, idLeft.inode);
    } else if (put != "same") {
        QVERIFY(QDir(m_dir->path()).rename("src", "away"));
        QVERIFY(TestFiles::makeTree(m_dir->path(), {put == "link" ? "src->away" : "src/"}));
        QVERIFY(ForeignOwner::give({path("src")}));
    }

    QVERIFY(undo());
    const QString theirs = QStringLiteral("3:The folder %1 is another user's or a link; nothing was put into it");
    const QString unproven = QStringLiteral("3:This disk cannot prove that the folder %1 is the one the entry "
                                            "left; nothing was put into it, the undo can be tried again");
    QCOMPARE(this->result("out/c"),
             back ? QStringLiteral("1:") : (result == "theirs" ? theirs : unproven).arg(path("src")));
    QCOMPARE(TestFiles::tree(path(put == "same" || put == "anew" ? "src" : "away")),
             back ? QStringList{"a=A"} : QStringList());
    QCOMPARE(TestFiles::tree(path("out")), back ? QStringList() : QStringList{"c=A"});
    QCOMPARE(renameFileParam().undoStack.size(), back ? 0 : 1);
}

void TestRenameUndo::anotherMemberSwapsAFolderBetweenLookAndAct_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("phase"); // "run", "undo", or "listed": between the listing and the run
    QTest::addColumn<QString>("op");    // the call of that phase after which the folders are exchanged
    QTest::addColumn<QString>("at");    // where that call looks
    QTest::addColumn<QString>("swap");  // the two folders exchanged, "a|b"
    QTest::addColumn<QString>("row");   // what the run's row, or the undo's result, says
    QTest::addColumn<QStringList>("after");

    const QString other = "3:" + replacedSinceText();
    // The user's src/a and another member's theirs/a: nothing of theirs is ever
    // renamed, moved or copied, and none of the user's goes into their folder.
    // The user's own folder, exchanged, is acted in wherever it is now.
    QTest::newRow("run, in place, after the entry's look")
        << 0 << "run" << "entryId" << "src/a" << "src|theirs" << "2"
        << QStringList{"out/", "src/", "src/a=T", "theirs/", "theirs/c=A"};
    QTest::newRow("run, move, after the entry's look")
        << 1 << "run" << "entryStatus" << "src/a" << "src|theirs" << "2"
        << QStringList{"out/", "out/c=A", "src/", "src/a=T", "theirs/"};
    QTest::newRow("run, copy, after the entry's look")
        << 2 << "run" << "entryId" << "src/a" << "src|theirs" << "2"
        << QStringList{"out/", "out/c=A", "src/", "src/a=T", "theirs/", "theirs/a=A"};
    QTest::newRow("run, move, after the folder's look")
        << 1 << "run" << "holdFolder" << "src" << "src|theirs" << "2"
        << QStringList{"out/", "out/c=A", "src/", "src/a=T", "theirs/"};
    QTest::newRow("in place, folder replaced after the listing")
        << 0 << "listed" << "" << "" << "src|theirs" << other
        << QStringList{"out/", "src/", "src/a=T", "theirs/", "theirs/a=A"};
    QTest::newRow("copy, folder replaced after the listing")
        << 2 << "listed" << "" << "" << "src|theirs" << other
        << QStringList{"out/", "src/", "src/a=T", "theirs/", "theirs/a=A"};
    // Renamed in place to c, then undone while the folders are exchanged.
    QTest::newRow("undo, in place, after its look")
        << 0 << "undo" << "entryId" << "src/c" << "src|theirs" << "1:"
        << QStringList{"out/", "src/", "src/c=T", "theirs/", "theirs/a=A"};
    // Moved to out/c, then undone while the output folder is exchanged.
    QTest::newRow("undo, move, after its look")
        << 1 << "undo" << "entryId" << "out/c" << "out|theirs" << "1:"
        << QStringList{"out/", "out/c=T", "src/", "src/a=A", "theirs/"};
    // Moved, and the output folder exchanged the moment the entry is in it: the
    // run's record is of the user's entry and its folder, never theirs, so the
    // undo takes nothing of theirs into the user's folder.
    QTest::newRow("run, move, record read after the move")
        << 1 << "run" << "moveFile" << "out/c" << "out|theirs"
        << QStringLiteral("3:The folder was moved or replaced after it was checked; nothing was put into it")
        << QStringList{"out/", "out/c=T", "src/", "theirs/", "theirs/c=A"};
    // Moved, and the folder it left exchanged the moment it is out of it: the
    // run recorded the folder it left before, through its hold, so the undo
    // puts nothing into the folder now under its name, and keeps the entry.
    QTest::newRow("run, move, left folder read after the move")
        << 1 << "run" << "moveFile" << "out/c" << "src|theirs"
        << QStringLiteral("3:The folder %1 is not the one the entry left; nothing was put into it, the undo can "
                          "be tried again")
        << QStringList{"out/", "out/c=A", "src/", "src/c=T", "theirs/"};
}

void TestRenameUndo::anotherMemberSwapsAFolderBetweenLookAndAct()
{
    // In a team folder another member exchanges a folder the run or its undo
    // acts in with one of theirs (a rename-exchange: no moment without one)
    // just after the look that proves an entry and before the act on it.
    QFETCH(int, mode);
    QFETCH(QString, phase);
    QFETCH(QString, op);
    QFETCH(QString, at);
    QFETCH(QString, swap);
    QFETCH(QString, row);
    QFETCH(QStringList, after);
    const bool blUndo = phase == "undo" || op == "moveFile";
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "out/", blUndo ? "theirs/c=T" : "theirs/a=T"}));
    const auto exchange = [&]() {
        const QByteArray a = QFile::encodeName(path(swap.section('|', 0, 0)));
        const QByteArray b = QFile::encodeName(path(swap.section('|', 1, 1)));
        return ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
    };
    CFakeFileSystem fake;
    bool blSwapped = false;
    std::function<void(const QString &)> fnSwap = [&](const QString &szPath) {
        if (szPath != path(at)) {
            fake.afterNext(op, fnSwap);
            return;
        }
        blSwapped = exchange();
    };
    OperParam &rec = renameFileParam();
    rec.saveAsType = fromCode<EmSaveAsType>(mode);
    rec.saveToDir = path("out");
    listEntry(*m_table, path("src/a"), "c");
    if (phase == "listed")
        QVERIFY(blSwapped = exchange());
    if (phase == "run")
        fake.afterNext(op, fnSwap);
    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    if (phase == "undo") {
        QCOMPARE(rowStatus(*m_table, 0), QStringLiteral("2"));
        fake.afterNext(op, fnSwap);
    }
    if (blUndo) {
        QVERIFY(undo());
        QCOMPARE(result(mode == 0 ? "src/c" : "out/c"), row.contains("%1") ? row.arg(path("src")) : row);
    } else {
        QCOMPARE(rowStatus(*m_table, 0), row);
    }
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
}

void TestRenameUndo::copyUndoRemovesOnlyThroughItsHolds_data()
{
    QTest::addColumn<QString>("row");         // "old>new" of the copy
    QTest::addColumn<QStringList>("before");  // besides the source and out/
    QTest::addColumn<QString>("op");          // the call of the undo's around which the disk is changed
    QTest::addColumn<bool>("ahead");          // just before it, else just after
    QTest::addColumn<QString>("at");          // where that call looks
    QTest::addColumn<QStringList>("change");  // "xch a b" (rename-exchange), "mv a b", "ln a b" (a link a to b), "mkdir a"
    QTest::addColumn<QString>("result");
    QTest::addColumn<QStringList>("after");

    const QString moved = "3:" + copyFolderMovedText();
    const QString kept = "3:" + foreignKeptText();
    const QStringList file{"a=A"};
    const QStringList folder{"d/", "d/s/", "d/s/y=B"};
    // Another member exchanges the output folder with theirs between the
    // undo's proof of the copy and its removal: the copy is removed only
    // through the folder held, which is no longer at its path, so nothing of
    // theirs goes and the row says the folder moved.
    QTest::newRow("file, output folder exchanged after the copy's look")
        << "a>c" << QStringList{"theirs/c=T"} << "madeEntryId" << false << "out/c" << QStringList{"xch out theirs"}
        << moved << (file + QStringList{"out/", "out/c=T", "theirs/", "theirs/c=A"});
    QTest::newRow("file, output folder a link after the copy's look")
        << "a>c" << QStringList{"theirs/c=T"} << "madeEntryId" << false << "out/c"
        << QStringList{"mv out mine", "ln out theirs"} << moved
        << (file + QStringList{"mine/", "mine/c=A", "out->theirs", "theirs/", "theirs/c=T"});
    QTest::newRow("folder, output folder exchanged after the copy's look")
        << "d>e" << QStringList{"theirs/e/s/y=T"} << "madeEntryId" << false << "out/e"
        << QStringList{"xch out theirs"} << moved
        << (folder + QStringList{"out/", "out/e/", "out/e/s/", "out/e/s/y=T", "theirs/", "theirs/e/", "theirs/e/s/",
                                 "theirs/e/s/y=B"});
    // A copied folder exchanged once held and proven: its entries go only
    // through its hold, which is no longer at its path.
    QTest::newRow("folder, a copied folder exchanged once held")
        << "d>e" << QStringList{"theirs/y=T"} << "holdFolderIn" << false << "out/e/s" << QStringList{"xch out/e/s theirs"}
        << moved << (folder + QStringList{"out/", "out/e/", "out/e/s/", "out/e/s/y=T", "theirs/", "theirs/y=B"});
    QTest::newRow("folder, a copied folder a link once held")
        << "d>e" << QStringList{"theirs/y=T"} << "holdFolderIn" << false << "out/e/s"
        << QStringList{"mv out/e/s mine", "ln out/e/s theirs"} << moved
        << (folder + QStringList{"mine/", "mine/y=B", "out/", "out/e/", "out/e/s->theirs", "theirs/", "theirs/y=T"});
    // A link in place of a copied folder before it is held is never walked
    // into: it is not what the copy made, and it stays.
    QTest::newRow("folder, a copied folder a link before it is held")
        << "d>e" << QStringList{"theirs/y=T"} << "holdFolderIn" << true << "out/e/s"
        << QStringList{"mv out/e/s mine", "ln out/e/s theirs"} << kept
        << (folder + QStringList{"mine/", "mine/y=B", "out/", "out/e/", "out/e/s->theirs", "theirs/", "theirs/y=T"});
    // The emptied folder goes by its name from the folder held above it, only
    // while that is at its path and the entry there is the folder held.
    QTest::newRow("folder, output folder exchanged before the emptied copy goes")
        << "d>e" << QStringList{"theirs/e/"} << "removeIfProven" << true << "out/e" << QStringList{"xch out theirs"}
        << moved << (folder + QStringList{"out/", "out/e/", "theirs/", "theirs/e/"});
    QTest::newRow("folder, an emptied copied folder replaced before it goes")
        << "d>e" << QStringList() << "removeIfProven" << true << "out/e/s"
        << QStringList{"mv out/e/s mine", "mkdir out/e/s"} << kept
        << (folder + QStringList{"mine/", "out/", "out/e/", "out/e/s/"});
}

void TestRenameUndo::copyUndoRemovesOnlyThroughItsHolds()
{
    QFETCH(QString, row);
    QFETCH(QStringList, before);
    QFETCH(QString, op);
    QFETCH(bool, ahead);
    QFETCH(QString, at);
    QFETCH(QStringList, change);
    QFETCH(QStringList, after);
    QVERIFY(TestFiles::makeTree(m_dir->path(), QStringList{"a=A", "d/s/y=B", "out/"} + before));
    if (row.startsWith('a'))
        QVERIFY(QDir(path("d")).removeRecursively());
    else
        QVERIFY(QFile::remove(path("a")));
    CFakeFileSystem fake;
    QVERIFY(renameRows({row}, 2));

    const auto fnChange = [&]() {
        for (const QString &szStep : change) {
            const QStringList stWords = szStep.split(' ');
            const QByteArray a = QFile::encodeName(path(stWords.value(1)));
            const QByteArray b = QFile::encodeName(path(stWords.value(2)));
            bool blDone = false;
            if (stWords.first() == "xch")
                blDone = ::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0;
            else if (stWords.first() == "mv")
                blDone = ::rename(a.constData(), b.constData()) == 0;
            else if (stWords.first() == "ln")
                blDone = ::symlink(b.constData(), a.constData()) == 0;
            else if (stWords.first() == "mkdir")
                blDone = ::mkdir(a.constData(), 0700) == 0;
            if (!blDone)
                return false;
        }
        return true;
    };
    bool blChanged = false;
    std::function<void(const QString &)> fnHook;
    const auto fnArm = [&]() {
        if (ahead)
            fake.beforeNext(op, fnHook);
        else
            fake.afterNext(op, fnHook);
    };
    fnHook = [&](const QString &szPath) {
        if (szPath == path(at))
            blChanged = fnChange();
        else
            fnArm();
    };
    fnArm();

    QVERIFY(undo());
    QVERIFY(blChanged);
    QTEST(result(row.section('>', 0, 0)), "result");
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
}

void TestRenameUndo::copyUndoStopsWhereAFolderMoved()
{
    // A copied folder of two sub-folders is undone. Another member moves the
    // first sub-folder the undo holds away and puts a link to theirs in its
    // place: nothing more of the copy is removed, its sibling included, and
    // the row says the folder moved (the next undo takes up what is left).
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/s/y=B", "d/t/y=B", "out/", "theirs/"}));
    CFakeFileSystem fake;
    QVERIFY(renameRows({"d>e"}, 2));
    QString szFirst; // the sub-folder held first, which the listing's order tells
    std::function<void(const QString &)> fnHook = [&](const QString &szPath) {
        const QFileInfo stAt(szPath);
        if (stAt.absolutePath() != path("out/e")) {
            fake.afterNext("holdFolderIn", fnHook);
            return;
        }
        if (QDir().rename(szPath, path("mine")) && QFile::link(path("theirs"), szPath))
            szFirst = stAt.fileName();
    };
    fake.afterNext("holdFolderIn", fnHook);

    QVERIFY(undo());
    QVERIFY(!szFirst.isEmpty());
    QCOMPARE(result("d"), "3:" + copyFolderMovedText());
    const QString szOther = szFirst == "s" ? "t" : "s";
    QStringList stAfter{"d/", "d/s/", "d/s/y=B", "d/t/", "d/t/y=B", "mine/", "mine/y=B", "out/", "out/e/",
                        "out/e/" + szFirst + "->theirs", "out/e/" + szOther + "/", "out/e/" + szOther + "/y=B",
                        "theirs/"};
    stAfter.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stAfter);
}

void TestRenameUndo::failureCodes_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("result");

    QTest::newRow("denied") << 0 << "moveFile" << 5 << "3:Access is denied";
    QTest::newRow("in use") << 1 << "moveFile" << 32 << "3:File is occupied";
    QTest::newRow("cancelled") << 0 << "moveFile" << 1223 << QString("3:用户取消");
    QTest::newRow("other") << 0 << "moveFile" << 1117 << "3:Unknow error";
    QTest::newRow("copy in use") << 2 << "removeIfProven" << 32 << "3:File is occupied";
    // Its name taken while it was aside: the row says where it is.
    QTest::newRow("copy kept aside") << 2 << "removeIfProven" << int(WinError::EntryKeptAside)
                                     << "3:Left untouched, but another file took its name meanwhile; it is kept in "
                                        "the same folder, named as before with ~velmo-undo- and a random ending";
    QTest::newRow("copied folder not emptied") << 2 << "removeIfProven" << 5 << QString("3:删除失败");
}

void TestRenameUndo::failureCodes()
{
    QFETCH(int, mode);
    QFETCH(QString, operation);
    QFETCH(int, code);
    const bool blFolder = QString(QTest::currentDataTag()).contains("folder");
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "d/x=1"}));
    QVERIFY(renameRows({blFolder ? "d>e" : "a>c", "b>f"}, mode));
    const QStringList stBefore = TestFiles::tree(m_dir->path());

    CFakeFileSystem fake;
    fake.failWith(operation, blFolder ? "/e/" : "/c", code);
    QVERIFY(undo());
    // The failed entry stays where the run put it; the other one is back.
    const QString szKey = mode == 2 ? (blFolder ? "d" : "a") : (mode == 1 ? "out/c" : "c");
    QTEST(result(szKey), "result");
    QCOMPARE(result(mode == 2 ? "b" : (mode == 1 ? "out/f" : "f")), QString("1:"));
    QStringList stExpected = stBefore;
    stExpected.removeAll(mode == 0 ? "f=B" : "out/f=B");
    if (mode != 2)
        stExpected << "b=B";
    stExpected.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stExpected);
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

// Stops the undo from inside its first move, as the cancel button would.
class CStoppingFileSystem : public CFakeFileSystem
{
public:
    explicit CStoppingFileSystem(FileInfoOperator &stWorker, IFileSystem *lpBelow = nullptr)
        : CFakeFileSystem(lpBelow)
        , m_worker(stWorker)
    {
    }
    int moveFile(const QString &szExisting, const QString &szNew) override
    {
        m_worker.disableOperation();
        return CFakeFileSystem::moveFile(szExisting, szNew);
    }
    int moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven, const CHeldFolder &stTo,
               const QString &szNewName, CEntryId *lpMoved) override
    {
        m_worker.disableOperation();
        return CFakeFileSystem::moveIn(stFrom, szName, stProven, stTo, szNewName, lpMoved);
    }

private:
    FileInfoOperator &m_worker;
};

void TestRenameUndo::entryReplacedAfterListingIsLeft()
{
    // Only the entry the user listed is renamed: one put in its place after the
    // listing (by another member of a shared folder, say) is left as it is, and
    // the row says why. Nothing goes to the undo.
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "mine=M"}));
    listEntry(*m_table, path("a"), "c");
    QVERIFY(applySteps(m_dir->path(), {"-a", "mine>a"}));
    ++renameFileParam().runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a=M"});
    QCOMPARE(rowStatus(*m_table, 0), "3:" + replacedSinceText());
    QVERIFY(renameFileParam().undoStack.isEmpty());
}

// Renames as an overlay file system does an entry of a lower layer: the entry
// is copied up, so that the renamed one is a new entry with a new identity.
class CCopyUpFileSystem : public CFakeFileSystem
{
public:
    int moveFile(const QString &szExisting, const QString &szNew) override
    {
        return copiedUp(CFakeFileSystem::moveFile(szExisting, szNew), szNew);
    }
    int moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven, const CHeldFolder &stTo,
               const QString &szNewName, CEntryId *lpMoved) override
    {
        // Copied up after the rename's own look: that look's identity is no longer the entry's.
        if (lpMoved)
            *lpMoved = CEntryId();
        return copiedUp(CFakeFileSystem::moveIn(stFrom, szName, stProven, stTo, szNewName), stTo.pathOf(szNewName));
    }
    int copiedUp(int nCode, const QString &szNew)
    {
        if (nCode == 0 && m_copyUp) {
            const QString szUp = szNew + QStringLiteral(".up");
            if (!QFile::copy(szNew, szUp) || !QFile::remove(szNew) || !QFile::rename(szUp, szNew))
                return 5;
        }
        return nCode;
    }
    bool m_copyUp = true;
};

void TestRenameUndo::renameThatCopiesUpIsUndone()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B"}));
    {
        CCopyUpFileSystem fake;
        QVERIFY(renameRows({"a>c", "b>d"}, 0));
        fake.m_copyUp = false;
        QVERIFY(undo());
    }
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"a=A", "b=B"}));
    QCOMPARE(result("c"), QString("1:"));
    QCOMPARE(result("d"), QString("1:"));
}

void TestRenameUndo::madeSubFolderGoesWithUndo_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QStringList>("between"); // made after the run, before the undo
    QTest::addColumn<QStringList>("after");

    QTest::newRow("move") << 1 << QStringList{"src/a=A"} << QStringList{} << QStringList{"src/", "src/a=A"};
    QTest::newRow("copy") << 2 << QStringList{"src/a=A"} << QStringList{} << QStringList{"src/", "src/a=A"};
    QTest::newRow("there before the run") << 1 << QStringList{"src/a=A", "out/Tolvane/"} << QStringList{}
                                          << QStringList{"out/", "out/Tolvane/", "src/", "src/a=A"};
    QTest::newRow("holding an entry of its own") << 1 << QStringList{"src/a=A"} << QStringList{"+out/Tolvane/mine=M"}
                                                 << QStringList{"out/", "out/Tolvane/", "out/Tolvane/mine=M", "src/",
                                                                "src/a=A"};
}

void TestRenameUndo::madeSubFolderGoesWithUndo()
{
    // A run into the automatic sub-folder made it; its undo removes it again
    // once empty, but never a folder that was there, nor what another put in it.
    QFETCH(int, mode);
    QFETCH(QStringList, before);
    QFETCH(QStringList, between);
    QVERIFY(TestFiles::makeTree(m_dir->path(), before));
    operParamStore().autoCreateDir = true;
    QVERIFY(renameRows({"src/a>c"}, mode));
    QVERIFY(QFileInfo::exists(path("out/Tolvane/c")));
    QVERIFY(applySteps(m_dir->path(), between));
    QVERIFY(undo());
    QFETCH(QStringList, after);
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
}

void TestRenameUndo::madeSubFolderFilledAsideIsSaid_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("row"); // the key of the row the entry undone has
    QTest::newRow("move") << 1 << "out/Tolvane/c";
    QTest::newRow("copy") << 2 << "src/a";
}

void TestRenameUndo::madeSubFolderFilledAsideIsSaid()
{
    // In a team folder another member puts a file into the sub-folder the undo is
    // removing, and makes a folder of their own under its name: the user's folder
    // stays under its aside name, and the row and the undo's note say where.
    QFETCH(int, mode);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A"}));
    operParamStore().autoCreateDir = true;
    QVERIFY(renameRows({"src/a>c"}, mode));
    {
        CFolderFilledAsideFileSystem fs;
        QVERIFY(undo());
    }
    QStringList stTree = TestFiles::tree(m_dir->path());
    stTree.replaceInStrings(QRegularExpression("~velmo-made-[0-9a-z]+"), "~velmo-made-*");
    stTree.sort();
    QCOMPARE(stTree, (QStringList{"out/", "out/Tolvane/", "out/Tolvane~velmo-made-*/",
                                  "out/Tolvane~velmo-made-*/theirs=T", "src/", "src/a=A"}));
    QFETCH(QString, row);
    QCOMPARE(result(row), "3:" + operatorErrorText(WinError::FolderKeptAside, TextSetUndo));
    QVERIFY(result(row).contains("~velmo-made-"));
    QCOMPARE(m_worker->asideFolderCount(), 1);
    QCOMPARE(m_worker->keptFolderCount(), 0);
}

void TestRenameUndo::madeLevelsGoWithUndo_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("subFolder"); // the automatic sub-folder below the chosen one
    QTest::addColumn<QStringList>("between"); // made after the run, before the undo
    QTest::addColumn<QStringList>("after");

    // "home/Desktop" is not there: the run makes it and the folder below it.
    const QStringList stSource{"src/", "src/a=A"};
    for (int nMode : {1, 2}) {
        const QString szMode = nMode == 1 ? QStringLiteral("move") : QStringLiteral("copy");
        QTest::addRow("%s into the sub-folder", qPrintable(szMode))
            << nMode << true << QStringList{} << QStringList{"home/"} + stSource;
        QTest::addRow("%s into the chosen folder", qPrintable(szMode))
            << nMode << false << QStringList{} << QStringList{"home/"} + stSource;
        QTest::addRow("%s, the user's file beside the output", qPrintable(szMode))
            << nMode << true << QStringList{"+home/Desktop/mine=M"}
            << QStringList{"home/", "home/Desktop/", "home/Desktop/mine=M"} + stSource;
        QTest::addRow("%s, the user's file in the output", qPrintable(szMode))
            << nMode << false << QStringList{"+home/Desktop/out/mine=M"}
            << QStringList{"home/", "home/Desktop/", "home/Desktop/out/", "home/Desktop/out/mine=M"} + stSource;
    }
}

void TestRenameUndo::madeLevelsGoWithUndo()
{
    // A copy or move into ~/Desktop/... where ~/Desktop was not there: the undo
    // removes every folder the run made, while each holds nothing of another's.
    QFETCH(int, mode);
    QFETCH(bool, subFolder);
    QFETCH(QStringList, between);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "home/"}));
    operParamStore().autoCreateDir = subFolder;
    const QString szOut = subFolder ? QStringLiteral("home/Desktop") : QStringLiteral("home/Desktop/out");
    QVERIFY(renameRows({"src/a>c"}, mode, szOut));
    const QString szMoved = path(subFolder ? "home/Desktop/Tolvane/c" : "home/Desktop/out/c");
    QVERIFY(QFileInfo::exists(szMoved));
    QVERIFY(applySteps(m_dir->path(), between));
    QVERIFY(undo());
    QFETCH(QStringList, after);
    after.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    // Moved back, the entry is in no folder the program made: its record (left
    // under the moved path for the window to re-key) names none for a later job.
    if (mode == 1) {
        const auto it = renameFileParam().files.constFind(szMoved);
        QVERIFY(it != renameFileParam().files.constEnd());
        QCOMPARE(it->absoluteFilePath, path("src/a"));
        QVERIFY(it->madeFolders.isEmpty());
    }
}

void TestRenameUndo::foldersMadeAgainByTheUserStay_data()
{
    // "ext4" (128-byte inodes), "overlay" on it, "fake" or "fake with generations"
    QTest::addColumn<QString>("system");
    // How the user made them again after removing those the run made: "mkdir -p",
    // "cp -a" (from a copy taken before, marks and all), or "" (left to the undo).
    QTest::addColumn<QString>("madeAgain");

    const QList<QPair<QString, QByteArray>> stSystems{{"ext4", " (ext4, 128-byte inodes)"},
                                                      {"overlay", " (overlay on ext4, 128-byte inodes)"},
                                                      {"fake", " (no creation times nor generations)"}};
    for (const auto &stSystem : stSystems) {
        QTest::newRow("made again by the user" + stSystem.second) << stSystem.first << "mkdir -p";
        QTest::newRow("left to the undo" + stSystem.second) << stSystem.first << "";
    }
    // Only an inode generation tells these apart: the mark came along.
    QTest::newRow("copied back by the user (ext4, 128-byte inodes)") << "ext4" << "cp -a";
    QTest::newRow("copied back by the user (no creation times)") << "fake with generations" << "cp -a";
}

void TestRenameUndo::foldersMadeAgainByTheUserStay()
{
    // The run made P/x/y/out for its copy; the user removed them and made the
    // same path again (rm -r P/x; mkdir -p P/x/y/out), where the freed inodes come
    // back and no stamp tells the folders apart: the undo leaves the user's.
    QFETCH(QString, system);
    QFETCH(QString, madeAgain);
    const bool blOverlay = system == QLatin1String("overlay");
    std::unique_ptr<CSmallInodeMount> mount;
    std::unique_ptr<CReusedInodeFileSystem> fake;
    if (system.startsWith(QLatin1String("fake"))) {
        fake = std::make_unique<CReusedInodeFileSystem>(system.endsWith(QLatin1String("generations")));
    } else {
        mount = mountSmallInodes(blOverlay);
        if (!mount->isMounted(blOverlay))
            QSKIP("No loop or overlay mount possible here (it takes root)");
        QVERIFY(m_dir->isValid());
    }
    // The undo record holds what the run made: let go before the mount goes.
    const auto release = qScopeGuard([]() { renameFileParam().undoStack.clear(); });
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "P/"}));
    QVERIFY(renameRows({"a>c"}, 2, QStringLiteral("P/x/y/out")));
    QCOMPARE(TestFiles::read(path("P/x/y/out/c")), QByteArray("A"));
    // Told apart without holding them: their disk could be unmounted meanwhile.
    QCOMPARE(CHeldFolder::heldCount(), 0);

    const QStringList stLevels{"P/x", "P/x/y", "P/x/y/out"};
    QList<CEntryId> stRemoved;
    for (const QString &szLevel : stLevels) {
        CEntryId id;
        QCOMPARE(fileSystem().entryId(path(szLevel), id), 0);
        stRemoved.append(id);
    }
    if (madeAgain == QLatin1String("mkdir -p")) {
        QVERIFY(QDir(path("P/x")).removeRecursively());
        QVERIFY(QDir().mkpath(path("P/x/y/out")));
    } else if (madeAgain == QLatin1String("cp -a")) {
        QVERIFY(QFile::remove(path("P/x/y/out/c")));
        QCOMPARE(QProcess::execute("cp", {"-a", path("P/x"), path("kept")}), 0);
        QVERIFY(QDir(path("P/x")).removeRecursively());
        QCOMPARE(QProcess::execute("cp", {"-a", path("kept"), path("P/x")}), 0);
    }
    for (int i = 0; !madeAgain.isEmpty() && i < stLevels.size(); ++i) {
        if (fake) {
            QVERIFY(fake->giveInode(path(stLevels.at(i)), stRemoved.at(i)));
        } else if (madeAgain == QLatin1String("cp -a")) {
            // Else nothing but the folder's mark is left to tell.
            CEntryId id;
            QCOMPARE(fileSystem().entryId(path(stLevels.at(i)), id), 0);
            if (id.inode != stRemoved.at(i).inode)
                QSKIP("The file system did not give the freed inodes to the folders copied back");
        }
    }
    QVERIFY(undo());
    QStringList stAfter{"P/", "a=A"};
    if (!madeAgain.isEmpty())
        stAfter += QStringList{"P/x/", "P/x/y/", "P/x/y/out/"};
    if (madeAgain == QLatin1String("cp -a"))
        stAfter += QStringList{"kept/", "kept/y/", "kept/y/out/"};
    stAfter.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stAfter);
}

void TestRenameUndo::diskUnmountsOnceTheRunEnds_data()
{
    QTest::addColumn<QString>("system"); // "ext4" (128-byte inodes) or "fake"
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("stopped"); // the run is stopped within its first entry
    QTest::addColumn<bool>("undone");
    QTest::addColumn<QStringList>("after");

    const QStringList stCopied{"P/", "P/x/", "P/x/out/", "P/x/out/c=A", "P/x/out/d=B", "a=A", "b=B"};
    const QStringList stMovedOne{"P/", "P/x/", "P/x/out/", "P/x/out/c=A", "b=B"};
    const QList<QPair<QString, QByteArray>> stSystems{{"ext4", " (ext4, 128-byte inodes)"},
                                                      {"fake", " (no creation times nor generations)"}};
    for (const auto &stSystem : stSystems) {
        QTest::newRow("copied, its undo still to come" + stSystem.second)
            << stSystem.first << 2 << false << false << stCopied;
        QTest::newRow("moved and undone" + stSystem.second)
            << stSystem.first << 1 << false << true << QStringList{"a=A", "b=B"};
        QTest::newRow("move stopped, its undo still to come" + stSystem.second)
            << stSystem.first << 1 << true << false << stMovedOne;
    }
}

void TestRenameUndo::diskUnmountsOnceTheRunEnds()
{
    // A user copies into new folders on a USB stick and ejects it with the window
    // open: nothing of the program keeps the disk busy once the run has ended,
    // even where only a hold could tell the folders from ones made again.
    QFETCH(QString, system);
    QFETCH(int, mode);
    QFETCH(bool, stopped);
    QFETCH(bool, undone);
    std::unique_ptr<CSmallInodeMount> mount;
    std::unique_ptr<CNoBirthTimeFileSystem> fake;
    if (system == QLatin1String("fake")) {
        fake = std::make_unique<CNoBirthTimeFileSystem>(false);
    } else {
        mount = mountSmallInodes(false);
        if (!mount->isMounted(false))
            QSKIP("No loop mount possible here (it takes root)");
        QVERIFY(m_dir->isValid());
    }
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B"}));
    {
        std::unique_ptr<CStoppingFileSystem> stopping(stopped ? new CStoppingFileSystem(*m_worker, fake.get())
                                                              : nullptr);
        QCOMPARE(renameRows({"a>c", "b>d"}, mode, QStringLiteral("P/x/out")), !stopped);
    }
    if (undone)
        QVERIFY(undo());
    QFETCH(QStringList, after);
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    QCOMPARE(CHeldFolder::heldCount(), 0);
    if (mount)
        QVERIFY(mount->unmount());
}

void TestRenameUndo::unprovenFoldersStayAndAreSaid_data()
{
    QTest::addColumn<QString>("birthTimes"); // the creation times the file system keeps: "none", "fine", "10 ms"
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<int>("kept");        // folders the undo says it kept

    const QStringList stKept{"P/", "P/x/", "P/x/out/", "a=A"};
    QTest::newRow("neither marks nor creation times") << "none" << stKept << 1;
    QTest::newRow("creation times, no marks") << "fine" << QStringList{"P/", "a=A"} << 0;
    QTest::newRow("creation times in hundredths, no marks") << "10 ms" << stKept << 1;
}

void TestRenameUndo::unprovenFoldersStayAndAreSaid()
{
    // A disk that takes no mark of the run on its folders and keeps no creation
    // times (FAT or exFAT through FUSE): once the run has ended nothing tells its
    // empty folders from ones the user made again there, so its undo leaves them
    // and says so.
    QFETCH(QString, birthTimes);
    std::unique_ptr<CNoBirthTimeFileSystem> fewerTimes;
    if (birthTimes == "none")
        fewerTimes = std::make_unique<CNoBirthTimeFileSystem>(false);
    else if (birthTimes == "10 ms")
        fewerTimes = std::make_unique<CCoarseBirthTimeFileSystem>();
    CFakeFileSystem noMarks(fewerTimes.get());
    noMarks.failWith(QStringLiteral("markHeldDir"), QString(), WinError::NotSupported);
    CEntryId stHere;
    QCOMPARE(fileSystem().entryId(m_dir->path(), stHere), 0);
    if ((birthTimes == "fine" && !stHere.birthTellsNewEntries()) || (birthTimes == "10 ms" && stHere.birthNs == 0))
        QSKIP("The test folder's file system keeps no fine creation times");
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "P/"}));
    QVERIFY(renameRows({"a>c"}, 2, QStringLiteral("P/x/out")));
    QVERIFY(undo());
    QFETCH(QStringList, after);
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    QCOMPARE(result("a"), QString("1:"));
    QTEST(m_worker->keptFolderCount(), "kept");
}

void TestRenameUndo::undoneOnADiskMountedAgain_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("uuid");            // the disk's UUID can be read
    QTest::addColumn<bool>("numbersLast");     // an ext4 stick, not FAT
    QTest::addColumn<QStringList>("between"); // done on the disk mounted again, before the undo
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("result");
    QTest::addColumn<bool>("waits"); // the undo of the row is still to come

    const QString unknownDisk = QStringLiteral("3:The disk's device number changed and its identity cannot be read, "
                                               "so nothing proves it is the disk of the run; left untouched, the "
                                               "undo can be tried again");
    const QString written = QStringLiteral("3:This disk does not keep entry numbers and the file's size or last "
                                           "write time is no longer what the run left, so nothing proves it is "
                                           "that file; left untouched, the undo can be tried again");
    const QString replaced = QStringLiteral("3:Another entry is now at this path; left untouched");
    QTest::newRow("in place") << 0 << true << false << QStringList{} << QStringList{"a=A", "out/"} << "c" << "1:"
                              << false;
    QTest::newRow("move") << 1 << true << false << QStringList{} << QStringList{"a=A", "out/"} << "out/c" << "1:"
                          << false;
    QTest::newRow("copy") << 2 << true << false << QStringList{} << QStringList{"a=A", "out/"} << "a" << "1:"
                          << false;
    QTest::newRow("in place, disk unknown") << 0 << false << false << QStringList{} << QStringList{"c=A", "out/"}
                                            << "c" << unknownDisk << true;
    QTest::newRow("copy, disk unknown") << 2 << false << false << QStringList{}
                                        << QStringList{"a=A", "out/", "out/c=A"} << "a" << unknownDisk << true;
    QTest::newRow("in place, written since") << 0 << true << false << QStringList{"+c=AB"}
                                             << QStringList{"c=AB", "out/"} << "c" << written << true;
    QTest::newRow("ext4, in place") << 0 << true << true << QStringList{} << QStringList{"a=A", "out/"} << "c"
                                    << "1:" << false;
    QTest::newRow("ext4, copy") << 2 << true << true << QStringList{} << QStringList{"a=A", "out/"} << "a" << "1:"
                                << false;
    QTest::newRow("ext4, in place, disk unknown") << 0 << false << true << QStringList{}
                                                  << QStringList{"c=A", "out/"} << "c" << unknownDisk << true;
    QTest::newRow("move, folder in its place") << 1 << true << false << QStringList{"-out/c", "+out/c/"}
                                               << QStringList{"out/", "out/c/"} << "out/c" << replaced << false;
}

void TestRenameUndo::undoneOnADiskMountedAgain()
{
    // A FAT stick: the run renames, moves or copies, the stick is plugged in
    // again (every entry numbered anew, another device number) and the undo
    // proves each entry by the disk's UUID and what the entry holds.
    QFETCH(int, mode);
    QFETCH(bool, uuid);
    QFETCH(bool, numbersLast);
    CRemountedFileSystem fat(uuid, numbersLast);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "out/"}));
    QVERIFY(renameRows({"a>c"}, mode));
    fat.remount();
    QFETCH(QStringList, between);
    QVERIFY(applySteps(m_dir->path(), between));

    QVERIFY(undo());
    QFETCH(QStringList, after);
    after.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    QFETCH(QString, key);
    QTEST(result(key), "result");
    QFETCH(bool, waits);
    QCOMPARE(renameFileParam().undoStack.size(), waits ? 1 : 0);
    QCOMPARE(m_worker->waitingCount(), waits ? 1 : 0);
}

void TestRenameUndo::outputFolderReplacedOnADiskNumberingAnew()
{
    // On a FAT stick, where numbers prove nothing, the output folder of a copy
    // is still proven by what it is: another member renames it away and makes
    // a folder of theirs under its name, and the undo takes theirs for no
    // folder of the run's (its creation time tells), whatever is in it.
    CRemountedFileSystem fat(true, false);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "out/"}));
    CEntryId idOut;
    QCOMPARE(fileSystem().entryId(path("out"), idOut), 0);
    QVERIFY(idOut.inodeFleeting);
    if (idOut.birthNs == 0)
        QSKIP("The test folder's file system keeps no creation times");
    QVERIFY(renameRows({"a>c"}, 2));
    QVERIFY(QDir(m_dir->path()).rename("out", "mine"));
    // Theirs is made at a later tick of the disk's creation times than the run's
    // folder, which a stamp as FAT keeps it may put two seconds apart.
    CEntryId idTheirs;
    const auto fnMadeApart = [&]() {
        QDir(m_dir->path()).rmdir("theirs");
        return QDir(m_dir->path()).mkdir("theirs") && fileSystem().entryId(path("theirs"), idTheirs) == 0
               && !sameStampAtTick(idTheirs.birthNs, idOut.birthNs);
    };
    bool blApart = false; // made once apart, it is kept
    QTRY_VERIFY_WITH_TIMEOUT(blApart || (blApart = fnMadeApart()), 10000);
    QVERIFY(QDir(m_dir->path()).rename("theirs", "out"));

    QVERIFY(undo());
    QCOMPARE(result("a"), "3:" + copyFolderMovedText());
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "mine/", "mine/c=A", "out/"}));
}

void TestRenameUndo::undoneOnARealStickPluggedInAgain_data()
{
    QTest::addColumn<bool>("exfat"); // else FAT
    QTest::addColumn<int>("mode");
    for (const bool blExFat : {true, false}) {
        for (const int nMode : {0, 1, 2})
            QTest::addRow("%s, mode %d", blExFat ? "exFAT" : "FAT", nMode) << blExFat << nMode;
    }
}

void TestRenameUndo::undoneOnARealStickPluggedInAgain()
{
    // The run renames, moves or copies files and a folder on a stick; the stick is
    // plugged in again (another loop device: another device number, every entry
    // numbered anew) and the undo brings back everything as it was.
    QFETCH(bool, exfat);
    QFETCH(int, mode);
    CFatMount stick(exfat ? CFatMount::EmKind::ExFat : CFatMount::EmKind::Fat);
    if (!stick.isMounted())
        QSKIP("No FAT or exFAT loop mount possible here (it takes root and a driver)");
    QVERIFY(workUnder(stick.path()));
    const QStringList before{"a=A", "b=BB", "d/", "d/x=X", "out/"};
    QVERIFY(TestFiles::makeTree(m_dir->path(), before));
    QVERIFY(renameRows({"a>c", "b>e", "d>f"}, mode));
    QVERIFY(stick.mountAgain());

    QVERIFY(undo());
    QStringList after = before;
    after.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    QVERIFY(renameFileParam().undoStack.isEmpty());
    QCOMPARE(m_worker->failedCount(), 0);
    m_dir.reset(new QTemporaryDir);
}

void TestRenameUndo::modesComeBackFromAStick_data()
{
    QTest::addColumn<bool>("exfat"); // else FAT
    QTest::newRow("exFAT") << true;
    QTest::newRow("FAT") << false;
}

void TestRenameUndo::modesComeBackFromAStick()
{
    // Moved onto a stick, whose disk keeps modes of its own, the files take
    // the stick's; undone, they come back with their own.
    QFETCH(bool, exfat);
    CFatMount stick(exfat ? CFatMount::EmKind::ExFat : CFatMount::EmKind::Fat);
    if (!stick.isMounted())
        QSKIP("No FAT or exFAT loop mount possible here (it takes root and a driver)");
    const QString szOut = stick.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(szOut));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "c=C"}));
    const struct {
        const char *name;
        mode_t mode;
    } stFiles[] = {{"a", 0644}, {"b", 0600}, {"c", 0750}};
    const auto modeOf = [](const QString &szPath) {
        struct stat st{};
        return ::stat(QFile::encodeName(szPath).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
    };
    for (const auto &stFile : stFiles)
        QCOMPARE(::chmod(QFile::encodeName(path(stFile.name)).constData(), stFile.mode), 0);
    QVERIFY(renameRows({"a>a2", "b>b2", "c>c2"}, 1, szOut));
    QVERIFY(modeOf(szOut + QStringLiteral("/a2")) != 0644); // the disk's own, not the file's

    QVERIFY(undo());
    QCOMPARE(m_worker->failedCount(), 0);
    for (const auto &stFile : stFiles)
        QCOMPARE(QString::number(modeOf(path(stFile.name)), 8), QString::number(stFile.mode, 8));
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "b=B", "c=C"}));
}

void TestRenameUndo::copyOnARealStickIsJudgedByItsOwnBytes_data()
{
    QTest::addColumn<bool>("exfat"); // else FAT
    QTest::addColumn<QString>("change"); // after the run, within its stamps' tick
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("undone");

    for (const bool blExFat : {true, false}) {
        const QByteArray szOn = blExFat ? " (exFAT)" : " (FAT)";
        QTest::newRow("its source written" + szOn) << blExFat << "source written" << QStringList{"a=ZAAA", "out/"}
                                                   << true;
        QTest::newRow("its source removed" + szOn) << blExFat << "source removed" << QStringList{"out/"} << true;
        // Neither the no-replace rename nor hard links there: the user's file is
        // told by its bytes where it stands.
        QTest::newRow("the user's file under its name" + szOn)
            << blExFat << "theirs" << QStringList{"a=AAAA", "out/", "out/c=mine"} << false;
    }
}

void TestRenameUndo::copyOnARealStickIsJudgedByItsOwnBytes()
{
    // On a stick (whole seconds, or two, and numbers that do not last) the undo
    // of a copy goes by the bytes it was written with: an edit or the removal of
    // its source does not keep it, and a file of the user's saved under its name,
    // as long and with its times, stays there untouched.
    QFETCH(bool, exfat);
    QFETCH(QString, change);
    CFatMount stick(exfat ? CFatMount::EmKind::ExFat : CFatMount::EmKind::Fat);
    if (!stick.isMounted())
        QSKIP("No FAT or exFAT loop mount possible here (it takes root and a driver)");
    QVERIFY(workUnder(stick.path()));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=AAAA", "out/"}));
    QVERIFY(renameRows({"a>c"}, 2));
    if (change == "source written") {
        QVERIFY(TestFiles::writeInPlace(path("a"), "Z"));
    } else if (change == "source removed") {
        QVERIFY(QFile::remove(path("a")));
    } else {
        TestFiles::OwnTimes stTimes;
        QVERIFY(TestFiles::ownTimes(path("out/c"), stTimes));
        QVERIFY(QFile::remove(path("out/c")));
        QVERIFY(TestFiles::write(path("out/c"), "mine"));
        QVERIFY(TestFiles::putOwnTimes(path("out/c"), stTimes));
    }

    QVERIFY(undo());
    QFETCH(bool, undone);
    QCOMPARE(result("a").startsWith("1:"), undone);
    QFETCH(QStringList, after);
    QCOMPARE(TestFiles::tree(m_dir->path()), after);
    m_dir.reset(new QTemporaryDir);
}

void TestRenameUndo::fuseMountNamingTheDiskIsNotTakenForIt_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("made"); // what the run left, where she puts her file
    QTest::addColumn<QString>("key");

    QTest::newRow("in place") << 0 << "c" << "c";
    QTest::newRow("move") << 1 << "out/c" << "out/c";
    QTest::newRow("copy") << 2 << "out/c" << "a";
}

void TestRenameUndo::fuseMountNamingTheDiskIsNotTakenForIt()
{
    // The run goes on a disk of numbers that last. Then another user, where FUSE
    // mounts may be shared (user_allow_other), mounts a folder of hers whose
    // source names that disk's device, and puts a file of hers, as long as the
    // run's and with its times, where the run left its entry: the mount table
    // gives the test's folder as her mount. Her mount only claims the disk: it
    // gets no UUID, and an entry on a disk that forgets numbers is not proven
    // against a record taken where they last. Her file stays as it is, and the
    // undo waits for the disk.
    QFETCH(int, mode);
    QFETCH(QString, made);
    const quint64 nDisk = StandInMounts::deviceOf(m_dir->path());
    const QString szNode = StandInMounts::blockDeviceNode(nDisk);
    if (szNode.isEmpty())
        QSKIP("No block device here");
    QTemporaryDir byUuid;
    QVERIFY(byUuid.isValid() && QFile::link(szNode, byUuid.filePath("7E4D-0A11")));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=AAAA", "out/"}));
    {
        const VolumeIdentity::CMountTableStandIn disk({StandInMounts::mountLine(nDisk, "/", "ext4", szNode)},
                                                      byUuid.path());
        QVERIFY(renameRows({"a>c"}, mode));
    }
    TestFiles::OwnTimes stTimes;
    QVERIFY(TestFiles::ownTimes(path(made), stTimes));
    QVERIFY(QFile::remove(path(made)));
    QVERIFY(TestFiles::write(path(made), "hers"));
    QVERIFY(TestFiles::putOwnTimes(path(made), stTimes));
    const QStringList stHers = TestFiles::tree(m_dir->path());

    const VolumeIdentity::CMountTableStandIn hers({StandInMounts::mountLine(nDisk, "/", "fuse.sshfs", szNode)},
                                                  byUuid.path());
    QVERIFY(undo());
    QFETCH(QString, key);
    QCOMPARE(result(key), QStringLiteral("3:The disk's device number changed and its identity cannot be read, so "
                                         "nothing proves it is the disk of the run; left untouched, the undo can "
                                         "be tried again"));
    QCOMPARE(TestFiles::tree(m_dir->path()), stHers);
    QCOMPARE(renameFileParam().undoStack.size(), 1);
}

void TestRenameUndo::subFolderOfTwoTablesGoesWithTheLastUndo_data()
{
    QTest::addColumn<bool>("fileTableFirst"); // the file table's run is undone first
    QTest::newRow("file table undone first") << true;
    QTest::newRow("folder table undone first") << false;
}

void TestRenameUndo::subFolderOfTwoTablesGoesWithTheLastUndo()
{
    // The file table's run makes the sub-folder, the folder table's run puts its
    // entries into it too: whichever is undone last leaves no empty folder behind.
    QFETCH(bool, fileTableFirst);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/d/x=1", "out/"}));
    operParamStore().autoCreateDir = true;
    QVERIFY(renameRows({"src/a>c"}, 1));
    CFileTable &dirTable = m_tables->table(BusinessRenameDir);
    resetTable(dirTable);
    operParamStore().autoCreateDir = true; // reset with the table
    OperParam &dirRec = renameDirParam();
    dirRec.ruleFlags = EmRuleFlag::NameRule;
    dirRec.saveAsType = EmSaveAsType::Move;
    dirRec.saveToDir = path("out");
    listEntry(dirTable, path("src/d"), "e");
    ++dirRec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, dirTable, &FileInfoOperator::renameFinished));
    QCOMPARE(TestFiles::tree(m_dir->path()),
             QStringList({"out/", "out/Tolvane/", "out/Tolvane/c=A", "out/Tolvane/e/", "out/Tolvane/e/x=1", "src/"}));

    const auto undoDirTable = [&]() {
        ++dirRec.runId;
        return runJob(*m_worker, &FileInfoOperator::undo, dirTable, &FileInfoOperator::undoFinished);
    };
    QVERIFY(fileTableFirst ? undo() : undoDirTable());
    QVERIFY(QFileInfo::exists(path("out/Tolvane")));
    QVERIFY(fileTableFirst ? undoDirTable() : undo());
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"out/", "src/", "src/a=A", "src/d/", "src/d/x=1"}));
    resetTable(dirTable);
}

void TestRenameUndo::entryBackFromAMoveIsUndoneAgain()
{
    // Moved back from another volume an entry is a copy with a new identity:
    // the undo of a move forgets the listed one, so the next rename reads it.
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(renameRows({"a>c"}, 1));
    QVERIFY(undo());
    QVERIFY(applySteps(m_dir->path(), {"a>a.moving", "+a=A", "-a.moving"})); // as a copy across volumes leaves it
    // The undo leaves the record under the moved path; the window re-keys it.
    OperParam &rec = renameFileParam();
    FileInfo stBack = rec.files.take(path("out/c"));
    QCOMPARE(stBack.absoluteFilePath, path("a"));
    QVERIFY(stBack.id.isNull());
    stBack.newName = QStringLiteral("d");
    rec.files.insert(path("a"), stBack);
    m_tables->model(BusinessRenameFile).setValue(0, 0, path("a"), FileTableLayout::PathRole);

    rec.saveAsType = EmSaveAsType::InPlace;
    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"d=A"}));
    QVERIFY(undo());
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"a=A"}));
    QCOMPARE(result("d"), QString("1:"));
}

void TestRenameUndo::saveUnderTheOldNameKeptOnAPoorDisk_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("moved"); // where the run left the entry
    QTest::addColumn<QStringList>("after");

    QTest::newRow("in place") << 0 << "b" << QStringList{"a=theirs", "b=A"};
    QTest::newRow("move") << 1 << "out/b" << QStringList{"a=theirs", "out/", "out/b=A"};
}

// Where the disk has neither the no-replace rename nor hard links, the undo
// moves an entry back once its old name is found free. A save under that name
// before it is looked at is kept, and so is the entry where the run left it.
void TestRenameUndo::saveUnderTheOldNameKeptOnAPoorDisk()
{
    QFETCH(int, mode);
    QFETCH(QString, moved);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(renameRows({"a>b"}, mode));
    CPoorDiskFileSystem fs;
    fs.noReplaceRename = false;
    fs.hardLinks = false;
    fs.savedBeforeTheLook = true;
    QVERIFY(undo());
    QTEST(TestFiles::tree(m_dir->path()), "after");
    QCOMPARE(result(moved), QString("3:File already exist"));
}

void TestRenameUndo::editedCopyBackUnderItsNameOnAPoorDisk_data()
{
    QTest::addColumn<bool>("exfat"); // a real exFAT through FUSE, else the stand-in over the test's disk
    // Its clock coarse, as exFAT's is.
    QTest::newRow("edited, no no-replace rename, no hard links") << false;
    QTest::newRow("edited, exFAT through FUSE") << true;
}

// A copy edited since the run is set aside by the undo, found changed, and put
// back under its own name: also where the disk offers neither the no-replace
// rename nor hard links, and the row says it changed, not that another file took
// its name.
void TestRenameUndo::editedCopyBackUnderItsNameOnAPoorDisk()
{
    QFETCH(bool, exfat);
    std::unique_ptr<CFatMount> lpStick;
    if (exfat) {
        lpStick = std::make_unique<CFatMount>(CFatMount::EmKind::ExFat);
        if (!lpStick->isMounted())
            QSKIP("No exFAT loop mount possible here (it takes root and exfat-fuse)");
        QVERIFY(workUnder(lpStick->path()));
    }
    std::unique_ptr<CPoorDiskFileSystem> lpPoor;
    if (!exfat) {
        lpPoor = std::make_unique<CPoorDiskFileSystem>();
        lpPoor->unnamedFiles = false;
        lpPoor->noReplaceRename = false;
        lpPoor->hardLinks = false;
        lpPoor->hourlyClock = true;
    }
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "out/"}));
    QVERIFY(renameRows({"a>c"}, 2));
    // Its size and times kept: only its bytes, compared once it is aside, tell.
    TestFiles::OwnTimes stTimes;
    QVERIFY(TestFiles::ownTimes(path("out/c"), stTimes));
    QVERIFY(TestFiles::writeInPlace(path("out/c"), "Z"));
    QVERIFY(TestFiles::putOwnTimes(path("out/c"), stTimes));
    QVERIFY(undo());
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "out/", "out/c=Z"}));
    QCOMPARE(result("a"), QStringLiteral("3:Changed since the run; left untouched"));
    m_dir.reset(new QTemporaryDir);
}

void TestRenameUndo::copyReplacedAtOnceIsKept_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("replaced"); // by another program, at once
    QTest::addColumn<QString>("result");

    QTest::newRow("file") << "a>c" << "out/c" << "3:Another entry is now at this path; left untouched";
    QTest::newRow("file in a folder") << "d>e" << "out/e/x"
                                      << "3:Folder holds entries the copy did not make; they were kept";
}

void TestRenameUndo::copyReplacedAtOnceIsKept()
{
    // Another program replaces a copy within the tick of its creation time, on
    // the inode the copy freed: the undo must not take it for the copy.
    QFETCH(QString, replaced);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "d/x=12345"}));
    CTickReplacingFileSystem fake(path(replaced));
    QFETCH(QString, row);
    QVERIFY(renameRows({row}, 2));
    const QByteArray szOther = TestFiles::read(path(replaced));
    QCOMPARE(szOther, CTickReplacingFileSystem::otherBytes(szOther.size()));

    QVERIFY(undo());
    QTEST(result(row.section('>', 0, 0)), "result");
    QCOMPARE(TestFiles::read(path(replaced)), szOther);
    if (!fake.replacedOnItsInode())
        QSKIP("This file system never gave the freed inode to the next file");
}

void TestRenameUndo::editedCopyIsKept_data()
{
    QTest::addColumn<QString>("root");   // of the temporary folder: tmpfs gives no inode generation
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("change"); // before the run ("source read-only") or after it
    QTest::addColumn<QStringList>("after"); // of "out", which the run made
    QTest::addColumn<QString>("result");

    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    for (const QString &szRoot : {QDir::tempPath(), QStringLiteral("/dev/shm")}) {
        const QByteArray szOn = " on " + szRoot.toUtf8();
        QTest::newRow("file untouched" + szOn) << szRoot << "a>c" << "" << QStringList{} << "1:";
        QTest::newRow("read-only copy of a read-only file" + szOn)
            << szRoot << "a>c" << "source read-only" << QStringList{} << "1:";
        QTest::newRow("file written in place, times put back" + szOn)
            << szRoot << "a>c" << "write" << QStringList{"out/", "out/c=Z"} << changed;
        QTest::newRow("file made read-only" + szOn) << szRoot << "a>c" << "read-only"
                                                    << QStringList{"out/", "out/c=A"} << changed;
        // Without creation times and inode generations, a file made anew on the freed
        // inode, as long as the copy and with its times, is the same but for its change time.
        QTest::newRow("file replaced by one as long, times put back" + szOn)
            << szRoot << "a>c" << "replaced" << QStringList{"out/", "out/c=Z"} << changed;
        QTest::newRow("folder untouched" + szOn) << szRoot << "d>e" << "" << QStringList{} << "1:";
        // Where the file system keeps no creation time, a link made anew on the freed
        // inode, as long as the copied one and with its times, is the same but for
        // its change time.
        QTest::newRow("link in a folder replaced by one as long, times put back" + szOn)
            << szRoot << "d>e" << "link" << QStringList{"out/", "out/e/", "out/e/l->out/e/xyz"} << kept;
    }
}

void TestRenameUndo::editedCopyIsKept()
{
    // An undo removes a copy only while nobody changed it: a write that keeps its
    // size and last-write time (touch -r, cp -p, rsync -t) still moves its change time.
    QFETCH(QString, root);
    QFETCH(QString, row);
    QFETCH(QString, change);
    if (!workUnder(root))
        QSKIP("No such folder");
    QScopedPointer<CNoBirthTimeFileSystem> fewerTimes(
        change == "link" || change == "replaced" ? new CNoBirthTimeFileSystem(change != "replaced") : nullptr);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "d/x=1", "d/l->abc"}));
    if (change == "source read-only")
        QVERIFY(QFile::setPermissions(path("a"), QFile::ReadOwner));
    QVERIFY(renameRows({row}, 2));
    bool blReused = true;
    const QString szChanged = path(change == "link" ? "out/e/l" : "out/c");
    if (!change.isEmpty() && change != "source read-only")
        QTRY_VERIFY(TestFiles::changeTimePassed(szChanged));
    if (change == "write") {
        TestFiles::OwnTimes stTimes;
        QVERIFY(TestFiles::ownTimes(path("out/c"), stTimes));
        QVERIFY(TestFiles::writeInPlace(path("out/c"), "Z"));
        QVERIFY(TestFiles::putOwnTimes(path("out/c"), stTimes));
    } else if (change == "read-only") {
        QVERIFY(QFile::setPermissions(path("out/c"), QFile::ReadOwner));
    } else if (change == "link" || change == "replaced") {
        // Times put back as touch -h -r does.
        TestFiles::OwnTimes stTimes;
        QVERIFY(TestFiles::ownTimes(szChanged, stTimes));
        QVERIFY(TestFiles::remakeOnItsInode(szChanged, change == "link" ? "l->xyz" : "c=Z", blReused));
        QVERIFY(TestFiles::putOwnTimes(szChanged, stTimes));
    }

    QVERIFY(undo());
    // On another inode it is another entry.
    if (change == "replaced" && !blReused)
        QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("3:Another entry is now at this path; left untouched"));
    else
        QTEST(result(row.section('>', 0, 0)), "result");
    QStringList stExpected{"a=A", "d/", "d/l->d/abc", "d/x=1"};
    QFETCH(QStringList, after);
    stExpected << after;
    stExpected.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stExpected);
    QVERIFY(renameFileParam().undoStack.isEmpty());
    if (!blReused)
        QSKIP("This file system never gave the freed inode to the next entry");
}

void TestRenameUndo::copyChangedAfterItsLookIsKept_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("changed"); // the copy's entry
    QTest::addColumn<QString>("act");     // "swap" another file in, "write" into it, "remake" it on its inode
    QTest::addColumn<bool>("generations");
    QTest::addColumn<QString>("result");

    const QString replaced = QStringLiteral("3:Another entry is now at this path; left untouched");
    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    QTest::newRow("file swapped") << "a>c" << "out/c" << "swap" << true << replaced;
    QTest::newRow("file in a folder swapped") << "d>e" << "out/e/x" << "swap" << true << kept;
    // The set-aside moves only the change time: size and last-write time still tell a write.
    QTest::newRow("file written") << "a>c" << "out/c" << "write" << true << changed;
    QTest::newRow("file in a folder written") << "d>e" << "out/e/x" << "write" << true << kept;
    // Without generations (an overlay, FUSE) only the bytes tell a file made anew
    // on the freed inode, as long as the copy and with its times.
    QTest::newRow("file remade on its inode, no generations") << "a>c" << "out/c" << "remake" << false << changed;
    QTest::newRow("file in a folder remade on its inode, no generations")
        << "d>e" << "out/e/x" << "remake" << false << kept;
}

void TestRenameUndo::copyChangedAfterItsLookIsKept()
{
    // The undo looks at a copy, finds it as the run left it, and deletes it: what
    // it deletes must be that entry as it was, not one put in its place or written
    // to in between.
    QFETCH(QString, row);
    QFETCH(QString, changed);
    QFETCH(QString, act);
    QFETCH(bool, generations);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "d/x=1", "z=Z"}));
    const QString szChanged = path(changed);
    bool blReused = true;
    {
        CActAfterLookFileSystem fs(
            szChanged,
            [&]() {
                TestFiles::OwnTimes stTimes;
                if (act == "swap")
                    return std::rename(QFile::encodeName(path("z")).constData(), QFile::encodeName(szChanged).constData()) == 0;
                if (act == "write")
                    return TestFiles::writeInPlace(szChanged, "Z");
                return TestFiles::ownTimes(szChanged, stTimes)
                    && TestFiles::remakeOnItsInode(szChanged, QFileInfo(szChanged).fileName() + "=Z", blReused)
                    && TestFiles::putOwnTimes(szChanged, stTimes);
            },
            generations);
        QVERIFY(renameRows({row}, 2));
        QTRY_VERIFY(TestFiles::changeTimePassed(szChanged));
        fs.armed = true;
        QVERIFY(undo());
        QVERIFY(fs.acted);
    }
    if (!blReused && !row.startsWith("d"))
        QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("3:Another entry is now at this path; left untouched"));
    else
        QTEST(result(row.section('>', 0, 0)), "result");
    QCOMPARE(TestFiles::read(szChanged), QByteArray("Z"));
    QStringList stExpected{"a=A", "d/", "d/x=1", "out/", changed + "=Z"};
    if (row.startsWith("d"))
        stExpected << "out/e/";
    if (act != "swap")
        stExpected << "z=Z";
    stExpected.sort();
    QCOMPARE(TestFiles::tree(m_dir->path()), stExpected);
    if (!blReused)
        QSKIP("This file system never gave the freed inode to the next file");
}

void TestRenameUndo::copyChangedWithinTheTickIsKept_data()
{
    QTest::addColumn<bool>("generations"); // kept by the file system
    QTest::addColumn<QString>("row");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("change"); // after the run, within the tick of its stamps
    QTest::addColumn<QString>("result");

    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    const QByteArray big(300000, 'b'); // read in several pieces
    // An ext4 with small inodes keeps whole seconds and generations, an overlay on it neither.
    for (const bool blGenerations : {true, false}) {
        const QByteArray szOn = blGenerations ? " (whole seconds)" : " (whole seconds, no generations)";
        QTest::newRow("untouched" + szOn) << blGenerations << "a>c" << QByteArray("A") << "" << "1:";
        QTest::newRow("written in place, as long" + szOn) << blGenerations << "a>c" << QByteArray("A") << "write" << changed;
        QTest::newRow("large, untouched" + szOn) << blGenerations << "a>c" << big << "" << "1:";
        QTest::newRow("large, its last byte written" + szOn) << blGenerations << "a>c" << big << "write last" << changed;
        QTest::newRow("in a folder, written in place" + szOn) << blGenerations << "d>e" << QByteArray("A") << "write" << kept;
        // The copy is judged by the bytes it was written with, not by its source now.
        QTest::newRow("its source written" + szOn) << blGenerations << "a>c" << QByteArray("A") << "source" << "1:";
        QTest::newRow("large, its source written" + szOn) << blGenerations << "a>c" << big << "source" << "1:";
        QTest::newRow("its source removed" + szOn) << blGenerations << "a>c" << QByteArray("A") << "source removed"
                                                   << "1:";
        QTest::newRow("in a folder, its source written" + szOn)
            << blGenerations << "d>e" << QByteArray("A") << "source" << "1:";
        // A record without the digest (taken where none was) goes by the source as before.
        QTest::newRow("its source written, no digest recorded" + szOn)
            << blGenerations << "a>c" << QByteArray("A") << "source, no digest" << changed;
        QTest::newRow("untouched, no digest recorded" + szOn)
            << blGenerations << "a>c" << QByteArray("A") << "no digest" << "1:";
    }
    QTest::newRow("replaced by one as long (whole seconds, no generations)")
        << false << "a>c" << QByteArray("A") << "replace" << changed;
}

void TestRenameUndo::copyChangedWithinTheTickIsKept()
{
    // Where the file system's times tick coarsely (whole seconds), a copy written
    // to or made anew within the tick of the run keeps every stamp the run left:
    // the undo deletes it only while its bytes are still those the run wrote,
    // whatever became of its source since.
    QFETCH(bool, generations);
    QFETCH(QString, row);
    QFETCH(QByteArray, source);
    QFETCH(QString, change);
    const QString szSource = row.startsWith("d") ? path("d/x") : path("a");
    const QString szCopy = row.startsWith("d") ? path("out/e/x") : path("out/c");
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/"}));
    QVERIFY(TestFiles::write(szSource, source));
    CNoBirthTimeFileSystem coarse(generations, CNoBirthTimeFileSystem::kHourNs);
    QVERIFY(renameRows({row}, 2));
    QCOMPARE(TestFiles::read(szCopy), source);

    QByteArray szChanged = source;
    bool blReused = true;
    if (change == "write" || change == "replace") {
        szChanged[0] = 'Z';
        if (change == "write")
            QVERIFY(TestFiles::writeInPlace(szCopy, "Z"));
        else
            QVERIFY(TestFiles::remakeOnItsInode(szCopy, QFileInfo(szCopy).fileName() + "=" + szChanged, blReused));
    } else if (change == "write last") {
        szChanged[szChanged.size() - 1] = 'Z';
        QFile file(szCopy);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(szChanged.size() - 1) && file.write("Z") == 1);
    } else if (change.startsWith("source")) {
        QByteArray szEdited = source;
        szEdited[0] = 'Z';
        if (change == "source removed")
            QVERIFY(QFile::remove(szSource));
        else
            QVERIFY(TestFiles::writeInPlace(szSource, "Z"));
        source = change == "source removed" ? QByteArray() : szEdited;
    }
    if (change.endsWith("no digest")) {
        for (FileInfo &stItem : renameFileParam().undoStack.top()) {
            QVERIFY(stItem.madeEntry.bytes.isKnown());
            stItem.madeEntry.bytes = CBytesDigest();
        }
    }

    QVERIFY(undo());
    if (!blReused)
        QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("3:Another entry is now at this path; left untouched"));
    else
        QTEST(result(row.section('>', 0, 0)), "result");
    QFETCH(QString, result);
    if (result == "1:")
        QVERIFY(!QFileInfo::exists(szCopy));
    else
        QCOMPARE(TestFiles::read(szCopy), szChanged);
    // The source, as the run left it or as its user changed it.
    QCOMPARE(TestFiles::read(szSource), source);
    QVERIFY(renameFileParam().undoStack.isEmpty());
    if (!blReused)
        QSKIP("This file system never gave the freed inode to the next file");
}

void TestRenameUndo::usersFileUnderTheCopysNameStaysPut_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<QString>("result");

    QTest::newRow("file") << "a>c" << "out/c" << "3:Changed since the run; left untouched";
    QTest::newRow("file in a copied folder")
        << "d>e" << "out/e/x" << "3:Folder holds entries the copy did not make; they were kept";
}

void TestRenameUndo::usersFileUnderTheCopysNameStaysPut()
{
    // The user deletes the copy and saves a file of their own under its name, as
    // long as it and within the same second, on a disk that keeps whole seconds,
    // no creation times and no generations, the freed inode given to it: every
    // stamp is the copy's. Its bytes tell it from the copy before anything is
    // moved, so it is never set aside (were its name taken meanwhile, it would
    // stay under another).
    QFETCH(QString, row);
    QFETCH(QString, copy);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=AAAA", "d/x=AAAA"}));
    CAsideCountingFileSystem coarse;
    QVERIFY(renameRows({row}, 2));
    TestFiles::OwnTimes stCopy, stMine;
    QVERIFY(TestFiles::ownTimes(path(copy), stCopy));
    QVERIFY(QFile::remove(path(copy)));
    QVERIFY(TestFiles::write(path(copy), "mine"));
    QVERIFY(TestFiles::putOwnTimes(path(copy), stCopy));
    QVERIFY(TestFiles::ownTimes(path(copy), stMine));
    QVERIFY(stMine.inode == stCopy.inode || coarse.giveFreedInode(stCopy.inode, stMine.inode));

    QVERIFY(undo());
    QTEST(result(row.section('>', 0, 0)), "result");
    QCOMPARE(TestFiles::read(path(copy)), QByteArray("mine"));
    QCOMPARE(coarse.setAside.load(), 0);
    QCOMPARE(TestFiles::read(path("a")), QByteArray("AAAA"));
}

void TestRenameUndo::copyOfAListedLinkIsUndoneWithinTheTick_data()
{
    QTest::addColumn<bool>("generations"); // kept by the file system
    QTest::addColumn<QString>("link");     // listed and copied to out/c

    for (const bool blGenerations : {true, false}) {
        const QByteArray szOn = blGenerations ? " (whole seconds)" : " (whole seconds, no generations)";
        // Copied as the bytes of the file it leads to.
        QTest::newRow("to a file" + szOn) << blGenerations << "l->d/x";
        // Copied as the link it is.
        QTest::newRow("to a folder" + szOn) << blGenerations << "l->d";
    }
}

void TestRenameUndo::copyOfAListedLinkIsUndoneWithinTheTick()
{
    // Where the stamps cannot tell, an untouched copy of a listed link is compared
    // with what it was copied from (the file the link leads to, or the link
    // itself) and goes with the undo.
    QFETCH(bool, generations);
    QFETCH(QString, link);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/x=A", link}));
    const QStringList stBefore = TestFiles::tree(m_dir->path());
    CNoBirthTimeFileSystem coarse(generations, CNoBirthTimeFileSystem::kHourNs);
    QVERIFY(renameRows({"l>c"}, 2));
    QCOMPARE(TestFiles::tree(m_dir->path()).size(), stBefore.size() + 2);

    QVERIFY(undo());
    QCOMPARE(result("l"), QStringLiteral("1:"));
    QCOMPARE(TestFiles::tree(m_dir->path()), stBefore);
}

void TestRenameUndo::copyWrittenWithinTheSecondOnSmallInodesIsKept_data()
{
    QTest::addColumn<bool>("overlay");
    QTest::addColumn<QString>("written"); // within the second of the run: "copy", its "source", or nothing
    QTest::addColumn<QString>("result");

    for (const bool blOverlay : {false, true}) {
        const QByteArray szOn = blOverlay ? " (overlay on ext4, 128-byte inodes)" : " (ext4, 128-byte inodes)";
        QTest::newRow("untouched" + szOn) << blOverlay << "" << "1:";
        QTest::newRow("written in place, as long" + szOn) << blOverlay << "copy"
                                                          << "3:Changed since the run; left untouched";
        // The copy holds the bytes it was written with: its source's edit is not its own.
        QTest::newRow("its source written in place, as long" + szOn) << blOverlay << "source" << "1:";
    }
}

void TestRenameUndo::copyWrittenWithinTheSecondOnSmallInodesIsKept()
{
    // The copy written over at once, as long as it was: within the second of the
    // run, as a whole-second file system tells it, every stamp stays.
    QFETCH(bool, overlay);
    QFETCH(QString, written);
    const CSmallInodeMount mount(overlay);
    if (!mount.isMounted(overlay))
        QSKIP("No loop or overlay mount possible here (it takes root)");
    QVERIFY(workUnder(mount.path()));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "out/"}));
    QVERIFY(renameRows({"a>c"}, 2));
    if (!written.isEmpty())
        QVERIFY(TestFiles::writeInPlace(path(written == "copy" ? "out/c" : "a"), "Z"));

    QVERIFY(undo());
    QTEST(result("a"), "result");
    QCOMPARE(TestFiles::read(path("a")), written == "source" ? QByteArray("Z") : QByteArray("A"));
    QCOMPARE(TestFiles::read(path("out/c")), written == "copy" ? QByteArray("Z") : QByteArray());
    QCOMPARE(QFileInfo::exists(path("out/c")), written == "copy");
}

void TestRenameUndo::copyOfTheLongestNameIsUndone()
{
    // Set aside under its own name cut short: a name of 255 bytes leaves no room.
    const QString szLong = QString(81, QChar(0x6E56)) + QStringLiteral(".tx"); // 243 + 3 bytes
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(renameRows({"a>" + szLong}, 2));
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "out/", "out/" + szLong + "=A"}));
    QVERIFY(undo());
    QCOMPARE(result("a"), QStringLiteral("1:"));
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A"}));
}

void TestRenameUndo::copyUndoneWithinTheFolderNameLimit_data()
{
    QTest::addColumn<int>("limit"); // of the output folder's file system, in bytes
    QTest::addColumn<QString>("name");

    QTest::newRow("40 bytes (FUSE)") << 40 << QString(36, QLatin1Char('n')) + QStringLiteral(".txt");
    QTest::newRow("143 bytes (eCryptfs)") << 143 << QString(46, QChar(0x6E56)) + QStringLiteral(".txt"); // 138 + 4
    QTest::newRow("a name of the whole limit") << 40 << QString(40, QLatin1Char('n'));
}

void TestRenameUndo::copyUndoneWithinTheFolderNameLimit()
{
    // The copy is set aside under its own name cut short: cut to what the output
    // folder's file system takes, not to the common 255 bytes.
    QFETCH(int, limit);
    QFETCH(QString, name);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "out/"}));
    CShortNamesFileSystem shortNames(path("out"), limit);
    QVERIFY(renameRows({"a>" + name}, 2));
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "out/", "out/" + name + "=A"}));

    QVERIFY(undo());
    QCOMPARE(result("a"), QStringLiteral("1:"));
    QCOMPARE(TestFiles::tree(m_dir->path()), (QStringList{"a=A", "out/"}));
}

std::unique_ptr<QTemporaryDir> TestRenameUndo::folderOnAnotherFileSystem() const
{
    auto lpOther = std::make_unique<QTemporaryDir>(QStringLiteral("/dev/shm/velmo-undo-XXXXXX"));
    CEntryId idHere, idOther;
    if (!lpOther->isValid() || fileSystem().entryId(m_dir->path(), idHere) != 0
        || fileSystem().entryId(lpOther->path(), idOther) != 0 || idHere.device == idOther.device)
        return nullptr;
    return lpOther;
}

void TestRenameUndo::secondUndoAfterCopyBack()
{
    // a -> b in place, then b moved to another file system as e: the undo copies
    // e back as b, a new entry, and the undo before it must still take b for its own.
    const std::unique_ptr<QTemporaryDir> lpOther = folderOnAnotherFileSystem();
    if (!lpOther)
        QSKIP("No second file system at /dev/shm");
    const QTemporaryDir &other = *lpOther;
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(renameRows({"a>b"}, 0));

    OperParam &rec = renameFileParam();
    rec.files[path("b")].newName = QStringLiteral("e");
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = other.path();
    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QCOMPARE(m_worker->failedCount(), 0);
    QCOMPARE(TestFiles::tree(other.path()), QStringList{"e=A"});

    QVERIFY(undo());
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"b=A"});
    QVERIFY(TestFiles::tree(other.path()).isEmpty());
    // The undo leaves the record under the moved path; the window re-keys it.
    rec.files.insert(path("b"), rec.files.take(other.filePath("e")));
    QVERIFY(undo());
    QCOMPARE(result("b"), QString("1:"));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a=A"});
    QVERIFY(rec.undoStack.isEmpty());
}

void TestRenameUndo::entryMovedAcrossTwiceIsUndoneToTheStart_data()
{
    QTest::addColumn<bool>("pluggedInAgain");
    QTest::newRow("disk stays") << false;
    // An ext4 stick plugged in again before each move: another device number,
    // the same UUID and inode numbers.
    QTest::newRow("stick plugged in again") << true;
}

void TestRenameUndo::entryMovedAcrossTwiceIsUndoneToTheStart()
{
    // z -> a in place; then a moved to another file system and back by the undo,
    // twice: a new entry each time, which the first run's undo must still take for
    // its own. The second move finds the record without an identity (the first
    // undo forgot it) and reads it; its undo must tell the runs below from that.
    const std::unique_ptr<QTemporaryDir> lpOther = folderOnAnotherFileSystem();
    if (!lpOther)
        QSKIP("No second file system at /dev/shm");
    const QTemporaryDir &other = *lpOther;
    QFETCH(bool, pluggedInAgain);
    std::unique_ptr<CRemountedFileSystem> stick(pluggedInAgain ? new CRemountedFileSystem(true, true) : nullptr);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"z=Z"}));
    QVERIFY(renameRows({"z>a"}, 0));

    OperParam &rec = renameFileParam();
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = other.path();
    for (int nRound = 0; nRound < 2; ++nRound) {
        if (stick)
            stick->remount();
        rec.files[path("a")].newName = QStringLiteral("e");
        m_tables->model(BusinessRenameFile).setValue(0, 0, path("a"), FileTableLayout::PathRole);
        ++rec.runId;
        QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
        QCOMPARE(TestFiles::tree(other.path()), QStringList{"e=Z"});
        QVERIFY(undo());
        QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a=Z"});
        // The undo leaves the record under the moved path; the window re-keys it.
        rec.files.insert(path("a"), rec.files.take(other.filePath("e")));
    }
    QVERIFY(undo());
    QCOMPARE(result("a"), QString("1:"));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"z=Z"});
}

void TestRenameUndo::stoppedUndoKeepsTheRest()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "b=B", "c=C"}));
    QVERIFY(renameRows({"a>x", "b>y", "c>z"}, 0));
    {
        CStoppingFileSystem fake(*m_worker);
        QVERIFY(undo());
    }
    // The last rename was undone; the two before it wait for the next undo.
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"c=C", "x=A", "y=B"}));
    OperParam &rec = renameFileParam();
    QCOMPARE(rec.undoStack.size(), 1);
    QCOMPARE(rec.undoStack.top().size(), 2);
    QCOMPARE(m_worker->processedCount(), 1);
    QCOMPARE(result("z"), QString("1:"));

    QVERIFY(undo());
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"a=A", "b=B", "c=C"}));
    QVERIFY(rec.undoStack.isEmpty());
    QCOMPARE(rec.undoResults.size(), 2);
}

// Stands in a file system whose stamps cannot tell a later write (they tick by
// the hour, or as nTickNs gives), so the bytes of every copy are read before it
// goes (at its name, then set aside), and stops the undo as the cancel button
// pressed while a copy named szCopy is read would: when the reads of its bytes
// have asked the nth time whether to go on (a file of k pieces asks k + 1 times
// at its name, then as often set aside). Given
// blRenamesMove, every rename moves the change time of what it renamed a second
// on, as a file system keeping whole seconds does once a second has passed: the
// program's own renames are then all that moves it. Given writeAtStop, the user
// writes into the copy as the stop comes, within the tick; from then on its
// stamps read as fine, as they would once the tick has ended: only what the
// undo knows of the copy's way back tells that write.
class CStopInComparisonFileSystem : public CNoBirthTimeFileSystem
{
public:
    CStopInComparisonFileSystem(FileInfoOperator &stWorker, const QString &szCopy, qint64 nTickNs = kHourNs,
                                bool blRenamesMove = false)
        : CNoBirthTimeFileSystem(true, nTickNs)
        , m_worker(stWorker)
        , m_copy(szCopy)
        , m_renamesMove(blRenamesMove)
    {
    }
    int moveFile(const QString &szExisting, const QString &szNew) override
    {
        const int nCode = CNoBirthTimeFileSystem::moveFile(szExisting, szNew);
        CEntryId id;
        if (nCode == 0 && entryId(szNew, id) == 0)
            noteRename(id.inode);
        return nCode;
    }
    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        CEntryId id = CNoBirthTimeFileSystem::keptIdentity(stId);
        id.stampsFine = id.stampsFine || m_fine;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (id.changeNs != 0)
            id.changeNs += m_renames.value(id.inode) * kSecondNs;
        return id;
    }
    int bytesDigest(const QString &szPath, CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing) override
    {
        const QString szName = QFileInfo(szPath).fileName();
        if ((szName != m_copy && !szName.startsWith(m_copy + "~velmo-undo-")) || stopAt == 0)
            return CNoBirthTimeFileSystem::bytesDigest(szPath, stDigest, fnKeepGoing);
        return CNoBirthTimeFileSystem::bytesDigest(szPath, stDigest,
                                                   [&]() { return ask(szPath, fnKeepGoing); });
    }

    // The undo reads a copy's bytes through the copy opened by its name in the
    // folder it holds.
    int openFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IOpenedFile> &lpFile) override
    {
        return stopping(stIn.pathOf(szName), CNoBirthTimeFileSystem::openFileIn(stIn, szName, lpFile), lpFile);
    }

    int stopAt = 0; // 0: no stop
    int asks = 0;
    bool writeAtStop = false;

protected:
    // The renames aside and back of a removal.
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        const int nResult = CNoBirthTimeFileSystem::renameInFolder(fdDir, szName, szAside);
        struct stat st;
        if (nResult == 0 && ::fstatat(fdDir, szAside.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            noteRename(keptIdentity(EntryIdentity::idOfLook(st)).inode);
        return nResult;
    }

private:
    // The opened copy, whose reading asks as bytesDigest's does.
    class CStoppingFile : public IOpenedFile
    {
    public:
        CStoppingFile(CStopInComparisonFileSystem &stFs, QString szPath, std::unique_ptr<IOpenedFile> lpFile)
            : m_fs(stFs)
            , m_path(std::move(szPath))
            , m_file(std::move(lpFile))
        {
        }
        int bytesDigest(CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing) override
        {
            if (m_fs.stopAt == 0)
                return m_file->bytesDigest(stDigest, fnKeepGoing);
            return m_file->bytesDigest(stDigest, [&]() { return m_fs.ask(m_path, fnKeepGoing); });
        }
        int identity(CEntryId &stId) override { return m_file->identity(stId); }

    private:
        CStopInComparisonFileSystem &m_fs;
        QString m_path;
        std::unique_ptr<IOpenedFile> m_file;
    };

    // The file opened at szPath (nCode the opening's), the copy's read as CStoppingFile.
    int stopping(const QString &szPath, int nCode, std::unique_ptr<IOpenedFile> &lpFile)
    {
        if (lpFile && QFileInfo(szPath).fileName() == m_copy)
            lpFile = std::make_unique<CStoppingFile>(*this, szPath, std::move(lpFile));
        return nCode;
    }

    // One ask of a reading of the copy's bytes: the stop comes at the stopAt-th.
    bool ask(const QString &szPath, const std::function<bool()> &fnKeepGoing)
    {
        if (++asks == stopAt) {
            m_worker.disableOperation();
            m_fine = writeAtStop && TestFiles::writeInPlace(szPath, "Z");
        }
        return !fnKeepGoing || fnKeepGoing();
    }

    void noteRename(quint64 nInode)
    {
        if (!m_renamesMove)
            return;
        const std::lock_guard<std::mutex> lock(m_mutex);
        ++m_renames[nInode];
    }

    FileInfoOperator &m_worker;
    QString m_copy;
    bool m_renamesMove;
    std::atomic<bool> m_fine{false};
    mutable std::mutex m_mutex; // the worker renames, the test looks
    QHash<quint64, int> m_renames; // by inode
};

namespace {

// Stands in a disk whose stamps tick by the hour, so that they cannot tell a
// write within the run's tick: ext4 keeping whole seconds, or, given
// blFuseFat, FAT through FUSE, which keeps no generations either, numbers
// entries anew once the kernel forgets them and writes a renamed entry's record
// afresh, stamped with the time of the rename. Once the undo has read a copy's
// bytes, another program may save into it (as long as it was, its times kept):
// just before it is set aside, or while it is aside.
class CSavedAtTheSetAsideFileSystem : public CNoBirthTimeFileSystem
{
public:
    enum class EmSave { Never, BeforeTheSetAside, WhileAside };

    explicit CSavedAtTheSetAsideFileSystem(bool blFuseFat)
        : CNoBirthTimeFileSystem(!blFuseFat, kHourNs)
        , m_fuseFat(blFuseFat)
    {
    }

    void saveInto(const QString &szCopy, EmSave emWhen)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_copy = QFileInfo(szCopy).canonicalFilePath();
        m_when = emWhen;
    }
    std::atomic<bool> saved{false};

    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        CEntryId id = CNoBirthTimeFileSystem::keptIdentity(stId);
        id.inodeFleeting = id.inodeFleeting || m_fuseFat;
        return id;
    }

protected:
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        EmSave emWhen = EmSave::Never;
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!saved && pathIn(fdDir, szName) == m_copy)
                emWhen = m_when;
        }
        if (emWhen == EmSave::BeforeTheSetAside)
            saved = save(pathIn(fdDir, szName));
        const int nResult = CNoBirthTimeFileSystem::renameInFolder(fdDir, szName, szAside);
        const int nErrno = errno;
        if (nResult == 0 && m_fuseFat)
            ::utimensat(fdDir, szAside.constData(), nullptr, AT_SYMLINK_NOFOLLOW);
        if (nResult == 0 && emWhen == EmSave::WhileAside)
            saved = save(pathIn(fdDir, szAside));
        errno = nErrno;
        return nResult;
    }

private:
    static QString pathIn(int fdDir, const QByteArray &szName)
    {
        return QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fdDir)) + QLatin1Char('/')
            + QFile::decodeName(szName);
    }
    // Other bytes as many, the file's own times put back.
    static bool save(const QString &szPath)
    {
        TestFiles::OwnTimes stTimes;
        return TestFiles::ownTimes(szPath, stTimes) && TestFiles::writeInPlace(szPath, "BBBB")
            && TestFiles::putOwnTimes(szPath, stTimes);
    }

    bool m_fuseFat;
    std::mutex m_mutex; // the worker renames, the test arms
    QString m_copy;
    EmSave m_when = EmSave::Never;
};

} // namespace

void TestRenameUndo::copySavedIntoAsItIsRemovedIsKept_data()
{
    QTest::addColumn<bool>("fuseFat"); // else ext4 keeping whole seconds
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("save"); // CSavedAtTheSetAsideFileSystem::EmSave
    QTest::addColumn<QString>("result");

    using EmSave = CSavedAtTheSetAsideFileSystem::EmSave;
    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    for (const bool blFuseFat : {false, true}) {
        const QByteArray szOn = blFuseFat ? " (FAT through FUSE)" : " (whole seconds)";
        for (const auto &stWhen : {std::make_pair(EmSave::BeforeTheSetAside, "saved before its set-aside"),
                                   std::make_pair(EmSave::WhileAside, "saved while aside")}) {
            QTest::newRow(QByteArray("file ") + stWhen.second + szOn)
                << blFuseFat << "a>c" << "out/c" << int(stWhen.first) << changed;
            QTest::newRow(QByteArray("file in a copied folder ") + stWhen.second + szOn)
                << blFuseFat << "d>e" << "out/e/x" << int(stWhen.first) << kept;
        }
        QTest::newRow("file untouched" + szOn) << blFuseFat << "a>c" << "out/c" << int(EmSave::Never) << "1:";
        QTest::newRow("file in a copied folder untouched" + szOn)
            << blFuseFat << "d>e" << "out/e/x" << int(EmSave::Never) << "1:";
    }
}

void TestRenameUndo::copySavedIntoAsItIsRemovedIsKept()
{
    // Where the stamps cannot tell a write (one within their tick leaves them
    // all; FAT through FUSE stamps the entry set aside anew), a program saving
    // into the copy once the undo has read its bytes is told by the bytes read
    // again through the copy held open: what it saved stays, and the row says
    // so. An untouched copy goes with the undo all the same.
    QFETCH(bool, fuseFat);
    QFETCH(QString, row);
    QFETCH(QString, copy);
    QFETCH(int, save);
    CSavedAtTheSetAsideFileSystem disk(fuseFat);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=AAAA", "d/", "d/x=AAAA", "out/"}));
    // A last-write time long past, kept by the copy, as a source's is.
    const struct timespec stTimes[2] = {{1700000001, 123000000}, {1700000001, 123000000}};
    for (const char *lpSource : {"a", "d/x"})
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path(lpSource)).constData(), stTimes, 0), 0);
    QVERIFY(renameRows({row}, 2));
    QCOMPARE(TestFiles::read(path(copy)), QByteArray("AAAA"));
    const auto emSave = CSavedAtTheSetAsideFileSystem::EmSave(save);
    disk.saveInto(path(copy), emSave);

    QVERIFY(undo());
    QCOMPARE(disk.saved.load(), emSave != CSavedAtTheSetAsideFileSystem::EmSave::Never);
    QTEST(result(row.section('>', 0, 0)), "result");
    if (disk.saved)
        QCOMPARE(TestFiles::tree(path("out")).filter(QStringLiteral("velmo")), QStringList());
    QCOMPARE(TestFiles::read(path(copy)), disk.saved ? QByteArray("BBBB") : QByteArray());
    QCOMPARE(QFileInfo::exists(path(copy)), disk.saved.load());
    QCOMPARE(TestFiles::read(path("a")), QByteArray("AAAA"));
    QCOMPARE(TestFiles::read(path("d/x")), QByteArray("AAAA"));
}

void TestRenameUndo::untouchedCopyOnFuseFatIsUndone_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<bool>("later"); // undone once the disk's clock has moved on from the run's stamps

    for (const bool blLater : {false, true}) {
        const QByteArray szWhen = blLater ? ", its clock moved on" : ", within the run's tick";
        QTest::newRow("file" + szWhen) << "a>c" << blLater;
        QTest::newRow("folder" + szWhen) << "d>e" << blLater;
    }
}

void TestRenameUndo::untouchedCopyOnFuseFatIsUndone()
{
    // FAT through the fusefat program keeps two seconds, numbers entries anew
    // once the kernel forgets them and stamps a renamed entry with the time of
    // the rename: the undo of an untouched copy, set aside and proven by its
    // bytes there, removes it all the same.
    // (It keeps no modes: the output folder is made there, the rows' folder here.)
    QFETCH(QString, row);
    CFatMount stick(CFatMount::EmKind::FuseFat);
    if (!stick.isMounted())
        QSKIP("No fusefat mount possible here (it takes root, FUSE and the fusefat program)");
    const QString szOut = stick.path() + QStringLiteral("/out");
    QVERIFY(QDir().mkpath(szOut));
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=AAAA", "d/", "d/x=AAAA"}));
    QVERIFY(renameRows({row}, 2, szOut));
    QCOMPARE(TestFiles::tree(szOut).size(), row.startsWith('d') ? 2 : 1);
    QFETCH(bool, later);
    if (later) {
        const QString szCopy = szOut + (row.startsWith('d') ? QStringLiteral("/e/x") : QStringLiteral("/c"));
        QTRY_VERIFY(TestFiles::diskClockPassed(stick.path(), szCopy));
    }

    QVERIFY(undo());
    QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("1:"));
    QCOMPARE(TestFiles::tree(szOut), QStringList());
    QCOMPARE(TestFiles::read(path("a")), QByteArray("AAAA"));
    QCOMPARE(TestFiles::read(path("d/x")), QByteArray("AAAA"));
}

void TestRenameUndo::copysBytesAreReadBeforeItIsSetAside_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("copy");

    QTest::newRow("file") << "a>c" << "out/c";
    QTest::newRow("file in a copied folder") << "d>e" << "out/e/a";
}

void TestRenameUndo::copysBytesAreReadBeforeItIsSetAside()
{
    // Where the stamps cannot prove a copy unchanged, the undo reads all its
    // bytes: a kill within that reading must leave no copy under an aside name
    // for good. They are read, through the copy opened under its name, before
    // anything is set aside, and the copy set aside is proven the one opened;
    // where the stamps could not tell a write since, its bytes are read once
    // more through that same descriptor, never by a path.
    QFETCH(QString, row);
    QFETCH(QString, copy);
    CNoBirthTimeFileSystem coarse(true, CNoBirthTimeFileSystem::kHourNs);
    CFakeFileSystem fake(&coarse);
    const QString szSource = row.startsWith('d') ? "d/a" : "a";
    const QString szBytes(1 << 20, 'L');
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"out/", szSource + "=" + szBytes}));
    QVERIFY(renameRows({row}, 2));
    const QStringList stCopied = TestFiles::tree(path("out"));
    QVERIFY(stCopied.contains(QDir(path("out")).relativeFilePath(path(copy)) + "=" + szBytes));
    fake.clearCalls();
    // What a kill while the digest is read would leave: the output folder as
    // the run left it, the copy under its own name.
    QStringList stAtTheRead;
    std::function<void(const QString &)> fnAtTheRead = [&](const QString &szPath) {
        if (szPath == path(copy))
            stAtTheRead = TestFiles::tree(path("out"));
        else
            fake.beforeNext("openedDigest", fnAtTheRead);
    };
    fake.beforeNext("openedDigest", fnAtTheRead);

    QVERIFY(undo());
    QCOMPARE(stAtTheRead, stCopied);
    QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("1:"));
    QCOMPARE(TestFiles::tree(path("out")), QStringList());
    QCOMPARE(TestFiles::read(path(szSource)), szBytes.toUtf8());
    const QStringList stCalls = fake.calls();
    int nAside = -1;
    QList<int> stReads;
    for (int i = 0; i < stCalls.size(); ++i) {
        const QString &szCall = stCalls.at(i);
        if (!szCall.contains(path(copy)))
            continue;
        if (nAside < 0 && szCall.startsWith(QLatin1String("removeIfProven ")))
            nAside = i;
        QVERIFY2(!szCall.startsWith(QLatin1String("bytesDigest ")), qPrintable(szCall));
        if (szCall.startsWith(QLatin1String("openedDigest ")))
            stReads.append(i);
    }
    QVERIFY2(nAside >= 0, qPrintable(stCalls.join('\n')));
    QVERIFY2(!stReads.isEmpty() && stReads.size() <= 2, qPrintable(stCalls.join('\n')));
    QVERIFY2(stReads.first() < nAside, qPrintable(stCalls.join('\n')));
    QVERIFY2(stReads.size() == 1 || stReads.last() > nAside, qPrintable(stCalls.join('\n')));
}

namespace {

// FAT through FUSE: no generations nor creation times, and entries numbered anew
// once the kernel forgets them. While it remembers a file, the last-write time it
// was given reads to the nanosecond; once it forgot it (forget()), as the disk
// keeps it, in two seconds, rounded down or up as the FUSE file system does. In a
// large batch it forgets an entry between the undo's look and its set-aside.
class CForgettingFatFileSystem : public CLinuxFileSystem
{
public:
    explicit CForgettingFatFileSystem(bool blRoundUp)
        : m_roundUp(blRoundUp)
        , m_lpPrevious(setFileSystem(this))
    {
    }
    ~CForgettingFatFileSystem() override { setFileSystem(m_lpPrevious); }

    void forget() { m_forgotten = true; }
    bool forgetAtTheSetAside = false;

    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        CEntryId id = stId;
        id.inodeFleeting = true;
        id.generation = 0;
        id.generationKnown = false;
        id.birthNs = 0;
        if (m_forgotten) {
            constexpr qint64 kTick = 2 * CNoBirthTimeFileSystem::kSecondNs;
            if (id.writtenKnown) {
                const qint64 nDown = id.writeNs - ((id.writeNs % kTick) + kTick) % kTick;
                id.writeNs = m_roundUp && nDown != id.writeNs ? nDown + kTick : nDown;
            }
            id.changeNs = id.writtenKnown ? id.writeNs : 0;
            id.stampsFine = false;
        }
        return id;
    }
    int removeIfProven(const QString &szPath, const QString &szTag, const AsideProof &fnProve, QString *lpLeftAt,
                       bool *lpTaken) override
    {
        if (forgetAtTheSetAside)
            forget();
        return CLinuxFileSystem::removeIfProven(szPath, szTag, fnProve, lpLeftAt, lpTaken);
    }

private:
    bool m_roundUp;
    std::atomic<bool> m_forgotten{false};
    IFileSystem *m_lpPrevious;
};

} // namespace

void TestRenameUndo::copyForgottenByTheKernelIsJudgedByItsBytes_data()
{
    QTest::addColumn<QString>("row");     // "old>new" of the copy
    QTest::addColumn<QString>("copy");    // the file the copy made
    QTest::addColumn<QString>("when");    // the kernel forgets the copy "before the undo" or "at the set-aside"
    QTest::addColumn<bool>("roundUp");    // the disk's two seconds rounded up
    QTest::addColumn<bool>("written");    // the user wrote other bytes of the same size into it since
    QTest::addColumn<QString>("result");

    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    QTest::newRow("forgotten between its look and its set-aside")
        << "a>c" << "out/c" << "at the set-aside" << false << false << "1:";
    QTest::newRow("forgotten before the undo, its time rounded up")
        << "a>c" << "out/c" << "before the undo" << true << false << "1:";
    QTest::newRow("forgotten before the undo, rounded down")
        << "a>c" << "out/c" << "before the undo" << false << false << "1:";
    QTest::newRow("written since, forgotten") << "a>c" << "out/c" << "before the undo" << true << true << changed;
    QTest::newRow("in a copied folder, forgotten, its time rounded up")
        << "f>g" << "out/g/x" << "before the undo" << true << false << "1:";
    QTest::newRow("in a copied folder, written since, forgotten")
        << "f>g" << "out/g/x" << "before the undo" << true << true << kept;
}

void TestRenameUndo::copyForgottenByTheKernelIsJudgedByItsBytes()
{
    // An untouched copy on FAT through FUSE goes with the undo once the kernel has
    // forgotten it: its numbers and the time the disk reads on its own tick prove
    // nothing either way there, and the bytes the copy wrote decide.
    QFETCH(QString, row);
    QFETCH(QString, copy);
    QFETCH(QString, when);
    QFETCH(bool, roundUp);
    QFETCH(bool, written);
    CForgettingFatFileSystem fat(roundUp);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=AAAA", "f/", "f/x=AAAA", "out/"}));
    // A last-write time off the disk's tick, as a copy keeping the source's has.
    const struct timespec stTimes[2] = {{1700000001, 123000000}, {1700000001, 123000000}};
    for (const char *lpSource : {"a", "f/x"})
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path(lpSource)).constData(), stTimes, 0), 0);
    QVERIFY(renameRows({row}, 2));
    if (written)
        QVERIFY(TestFiles::writeInPlace(path(copy), "BB"));
    if (when == "before the undo")
        fat.forget();
    else
        fat.forgetAtTheSetAside = true;

    QVERIFY(undo());
    QTEST(result(row.section('>', 0, 0)), "result");
    QCOMPARE(QFileInfo::exists(path(copy)), written);
    QCOMPARE(TestFiles::read(path("a")), QByteArray("AAAA"));
    QCOMPARE(TestFiles::read(path("f/x")), QByteArray("AAAA"));
}

void TestRenameUndo::stopWithinAComparisonPutsTheCopyBack_data()
{
    QTest::addColumn<QString>("row"); // of the large copy, run first and so undone last
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("copy");
    QTest::addColumn<int>("stopAt"); // its bytes, read at its name before anything is set aside, ask 17 times

    QTest::newRow("file, at its name") << "a>c" << "a" << "out/c" << 3;
    QTest::newRow("file in a copied folder, at its name") << "f>g" << "f/x" << "out/g/x" << 3;
    QTest::newRow("file, at its last piece") << "a>c" << "a" << "out/c" << 17;
    QTest::newRow("file in a copied folder, at its last piece") << "f>g" << "f/x" << "out/g/x" << 17;
}

void TestRenameUndo::stopWithinAComparisonPutsTheCopyBack()
{
    // On a removable disk (FAT, exFAT) the undo compares each copy with its source:
    // a stop pressed while a large one is compared ends the comparison at its next
    // piece, puts the copy back under its own name and leaves it for the next undo;
    // the rows tell what was undone and which one the stop cut short.
    QFETCH(QString, row);
    QFETCH(QString, source);
    QFETCH(QString, copy);
    QFETCH(int, stopAt);
    const QByteArray big(1 << 20, 'L'); // sixteen pieces
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"b=B", "f/"}));
    QVERIFY(TestFiles::write(path(source), big));
    const QStringList stBefore = TestFiles::tree(m_dir->path());
    CStopInComparisonFileSystem coarse(*m_worker, QFileInfo(copy).fileName());
    QVERIFY(renameRows({row, "b>d"}, 2));

    coarse.stopAt = stopAt;
    QVERIFY(undo());
    QVERIFY(!QFileInfo::exists(path("out/d")));
    QCOMPARE(TestFiles::read(path(copy)), big);
    QCOMPARE(TestFiles::tree(path("out")).filter("~velmo-undo-"), QStringList());
    // The comparison ended at the first look after the stop.
    QCOMPARE(coarse.asks, stopAt);
    QCOMPARE(result("b"), QStringLiteral("1:"));
    QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("3:用户取消"));
    QCOMPARE(m_worker->processedCount(), 2);
    OperParam &rec = renameFileParam();
    QCOMPARE(rec.undoStack.size(), 1);
    QCOMPARE(rec.undoStack.top().size(), 1);

    coarse.stopAt = 0;
    QVERIFY(undo());
    QCOMPARE(result(row.section('>', 0, 0)), QStringLiteral("1:"));
    QCOMPARE(TestFiles::tree(m_dir->path()), stBefore);
    QVERIFY(rec.undoStack.isEmpty());
}

void TestRenameUndo::copyPutBackByAStopGoesWithTheNextUndo_data()
{
    QTest::addColumn<QString>("where"); // "renames move the change time", or a small-inode mount ("ext4", "overlay")
    QTest::addColumn<QString>("row");   // of the large copy, run first and so undone last
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("copy");
    // By the user: "" not, "after the stop" between the two undos, "at the stop" as
    // the first undo stops, within the tick (where stamps are stood in).
    QTest::addColumn<QString>("edited");
    QTest::addColumn<QString>("result");

    const QString changed = QStringLiteral("3:Changed since the run; left untouched");
    const QString kept = QStringLiteral("3:Folder holds entries the copy did not make; they were kept");
    for (const char *szWhere : {"renames move the change time", "ext4", "overlay"}) {
        const QByteArray szOn = QByteArray(" (") + szWhere + ")";
        QTest::newRow("file" + szOn) << szWhere << "a>c" << "a" << "out/c" << "" << "1:";
        QTest::newRow("file in a copied folder" + szOn) << szWhere << "f>g" << "f/x" << "out/g/x" << "" << "1:";
        QTest::newRow("file written after the stop" + szOn)
            << szWhere << "a>c" << "a" << "out/c" << "after the stop" << changed;
        QTest::newRow("file in a copied folder written after the stop" + szOn)
            << szWhere << "f>g" << "f/x" << "out/g/x" << "after the stop" << kept;
    }
    const QString szStandIn = QStringLiteral("renames move the change time");
    QTest::newRow("file written at the stop") << szStandIn << "a>c" << "a" << "out/c" << "at the stop" << changed;
    QTest::newRow("file in a copied folder written at the stop")
        << szStandIn << "f>g" << "f/x" << "out/g/x" << "at the stop" << kept;
}

void TestRenameUndo::copyPutBackByAStopGoesWithTheNextUndo()
{
    // A stopped undo puts the copy it was comparing back under its name: the
    // renames aside and back move its change time, and the next undo must still
    // take it for the copy the run made, but not once the user wrote to it.
    QFETCH(QString, where);
    QFETCH(QString, row);
    QFETCH(QString, source);
    QFETCH(QString, copy);
    QFETCH(QString, edited);
    const bool blStandIn = where == "renames move the change time";
    std::unique_ptr<CSmallInodeMount> lpMount;
    if (!blStandIn) {
        lpMount = std::make_unique<CSmallInodeMount>(where == "overlay");
        if (!lpMount->isMounted(where == "overlay"))
            QSKIP("No loop or overlay mount possible here (it takes root)");
        QVERIFY(workUnder(lpMount->path()));
    }
    const QByteArray big(1 << 20, 'L'); // sixteen pieces
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"b=B", "f/"}));
    QVERIFY(TestFiles::write(path(source), big));
    const QStringList stBefore = TestFiles::tree(m_dir->path());
    // On the mounts the stamps are the real ones, in whole seconds.
    CStopInComparisonFileSystem fs(*m_worker, QFileInfo(copy).fileName(),
                                   blStandIn ? CNoBirthTimeFileSystem::kHourNs : 0, blStandIn);
    QVERIFY(renameRows({row, "b>d"}, 2));
    // A second on, the undo's renames stamp the copy with a later change time.
    if (!blStandIn)
        QTRY_VERIFY(TestFiles::changeTimePassed(path(copy)));

    // Within the reading of its bytes, which comes before anything is set aside.
    fs.stopAt = 3;
    fs.writeAtStop = edited == "at the stop";
    QVERIFY(undo());
    const QString szRow = row.section('>', 0, 0);
    QCOMPARE(result(szRow), QStringLiteral("3:用户取消"));
    QByteArray szNow = big;
    if (!edited.isEmpty())
        szNow[0] = 'Z';
    if (edited == "after the stop")
        QVERIFY(TestFiles::writeInPlace(path(copy), "Z"));
    QCOMPARE(TestFiles::read(path(copy)), szNow);

    fs.stopAt = 0;
    QVERIFY(undo());
    QTEST(result(szRow), "result");
    QVERIFY(renameFileParam().undoStack.isEmpty());
    if (edited.isEmpty()) {
        QCOMPARE(TestFiles::tree(m_dir->path()), stBefore);
        return;
    }
    QCOMPARE(TestFiles::read(path(copy)), szNow);
    QCOMPARE(TestFiles::tree(path("out")).size(), row.startsWith("f") ? 2 : 1);
    QCOMPARE(TestFiles::read(path(source)), big);
}

void TestRenameUndo::emptyStack()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(undo());
    QVERIFY(renameFileParam().undoResults.isEmpty());
    QCOMPARE(m_worker->totalCount(), 0);
    QCOMPARE(m_worker->processedCount(), 0);
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a=A"});
}

void TestRenameUndo::folderTable()
{
    // Business type 2 lists folders: renamed with their contents, and back.
    m_table = &m_tables->table(BusinessRenameDir);
    resetTable(*m_table);
    OperParam &rec = renameDirParam();
    rec.ruleFlags = EmRuleFlag::NameRule;
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"d/x=1", "d/sub/y=2", "e/"}));
    listEntry(*m_table, path("d"), "f");
    listEntry(*m_table, path("e"), "f");
    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QCOMPARE(rowStatus(*m_table, 0), QString("2"));
    QCOMPARE(rowStatus(*m_table, 1), QString("3:File already exist"));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"e/", "f/", "f/sub/", "f/sub/y=2", "f/x=1"}));

    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::undo, *m_table, &FileInfoOperator::undoFinished));
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList({"d/", "d/sub/", "d/sub/y=2", "d/x=1", "e/"}));
    QCOMPARE(rec.undoResults.top().value(path("f")).status, 1);
}

void TestRenameUndo::timeRestoreLeavesRenameBatch()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A"}));
    QVERIFY(renameRows({"a>b"}, 0));
    const QDateTime dtBefore = QFileInfo(path("b")).lastModified();
    QVERIFY(runJob(*m_worker, &FileInfoOperator::undoChangeFileAttr, *m_table, &FileInfoOperator::undoChangeFileAttrFinished));
    QCOMPARE(renameFileParam().undoStack.size(), 1);
    QVERIFY(renameFileParam().undoResults.isEmpty());
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"b=A"});
    QCOMPARE(QFileInfo(path("b")).lastModified(), dtBefore);
}


void TestRenameUndo::deepFolderUndone_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("in place") << 0;
    QTest::newRow("move") << 1;
}

void TestRenameUndo::deepFolderUndone()
{
    // Paths far beyond 260 characters are renamed and moved back like any other.
    const QString szFolder = TestFiles::makeDeepFolder(m_dir->path(), 3000);
    QVERIFY(!szFolder.isEmpty());
    QVERIFY(TestFiles::write(szFolder + "/a.txt", "A"));
    const QString szRelative = QDir(m_dir->path()).relativeFilePath(szFolder);
    QFETCH(int, mode);
    QVERIFY(renameRows({szRelative + "/a.txt>员工名单.txt"}, mode));
    const QString szMoved = mode == 0 ? szFolder + "/员工名单.txt" : path("out/员工名单.txt");
    QCOMPARE(TestFiles::read(szMoved), QByteArray("A"));

    QVERIFY(undo());
    QCOMPARE(result(mode == 0 ? szRelative + "/员工名单.txt" : "out/员工名单.txt"), QString("1:"));
    QCOMPARE(TestFiles::read(szFolder + "/a.txt"), QByteArray("A"));
    QVERIFY(!QFileInfo::exists(szMoved));
}

void TestRenameUndo::folderRenamedAwayWithinTheRun_data()
{
    QTest::addColumn<int>("mode");          // 0 in place, 1 move, 2 copy
    QTest::addColumn<QString>("folder");    // the folder renamed away once its first row is done
    QTest::addColumn<QString>("putThere");  // what is put under its name then: "" nothing, "dir" a folder, "link"

    for (const char *szPut : {"", "dir", "link"}) {
        QTest::addRow("in place, %s", *szPut ? szPut : "nothing") << 0 << "team/in" << szPut;
        QTest::addRow("move, %s", *szPut ? szPut : "nothing") << 1 << "out" << szPut;
        QTest::addRow("copy, %s", *szPut ? szPut : "nothing") << 2 << "out" << szPut;
    }
}

void TestRenameUndo::folderRenamedAwayWithinTheRun()
{
    // Another member renames the team folder the rows are done in away while
    // the run goes on (and may put a folder of theirs, or a link, under its
    // name): the entries are renamed in the folder held, now elsewhere, so
    // their rows say the folder moved rather than naming a path where nothing
    // is, and their undo says so too (the output folder of a move or copy as
    // well). A folder left where it was keeps its rows as they were.
    QFETCH(int, mode);
    QFETCH(QString, folder);
    QFETCH(QString, putThere);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"team/in/a=A", "team/in/b=B", "mine/m=M", "out/", "theirs/"}));
    CFakeFileSystem fake;
    bool blMoved = false;
    fake.afterNext(mode == 2 ? "copyFile" : "moveFile", [&](const QString &) {
        blMoved = QDir().rename(path(folder), path("away"));
        if (putThere == "dir")
            blMoved = blMoved && QDir().mkdir(path(folder));
        else if (putThere == "link")
            blMoved = blMoved && QFile::link(path("theirs"), path(folder));
    });
    OperParam &rec = renameFileParam();
    rec.saveAsType = fromCode<EmSaveAsType>(mode);
    rec.saveToDir = path("out");
    listEntry(*m_table, path("team/in/a"), "c");
    listEntry(*m_table, path("team/in/b"), "e");
    listEntry(*m_table, path("mine/m"), "n");
    ++rec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, *m_table, &FileInfoOperator::renameFinished));
    QVERIFY(blMoved);
    const CQFileRowStore &model = *m_table->model();
    const int nStatus = m_table->statusColumn();
    const QString moved = "3:" + folderMovedText();
    const auto shown = [&](int nRow) {
        return rowStatus(*m_table, nRow) + '|' + cell(model, nRow, nStatus, Qt::DisplayRole).toString();
    };
    if (mode == 0) {
        // Both entries were renamed in the folder held, wherever it is now.
        QCOMPARE(TestFiles::tree(path("away")), QStringList({"c=A", "e=B"}));
        QCOMPARE(shown(0), "2|" + folderMovedSinceText());
        QCOMPARE(shown(1), "2|" + folderMovedSinceText());
        QCOMPARE(shown(2), QStringLiteral("2|"));
    } else {
        // The first entry went in before the folder left; nothing goes in after.
        QCOMPARE(TestFiles::tree(path("away")), QStringList({"c=A"}));
        QCOMPARE(shown(0), "2|" + (mode == 1 ? folderMovedSinceText() : copyFolderMovedSinceText(path("out"))));
        QCOMPARE(rowStatus(*m_table, 1), moved);
        QCOMPARE(rowStatus(*m_table, 2), moved);
    }

    QVERIFY(undo());
    if (mode == 0) {
        QCOMPARE(result("team/in/c"), moved);
        QCOMPARE(result("team/in/e"), moved);
        QCOMPARE(result("mine/n"), QStringLiteral("1:"));
        QCOMPARE(TestFiles::tree(path("away")), QStringList({"c=A", "e=B"}));
    } else {
        // The output folder took the entry along: a move's undo waits for it,
        // a copy's leaves the copy where the folder is now.
        QCOMPARE(result(mode == 1 ? "out/c" : "team/in/a"),
                 "3:" + (mode == 1 ? folderMovedText() : copyFolderMovedText()));
        QCOMPARE(renameFileParam().undoStack.size(), mode == 1 ? 1 : 0);
        QCOMPARE(m_worker->waitingCount(), mode == 1 ? 1 : 0);
        QCOMPARE(TestFiles::tree(path("away")), QStringList({"c=A"}));
    }
    QCOMPARE(TestFiles::tree(path("theirs")), QStringList());
}

QTEST_MAIN(TestRenameUndo)
#include "tst_renameundo.moc"
