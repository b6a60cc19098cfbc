#include "CLinuxFileSystem.h"
#include "FileSystem.h"
#include "FolderPath.h"
#include "LinuxPaths.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/CFolderFilledAsideFileSystem.h"
#include "support/ForeignOwner.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTextCodec>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// Calls fnPut once, right after the next folder or link is made and before it is
// opened, with its path: as another process might put an entry in its place then.
// Given blFirst, just before the next folder is made: as another might make it first.
class CPutInPlaceFileSystem : public CLinuxFileSystem
{
public:
    explicit CPutInPlaceFileSystem(std::function<bool(const QString &)> fnPut, bool blFirst = false)
        : m_put(std::move(fnPut))
        , m_first(blFirst)
    {
    }
    bool put = false; // what fnPut answered

protected:
    int makeDirIn(int fdParent, const QByteArray &szName, unsigned nMode) override
    {
        if (m_first && !m_done)
            acted(0, fdParent, szName);
        return m_first ? CLinuxFileSystem::makeDirIn(fdParent, szName, nMode)
                       : acted(CLinuxFileSystem::makeDirIn(fdParent, szName, nMode), fdParent, szName);
    }
    int makeLinkIn(const QByteArray &szTarget, int fdParent, const QByteArray &szName) override
    {
        return acted(CLinuxFileSystem::makeLinkIn(szTarget, fdParent, szName), fdParent, szName);
    }

private:
    int acted(int nResult, int fdParent, const QByteArray &szName)
    {
        const int nSaved = errno;
        const QString szParent = QFile::symLinkTarget("/proc/self/fd/" + QString::number(fdParent));
        put = !m_done && nResult == 0 && m_put(szParent + '/' + QFile::decodeName(szName));
        m_done = true;
        errno = nSaved;
        return nResult;
    }

    std::function<bool(const QString &)> m_put;
    bool m_first;
    bool m_done = false;
};

// Right after the next entry is set aside, somebody moves its folder away and
// puts another folder in its place, holding a file of theirs under the aside
// name: a path to the entry set aside now leads to their file.
class CFolderSwappedAsideFileSystem : public CLinuxFileSystem
{
public:
    QString folder;

protected:
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        const int nResult = CLinuxFileSystem::renameInFolder(fdDir, szName, szAside);
        if (nResult == 0 && !std::exchange(m_blDone, true)) {
            QDir().rename(folder, folder + ".moved");
            TestFiles::makeTree(folder, {QFile::decodeName(szAside) + "=theirs"});
        }
        return nResult;
    }

private:
    bool m_blDone = false;
};

// Looks at other entries of the folder from within each move through
// descriptors, as a swap hooked at that instant would, and keeps copies of the
// names the move was handed before and after those looks.
class CLookWithinMoveFileSystem : public CLinuxFileSystem
{
public:
    CHeldFolder folder;
    QStringList looks;
    QList<QByteArray> before, after;
    QList<CEntryId> seen;

protected:
    int renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName) override
    {
        // Copied byte by byte: a copy that shared the names would keep them from being written.
        const auto fnCopies = [&]() -> QList<QByteArray> {
            return {QByteArray(szName.constData(), szName.size()), QByteArray(szNewName.constData(), szNewName.size())};
        };
        before = fnCopies();
        for (const QString &szLook : looks) {
            CEntryId stId;
            entryIdIn(folder, szLook, stId);
            seen.append(stId);
        }
        after = fnCopies();
        return CLinuxFileSystem::renameNoReplaceIn(fdFrom, szName, fdTo, szNewName);
    }
};

} // namespace

// Every case runs on a real temporary folder and compares the whole tree afterwards.
class TestFileSystem : public QObject
{
    Q_OBJECT

private slots:
    void heldFolder_data();
    void heldFolder();
    void holdCarriesItsProof_data();
    void holdCarriesItsProof();
    void madeEntryReplacedBeforeItsHold_data();
    void madeEntryReplacedBeforeItsHold();
    void pathThroughALevelMadeMeanwhile_data();
    void pathThroughALevelMadeMeanwhile();
    void errnoCodes_data();
    void errnoCodes();
    void readOnlyDisk_data();
    void readOnlyDisk();
    void move_data();
    void move();
    void moveAcrossFileSystems_data();
    void moveAcrossFileSystems();
    void linkRewrittenWhileMovedAcross_data();
    void linkRewrittenWhileMovedAcross();
    void fileWrittenWhileMovedAcross();
    void moveKeepsAttributes_data();
    void moveKeepsAttributes();
    void copy_data();
    void copy();
    void copyKeepsModeAndTime();
    void modesRefusedByTarget_data();
    void modesRefusedByTarget();
    void folderAndFileMaking_data();
    void folderAndFileMaking();
    void makePathTakesOnlyOwnFolders_data();
    void makePathTakesOnlyOwnFolders();
    void heldFolderMovedDuringTheAct_data();
    void heldFolderMovedDuringTheAct();
    void heldFolderLinkedAtItsPath_data();
    void heldFolderLinkedAtItsPath();
    void heldSourceReplacedAtItsPath_data();
    void heldSourceReplacedAtItsPath();
    void moveAcrossDisksReadsOnlyTheSourceLooked_data();
    void moveAcrossDisksReadsOnlyTheSourceLooked();
    void copyReadsOnlyTheEntryProven_data();
    void copyReadsOnlyTheEntryProven();
    void openFileInReadsThroughTheHold();
    void times_data();
    void times();
    void realPath();
    void entryIds();
    void madeEntryIdsTellAReusedInode_data();
    void madeEntryIdsTellAReusedInode();
    void timesOnlyOnTheEntryChecked();
    void timesPastTheNanosecondRange();
    void sameContents_data();
    void sameContents();
    void sameContentsStopsWithinAPiece_data();
    void sameContentsStopsWithinAPiece();
    void undecodableNames();
    void listedKinds_data();
    void listedKinds();
    void pathsEncodedAsTheLocaleDoes_data();
    void pathsEncodedAsTheLocaleDoes();
    void namesOfAMoveKeptThroughLooksWithinIt_data();
    void namesOfAMoveKeptThroughLooksWithinIt();
    void proofGetsTheEntrySetAside();
    void madeFolderFilledAsideIsSaid();
    void swapAndFake();

private:
    void runTwoPathCase(const std::function<int(CLinuxFileSystem &, const QString &, const QString &)> &fnOperation);

    CLinuxFileSystem m_fs;
};

void TestFileSystem::madeEntryReplacedBeforeItsHold_data()
{
    QTest::addColumn<QString>("made");     // "folder" or "link" (to "t")
    // Done right after the new entry "d" is made: "+entry" makes one (TestFiles
    // notation), "a>b" renames a to b.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("foreign");    // what is then at "d" goes to another user
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("folder left as made") << "folder" << QStringList{} << false << 0 << QStringList{"d/", "t/"};
    QTest::newRow("folder filled at once") << "folder" << QStringList{"+d/x=X"} << false << 183
                                           << QStringList{"d/", "d/x=X", "t/"};
    QTest::newRow("folder swapped for a link") << "folder" << QStringList{"d>m", "+d->t"} << false << 183
                                               << QStringList{"d->t", "m/", "t/"};
    QTest::newRow("folder swapped for a file") << "folder" << QStringList{"d>m", "+d=F"} << false << 183
                                               << QStringList{"d=F", "m/", "t/"};
    QTest::newRow("folder of another user's in its place") << "folder" << QStringList{"d>m", "+d/"} << true << 183
                                                            << QStringList{"d/", "m/", "t/"};
    QTest::newRow("link left as made") << "link" << QStringList{} << false << 0 << QStringList{"d->t", "t/"};
    QTest::newRow("link swapped for another") << "link" << QStringList{"d>m", "+d->m"} << false << 183
                                              << QStringList{"d->m", "m->t", "t/"};
    QTest::newRow("link swapped for a folder") << "link" << QStringList{"d>m", "+d/"} << false << 183
                                               << QStringList{"d/", "m->t", "t/"};
    QTest::newRow("link of another user's in its place") << "link" << QStringList{"d>m", "+d->t"} << true << 183
                                                          << QStringList{"d->t", "m->t", "t/"};
}

void TestFileSystem::madeEntryReplacedBeforeItsHold()
{
    // No call makes a folder or link and opens it in one: whatever is at its
    // name when it is opened right after is taken for it only while it can be
    // the one made (this user's, of its kind, empty or to its target); anything
    // else is refused, not held, and left as it is.
    QFETCH(QString, made);
    QFETCH(QStringList, steps);
    QFETCH(bool, foreign);
    if (foreign && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir tmp;
    const ForeignOwner::TakeBackAtEnd takeBack(tmp.path());
    QVERIFY(TestFiles::makeTree(tmp.path(), {"t/"}));
    CPutInPlaceFileSystem fs([&](const QString &szPath) {
        for (const QString &szStep : steps) {
            if (szStep.startsWith('+') ? !TestFiles::makeTree(tmp.path(), {szStep.mid(1)})
                                       : !QDir(tmp.path()).rename(szStep.section('>', 0, 0), szStep.section('>', 1)))
                return false;
        }
        return !foreign || ForeignOwner::give({szPath});
    });
    const QString szPath = tmp.filePath("d");
    // A link is made again from one of the same target elsewhere.
    QTemporaryDir src;
    QVERIFY(TestFiles::makeTree(src.path(), {"l->t"}));
    CHeldFolder in, from, held;
    QCOMPARE(fs.holdOwnFolder(tmp.path(), in), 0);
    QCOMPARE(fs.holdOwnFolder(src.path(), from), 0);
    CEntryId stMade;
    const int nCode = made == "folder" ? fs.makeHeldDirIn(in, "d", held, &stMade)
                                       : fs.copyLinkIn(from, "l", CEntryId(), in, "d", &stMade);
    QVERIFY(fs.put);
    QTEST(nCode, "code");
    // Known by what was read through the entry made, which is the one there now.
    CEntryId stThere;
    QCOMPARE(m_fs.madeEntryId(szPath, stThere), 0);
    QCOMPARE(!stMade.isNull(), nCode == 0);
    QCOMPARE(held.isNull(), nCode != 0 || made == "link");
    if (nCode == 0)
        QVERIFY(stThere.proven(stMade, CEntryId::EmAsk::Status));
    QTEST(TestFiles::tree(tmp.path()), "after");
}

void TestFileSystem::pathThroughALevelMadeMeanwhile_data()
{
    QTest::addColumn<QString>("made"); // at "a" just before makePath makes it (TestFiles notation)
    QTest::addColumn<bool>("foreign"); // it goes to another user
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("the user's own folder") << "a/" << false << 0 << QStringList{"a/", "a/b/", "a/b/c/", "t/"};
    QTest::newRow("another user's folder") << "a/" << true << 183 << QStringList{"a/", "t/"};
    QTest::newRow("a link to a folder") << "a->t" << false << 183 << QStringList{"a->t", "t/"};
}

void TestFileSystem::pathThroughALevelMadeMeanwhile()
{
    // A level missing at the look that someone makes before makePath does serves
    // only while it is a folder of this user's: what is made below would be theirs.
    QFETCH(QString, made);
    QFETCH(bool, foreign);
    if (foreign && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir tmp;
    const ForeignOwner::TakeBackAtEnd takeBack(tmp.path());
    QVERIFY(TestFiles::makeTree(tmp.path(), {"t/"}));
    CPutInPlaceFileSystem fs(
        [&](const QString &szPath) {
            return TestFiles::makeTree(tmp.path(), {made}) && (!foreign || ForeignOwner::give({szPath}));
        },
        true);
    QTEST(fs.makePath(tmp.filePath("a/b/c")), "code");
    QVERIFY(fs.put);
    QTEST(TestFiles::tree(tmp.path()), "after");
}

void TestFileSystem::errnoCodes_data()
{
    QTest::addColumn<int>("errnoValue");
    QTest::addColumn<int>("code");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("ENOENT") << ENOENT << 2;
    QTest::newRow("ENOTDIR") << ENOTDIR << 3;
    QTest::newRow("EACCES") << EACCES << 5;
    // Refused for another reason than the access rights: said so.
    QTest::newRow("EPERM keeps its number") << EPERM << (WinError::kForeignErrorBit | EPERM);
    // A read-only disk, as Windows tells a write-protected medium.
    QTest::newRow("EROFS") << EROFS << 19;
    QTest::newRow("EBUSY") << EBUSY << 32;
    QTest::newRow("ETXTBSY keeps its number") << ETXTBSY << (WinError::kForeignErrorBit | ETXTBSY);
    QTest::newRow("EEXIST") << EEXIST << 183;
    QTest::newRow("ENOTEMPTY") << ENOTEMPTY << 145;
    QTest::newRow("ECANCELED") << ECANCELED << 1223;
    QTest::newRow("ENAMETOOLONG") << ENAMETOOLONG << -1;
    QTest::newRow("EXDEV") << EXDEV << 17;
    QTest::newRow("EIO keeps its number") << EIO << (WinError::kForeignErrorBit | EIO);
    QTest::newRow("ENOSPC keeps its number") << ENOSPC << (WinError::kForeignErrorBit | ENOSPC);
}

void TestFileSystem::errnoCodes()
{
    QFETCH(int, errnoValue);
    QFETCH(int, code);
    QCOMPARE(WinError::fromErrno(errnoValue), code);
    // The system's error stays with the code, for the row texts and the logs.
    QCOMPARE(WinError::systemErrorOf(code), errnoValue);
}

void TestFileSystem::readOnlyDisk_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("rename") << "moveFile";
    QTest::newRow("copy into it") << "copyFile";
    QTest::newRow("new file") << "createNewFile";
    QTest::newRow("new folder") << "makeDir";
    QTest::newRow("remove") << "removeIfProven";
    QTest::newRow("times") << "setFileTimes";
}

// A disk mounted read-only (a write-protected stick) says so for every change,
// not that access is denied; nothing on it changes.
void TestFileSystem::readOnlyDisk()
{
    QFETCH(QString, operation);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString szDisk = tmp.filePath("disk");
    QVERIFY(QDir().mkpath(szDisk));
    if (::mount("velmo-test", QFile::encodeName(szDisk).constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    const auto unmount = qScopeGuard([&szDisk]() { ::umount2(QFile::encodeName(szDisk).constData(), MNT_DETACH); });
    QVERIFY(TestFiles::makeTree(szDisk, {"a=1"}));
    QVERIFY(TestFiles::makeTree(tmp.path(), {"b=2"}));
    QCOMPARE(::mount(nullptr, QFile::encodeName(szDisk).constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    const QString szFile = szDisk + QStringLiteral("/a");
    int nCode = 0;
    if (operation == "moveFile")
        nCode = m_fs.moveFile(szFile, szDisk + QStringLiteral("/c"));
    else if (operation == "copyFile")
        nCode = m_fs.copyFile(tmp.filePath("b"), szDisk + QStringLiteral("/c"));
    else if (operation == "createNewFile")
        nCode = m_fs.createNewFile(szDisk + QStringLiteral("/c"));
    else if (operation == "makeDir")
        nCode = m_fs.makeDir(szDisk + QStringLiteral("/c"));
    else if (operation == "removeIfProven")
        nCode = m_fs.removeIfProven(szFile, "~t-", [](const CAsideEntry &) { return 0; });
    else if (operation == "setFileTimes")
        nCode = m_fs.setFileTimes(szFile, QDateTime(), QDateTime::fromSecsSinceEpoch(1000000000), QDateTime(), {});
    QCOMPARE(nCode, int(WinError::WriteProtect));
    QCOMPARE(WinError::systemErrorOf(nCode), EROFS);
    QCOMPARE(TestFiles::tree(szDisk), QStringList{"a=1"});
}

// Columns of the move and copy tables: the tree before, the two paths, the code and
// the whole tree after.
static void addTwoPathColumns()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after");
}

void TestFileSystem::move_data()
{
    addTwoPathColumns();

    const QString szLong(256, 'n');
    QTest::newRow("file") << QStringList{"a=1"} << "a" << "b" << 0 << QStringList{"b=1"};
    QTest::newRow("into sub-folder") << QStringList{"a=1", "d/"} << "a" << "d/a" << 0
                                     << QStringList{"d/", "d/a=1"};
    QTest::newRow("folder with contents") << QStringList{"d/x=1", "d/e/y=2"} << "d" << "n" << 0
                                          << QStringList{"n/", "n/e/", "n/e/y=2", "n/x=1"};
    QTest::newRow("onto file") << QStringList{"a=1", "b=2"} << "a" << "b" << 183
                               << QStringList{"a=1", "b=2"};
    QTest::newRow("onto folder") << QStringList{"a=1", "b/"} << "a" << "b" << 183
                                 << QStringList{"a=1", "b/"};
    QTest::newRow("folder onto empty folder") << QStringList{"d/x=1", "e/"} << "d" << "e" << 183
                                              << QStringList{"d/", "d/x=1", "e/"};
    QTest::newRow("onto dangling link") << QStringList{"a=1", "l->nowhere"} << "a" << "l" << 183
                                        << QStringList{"a=1", "l->nowhere"};
    QTest::newRow("same path") << QStringList{"a=1"} << "a" << "a" << 0 << QStringList{"a=1"};
    QTest::newRow("same path spelled otherwise") << QStringList{"d/a=1"} << "d/a" << "d/./a" << 0
                                                 << QStringList{"d/", "d/a=1"};
    QTest::newRow("case only") << QStringList{"a=1"} << "a" << "A" << 0 << QStringList{"A=1"};
    // Two hard links whose names differ in case are two entries, not one.
    QTest::newRow("hard links differing in case")
        << QStringList{"h=1", "#link h H"} << "h" << "H" << 183 << QStringList{"H=1", "h=1"};
    QTest::newRow("missing source") << QStringList{"b=2"} << "a" << "c" << 2 << QStringList{"b=2"};
    QTest::newRow("missing target folder") << QStringList{"a=1"} << "a" << "no/b" << 2
                                           << QStringList{"a=1"};
    QTest::newRow("file as folder") << QStringList{"a=1", "f=2"} << "a" << "f/b" << 3
                                    << QStringList{"a=1", "f=2"};
    QTest::newRow("name too long") << QStringList{"a=1"} << "a" << szLong << -1 << QStringList{"a=1"};
    QTest::newRow("folder into itself") << QStringList{"d/x=1"} << "d" << "d/e" << (WinError::kForeignErrorBit | EINVAL)
                                        << QStringList{"d/", "d/x=1"};
    QTest::newRow("link moves as link") << QStringList{"a=1", "l->a"} << "l" << "m" << 0
                                        << QStringList{"a=1", "m->a"};
}

// "#link a b" in a tree list makes b a hard link of a.
static void buildTree(const QString &szRoot, const QStringList &stEntries)
{
    QStringList stPlain;
    for (const QString &sz : stEntries) {
        if (!sz.startsWith("#link "))
            stPlain << sz;
    }
    QVERIFY(TestFiles::makeTree(szRoot, stPlain));
    for (const QString &sz : stEntries) {
        if (sz.startsWith("#link ")) {
            const QStringList st = sz.split(' ');
            QVERIFY(TestFiles::hardLink(szRoot + "/" + st[1], szRoot + "/" + st[2]));
        }
    }
}

void TestFileSystem::move()
{
    runTwoPathCase([](CLinuxFileSystem &fs, const QString &szFrom, const QString &szTo) { return fs.moveFile(szFrom, szTo); });
}

void TestFileSystem::moveAcrossFileSystems_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QStringList>("targetBefore");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("targetAfter");
    QTest::addColumn<bool>("noReplaceRefused"); // the no-replace rename is not offered (EINVAL)

    // Without the no-replace rename a hard link stands in for it, which another
    // file system refuses as well: the move is the same copy then.
    for (const bool blRefused : {false, true}) {
        const QByteArray szHow = blRefused ? ", no-replace rename refused" : "";
        QTest::newRow("file" + szHow) << QStringList{"a=data"} << "a" << QStringList{} << 0
                                      << QStringList{} << QStringList{"x=data"} << blRefused;
        QTest::newRow("file onto file" + szHow) << QStringList{"a=1"} << "a" << QStringList{"x=2"} << 183
                                                << QStringList{"a=1"} << QStringList{"x=2"} << blRefused;
        QTest::newRow("folder" + szHow) << QStringList{"d/f=1"} << "d" << QStringList{} << 17
                                        << QStringList{"d/", "d/f=1"} << QStringList{} << blRefused;
        QTest::newRow("link" + szHow) << QStringList{"l->/etc/hostname"} << "l" << QStringList{} << 0
                                      << QStringList{} << QStringList{"x->/etc/hostname"} << blRefused;
    }
}

namespace {
// A file system that does not offer the no-replace rename.
class CNoReplaceRefusedFileSystem : public CLinuxFileSystem
{
protected:
    int renameNoReplace(const QByteArray &, const QByteArray &) override
    {
        errno = EINVAL;
        return -1;
    }
};
} // namespace

void TestFileSystem::moveAcrossFileSystems()
{
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QStringList, targetBefore);
    QFETCH(int, code);
    QFETCH(QStringList, after);
    QFETCH(QStringList, targetAfter);
    QFETCH(bool, noReplaceRefused);
    CNoReplaceRefusedFileSystem refused;
    IFileSystem &fs = noReplaceRefused ? static_cast<IFileSystem &>(refused) : m_fs;
    QTemporaryDir here;
    const QString szOther = TestFiles::otherFileSystemRoot(here.path());
    if (szOther.isEmpty())
        QSKIP("no second file system");
    QTemporaryDir there(szOther + "/velmo-XXXXXX");
    QVERIFY(TestFiles::makeTree(here.path(), before));
    QVERIFY(TestFiles::makeTree(there.path(), targetBefore));
    QCOMPARE(fs.moveFile(here.filePath(from), there.filePath("x")), code);
    QCOMPARE(TestFiles::tree(here.path()), after);
    QStringList stTarget = TestFiles::tree(there.path());
    stTarget.replaceInStrings(QDir(there.path()).relativeFilePath("/etc/hostname"), "/etc/hostname");
    QCOMPARE(stTarget, targetAfter);
}

namespace {
// Another file system for every move (as EXDEV gives it), where another program
// rewrites the link being moved, with a longer target each time, just before
// (or just after) it is read, or puts a link of its own in place of the new one.
class CRewrittenLinkFileSystem : public CLinuxFileSystem
{
public:
    int rewritesBefore = 0; // reads that find the link rewritten just before; -1 every read
    int rewritesAfter = 0;  // reads after which the link is rewritten
    bool copyReplaced = false; // the new link is replaced by one to "elsewhere" as soon as made

protected:
    int renameNoReplace(const QByteArray &, const QByteArray &) override
    {
        errno = EXDEV;
        return -1;
    }
    qint64 readLinkInto(int fdDir, const QByteArray &szPath, char *lpBuffer, qint64 nSize) override
    {
        // A move by paths: szPath is the link's whole path.
        if (rewritesBefore != 0) {
            rewritesBefore -= rewritesBefore > 0 ? 1 : 0;
            rewrite(QFile::decodeName(szPath));
        }
        const qint64 nRead = CLinuxFileSystem::readLinkInto(fdDir, szPath, lpBuffer, nSize);
        if (rewritesAfter > 0) {
            --rewritesAfter;
            rewrite(QFile::decodeName(szPath));
        }
        return nRead;
    }
    int makeSymlink(const QByteArray &szTarget, const QByteArray &szPath) override
    {
        const int nResult = CLinuxFileSystem::makeSymlink(szTarget, szPath);
        if (nResult == 0 && copyReplaced) {
            QFile::remove(QFile::decodeName(szPath));
            QFile::link(QStringLiteral("elsewhere"), QFile::decodeName(szPath));
        }
        return nResult;
    }

private:
    static void rewrite(const QString &szPath)
    {
        const QString szTarget = QFile::symLinkTarget(szPath);
        QFile::remove(szPath);
        QFile::link(szTarget + QStringLiteral("/longer"), szPath);
    }
};
} // namespace

void TestFileSystem::linkRewrittenWhileMovedAcross_data()
{
    QTest::addColumn<int>("rewritesBefore");
    QTest::addColumn<int>("rewritesAfter");
    QTest::addColumn<bool>("copyReplaced");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("left alone") << 0 << 0 << false << 0 << QStringList{"x->t"};
    // readlink cuts the grown target to the size looked at, without a word.
    QTest::newRow("grown once just before the read") << 1 << 0 << false << 0 << QStringList{"x->t/longer"};
    QTest::newRow("rewritten once just after the read") << 0 << 1 << false << 0 << QStringList{"x->t/longer"};
    // Never read whole: nothing is copied, and the link stays.
    QTest::newRow("grown before every read") << -1 << 0 << false << int(WinError::LinkRewritten) << QStringList{"l->*"};
    // What is held at the new name is another's link, not the one written:
    // theirs stays, and so does the source.
    QTest::newRow("new link replaced once made") << 0 << 0 << true << int(WinError::TargetReplaced)
                                                << QStringList{"l->t", "x->elsewhere"};
}

void TestFileSystem::linkRewrittenWhileMovedAcross()
{
    QFETCH(int, rewritesBefore);
    QFETCH(int, rewritesAfter);
    QFETCH(QStringList, after);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"l->t"}));
    CRewrittenLinkFileSystem fs;
    fs.rewritesBefore = rewritesBefore;
    fs.rewritesAfter = rewritesAfter;
    QFETCH(bool, copyReplaced);
    fs.copyReplaced = copyReplaced;
    QTEST(fs.moveFile(tmp.filePath("l"), tmp.filePath("x")), "code");
    QStringList stTree = TestFiles::tree(tmp.path());
    if (after == QStringList{"l->*"}) {
        // Whatever it was rewritten to last, the link itself is still there.
        QCOMPARE(stTree.size(), 1);
        QVERIFY(stTree.first().startsWith("l->t/longer"));
    } else {
        QCOMPARE(stTree, after);
    }
}

// Another program goes on writing the file while it is copied to the other file
// system: the copy misses what came later, so the source must stay.
void TestFileSystem::fileWrittenWhileMovedAcross()
{
    QTemporaryDir tmp;
    const QString szOther = TestFiles::otherFileSystemRoot(tmp.path());
    if (szOther.isEmpty())
        QSKIP("no second file system at /dev/shm");
    QTemporaryDir other(szOther + QStringLiteral("/velmo-test-XXXXXX"));
    QVERIFY(other.isValid());
    // A writer that a busy machine leaves unscheduled for the whole copy changes
    // nothing, and the move rightly goes through: a few tries, each with a fresh
    // source; a move that never notices the writer fails every one.
    for (int nTry = 0; nTry < 5; ++nTry) {
        const QString szSource = tmp.filePath(QStringLiteral("a%1").arg(nTry));
        const QString szTarget = other.filePath(QStringLiteral("x%1").arg(nTry));
        {
            QFile stFile(szSource);
            QVERIFY(stFile.open(QIODevice::WriteOnly));
            QVERIFY(stFile.write(QByteArray(16 << 20, 'a')) == 16 << 20);
        }
        const int fdWriter = ::open(QFile::encodeName(szSource).constData(), O_WRONLY | O_APPEND | O_CLOEXEC);
        QVERIFY(fdWriter >= 0);
        std::atomic<bool> blStop{false};
        std::atomic<int> nWrites{0};
        std::thread stWriter([&] {
            while (!blStop) {
                if (::write(fdWriter, "b", 1) == 1)
                    ++nWrites;
            }
        });
        QTRY_VERIFY(nWrites > 0);
        const int nCode = m_fs.moveFile(szSource, szTarget);
        blStop = true;
        stWriter.join();
        ::close(fdWriter);
        if (nCode == WinError::Success)
            continue;
        QCOMPARE(nCode, int(WinError::SourceChanged));
        QVERIFY(QFileInfo(szSource).size() > 16 << 20);
        QVERIFY(!QFileInfo::exists(szTarget));
        return;
    }
    QFAIL("every move went through while the file was being written");
}

// A folder seen through a FUSE file system with bindfs's options (another device
// than the folder's own); unmounted when it goes.
class CBindMount
{
public:
    CBindMount(const QString &szFolder, const QStringList &stOptions)
        : m_szMount(szFolder + ".mnt")
    {
        m_blMounted = QDir().mkpath(m_szMount)
            && QProcess::execute(QStringLiteral("bindfs"), stOptions + QStringList{szFolder, m_szMount}) == 0;
    }
    ~CBindMount()
    {
        if (m_blMounted && QProcess::execute(QStringLiteral("fusermount"), {"-u", m_szMount}) != 0)
            QProcess::execute(QStringLiteral("umount"), {m_szMount});
        QDir().rmdir(m_szMount);
    }
    bool isMounted() const { return m_blMounted; }
    QString path() const { return m_szMount; }

private:
    QString m_szMount;
    bool m_blMounted = false;
};

// The extended attribute szName of the entry itself (a link as it is), empty when none.
static QByteArray attributeOf(const QString &szPath, const char *szName)
{
    char stValue[256];
    const ssize_t n = ::lgetxattr(QFile::encodeName(szPath).constData(), szName, stValue, sizeof stValue);
    return n > 0 ? QByteArray(stValue, int(n)) : QByteArray();
}

// The last-write time of the entry itself (a link as it is), in seconds.
static qint64 ownMtime(const QString &szPath)
{
    struct stat st;
    return ::lstat(QFile::encodeName(szPath).constData(), &st) == 0 ? qint64(st.st_mtim.tv_sec) : -1;
}

// The access list's entries for named users, as getfacl writes them; empty when
// there are none or no getfacl.
static QString namedUsersInAccessList(const QString &szPath)
{
    QProcess stGet;
    stGet.start(QStringLiteral("getfacl"), {"--omit-header", "--numeric", "--absolute-names", szPath});
    if (!stGet.waitForFinished() || stGet.exitCode() != 0)
        return QString();
    QStringList stNamed;
    for (const QString &szLine : QString::fromUtf8(stGet.readAllStandardOutput()).split('\n'))
        if (szLine.startsWith(QLatin1String("user:")) && !szLine.startsWith(QLatin1String("user::")))
            stNamed.append(szLine);
    return stNamed.join(' ');
}

void TestFileSystem::moveKeepsAttributes_data()
{
    QTest::addColumn<bool>("link");
    QTest::addColumn<QByteArray>("attribute"); // set on the source
    QTest::addColumn<bool>("accessList");      // one entry for user 65534 set on the source
    QTest::addColumn<bool>("targetTakesThem"); // else a target without extended attributes
    // Files take user attributes; links only trusted ones (as root), which mv keeps too.
    QTest::newRow("file, user attribute") << false << QByteArray("user.tag") << false << true;
    QTest::newRow("file, access list") << false << QByteArray() << true << true;
    QTest::newRow("file, both") << false << QByteArray("user.tag") << true << true;
    QTest::newRow("link, trusted attribute") << true << QByteArray("trusted.tag") << false << true;
    QTest::newRow("file, target takes none") << false << QByteArray("user.tag") << true << false;
    QTest::newRow("link, target takes none") << true << QByteArray("trusted.tag") << false << false;
}

// A move to another file system and back (as its undo moves it) keeps the entry's
// extended attributes and access list where the target takes them; a target that
// takes none still gets the entry.
void TestFileSystem::moveKeepsAttributes()
{
    QFETCH(bool, link);
    QFETCH(QByteArray, attribute);
    QFETCH(bool, accessList);
    QFETCH(bool, targetTakesThem);
    QTemporaryDir here;
    const QString szSrc = here.filePath("a");
    QVERIFY(link ? QFile::link(QStringLiteral("somewhere"), szSrc) : TestFiles::write(szSrc, "data"));
    const QByteArray szSrcName = QFile::encodeName(szSrc);
    // A link's own times go with it as well.
    const struct timespec stOld[2] = {{981173106, 0}, {981173106, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, szSrcName.constData(), stOld, AT_SYMLINK_NOFOLLOW), 0);
    if (!attribute.isEmpty() && ::lsetxattr(szSrcName.constData(), attribute.constData(), "v1", 2, 0) != 0)
        QSKIP(qPrintable(QStringLiteral("no %1 attributes here: %2").arg(QString::fromLatin1(attribute),
                                                                              QString::fromLocal8Bit(strerror(errno)))));
    const QString szNamed = QStringLiteral("user:65534:r--");
    if (accessList) {
        if (QProcess::execute(QStringLiteral("setfacl"), {"-m", "u:65534:r", szSrc}) != 0
            || namedUsersInAccessList(szSrc) != szNamed)
            QSKIP("no access lists here (or no setfacl)");
    }

    std::unique_ptr<QTemporaryDir> lpTmpfs;
    std::unique_ptr<CBindMount> lpPlain;
    QString szThere;
    if (targetTakesThem) {
        const QString szOther = TestFiles::otherFileSystemRoot(here.path());
        if (szOther.isEmpty())
            QSKIP("no second file system at /dev/shm");
        lpTmpfs = std::make_unique<QTemporaryDir>(szOther + "/velmo-XXXXXX");
        QVERIFY(lpTmpfs->isValid());
        szThere = lpTmpfs->filePath("x");
    } else {
        QVERIFY(QDir().mkpath(here.filePath("plain")));
        lpPlain = std::make_unique<CBindMount>(here.filePath("plain"), QStringList{"--xattr-none"});
        if (!lpPlain->isMounted())
            QSKIP("no FUSE mount possible here");
        szThere = lpPlain->path() + "/x";
    }

    QCOMPARE(m_fs.moveFile(szSrc, szThere), 0);
    QVERIFY(!QFileInfo(szSrc).exists() && !QFileInfo(szSrc).isSymLink());
    QVERIFY(link ? QFileInfo(szThere).isSymLink() : TestFiles::read(szThere) == "data");
    QCOMPARE(ownMtime(szThere), qint64(981173106));
    const QByteArray szKept = targetTakesThem && !attribute.isEmpty() ? QByteArray("v1") : QByteArray();
    if (!attribute.isEmpty())
        QCOMPARE(attributeOf(szThere, attribute.constData()), szKept);
    if (accessList)
        QCOMPARE(namedUsersInAccessList(szThere), targetTakesThem ? szNamed : QString());

    QCOMPARE(m_fs.moveFile(szThere, szSrc), 0);
    QVERIFY(link ? QFileInfo(szSrc).symLinkTarget().endsWith("somewhere") : TestFiles::read(szSrc) == "data");
    QCOMPARE(ownMtime(szSrc), qint64(981173106));
    if (!attribute.isEmpty())
        QCOMPARE(attributeOf(szSrc, attribute.constData()), szKept);
    if (accessList)
        QCOMPARE(namedUsersInAccessList(szSrc), targetTakesThem ? szNamed : QString());
}

void TestFileSystem::copy_data()
{
    addTwoPathColumns();

    const QString szBig = QString(300000, 'z');
    QTest::newRow("file") << QStringList{"a=abc"} << "a" << "b" << 0 << QStringList{"a=abc", "b=abc"};
    QTest::newRow("large file") << QStringList{"a=" + szBig} << "a" << "b" << 0
                                << QStringList{"a=" + szBig, "b=" + szBig};
    QTest::newRow("empty file") << QStringList{"a="} << "a" << "b" << 0 << QStringList{"a=", "b="};
    QTest::newRow("onto file") << QStringList{"a=1", "b=2"} << "a" << "b" << 80
                               << QStringList{"a=1", "b=2"};
    QTest::newRow("onto itself") << QStringList{"a=1"} << "a" << "a" << 80 << QStringList{"a=1"};
    QTest::newRow("onto dangling link") << QStringList{"a=1", "l->nowhere"} << "a" << "l" << 80
                                        << QStringList{"a=1", "l->nowhere"};
    QTest::newRow("link copies its file") << QStringList{"a=1", "l->a"} << "l" << "b" << 0
                                          << QStringList{"a=1", "b=1", "l->a"};
    QTest::newRow("folder refused") << QStringList{"d/"} << "d" << "b" << int(WinError::NotRegularFile)
                                    << QStringList{"d/"};
    QTest::newRow("missing source") << QStringList{} << "a" << "b" << 2 << QStringList{};
    QTest::newRow("missing target folder") << QStringList{"a=1"} << "a" << "no/b" << 2
                                           << QStringList{"a=1"};
}

void TestFileSystem::copy()
{
    runTwoPathCase([](CLinuxFileSystem &fs, const QString &szFrom, const QString &szTo) { return fs.copyFile(szFrom, szTo); });
}

void TestFileSystem::runTwoPathCase(const std::function<int(CLinuxFileSystem &, const QString &, const QString &)> &fnOperation)
{
    QFETCH(QStringList, before);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(int, code);
    QFETCH(QStringList, after);
    QTemporaryDir tmp;
    buildTree(tmp.path(), before);
    QCOMPARE(fnOperation(m_fs, tmp.filePath(from), tmp.path() + "/" + to), code);
    QCOMPARE(TestFiles::tree(tmp.path()), after);
}

void TestFileSystem::copyKeepsModeAndTime()
{
    QTemporaryDir tmp;
    const QString szSrc = tmp.filePath("a");
    QVERIFY(TestFiles::write(szSrc, "abc"));
    QVERIFY(QFile::setPermissions(szSrc, QFile::ReadOwner | QFile::ReadGroup));
    const QDateTime dtOld = QDateTime::fromString("2001-02-03T04:05:06.789", Qt::ISODateWithMs);
    QCOMPARE(m_fs.setFileTimes(szSrc, QDateTime(), dtOld, dtOld, {}), 0);
    QCOMPARE(m_fs.copyFile(szSrc, tmp.filePath("b")), 0);
    const QFileInfo fi(tmp.filePath("b"));
    QCOMPARE(fi.permissions() & 0x7077, QFile::ReadOwner | QFile::ReadGroup);
    QCOMPARE(fi.lastModified(), dtOld);
    QCOMPARE(TestFiles::read(fi.filePath()), QByteArray("abc"));

    // Pipes are refused without being opened (opening one would block), and so are
    // sources that fail while being read: neither leaves a target behind.
    QVERIFY(TestFiles::makeFifo(tmp.filePath("fifo")));
    QCOMPARE(m_fs.copyFile(tmp.filePath("fifo"), tmp.filePath("c")), int(WinError::NotRegularFile));
    QVERIFY(!QFileInfo::exists(tmp.filePath("c")));
    const int nCode = m_fs.copyFile("/proc/self/mem", tmp.filePath("c"));
    QVERIFY(nCode != 0);
    QVERIFY(!QFileInfo::exists(tmp.filePath("c")));
}

void TestFileSystem::modesRefusedByTarget_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("mode"); // of the source
    QTest::newRow("copy") << false << 0644;
    QTest::newRow("copy of a private file") << false << 0600;
    QTest::newRow("move onto another file system") << true << 0755;
}

void TestFileSystem::modesRefusedByTarget()
{
    // Data and time are what a copy owes; a mode the target cannot take is no failure.
    QFETCH(bool, move);
    QFETCH(int, mode);
    QTemporaryDir here;
    QVERIFY(QDir().mkpath(here.filePath("target")));
    // Refusing every change of mode, as FAT and exFAT volumes do for modes they cannot store.
    CBindMount mount(here.filePath("target"), {"--chmod-deny"});
    if (!mount.isMounted())
        QSKIP("no FUSE mount possible here");
    const QString szSrc = here.filePath("a");
    QVERIFY(TestFiles::write(szSrc, "abc"));
    QVERIFY(QFile::setPermissions(szSrc, QFile::Permissions(((mode & 0700) << 6) | ((mode & 070) << 1) | (mode & 07))));
    const QDateTime dtOld = QDateTime::fromString("2001-02-03T04:05:06", Qt::ISODate);
    QCOMPARE(m_fs.setFileTimes(szSrc, QDateTime(), dtOld, dtOld, {}), 0);

    const QString szDst = mount.path() + "/b";
    QCOMPARE(move ? m_fs.moveFile(szSrc, szDst) : m_fs.copyFile(szSrc, szDst), 0);
    QCOMPARE(TestFiles::read(szDst), QByteArray("abc"));
    QCOMPARE(QFileInfo(szDst).lastModified(), dtOld);
    QCOMPARE(QFileInfo::exists(szSrc), !move);
}

void TestFileSystem::folderAndFileMaking_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after");

    QTest::newRow("makeDir") << QStringList{} << "makeDir" << "d" << 0 << QStringList{"d/"};
    QTest::newRow("makeDir taken") << QStringList{"d=1"} << "makeDir" << "d" << 183 << QStringList{"d=1"};
    QTest::newRow("makeDir no parent") << QStringList{} << "makeDir" << "p/d" << 2 << QStringList{};
    QTest::newRow("makePath") << QStringList{"p/"} << "makePath" << "p/q/r" << 0
                              << QStringList{"p/", "p/q/", "p/q/r/"};
    QTest::newRow("makePath existing") << QStringList{"p/x=1"} << "makePath" << "p" << 0
                                       << QStringList{"p/", "p/x=1"};
    QTest::newRow("makePath over file") << QStringList{"p=1"} << "makePath" << "p/q" << 183
                                        << QStringList{"p=1"};
    // The folder asked for, there already, only as a folder of this user's itself;
    // the nearest level there above a missing one is taken as the path leads to it.
    QTest::newRow("makePath a link to a folder") << QStringList{"else/", "p->else"} << "makePath" << "p" << 183
                                                 << QStringList{"else/", "p->else"};
    QTest::newRow("makePath below a link") << QStringList{"else/", "p->else"} << "makePath" << "p/q" << 0
                                           << QStringList{"else/", "else/q/", "p->else"};
    QTest::newRow("removeIfProven folder") << QStringList{"d/"} << "removeIfProven" << "d" << 0 << QStringList{};
    QTest::newRow("removeIfProven folder not empty") << QStringList{"d/x=1"} << "removeIfProven" << "d" << 145
                                         << QStringList{"d/", "d/x=1"};
    QTest::newRow("createNewFile") << QStringList{} << "createNewFile" << "f" << 0 << QStringList{"f="};
    QTest::newRow("createNewFile taken") << QStringList{"f=keep"} << "createNewFile" << "f" << 80
                                         << QStringList{"f=keep"};
    QTest::newRow("createNewFile on dangling link")
        << QStringList{"l->nowhere"} << "createNewFile" << "l" << 80 << QStringList{"l->nowhere"};
    // The text written is "new".
    QTest::newRow("writeFile") << QStringList{"f=old contents"} << "writeFile" << "f" << 0
                               << QStringList{"f=new"};
    QTest::newRow("writeFile missing") << QStringList{} << "writeFile" << "f" << 2 << QStringList{};
    QTest::newRow("writeFile through link") << QStringList{"f=keep", "l->f"} << "writeFile" << "l"
                                            << int(WinError::NotRegularFile) << QStringList{"f=keep", "l->f"};
    QTest::newRow("writeFile folder") << QStringList{"d/"} << "writeFile" << "d" << int(WinError::NotRegularFile)
                                      << QStringList{"d/"};
    QTest::newRow("removeIfProven") << QStringList{"f=1", "g=2"} << "removeIfProven" << "f" << 0
                                    << QStringList{"g=2"};
    QTest::newRow("removeIfProven missing") << QStringList{} << "removeIfProven" << "f" << 2 << QStringList{};
    QTest::newRow("removeIfProven link only") << QStringList{"f=1", "l->f"} << "removeIfProven" << "l" << 0
                                              << QStringList{"f=1"};
}

void TestFileSystem::folderAndFileMaking()
{
    QFETCH(QStringList, before);
    QFETCH(QString, operation);
    QFETCH(QString, path);
    QFETCH(int, code);
    QFETCH(QStringList, after);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), before));
    const QString szPath = tmp.filePath(path);
    int nCode = -100;
    if (operation == "makeDir")
        nCode = m_fs.makeDir(szPath);
    else if (operation == "makePath")
        nCode = m_fs.makePath(szPath);
    else if (operation == "removeIfProven")
        nCode = m_fs.removeIfProven(szPath, "~t-", [](const CAsideEntry &) { return 0; });
    else if (operation == "createNewFile")
        nCode = m_fs.createNewFile(szPath);
    else if (operation == "writeFile") {
        CEntryId id;
        m_fs.entryId(szPath, id);
        nCode = m_fs.writeFile(szPath, "new", id);
    }
    QCOMPARE(nCode, code);
    QCOMPARE(TestFiles::tree(tmp.path()), after);
}

void TestFileSystem::makePathTakesOnlyOwnFolders_data()
{
    QTest::addColumn<QString>("path"); // made under a folder of this user's
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("after"); // of the other user's folder "theirs"

    QTest::newRow("their folder itself") << "theirs" << 183 << QStringList{};
    // Below another's folder, the nearest level there is taken as the path leads:
    // a folder made there is this user's own.
    QTest::newRow("a folder in theirs") << "theirs/mine" << 0 << QStringList{"mine/"};
}

void TestFileSystem::makePathTakesOnlyOwnFolders()
{
    // In a folder others may write, a folder of another user's under the name of
    // one to be made would receive what the caller puts into it.
    if (!ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    QTemporaryDir tmp;
    const ForeignOwner::TakeBackAtEnd takeBack(tmp.path());
    QVERIFY(TestFiles::makeTree(tmp.path(), {"theirs/"}));
    QVERIFY(QFile::setPermissions(tmp.filePath("theirs"), QFileDevice::Permissions(0x7777)));
    QVERIFY(ForeignOwner::give({tmp.filePath("theirs")}));
    QFETCH(QString, path);
    QTEST(m_fs.makePath(tmp.filePath(path)), "code");
    QTEST(TestFiles::tree(tmp.filePath("theirs")), "after");
}

namespace {
// Renames the folder an entry is made or moved into away, and puts a link to
// another folder under its name, once, just before the act itself: after every
// look at it.
class CFolderMovedAtTheActFileSystem : public CLinuxFileSystem
{
public:
    std::function<bool()> move;
    bool moved = false;

protected:
    int renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName) override
    {
        moveOnce();
        return CLinuxFileSystem::renameNoReplaceIn(fdFrom, szName, fdTo, szNewName);
    }
    int openFolderToMakeIn(const QByteArray &szPath, QByteArray &szName) override
    {
        moveOnce();
        return CLinuxFileSystem::openFolderToMakeIn(szPath, szName);
    }
    int makeDirIn(int fdParent, const QByteArray &szName, unsigned nMode) override
    {
        moveOnce();
        return CLinuxFileSystem::makeDirIn(fdParent, szName, nMode);
    }
    int makeLinkIn(const QByteArray &szTarget, int fdParent, const QByteArray &szName) override
    {
        moveOnce();
        return CLinuxFileSystem::makeLinkIn(szTarget, fdParent, szName);
    }
    int openNewIn(int fdParent, const QByteArray &szName, int nAccess) override
    {
        moveOnce();
        return CLinuxFileSystem::openNewIn(fdParent, szName, nAccess);
    }

private:
    void moveOnce()
    {
        if (!moved && move)
            moved = move();
    }
};

// The act of each kind in a held folder: szName of stFrom (where it takes one)
// made or put as szNewName in stTo.
int actIn(CLinuxFileSystem &fs, const QString &szAct, const CHeldFolder &stFrom, const QString &szName,
          const CHeldFolder &stTo, const QString &szNewName)
{
    CHeldFolder made;
    std::unique_ptr<IHeldFile> lpHeld;
    CEntryId id;
    if (szAct == "move")
        return fs.moveIn(stFrom, szName, CEntryId(), stTo, szNewName);
    if (szAct == "copy")
        return fs.copyFileIn(stFrom, szName, CEntryId(), stTo, szNewName, &id);
    if (szAct == "link")
        return fs.copyLinkIn(stFrom, szName, CEntryId(), stTo, szNewName, &id);
    if (szAct == "folder")
        return fs.makeHeldDirIn(stTo, szNewName, made, &id);
    if (szAct == "new file")
        return fs.createNewFileIn(stTo, szNewName, &id);
    return fs.createHeldFileIn(stTo, szNewName, lpHeld);
}
} // namespace

void TestFileSystem::heldFolderMovedDuringTheAct_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("name");      // the entry of the source folder it takes
    QTest::addColumn<QString>("made");      // what it leaves in the folder held, as TestFiles::tree gives it

    QTest::newRow("move") << "move" << "a" << "c=A";
    QTest::newRow("file copy") << "copy" << "a" << "c=A";
    QTest::newRow("link copied") << "link" << "l" << "c->a";
    QTest::newRow("folder") << "folder" << "" << "c/";
    QTest::newRow("new file") << "new file" << "" << "c=";
    QTest::newRow("held file") << "held file" << "" << "c=";
}

void TestFileSystem::heldFolderMovedDuringTheAct()
{
    // Another member renames the held folder away and puts a link to a folder of
    // theirs under its name after every look at it, just as an entry is made or
    // moved into it: the entry goes into the folder held, wherever it is now,
    // never through what took its name; the next act in it is refused.
    QFETCH(QString, act);
    QFETCH(QString, name);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"src/a=A", "src/l->a", "out/", "theirs/"}));
    CFolderMovedAtTheActFileSystem fs;
    fs.move = [&]() {
        return QDir(tmp.path()).rename("out", "away") && TestFiles::makeTree(tmp.path(), {"out->theirs"});
    };
    CHeldFolder src, out;
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("src"), src), 0);
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("out"), out), 0);
    QCOMPARE(actIn(fs, act, src, name, out, "c"), 0);
    QVERIFY(fs.moved);
    QTEST(TestFiles::tree(tmp.filePath("away")).join(' '), "made");
    QCOMPARE(TestFiles::tree(tmp.filePath("theirs")), QStringList());
    // Once it is no longer at its path, nothing more goes in, there or through the link.
    QVERIFY(TestFiles::makeTree(tmp.path(), {"src/b=B"}));
    QCOMPARE(actIn(fs, act, src, name == "a" ? "b" : name, out, "d"), int(WinError::FolderMoved));
    QTEST(TestFiles::tree(tmp.filePath("away")).join(' '), "made");
    QCOMPARE(TestFiles::tree(tmp.filePath("theirs")), QStringList());
    QVERIFY(TestFiles::tree(tmp.filePath("src")).contains("b=B"));
}

void TestFileSystem::heldFolderLinkedAtItsPath_data()
{
    QTest::addColumn<QString>("act");
    QTest::addColumn<QString>("name");       // the entry of the source folder it takes
    QTest::addColumn<bool>("throughLink");   // the folder was chosen through a link of the user's
    QTest::addColumn<QString>("made");       // what it leaves in the folder held, as TestFiles::tree gives it

    const struct {
        const char *act, *name, *made;
    } stActs[] = {{"move", "a", "c=A"},          {"copy", "a", "c=A"},         {"link", "l", "c->a"},
                  {"folder", "", "c/"},          {"new file", "", "c="},       {"held file", "", "c="}};
    for (const auto &stAct : stActs) {
        QTest::addRow("%s, link put at its path", stAct.act) << stAct.act << stAct.name << false << "";
        QTest::addRow("%s, chosen through a link", stAct.act) << stAct.act << stAct.name << true << stAct.made;
    }
}

void TestFileSystem::heldFolderLinkedAtItsPath()
{
    // The folder held is moved away and a link to it put under its old name:
    // its path still leads to it, but through a link that was not there, so
    // nothing goes in (the row would name a link). A folder the user chose
    // through a link of theirs is at its path while that link leads to it.
    QFETCH(QString, act);
    QFETCH(QString, name);
    QFETCH(bool, throughLink);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"src/a=A", "src/b=B", "src/l->a", "theirs/"}));
    CLinuxFileSystem fs;
    CHeldFolder src, out;
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("src"), src), 0);
    if (throughLink) {
        QVERIFY(TestFiles::makeTree(tmp.path(), {"away/", "out->away"}));
        // As a user may give it, with a trailing separator.
        QCOMPARE(fs.holdFolder(tmp.filePath("out/"), out), 0);
        QCOMPARE(actIn(fs, act, src, name, out, "c"), 0);
        // Their link in place of the user's, to a folder of theirs.
        QVERIFY(QFile::remove(tmp.filePath("out")) && TestFiles::makeTree(tmp.path(), {"out->theirs"}));
    } else {
        QVERIFY(TestFiles::makeTree(tmp.path(), {"out/"}));
        QCOMPARE(fs.holdOwnFolder(tmp.filePath("out"), out), 0);
        QVERIFY(QDir(tmp.path()).rename("out", "away") && TestFiles::makeTree(tmp.path(), {"out->away"}));
    }
    QCOMPARE(actIn(fs, act, src, name == "a" ? "b" : name, out, "d"), int(WinError::FolderMoved));
    QTEST(TestFiles::tree(tmp.filePath("away")).join(' '), "made");
    QCOMPARE(TestFiles::tree(tmp.filePath("theirs")), QStringList());
    QVERIFY(TestFiles::tree(tmp.filePath("src")).contains("b=B"));
}

namespace {
// A disk without the rename through descriptors (the target on another disk, or
// FAT through FUSE): a move goes the path call's way. Another member moves a
// held folder away and puts a folder of theirs under its name (replace), once:
// when asked, or within a removal, right after its folder was found at its path
// as the entry is set aside.
class CHeldFolderReplacedFileSystem : public CLinuxFileSystem
{
public:
    std::function<bool()> replace;
    bool replaced = false;

    void replaceOnce()
    {
        if (!replaced && replace)
            replaced = replace();
    }

protected:
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        replaceOnce();
        return CLinuxFileSystem::renameInFolder(fdDir, szName, szAside);
    }
    int renameNoReplaceIn(int, const QByteArray &, int, const QByteArray &) override
    {
        errno = EXDEV;
        return -1;
    }
};
} // namespace

void TestFileSystem::heldSourceReplacedAtItsPath_data()
{
    QTest::addColumn<QString>("act");
    QTest::newRow("move across disks") << "move";
    QTest::newRow("identity") << "entry id";
    QTest::newRow("opening") << "open";
    QTest::newRow("removal") << "remove";
    QTest::newRow("listing") << "list";
}

void TestFileSystem::heldSourceReplacedAtItsPath()
{
    // Each look and act in a held folder reaches the folder held, moved away
    // since, never the entry of the same name in the folder now at its path.
    QFETCH(QString, act);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"src/a=A", "src/b=B", "out/"}));
    CHeldFolderReplacedFileSystem fs;
    fs.replace = [&]() {
        return QDir(tmp.path()).rename("src", "away") && TestFiles::makeTree(tmp.path(), {"src/a=T", "src/t=T"});
    };
    CHeldFolder src, out;
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("src"), src), 0);
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("out"), out), 0);
    if (act != "remove")
        fs.replaceOnce();
    const QStringList stTheirs{"a=T", "t=T"};
    CEntryId idHeld;
    if (act == "move") {
        QCOMPARE(fs.moveIn(src, "a", CEntryId(), out, "c"), 0);
        QCOMPARE(TestFiles::tree(tmp.filePath("out")), QStringList{"c=A"});
        QCOMPARE(TestFiles::tree(tmp.filePath("away")), QStringList{"b=B"});
    } else if (act == "remove") {
        QCOMPARE(fs.removeIfProvenIn(src, "a", QStringLiteral("~test-"), [](const CAsideEntry &) { return 0; }), 0);
        QVERIFY(fs.replaced);
        QCOMPARE(TestFiles::tree(tmp.filePath("away")), QStringList{"b=B"});
    } else if (act == "list") {
        QList<CDirEntry> stEntries;
        QCOMPARE(fs.listHeldDir(src, stEntries), 0);
        QStringList stNames;
        for (const CDirEntry &stEntry : qAsConst(stEntries))
            stNames << stEntry.name;
        stNames.sort();
        QCOMPARE(stNames, (QStringList{"a", "b"}));
    } else {
        QCOMPARE(fs.entryId(tmp.filePath("away/a"), idHeld), 0);
        CEntryId idThere;
        if (act == "entry id") {
            QCOMPARE(fs.entryIdIn(src, "a", idThere), 0);
        } else {
            std::unique_ptr<IOpenedFile> lpFile;
            QCOMPARE(fs.openFileIn(src, "a", lpFile), 0);
            QCOMPARE(lpFile->identity(idThere), 0);
        }
        QVERIFY(idThere.isSameEntryNow(idHeld));
    }
    QCOMPARE(TestFiles::tree(tmp.filePath("src")), stTheirs);
}

namespace {
// A move to another disk (the renames refused with EXDEV) where the source is
// replaced once (swap), right within the look taken just before its bytes are
// read; keeps every byte a copy read from its source.
class CSourceSwappedAcrossDisksFileSystem : public CLinuxFileSystem
{
public:
    std::function<bool()> swap;
    mutable bool swapped = false;
    QByteArray read;

    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        if (m_blArmed && !swapped && swap)
            swapped = swap();
        return stId;
    }

protected:
    int renameNoReplaceIn(int, const QByteArray &, int, const QByteArray &) override
    {
        errno = EXDEV;
        return -1;
    }
    int renameNoReplace(const QByteArray &, const QByteArray &) override
    {
        // What follows is the move across disks, whose first look is at the source.
        m_blArmed = true;
        errno = EXDEV;
        return -1;
    }
    bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester) override
    {
        char stBuffer[256];
        const ssize_t n = ::pread(fdIn, stBuffer, sizeof stBuffer, 0);
        if (n > 0)
            read.append(stBuffer, int(n));
        return CLinuxFileSystem::copyBytes(fdIn, fdOut, lpDigester);
    }

private:
    bool m_blArmed = false;
};
} // namespace

void TestFileSystem::moveAcrossDisksReadsOnlyTheSourceLooked_data()
{
    QTest::addColumn<QString>("put");       // what another member puts in the source's place
    QTest::addColumn<QStringList>("src");   // the source folder afterwards

    QTest::newRow("link to a private file") << "src/a->../private/secret"
                                            << QStringList{"a->../private/secret", "kept=A"};
    QTest::newRow("file of theirs") << "src/a=theirs" << QStringList{"a=theirs", "kept=A"};
}

void TestFileSystem::moveAcrossDisksReadsOnlyTheSourceLooked()
{
    // Another member of a team folder moves the source aside and puts a link to
    // a file of the user's only (or a file of theirs) under its name after the
    // look a move to another disk reads it by: no byte of what is there now is
    // read, let alone written where others may read it; the move fails and
    // leaves everything where it is.
    QFETCH(QString, put);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"src/a=A", "out/", "private/secret=SECRET"}));
    CSourceSwappedAcrossDisksFileSystem fs;
    fs.swap = [&]() {
        return QDir(tmp.filePath("src")).rename("a", "kept") && TestFiles::makeTree(tmp.path(), {put});
    };
    CHeldFolder src, out;
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("src"), src), 0);
    QCOMPARE(fs.holdOwnFolder(tmp.filePath("out"), out), 0);
    QCOMPARE(fs.moveIn(src, "a", CEntryId(), out, "c"), int(WinError::SourceChanged));
    QVERIFY(fs.swapped);
    QCOMPARE(fs.read, QByteArray());
    QCOMPARE(TestFiles::tree(tmp.filePath("out")), QStringList());
    QTEST(TestFiles::tree(tmp.filePath("src")), "src");
    QCOMPARE(TestFiles::tree(tmp.filePath("private")), QStringList{"secret=SECRET"});
}

void TestFileSystem::heldFolder_data()
{
    QTest::addColumn<QString>("between"); // what happens to the folder d once made and held
    QTest::addColumn<int>("looked");      // what isHeldFolder answers
    QTest::addColumn<bool>("same");       // d is still the held folder
    QTest::addColumn<bool>("marked");     // the folder at d, held again, carries the mark of the one made
    QTest::addColumn<int>("removed");     // what removeHeldDir answers
    QTest::addColumn<QStringList>("after");

    QTest::newRow("left as made") << "" << 0 << true << true << 0 << QStringList{};
    QTest::newRow("removed and made again") << "again" << 0 << false << false << int(WinError::EntryReplaced)
                                            << QStringList{"d/"};
    QTest::newRow("holding an entry") << "entry" << 0 << true << true << 145 << QStringList{"d/", "d/x="};
    QTest::newRow("a link to it in its place") << "link" << 0 << false << false << int(WinError::EntryReplaced)
                                               << QStringList{"d->e", "e/"};
    QTest::newRow("moved away") << "moved" << 2 << false << false << 2 << QStringList{"e/"};
}

void TestFileSystem::heldFolder()
{
    // A folder held from its making is told from anything at its path later, by
    // its inode, which nothing else gets while it is held, and, held no longer,
    // by the mark set on it through its hold.
    QFETCH(QString, between);
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("d");
    CHeldFolder held;
    QCOMPARE(m_fs.makeHeldDir(szPath, held), 0);
    QVERIFY(!held.isNull());
    const QByteArray szMark("0123456789abcdef0123456789abcdef");
    QCOMPARE(m_fs.markHeldDir(szPath, held, szMark), 0);
    CHeldFolder none;
    QCOMPARE(m_fs.makeHeldDir(szPath, none), 183);
    QVERIFY(none.isNull());
    if (between == "again")
        QVERIFY(QDir().rmdir(szPath) && QDir().mkdir(szPath));
    else if (between == "entry")
        QVERIFY(TestFiles::write(szPath + "/x", ""));
    else if (between == "link" || between == "moved")
        QVERIFY(QDir().rename(szPath, tmp.filePath("e")));
    if (between == "link")
        QVERIFY(QFile::link("e", szPath));
    QFETCH(bool, same);
    bool blSame = !same;
    QTEST(m_fs.isHeldFolder(szPath, held, blSame), "looked");
    QCOMPARE(blSame, same);
    CHeldFolder again;
    CEntryId stAgain;
    QByteArray szFound;
    m_fs.holdDir(szPath, again, stAgain, szFound);
    QTEST(szFound == szMark, "marked");
    QCOMPARE(again.isNull(), between == "link" || between == "moved");
    QTEST(m_fs.removeHeldDir(szPath, held), "removed");
    QTEST(TestFiles::tree(tmp.path()), "after");
    QCOMPARE(m_fs.removeHeldDir(tmp.filePath("e"), CHeldFolder()), int(WinError::EntryReplaced));
}

void TestFileSystem::holdCarriesItsProof_data()
{
    QTest::addColumn<QString>("maker");
    QTest::addColumn<QString>("at"); // what in/d is: "" nothing, a "folder", a "link" to the folder in/real, a "file"
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("reach"); // CHeldFolder::EmReach, EmOwner and EmOrigin carried
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("origin");

    const int itself = int(CHeldFolder::EmReach::Itself), links = int(CHeldFolder::EmReach::ThroughLinks);
    const int notAsked = int(CHeldFolder::EmOwner::NotAsked), own = int(CHeldFolder::EmOwner::Own);
    const int found = int(CHeldFolder::EmOrigin::Found), made = int(CHeldFolder::EmOrigin::Made);
    const int taken = int(WinError::AlreadyExists);
    QTest::newRow("holdFolder") << "holdFolder" << "folder" << 0 << links << notAsked << found;
    QTest::newRow("holdFolder, link") << "holdFolder" << "link" << 0 << links << notAsked << found;
    QTest::newRow("holdFolder, file") << "holdFolder" << "file" << taken << 0 << 0 << 0;
    QTest::newRow("holdOwnFolder") << "holdOwnFolder" << "folder" << 0 << itself << own << found;
    QTest::newRow("holdOwnFolder, link") << "holdOwnFolder" << "link" << taken << 0 << 0 << 0;
    QTest::newRow("holdFolderIn") << "holdFolderIn" << "folder" << 0 << itself << notAsked << found;
    QTest::newRow("holdFolderIn, link") << "holdFolderIn" << "link" << taken << 0 << 0 << 0;
    QTest::newRow("holdOwnFolderIn") << "holdOwnFolderIn" << "folder" << 0 << itself << own << found;
    QTest::newRow("holdOwnFolderIn, file") << "holdOwnFolderIn" << "file" << taken << 0 << 0 << 0;
    QTest::newRow("holdDir") << "holdDir" << "folder" << 0 << itself << notAsked << found;
    QTest::newRow("holdDir, link") << "holdDir" << "link" << taken << 0 << 0 << 0;
    QTest::newRow("makeHeldDir") << "makeHeldDir" << "" << 0 << itself << own << made;
    QTest::newRow("makeHeldDir, folder there") << "makeHeldDir" << "folder" << taken << 0 << 0 << 0;
    QTest::newRow("makeHeldDirIn") << "makeHeldDirIn" << "" << 0 << itself << own << made;
    QTest::newRow("makeHeldDirIn, link there") << "makeHeldDirIn" << "link" << taken << 0 << 0 << 0;
    QTest::newRow("FolderPath, made") << "FolderPath" << "" << 0 << itself << own << made;
    QTest::newRow("FolderPath, own there") << "FolderPath" << "folder" << 0 << itself << own << found;
    QTest::newRow("FolderPath, chosen through a link") << "FolderPath chosen" << "link" << 0 << links << notAsked
                                                       << found;
}

void TestFileSystem::holdCarriesItsProof()
{
    // Each call that holds a folder reads once, through the hold, which folder
    // it holds and how it was reached: callers prove the folder by that, and a
    // folder put at its path afterwards changes nothing of it.
    QFETCH(QString, maker);
    QFETCH(QString, at);
    QTemporaryDir tmp;
    QStringList stTree{"in/"};
    if (at == "folder")
        stTree << "in/d/";
    else if (at == "link")
        stTree << "in/real/" << "in/d->real";
    else if (at == "file")
        stTree << "in/d=x";
    QVERIFY(TestFiles::makeTree(tmp.path(), stTree));
    const QString szPath = tmp.filePath("in/d");
    CHeldFolder in;
    QCOMPARE(m_fs.holdFolder(tmp.filePath("in"), in), 0);

    CHeldFolder held;
    CEntryId idGiven; // what the call gives of the folder besides its hold, where it does
    QByteArray szMark;
    int nCode = -1;
    if (maker == "holdFolder")
        nCode = m_fs.holdFolder(szPath, held);
    else if (maker == "holdOwnFolder")
        nCode = m_fs.holdOwnFolder(szPath, held);
    else if (maker == "holdFolderIn")
        nCode = m_fs.holdFolderIn(in, "d", held);
    else if (maker == "holdOwnFolderIn")
        nCode = m_fs.holdOwnFolderIn(in, "d", held);
    else if (maker == "holdDir")
        nCode = m_fs.holdDir(szPath, held, idGiven, szMark);
    else if (maker == "makeHeldDir")
        nCode = m_fs.makeHeldDir(szPath, held, &idGiven);
    else if (maker == "makeHeldDirIn")
        nCode = m_fs.makeHeldDirIn(in, "d", held, &idGiven);
    else
        nCode = FolderPath::make(m_fs, szPath,
                                 maker == "FolderPath" ? FolderPath::EmThere::OwnOnly : FolderPath::EmThere::AsChosen,
                                 {}, nullptr, &held);
    QTEST(nCode, "code");
    QCOMPARE(held.isNull(), nCode != 0);
    if (nCode != 0) {
        QVERIFY(held.id().isNull());
        return;
    }
    QTEST(int(held.proof().reach), "reach");
    QTEST(int(held.proof().owner), "owner");
    QTEST(int(held.proof().origin), "origin");
    // The folder the path led to as it was held.
    CEntryId idThen;
    QCOMPARE(m_fs.madeEntryId(QFileInfo(szPath).canonicalFilePath(), idThen), 0);
    QVERIFY(held.id().isSameEntryNow(idThen));
    QVERIFY(held.id().proven(idThen, CEntryId::EmAsk::Entry));
    if (maker.startsWith("make") || maker == "holdDir")
        QVERIFY(idGiven.isSameEntryNow(held.id()));

    // Carried, not read again: another folder at its path now is not the one held.
    QVERIFY(QDir(tmp.filePath("in")).rename("d", "away") && QDir().mkdir(szPath));
    CEntryId idNow, idThere;
    QCOMPARE(m_fs.heldFolderId(held, idNow), 0);
    QVERIFY(held.id().isSameEntryNow(idNow));
    QCOMPARE(m_fs.madeEntryId(szPath, idThere), 0);
    QVERIFY(!held.id().isSameEntryNow(idThere));
}

void TestFileSystem::copyReadsOnlyTheEntryProven_data()
{
    QTest::addColumn<QString>("put"); // under the name after its proof: "" nothing, a "link" to the private file, or "their" file
    QTest::addColumn<bool>("proven"); // its identity passed, else none (a file a folder's listing named)
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("out");

    QTest::newRow("untouched") << "" << true << 0 << QStringList{"c=R"};
    QTest::newRow("a link put in its place") << "link" << true << int(WinError::EntryReplaced) << QStringList{};
    QTest::newRow("their file put in its place") << "their" << true << int(WinError::EntryReplaced) << QStringList{};
    QTest::newRow("untouched, listed by kind") << "" << false << 0 << QStringList{"c=R"};
    QTest::newRow("a link put in its place, listed by kind")
        << "link" << false << int(WinError::NotRegularFile) << QStringList{};
    // Nothing told it from the file listed: theirs is no private file of the user's.
    QTest::newRow("their file put in its place, listed by kind") << "their" << false << 0 << QStringList{"c=T"};
}

void TestFileSystem::copyReadsOnlyTheEntryProven()
{
    // Another member of a team folder swaps the file proven for a link to the
    // user's private file (or a file of theirs) between the proof and the copy:
    // the copy opens the name once, never through a link, and copies only the
    // entry proven, its bytes read through that very descriptor.
    QFETCH(QString, put);
    QFETCH(bool, proven);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"team/report.txt=R", "private/secret.txt=PRIVATE", "out/"}));
    QVERIFY(QFile::setPermissions(tmp.filePath("private/secret.txt"), QFile::ReadOwner | QFile::WriteOwner));
    CLinuxFileSystem fs;
    CHeldFolder team, out;
    QCOMPARE(fs.holdFolder(tmp.filePath("team"), team), 0);
    QCOMPARE(fs.holdFolder(tmp.filePath("out"), out), 0);
    CEntryId id;
    QCOMPARE(fs.entryIdIn(team, "report.txt", id), 0);
    const QString szName = tmp.filePath("team/report.txt");
    if (put == "link")
        QVERIFY(QFile::rename(szName, szName + "~away") && QFile::link(tmp.filePath("private/secret.txt"), szName));
    else if (put == "their")
        QVERIFY(QFile::rename(szName, szName + "~away") && TestFiles::write(szName, "T"));

    CEntryId made;
    QTEST(fs.copyFileIn(team, "report.txt", proven ? id : CEntryId(), out, "c", &made), "code");
    QTEST(TestFiles::tree(tmp.filePath("out")), "out");
    QCOMPARE(made.isNull(), !QFileInfo::exists(tmp.filePath("out/c")));
}

void TestFileSystem::openFileInReadsThroughTheHold()
{
    // The folder is renamed away after its hold and another put under its name,
    // holding a file of the same name: the file opened is the held folder's, a
    // link there is never followed.
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"in/f=HELD", "in/l->f"}));
    CLinuxFileSystem fs;
    CHeldFolder in;
    QCOMPARE(fs.holdFolder(tmp.filePath("in"), in), 0);
    QVERIFY(QDir(tmp.path()).rename("in", "away"));
    QVERIFY(TestFiles::makeTree(tmp.path(), {"in/f=OTHER"}));

    std::unique_ptr<IOpenedFile> lpFile;
    QCOMPARE(fs.openFileIn(in, "f", lpFile), 0);
    QVERIFY(lpFile);
    CEntryId idOpened, idHeld;
    QCOMPARE(lpFile->identity(idOpened), 0);
    QCOMPARE(fs.entryId(tmp.filePath("away/f"), idHeld), 0);
    QVERIFY(idOpened.isSameEntryNow(idHeld));
    CBytesDigest opened, held;
    QCOMPARE(lpFile->bytesDigest(opened), 0);
    QCOMPARE(fs.bytesDigest(tmp.filePath("away/f"), held), 0);
    QVERIFY(opened.matches(held));
    QCOMPARE(fs.openFileIn(in, "l", lpFile), int(WinError::NotRegularFile));
    QVERIFY(!lpFile);
}

void TestFileSystem::times_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("creation"); // 0 none, 1 the present one, 2 another
    QTest::addColumn<bool>("write");
    QTest::addColumn<bool>("access");
    QTest::addColumn<int>("code");

    QTest::newRow("write only") << false << 0 << true << false << 0;
    QTest::newRow("access only") << false << 0 << false << true << 0;
    QTest::newRow("both on folder") << true << 0 << true << true << 0;
    QTest::newRow("present creation") << false << 1 << true << false << 0;
    QTest::newRow("other creation") << false << 2 << true << true << 50;
    QTest::newRow("other creation on folder") << true << 2 << false << false << 50;
    QTest::newRow("nothing") << false << 0 << false << false << 0;
}

void TestFileSystem::times()
{
    QFETCH(bool, folder);
    QFETCH(int, creation);
    QFETCH(bool, write);
    QFETCH(bool, access);
    QFETCH(int, code);
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("e");
    QVERIFY(folder ? QDir(tmp.path()).mkdir("e") : TestFiles::write(szPath, "x"));
    const QFileInfo fiBefore(szPath);
    const QDateTime dtBirth = fiBefore.birthTime();
    if (creation == 1 && !dtBirth.isValid())
        QSKIP("no creation time on this file system");
    const QDateTime dtWrite = QDateTime::fromString("2010-05-06T07:08:09", Qt::ISODate);
    const QDateTime dtAccess = QDateTime::fromString("2011-05-06T07:08:09", Qt::ISODate);
    const QDateTime dtCreation = creation == 0 ? QDateTime()
                                 : creation == 1 ? dtBirth.addMSecs(-dtBirth.time().msec())
                                                 : QDateTime::fromString("2000-01-01T00:00:00", Qt::ISODate);

    // What the rows foresee is what the call does.
    if (dtCreation.isValid())
        QCOMPARE(m_fs.canSetCreationTime(dtBirth, dtCreation), code == 0);
    QCOMPARE(m_fs.setFileTimes(szPath, dtCreation, write ? dtWrite : QDateTime(), access ? dtAccess : QDateTime(), {}), code);
    const QFileInfo fiAfter(szPath);
    const bool blChanged = code == 0;
    QCOMPARE(fiAfter.lastModified(), blChanged && write ? dtWrite : fiBefore.lastModified());
    QCOMPARE(fiAfter.lastRead(), blChanged && access ? dtAccess : fiBefore.lastRead());
    QCOMPARE(fiAfter.birthTime(), dtBirth);
    QCOMPARE(m_fs.setFileTimes(tmp.filePath("missing"), QDateTime(), dtWrite, QDateTime(), {}), 2);
}

void TestFileSystem::realPath()
{
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"d/f=1", "l->d", "dangling->none"}));
    const QString szRoot = QFileInfo(tmp.path()).canonicalFilePath();
    QString szReal;
    QCOMPARE(m_fs.realPath(tmp.filePath("l/f"), szReal), 0);
    QCOMPARE(szReal, szRoot + "/d/f");
    QCOMPARE(m_fs.realPath(tmp.filePath("d/../l/./"), szReal), 0);
    QCOMPARE(szReal, szRoot + "/d");
    QCOMPARE(m_fs.realPath(tmp.filePath("dangling"), szReal), 2);
    QCOMPARE(m_fs.realPath(tmp.filePath("d/f/x"), szReal), 3);
}

void TestFileSystem::entryIds()
{
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=1", "b=1", "d/", "l->a"}));
    QVERIFY(TestFiles::hardLink(tmp.filePath("a"), tmp.filePath("h")));
    CLinuxFileSystem fs;
    QHash<QString, CEntryId> stIds;
    for (const char *szName : {"a", "b", "d", "l", "h"}) {
        CEntryId id;
        QCOMPARE(fs.entryId(tmp.filePath(szName), id), 0);
        QVERIFY(!id.isNull());
        stIds.insert(szName, id);
    }
    // A hard link is the same entry; a copy with the same content and a link to it are not.
    QVERIFY(stIds.value("h").sameNumbers(stIds.value("a")));
    QVERIFY(!stIds.value("b").sameNumbers(stIds.value("a")));
    QVERIFY(!stIds.value("l").sameNumbers(stIds.value("a")));
    QVERIFY(!stIds.value("d").sameNumbers(stIds.value("a")));
    // The status of a path follows a link for its kind, not for its id.
    CEntryStatus stStatus;
    QCOMPARE(fs.entryStatus(tmp.filePath("l"), stStatus), 0);
    QCOMPARE(stStatus.kind, EmEntryKind::File);
    QVERIFY(stStatus.id.sameNumbers(stIds.value("l")));
    QCOMPARE(fs.entryStatus(tmp.filePath("d"), stStatus), 0);
    QVERIFY(stStatus.id.sameNumbers(stIds.value("d")));
    // A rename keeps the entry; a new file under the old name is another one.
    QCOMPARE(fs.moveFile(tmp.filePath("b"), tmp.filePath("c")), 0);
    QVERIFY(TestFiles::write(tmp.filePath("b"), "1"));
    CEntryId idMoved, idNew;
    QCOMPARE(fs.entryId(tmp.filePath("c"), idMoved), 0);
    QCOMPARE(fs.entryId(tmp.filePath("b"), idNew), 0);
    QVERIFY(idMoved.sameNumbers(stIds.value("b")));
    QVERIFY(!idNew.sameNumbers(stIds.value("b")));
    CEntryId idNone;
    QCOMPARE(fs.entryId(tmp.filePath("none"), idNone), 2);
    QVERIFY(idNone.isNull());
}

void TestFileSystem::madeEntryIdsTellAReusedInode_data()
{
    QTest::addColumn<bool>("folder");
    QTest::newRow("file") << false;
    QTest::newRow("folder") << true;
}

void TestFileSystem::madeEntryIdsTellAReusedInode()
{
    // An entry deleted and made anew at once may get the freed inode and, within one
    // tick of the clock, the same creation time: the generation tells them apart.
    QFETCH(bool, folder);
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("e");
    const auto make = [&]() { return folder ? QDir(tmp.path()).mkdir("e") : TestFiles::write(szPath, "1"); };
    const auto remove = [&]() { return folder ? QDir(tmp.path()).rmdir("e") : QFile::remove(szPath); };
    QVERIFY(make());
    for (int nTry = 0; nTry < 100; ++nTry) {
        CEntryId idOld, idMadeOld, idMadeNew;
        QCOMPARE(m_fs.entryId(szPath, idOld), 0);
        QCOMPARE(m_fs.madeEntryId(szPath, idMadeOld), 0);
        QVERIFY(idMadeOld.sameNumbers(idOld));
        QVERIFY(remove());
        QVERIFY(make());
        QCOMPARE(m_fs.madeEntryId(szPath, idMadeNew), 0);
        if (idMadeNew.inode != idOld.inode)
            continue;
        if (!idMadeOld.generationKnown)
            QSKIP("This file system gives no inode generation");
        QVERIFY(idMadeNew.generation != idMadeOld.generation);
        QVERIFY(!idMadeNew.sameNumbers(idMadeOld));
        QVERIFY(!idMadeNew.proven(idMadeOld, CEntryId::EmAsk::Status));
        return;
    }
    QSKIP("This file system never gave the freed inode to the next entry");
}

void TestFileSystem::timesOnlyOnTheEntryChecked()
{
    // Through a link the times are the target's: they are set only while the path
    // leads to the target checked, and never on the link itself.
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"t=T", "l->t"}));
    CEntryStatus stStatus;
    QCOMPARE(m_fs.entryStatus(tmp.filePath("l"), stStatus), 0);
    CEntryId idTarget;
    QCOMPARE(m_fs.entryId(tmp.filePath("t"), idTarget), 0);
    QVERIFY(stStatus.targetId.sameNumbers(idTarget));
    QVERIFY(!stStatus.id.sameNumbers(idTarget));
    const QDateTime dtWrite = QDateTime::fromString("2010-05-06T07:08:09", Qt::ISODate);
    QCOMPARE(m_fs.setFileTimes(tmp.filePath("l"), QDateTime(), dtWrite, QDateTime(), {}, stStatus.id),
             int(WinError::EntryReplaced));
    QCOMPARE(m_fs.setFileTimes(tmp.filePath("l"), QDateTime(), dtWrite, QDateTime(), {}, stStatus.targetId), 0);
    QCOMPARE(QFileInfo(tmp.filePath("t")).lastModified(), dtWrite);

    // Another file in the target's place, made while the target still held its inode.
    QVERIFY(TestFiles::write(tmp.filePath("t.new"), "other"));
    QVERIFY(QFile::remove(tmp.filePath("t")));
    QVERIFY(QFile::rename(tmp.filePath("t.new"), tmp.filePath("t")));
    const QDateTime dtOther = QFileInfo(tmp.filePath("t")).lastModified();
    QCOMPARE(m_fs.setFileTimes(tmp.filePath("l"), QDateTime(), dtWrite.addYears(-1), QDateTime(), {},
                               stStatus.targetId),
             int(WinError::EntryReplaced));
    QCOMPARE(QFileInfo(tmp.filePath("t")).lastModified(), dtOther);
}

void TestFileSystem::timesPastTheNanosecondRange()
{
    // A last-write time past 2262 (ext4 keeps them up to 2446) counts more
    // nanoseconds since 1970 than a signed 64-bit number holds: the identity read
    // around a change to it, and the undo that checks it, still work.
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("f");
    QVERIFY(TestFiles::write(szPath, "x"));
    const QDateTime dtWas = QFileInfo(szPath).lastModified();
    const QDateTime dtFar = QDateTime::fromString("2400-01-01T00:00:00", Qt::ISODate);
    CTimesChange stChange;
    QCOMPARE(m_fs.setFileTimes(szPath, QDateTime(), dtFar, QDateTime(), {}, CEntryId(), &stChange), 0);
    if (QFileInfo(szPath).lastModified() != dtFar)
        QSKIP("This file system keeps no time past 2262");
    CEntryId idNow;
    QCOMPARE(m_fs.madeEntryId(szPath, idNow), 0);
    QVERIFY(idNow.proven(stChange.after, CEntryId::EmAsk::Status));
    QCOMPARE(m_fs.setFileTimes(szPath, QDateTime(), dtWas, QDateTime(), {}, stChange.after), 0);
    QCOMPARE(QFileInfo(szPath).lastModified(), dtWas);
}

void TestFileSystem::sameContents_data()
{
    QTest::addColumn<QByteArray>("a"); // "->target" a link, "|" a pipe, else a file's bytes
    QTest::addColumn<QByteArray>("b");
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("same");

    const QByteArray big(200000, 'x'); // read in several pieces
    QByteArray bigEnd = big;
    bigEnd[bigEnd.size() - 1] = 'y';
    QTest::newRow("same bytes") << QByteArray("abc") << QByteArray("abc") << 0 << true;
    QTest::newRow("empty") << QByteArray() << QByteArray() << 0 << true;
    QTest::newRow("other bytes, as long") << QByteArray("abc") << QByteArray("abd") << 0 << false;
    QTest::newRow("longer") << QByteArray("abc") << QByteArray("abcd") << 0 << false;
    QTest::newRow("large, same") << big << big << 0 << true;
    QTest::newRow("large, last byte other") << big << bigEnd << 0 << false;
    QTest::newRow("links to the same target") << QByteArray("->t") << QByteArray("->t") << 0 << true;
    QTest::newRow("links to other targets") << QByteArray("->t") << QByteArray("->u") << 0 << false;
    // A link is not followed to the file it names.
    QTest::newRow("link and the file it names") << QByteArray("->t") << QByteArray("T") << 0 << false;
    QTest::newRow("pipes") << QByteArray("|") << QByteArray("|") << 0 << false;
    QTest::newRow("nothing there") << QByteArray("abc") << QByteArray("-") << 2 << false;
}

void TestFileSystem::sameContents()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"t=T", "u=T"}));
    for (const auto &stEntry : {qMakePair(QStringLiteral("a"), a), qMakePair(QStringLiteral("b"), b)}) {
        const QString szPath = tmp.filePath(stEntry.first);
        if (stEntry.second.startsWith("->"))
            QVERIFY(TestFiles::makeTree(tmp.path(), {stEntry.first + "->" + QString::fromUtf8(stEntry.second.mid(2))}));
        else if (stEntry.second == "|")
            QVERIFY(TestFiles::makeFifo(szPath));
        else if (stEntry.second != "-")
            QVERIFY(TestFiles::write(szPath, stEntry.second));
    }
    bool blSame = true;
    QTEST(m_fs.sameContents(tmp.filePath("a"), tmp.filePath("b"), blSame), "code");
    QTEST(blSame, "same");
}

void TestFileSystem::sameContentsStopsWithinAPiece_data()
{
    QTest::addColumn<int>("stopAt"); // the ask that says no, 0 for none
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("same");

    QTest::newRow("stopped before the first piece") << 1 << 1223 << false;
    QTest::newRow("stopped before the third piece") << 3 << 1223 << false;
    QTest::newRow("never stopped") << 0 << 0 << true;
}

void TestFileSystem::sameContentsStopsWithinAPiece()
{
    // A large file on a slow disk takes long to compare: a stop ends the comparison
    // before the next piece is read.
    QFETCH(int, stopAt);
    QTemporaryDir tmp;
    const QByteArray big(1 << 20, 'x');
    QVERIFY(TestFiles::write(tmp.filePath("a"), big) && TestFiles::write(tmp.filePath("b"), big));
    int nAsks = 0;
    bool blSame = stopAt > 0; // the other way round from what is expected
    QTEST(m_fs.sameContents(tmp.filePath("a"), tmp.filePath("b"), blSame, [&]() { return ++nAsks != stopAt; }),
          "code");
    QTEST(blSame, "same");
    if (stopAt > 0)
        QCOMPARE(nAsks, stopAt);
}

void TestFileSystem::undecodableNames()
{
    // GBK bytes, as zip archives made on Chinese systems store names, and their
    // look-alike in valid UTF-8: both read back as the same text.
    QTemporaryDir tmp;
    const QByteArray szGbk("\xb0\xa1.txt");
    const QString szRead = QFile::decodeName(szGbk);
    QVERIFY(szRead.contains(QChar::ReplacementCharacter));
    QVERIFY(TestFiles::writeRawName(tmp.path(), szGbk, "G"));
    QVERIFY(TestFiles::write(tmp.filePath("plain.txt"), "P"));
    CLinuxFileSystem fs;
    QList<CDirEntry> stEntries;
    QCOMPARE(fs.listDir(tmp.path(), stEntries), 0);
    QCOMPARE(stEntries.size(), 2);
    for (const CDirEntry &entry : stEntries)
        QCOMPARE(entry.undecodable, entry.name == szRead);

    QVERIFY(TestFiles::writeRawName(tmp.path(), szRead.toUtf8(), "U"));
    QCOMPARE(fs.listDir(tmp.path(), stEntries), 0);
    QCOMPARE(stEntries.size(), 3);
    int nUndecodable = 0;
    for (const CDirEntry &entry : stEntries)
        nUndecodable += entry.undecodable ? 1 : 0;
    QCOMPARE(nUndecodable, 1);
    QVERIFY(TestFiles::clearRaw(tmp.path()));
}

void TestFileSystem::listedKinds_data()
{
    QTest::addColumn<QStringList>("entries"); // made in the folder "f" (none: no folder; "->": a link to one)
    QTest::addColumn<QByteArray>("raw");      // a file's name made as these bytes, when not empty
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("most");
    QTest::addColumn<QByteArray>("codec");    // the locale's codec meanwhile, when not empty
    QTest::addColumn<int>("code");            // -1: a failure other than "not found"
    QTest::addColumn<QString>("kinds");       // per name: File, Dir, Link, Special, - none

    const QStringList stEach{"a.txt=A", "b.d/", "c.lnk->a.txt", "p|"};
    QTest::newRow("each kind") << stEach << QByteArray() << QStringList{"a.txt", "b.d", "c.lnk", "p", "x.txt"} << 8
                               << QByteArray() << 0 << "FDLS-";
    QTest::newRow("a name asked twice") << stEach << QByteArray() << QStringList{"a.txt", "b.d", "a.txt"} << 8
                                        << QByteArray() << 0 << "FDF";
    QTest::newRow("spelled otherwise") << stEach << QByteArray() << QStringList{"A.TXT", "a.txt ", "a"} << 8
                                       << QByteArray() << 0 << "---";
    QTest::newRow("Chinese, outside the first plane")
        << QStringList{"照片.jpg=x", QString::fromUtf8("\xf0\x9f\x98\x80.d/")} << QByteArray()
        << QStringList{"照片.jpg", QString::fromUtf8("\xf0\x9f\x98\x80.d")} << 8 << QByteArray() << 0 << "FD";
    // Half a pair is written as "?" by the UTF-8 encoder: it is not taken for that name.
    QTest::newRow("half a pair") << QStringList{"a?.txt=x"} << QByteArray()
                                 << QStringList{QString("a") + QChar(0xD800) + ".txt", "a?.txt"} << 8 << QByteArray() << 0
                                 << "-F";
    QTest::newRow("an undecodable entry") << QStringList{"a.txt=A"} << QByteArray("\xb0\xa1.txt")
                                          << QStringList{QFile::decodeName("\xb0\xa1.txt"), "a.txt"} << 8
                                          << QByteArray() << 0 << "-F";
    QTest::newRow("as many entries as allowed") << stEach << QByteArray() << QStringList{"a.txt"} << 4
                                                << QByteArray() << 0 << "F";
    // Every entry asked for: whichever the cut listing read, it answers for none.
    QTest::newRow("given up past the most") << stEach << QByteArray() << QStringList{"a.txt", "b.d", "c.lnk", "p"} << 3
                                            << QByteArray() << 0 << "----";
    QTest::newRow("no folder") << QStringList{"none"} << QByteArray() << QStringList{"a.txt"} << 8 << QByteArray()
                               << 2 << "-";
    QTest::newRow("a link in the folder's place") << QStringList{"->"} << QByteArray() << QStringList{"a.txt"} << 8
                                                  << QByteArray() << -1 << "-";
    QTest::newRow("names read through another codec") << stEach << QByteArray() << QStringList{"a.txt", "b.d", "x"}
                                                      << 8 << QByteArray("ISO-8859-1") << 0 << "FD-";
    // Read decoded, a listing cut at the limit answers for no name either.
    QTest::newRow("as many entries as allowed, another codec") << stEach << QByteArray() << QStringList{"a.txt"} << 4
                                                               << QByteArray("ISO-8859-1") << 0 << "F";
    QTest::newRow("given up past the most, another codec")
        << stEach << QByteArray() << QStringList{"a.txt", "b.d", "c.lnk", "p"} << 3 << QByteArray("ISO-8859-1") << 0
        << "----";
}

void TestFileSystem::listedKinds()
{
    // One listing answers for many names by their exact spelling on disk; what
    // it cannot tell is left to a look at the name itself.
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, raw);
    QFETCH(QStringList, names);
    QFETCH(int, most);
    QFETCH(QByteArray, codec);
    QFETCH(int, code);
    QFETCH(QString, kinds);
    QTemporaryDir tmp;
    const QString szFolder = tmp.filePath("f");
    if (entries == QStringList{"->"}) {
        QVERIFY(TestFiles::makeTree(tmp.path(), {"real/a.txt=A", "f->real"}));
    } else if (entries != QStringList{"none"}) {
        QVERIFY(QDir().mkpath(szFolder));
        QVERIFY(TestFiles::makeTree(szFolder, entries));
    }
    if (!raw.isEmpty())
        QVERIFY(TestFiles::writeRawName(szFolder, raw, "R"));
    QTextCodec *lpLocale = QTextCodec::codecForLocale();
    if (!codec.isEmpty())
        QTextCodec::setCodecForLocale(QTextCodec::codecForName(codec));
    const auto stRestore = qScopeGuard([lpLocale] { QTextCodec::setCodecForLocale(lpLocale); });
    QVector<QStringView> stNames;
    for (const QString &szName : qAsConst(names))
        stNames.append(szName);
    QVector<EmEntryKind> stKinds;
    const int nCode = m_fs.listKindsOf(szFolder, stNames, most, stKinds);
    if (code < 0)
        QVERIFY2(nCode != WinError::Success && nCode != WinError::FileNotFound, qPrintable(QString::number(nCode)));
    else
        QCOMPARE(nCode, code);
    QString szKinds;
    for (const EmEntryKind emKind : qAsConst(stKinds))
        szKinds += QStringLiteral("-FDLS").at(int(emKind));
    QCOMPARE(szKinds, kinds);
    if (!raw.isEmpty())
        QVERIFY(TestFiles::clearRaw(tmp.path()));
}

void TestFileSystem::pathsEncodedAsTheLocaleDoes_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("ASCII") << "/tmp/report.txt";
    QTest::newRow("Chinese") << "/home/用户/员工名单.xlsx";
    QTest::newRow("outside the basic plane") << QString::fromUtf8("/tmp/\xf0\x9f\x98\x80\xf0\xa0\x80\x80.txt");
    QTest::newRow("read from bytes that are not UTF-8") << QFile::decodeName("/tmp/\xb0\xa1.txt");
    QTest::newRow("half pairs within") << QString("/tmp/a") + QChar(0xD800) + "b" + QChar(0xDC00) + "c";
    QTest::newRow("half pairs at the end") << QString("/tmp/a") + QChar(0xDC00) + QChar(0xDC00);
    QTest::newRow("a first half at the end") << QString("/tmp/a") + QChar(0xD800);
}

void TestFileSystem::pathsEncodedAsTheLocaleDoes()
{
    // The paths given to the system are the bytes Qt's own file classes would give it.
    QFETCH(QString, path);
    QCOMPARE(LinuxPaths::encode(path), QFile::encodeName(path));
}

void TestFileSystem::namesOfAMoveKeptThroughLooksWithinIt_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<QStringList>("looks");

    QTest::newRow("ASCII, one look") << "a.txt" << "b.txt" << QStringList{"c.txt"};
    QTest::newRow("ASCII, two looks") << "a.txt" << "b.txt" << QStringList{"c.txt", "d.txt"};
    QTest::newRow("ASCII, looks at Chinese names") << "a.txt" << "b.txt" << QStringList{"丙.txt", "丁.txt"};
    QTest::newRow("Chinese, looks at ASCII names") << "甲.txt" << "乙.txt" << QStringList{"c.txt", "d.txt"};
    QTest::newRow("one of each") << "a.txt" << "乙.txt" << QStringList{"丙.txt", "d.txt"};
}

void TestFileSystem::namesOfAMoveKeptThroughLooksWithinIt()
{
    // Calls through a held folder may run within one another (a test's hook, a
    // stand-in disk): the names a move was handed stay its own, whatever names
    // are looked at meanwhile, and the move takes the entry it named.
    QFETCH(QString, name);
    QFETCH(QString, newName);
    QFETCH(QStringList, looks);
    QTemporaryDir tmp;
    QStringList stTree = {name + "=mine"};
    for (const QString &szLook : looks)
        stTree.append(szLook + "=" + szLook);
    QVERIFY(TestFiles::makeTree(tmp.path(), stTree));
    QList<CEntryId> stLooked;
    for (const QString &szLook : looks) {
        CEntryId stId;
        QCOMPARE(m_fs.entryId(tmp.filePath(szLook), stId), 0);
        stLooked.append(stId);
    }
    CLookWithinMoveFileSystem fs;
    fs.looks = looks;
    QCOMPARE(fs.holdFolder(tmp.path(), fs.folder), 0);
    for (int nMove = 0; nMove < 2; ++nMove) {
        const bool blBack = nMove == 1;
        QCOMPARE(fs.moveIn(fs.folder, blBack ? newName : name, CEntryId(), fs.folder, blBack ? name : newName), 0);
        const QList<QByteArray> stHanded = {LinuxPaths::encode(blBack ? newName : name),
                                            LinuxPaths::encode(blBack ? name : newName)};
        QCOMPARE(fs.before, stHanded);
        QCOMPARE(fs.after, stHanded);
        QCOMPARE(fs.seen.size(), looks.size() * (nMove + 1));
        for (int i = 0; i < looks.size(); ++i)
            QVERIFY(fs.seen.at(nMove * looks.size() + i).sameNumbers(stLooked.at(i)));
        QVERIFY(QFileInfo::exists(tmp.filePath(blBack ? name : newName)));
        QVERIFY(!QFileInfo::exists(tmp.filePath(blBack ? newName : name)));
    }
    QCOMPARE(TestFiles::read(tmp.filePath(name)), QByteArray("mine"));
}

// The proof is handed what the removal read of the entry it set aside, through
// the folder it holds: never what a path leads to by then.
void TestFileSystem::proofGetsTheEntrySetAside()
{
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"d/a=mine"}));
    CFolderSwappedAsideFileSystem fs;
    fs.folder = tmp.filePath("d");
    CEntryId stMine;
    QCOMPARE(fs.madeEntryId(tmp.filePath("d/a"), stMine), 0);
    CAsideEntry stSeen;
    const auto fnProve = [&stSeen](const CAsideEntry &stAside) {
        stSeen = stAside;
        return int(WinError::EntryChanged);
    };
    QCOMPARE(fs.removeIfProven(tmp.filePath("d/a"), "~t-", fnProve), int(WinError::EntryChanged));
    QVERIFY(stSeen.path.startsWith(tmp.filePath("d/a~t-")));
    QCOMPARE(stSeen.kind, EmEntryKind::File);
    QVERIFY(stSeen.id.sameNumbers(stMine));
    QVERIFY(stSeen.id.holdsWrite(stMine));
    QCOMPARE(stSeen.id.generationKnown, stMine.generationKnown);
    // Not proven, it went back under its name in its own folder.
    QCOMPARE(TestFiles::read(tmp.filePath("d.moved/a")), QByteArray("mine"));
}

// A folder the program made, filled by somebody while it is aside and its name
// taken meanwhile, stays where it was set aside, and the removal says so.
void TestFileSystem::madeFolderFilledAsideIsSaid()
{
    QTemporaryDir tmp;
    CFolderFilledAsideFileSystem fs;
    CHeldFolder stHeld;
    QCOMPARE(fs.makeHeldDir(tmp.filePath("d"), stHeld), 0);
    QCOMPARE(fs.removeHeldDir(tmp.filePath("d"), stHeld), int(WinError::FolderKeptAside));
    QStringList stTree = TestFiles::tree(tmp.path());
    stTree.replaceInStrings(QRegularExpression("~velmo-made-[0-9a-z]+"), "~velmo-made-*");
    QCOMPARE(stTree, (QStringList{"d/", "d~velmo-made-*/", "d~velmo-made-*/theirs=T"}));
}

void TestFileSystem::swapAndFake()
{
    IFileSystem *lpNative = &nativeFileSystem();
    QCOMPARE(&fileSystem(), lpNative);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=1", "b=2"}));
    {
        CFakeFileSystem fake;
        QCOMPARE(&fileSystem(), static_cast<IFileSystem *>(&fake));
        fake.failWith("moveFile", "/a", 32, 1);
        QCOMPARE(fileSystem().moveFile(tmp.filePath("a"), tmp.filePath("c")), 32);
        QCOMPARE(fileSystem().moveFile(tmp.filePath("a"), tmp.filePath("c")), 0);
        fake.failWith("removeIfProven", "", 5);
        const auto fnProven = [](const CAsideEntry &) { return 0; };
        QCOMPARE(fileSystem().removeIfProven(tmp.filePath("b"), "~t-", fnProven), 5);
        QCOMPARE(fileSystem().removeIfProven(tmp.filePath("b"), "~t-", fnProven), 5);
        QCOMPARE(fake.calls(), (QStringList{"moveFile " + tmp.filePath("a") + " -> " + tmp.filePath("c"),
                                            "moveFile " + tmp.filePath("a") + " -> " + tmp.filePath("c"),
                                            "removeIfProven " + tmp.filePath("b"),
                                            "removeIfProven " + tmp.filePath("b")}));
    }
    QCOMPARE(&fileSystem(), lpNative);
    QCOMPARE(TestFiles::tree(tmp.path()), (QStringList{"b=2", "c=1"}));
}

QTEST_GUILESS_MAIN(TestFileSystem)
#include "tst_filesystem.moc"
