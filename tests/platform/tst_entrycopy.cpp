#include "CLinuxFileSystem.h"
#include "WinError.h"
#include "support/CInterferedCopyFileSystem.h"
#include "support/CPoorDiskFileSystem.h"
#include "support/FatMount.h"
#include "support/FuseMount.h"
#include "support/SmallInodeMount.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

// A disk without the no-replace rename, where a hard link stands in for it:
// somebody removes the new link (or the source) at once and saves a file of
// their own under its name.
class CReplacedLinkFileSystem : public CPoorDiskFileSystem
{
public:
    CReplacedLinkFileSystem() { noReplaceRename = false; }
    bool replaceSource = false;

protected:
    int linkEntry(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst) override
    {
        // The move's own link goes by paths.
        const int nResult = CPoorDiskFileSystem::linkEntry(fdSrcDir, szSrc, fdDstDir, szDst);
        const QString szReplaced = QFile::decodeName(replaceSource ? szSrc : szDst);
        if (nResult == 0 && fdSrcDir == AT_FDCWD) {
            QFile::remove(szReplaced);
            TestFiles::write(szReplaced, "theirs");
        }
        return nResult;
    }
};

// A move from a disk whose clock ticks coarsely: somebody writes into the
// source, keeping its size, once its bytes were copied. A real disk's stamps
// (ext4 with 128-byte inodes ticks in whole seconds) or, standing in for them
// (hourly), the identities read: then the write comes just before the source
// is set aside, past every look at the real stamps.
class CRewrittenSourceFileSystem : public CInterferedCopyFileSystem
{
public:
    QString source;
    bool standIn = false;

    CEntryId keptIdentity(const CEntryId &stId) const override
    {
        return standIn ? CPoorDiskFileSystem::hourly(stId) : stId;
    }

protected:
    bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester) override
    {
        const bool blCopied = CInterferedCopyFileSystem::copyBytes(fdIn, fdOut, lpDigester);
        if (!standIn)
            TestFiles::writeInPlace(source, "DATA");
        return blCopied;
    }
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        if (standIn && !std::exchange(m_blWritten, true))
            TestFiles::writeInPlace(source, "DATA");
        return CInterferedCopyFileSystem::renameInFolder(fdDir, szName, szAside);
    }

private:
    bool m_blWritten = false;
};

// Every move goes to another file system; around the moment its source goes,
// somebody saves a file of their own ("theirs") under the source's name, or
// writes into the source, or the file system has no no-replace rename.
class CRacedSourceFileSystem : public CInterferedCopyFileSystem
{
public:
    enum class EmRace {
        Replaced,
        WrittenInto,
        NamedAgainOnceAside,
        WrittenIntoThenNamedAgain,
        NoSuchRename,
        ReplacedWithoutSuchRename
    };
    EmRace race = EmRace::Replaced;
    QString source;

protected:
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override
    {
        // A disk without the rename refuses it every time.
        if (race == EmRace::ReplacedWithoutSuchRename && m_blDone) {
            errno = EINVAL;
            return -1;
        }
        if (std::exchange(m_blDone, true))
            return CInterferedCopyFileSystem::renameInFolder(fdDir, szName, szAside);
        switch (race) {
        case EmRace::Replaced:
            TestFiles::write(source + ".new", "theirs");
            ::rename(QFile::encodeName(source + ".new").constData(), QFile::encodeName(source).constData());
            break;
        case EmRace::WrittenInto: {
            QFile stFile(source);
            if (stFile.open(QIODevice::Append))
                stFile.write(" and more");
            break;
        }
        case EmRace::NamedAgainOnceAside: {
            const int nResult = CInterferedCopyFileSystem::renameInFolder(fdDir, szName, szAside);
            TestFiles::write(source, "theirs");
            return nResult;
        }
        case EmRace::WrittenIntoThenNamedAgain: {
            QFile stFile(source);
            if (stFile.open(QIODevice::Append))
                stFile.write(" and more");
            stFile.close();
            const int nResult = CInterferedCopyFileSystem::renameInFolder(fdDir, szName, szAside);
            TestFiles::write(source, "theirs");
            return nResult;
        }
        case EmRace::NoSuchRename:
            errno = EINVAL;
            return -1;
        case EmRace::ReplacedWithoutSuchRename:
            TestFiles::write(source + ".new", "theirs");
            ::rename(QFile::encodeName(source + ".new").constData(), QFile::encodeName(source).constData());
            errno = EINVAL;
            return -1;
        }
        return CInterferedCopyFileSystem::renameInFolder(fdDir, szName, szAside);
    }

private:
    bool m_blDone = false;
};

// A disk without unnamed files, so that a copy is written under a name of its
// own: somebody saves a file under the target's name while its bytes are written.
class CTargetTakenWhileStagedFileSystem : public CPoorDiskFileSystem
{
public:
    QString target;

protected:
    bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester) override
    {
        TestFiles::write(target, "theirs");
        return CPoorDiskFileSystem::copyBytes(fdIn, fdOut, lpDigester);
    }
};

QByteArray hashOf(const QString &szPath)
{
    QFile stFile(szPath);
    QCryptographicHash stHash(QCryptographicHash::Sha1);
    return stFile.open(QIODevice::ReadOnly) && stHash.addData(&stFile) ? stHash.result() : QByteArray();
}

} // namespace

// Copies and moves to another file system act only on the copy they made: one
// removed and replaced by somebody else meanwhile is never taken for it, and
// neither the source nor the replacement goes.
class TestEntryCopy : public QObject
{
    Q_OBJECT

private slots:
    void targetReplacedWhileWritten_data();
    void targetReplacedWhileWritten();
    void targetReplacedDuringALargeCopy_data();
    void targetReplacedDuringALargeCopy();
    void modesRefused_data();
    void modesRefused();
    void hardLinkReplacedBeforeTheSourceGoes_data();
    void hardLinkReplacedBeforeTheSourceGoes();
    void nameTakenBeforeItsLook_data();
    void nameTakenBeforeItsLook();
    void nothingUnderTheTargetNameBeforeTheRename_data();
    void nothingUnderTheTargetNameBeforeTheRename();
    void fileMovedOffFuseFatLeavesNoSource();
    void unfinishedCopyNotUnderTheTargetName_data();
    void unfinishedCopyNotUnderTheTargetName();
    void failedCopyGoesTheDisksWay_data();
    void failedCopyGoesTheDisksWay();
    void stagedWithinTheFolderNameLimit_data();
    void stagedWithinTheFolderNameLimit();
    void stagedCopyNeverOverATakenName_data();
    void stagedCopyNeverOverATakenName();
    void sourceChangedAsItGoes_data();
    void sourceChangedAsItGoes();
    void sourceRewrittenWithinTheClocksTick_data();
    void sourceRewrittenWithinTheClocksTick();
};

void TestEntryCopy::targetReplacedWhileWritten_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("writeErrno");
    QTest::addColumn<int>("code");

    const int nReplaced = WinError::TargetReplaced;
    const int nDiskFull = WinError::kForeignErrorBit | ENOSPC;
    QTest::newRow("copy written whole") << false << 0 << nReplaced;
    QTest::newRow("move written whole") << true << 0 << nReplaced;
    // The clean-up of a failed copy takes only the copy.
    QTest::newRow("copy, disk full") << false << ENOSPC << nDiskFull;
    QTest::newRow("move, disk full") << true << ENOSPC << nDiskFull;
}

void TestEntryCopy::targetReplacedWhileWritten()
{
    QFETCH(bool, move);
    QFETCH(int, writeErrno);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CInterferedCopyFileSystem fs;
    fs.replaced = tmp.filePath("x");
    fs.writeErrno = writeErrno;
    const QString szSrc = tmp.filePath("a");
    const QString szDst = fs.replaced;
    QTEST(move ? fs.moveFile(szSrc, szDst) : fs.copyFile(szSrc, szDst), "code");
    QCOMPARE(TestFiles::tree(tmp.path()), (QStringList{"a=data", "x=theirs"}));
}

void TestEntryCopy::targetReplacedDuringALargeCopy_data()
{
    QTest::addColumn<bool>("move");
    QTest::newRow("copy") << false;
    QTest::newRow("move") << true;
}

// No stand-in: as soon as the source is read, another thread removes whatever
// is under the target's name and saves its own file there, while the copy of a
// large file goes on.
void TestEntryCopy::targetReplacedDuringALargeCopy()
{
    QFETCH(bool, move);
    QTemporaryDir here;
    const QString szOther = TestFiles::otherFileSystemRoot(here.path());
    if (szOther.isEmpty())
        QSKIP("no second file system at /dev/shm");
    QTemporaryDir there(szOther + QStringLiteral("/velmo-test-XXXXXX"));
    QVERIFY(there.isValid());
    const QString szSrc = there.filePath("a");
    {
        QFile stFile(szSrc);
        QVERIFY(stFile.open(QIODevice::WriteOnly));
        for (int i = 0; i < 256; ++i)
            QVERIFY(stFile.write(QByteArray(1 << 20, char('a' + i % 26))) == 1 << 20);
    }
    const QByteArray szHash = hashOf(szSrc);
    const QString szDst = here.filePath("x");
    const QByteArray szDstName = QFile::encodeName(szDst);

    const int fdWatch = ::inotify_init1(IN_CLOEXEC);
    QVERIFY(fdWatch >= 0);
    QVERIFY(::inotify_add_watch(fdWatch, QFile::encodeName(szSrc).constData(), IN_ACCESS) >= 0);
    std::atomic<bool> blStop{false};
    std::atomic<bool> blReplaced{false};
    std::thread stOther([&] {
        struct pollfd stPoll = {fdWatch, POLLIN, 0};
        while (!blStop && ::poll(&stPoll, 1, 10) <= 0) {
        }
        if (blStop)
            return;
        ::unlink(szDstName.constData());
        const int fd = ::open(szDstName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        blReplaced = fd >= 0 && ::write(fd, "theirs", 6) == 6;
        if (fd >= 0)
            ::close(fd);
    });
    CLinuxFileSystem fs;
    const int nCode = move ? fs.moveFile(szSrc, szDst) : fs.copyFile(szSrc, szDst);
    blStop = true;
    stOther.join();
    ::close(fdWatch);
    QVERIFY(blReplaced);
    QCOMPARE(nCode, int(WinError::TargetReplaced));
    QCOMPARE(TestFiles::read(szDst), QByteArray("theirs"));
    QCOMPARE(hashOf(szSrc), szHash);
}

void TestEntryCopy::modesRefused_data()
{
    QTest::addColumn<bool>("move");
    QTest::addColumn<int>("modeErrno");
    QTest::addColumn<int>("code");

    for (const bool blMove : {false, true}) {
        const QByteArray szHow = blMove ? "move, " : "copy, ";
        // A mode the target cannot keep is no failure: FAT and exFAT refuse it,
        // FUSE mounts of them (phones, cameras) do not implement it.
        QTest::newRow(szHow + "EPERM") << blMove << EPERM << 0;
        QTest::newRow(szHow + "EOPNOTSUPP") << blMove << EOPNOTSUPP << 0;
        QTest::newRow(szHow + "ENOSYS") << blMove << ENOSYS << 0;
        QTest::newRow(szHow + "EIO") << blMove << EIO << (WinError::kForeignErrorBit | EIO);
    }
}

void TestEntryCopy::modesRefused()
{
    QFETCH(bool, move);
    QFETCH(int, modeErrno);
    QFETCH(int, code);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CInterferedCopyFileSystem fs;
    fs.modeErrno = modeErrno;
    const QString szSrc = tmp.filePath("a");
    const QString szDst = tmp.filePath("x");
    QCOMPARE(move ? fs.moveFile(szSrc, szDst) : fs.copyFile(szSrc, szDst), code);
    const QStringList stAfter = code != 0 ? QStringList{"a=data"}
                              : move      ? QStringList{"x=data"}
                                          : QStringList{"a=data", "x=data"};
    QCOMPARE(TestFiles::tree(tmp.path()), stAfter);
}

void TestEntryCopy::hardLinkReplacedBeforeTheSourceGoes_data()
{
    QTest::addColumn<bool>("replaceSource");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("new name") << false << int(WinError::TargetReplaced) << QStringList{"a=data", "x=theirs"};
    // The new name is all the file has left, and theirs is not the file.
    QTest::newRow("source") << true << int(WinError::SourceChanged) << QStringList{"a=theirs", "x=data"};
}

// Where a hard link stands in for the no-replace rename, the source goes only
// while the new name is still that link and the source's name still the file.
void TestEntryCopy::hardLinkReplacedBeforeTheSourceGoes()
{
    QFETCH(bool, replaceSource);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CReplacedLinkFileSystem fs;
    fs.replaceSource = replaceSource;
    QTEST(fs.moveFile(tmp.filePath("a"), tmp.filePath("x")), "code");
    QTEST(TestFiles::tree(tmp.path()), "left");
}

void TestEntryCopy::nameTakenBeforeItsLook_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left");

    QTest::newRow("left alone") << false << 0 << QStringList{"x=data"};
    QTest::newRow("saved under the name") << true << int(WinError::AlreadyExists)
                                          << QStringList{"a=data", "x=theirs"};
}

// Where the plain rename is all there is, it goes only once the target's name is
// found free: whatever is under the name then stays, and so does the source.
void TestEntryCopy::nameTakenBeforeItsLook()
{
    QFETCH(bool, saved);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CPoorDiskFileSystem fs;
    fs.noReplaceRename = false;
    fs.hardLinks = false;
    fs.savedBeforeTheLook = saved;
    QTEST(fs.moveFile(tmp.filePath("a"), tmp.filePath("x")), "code");
    QTEST(TestFiles::tree(tmp.path()), "left");
}

void TestEntryCopy::nothingUnderTheTargetNameBeforeTheRename_data()
{
    QTest::addColumn<bool>("exfat"); // a real exFAT through FUSE, else the stand-in over the test's disk
    QTest::addColumn<bool>("copy");
    for (const bool blExFat : {false, true}) {
        for (const bool blCopy : {false, true})
            QTest::addRow("%s, %s", blExFat ? "exFAT through FUSE" : "stand-in", blCopy ? "copy" : "move")
                << blExFat << blCopy;
    }
}

// Without the no-replace rename and hard links, nothing is put under the target's
// name before the entry itself: a program that opened a file made there would
// write into what the rename then replaces, and a kill would leave it, empty,
// under the user's name.
void TestEntryCopy::nothingUnderTheTargetNameBeforeTheRename()
{
    QFETCH(bool, exfat);
    QFETCH(bool, copy);
    std::unique_ptr<CFatMount> lpStick;
    if (exfat) {
        lpStick = std::make_unique<CFatMount>(CFatMount::EmKind::ExFat);
        if (!lpStick->isMounted())
            QSKIP("No exFAT loop mount possible here (it takes root and exfat-fuse)");
    }
    QTemporaryDir tmp((lpStick ? lpStick->path() : QDir::tempPath()) + QStringLiteral("/velmo-test-XXXXXX"));
    QVERIFY(tmp.isValid());
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CPoorDiskFileSystem fs;
    fs.unnamedFiles = false;
    fs.noReplaceRename = false;
    fs.hardLinks = false;
    const QString szSrc = tmp.filePath("a");
    const QString szDst = tmp.filePath("x");
    QCOMPARE(copy ? fs.copyFile(szSrc, szDst) : fs.moveFile(szSrc, szDst), 0);
    QCOMPARE(fs.beforeRenames, QStringList{QString()});
    QCOMPARE(TestFiles::tree(tmp.path()), copy ? (QStringList{"a=data", "x=data"}) : QStringList{"x=data"});
}

void TestEntryCopy::fileMovedOffFuseFatLeavesNoSource()
{
    // FAT through the fusefat program stamps a renamed entry with the time of the
    // rename: the source set aside to go once copied shows another last-write
    // time than it had, and is proven by its bytes against the copy's.
    CFatMount stick(CFatMount::EmKind::FuseFat);
    if (!stick.isMounted())
        QSKIP("No fusefat mount possible here (it takes root, FUSE and the fusefat program)");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString szSrc = stick.path() + QStringLiteral("/a");
    QVERIFY(TestFiles::write(szSrc, "data"));
    QTRY_VERIFY(TestFiles::diskClockPassed(stick.path(), szSrc));
    CLinuxFileSystem fs;
    QCOMPARE(fs.moveFile(szSrc, tmp.filePath("x")), 0);
    QVERIFY(!QFileInfo::exists(szSrc));
    QCOMPARE(TestFiles::read(tmp.filePath("x")), QByteArray("data"));
}

void TestEntryCopy::unfinishedCopyNotUnderTheTargetName_data()
{
    QTest::addColumn<bool>("unnamedFiles");
    QTest::addColumn<int>("unnamedErrno");
    QTest::addColumn<bool>("noReplaceRename");
    QTest::addColumn<bool>("hardLinks");
    QTest::addColumn<QStringList>("whileWritten");

    QTest::newRow("unnamed file") << true << 0 << true << true << QStringList{"a=data"};
    // A name a user can tell from the finished copy's.
    const QStringList stStaged{"a=data", "x~velmo-partial-*="};
    QTest::newRow("no unnamed files") << false << EOPNOTSUPP << true << true << stStaged;
    QTest::newRow("nor the no-replace rename") << false << EOPNOTSUPP << false << true << stStaged;
    QTest::newRow("nor hard links") << false << EOPNOTSUPP << false << false << stStaged;
    // xfs refuses unnamed files after some tens of thousands in one folder while
    // it still makes named ones.
    QTest::newRow("no more unnamed files") << false << ENOSPC << true << true << stStaged;
}

// A copy killed while it writes must leave nothing under the target's name that
// could be taken for the finished copy (and the source deleted for it): the
// name is given only once the copy is whole.
void TestEntryCopy::unfinishedCopyNotUnderTheTargetName()
{
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CPoorDiskFileSystem fs;
    QFETCH(bool, unnamedFiles);
    QFETCH(int, unnamedErrno);
    QFETCH(bool, noReplaceRename);
    QFETCH(bool, hardLinks);
    fs.unnamedFiles = unnamedFiles;
    fs.unnamedErrno = unnamedErrno;
    fs.noReplaceRename = noReplaceRename;
    fs.hardLinks = hardLinks;
    fs.folder = tmp.path();
    QCOMPARE(fs.copyFile(tmp.filePath("a"), tmp.filePath("x")), 0);
    fs.whileWritten.replaceInStrings(QRegularExpression("~velmo-partial-[0-9a-z]+"), "~velmo-partial-*");
    QTEST(fs.whileWritten, "whileWritten");
    QCOMPARE(TestFiles::tree(tmp.path()), (QStringList{"a=data", "x=data"}));
}

namespace {
// A disk as CPoorDiskFileSystem stands it in, filled up while a copy's bytes are written.
class CFullPoorDiskFileSystem : public CPoorDiskFileSystem
{
protected:
    bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester) override
    {
        CPoorDiskFileSystem::copyBytes(fdIn, fdOut, lpDigester);
        errno = ENOSPC;
        return false;
    }
};
} // namespace

void TestEntryCopy::failedCopyGoesTheDisksWay_data()
{
    QTest::addColumn<bool>("noReplaceRename");
    QTest::addColumn<bool>("hardLinks");
    QTest::addColumn<QStringList>("beforeRenames"); // the plain renames' targets

    QTest::newRow("the no-replace rename") << true << true << QStringList{};
    // Set aside by a plain rename to a fresh name found free, as nothing else is offered.
    QTest::newRow("neither it nor hard links") << false << false << QStringList{QString()};
}

// The clean-up of a failed copy sets its staged file aside the way the disk
// allows, through the same calls as every other set-aside: on a disk without the
// no-replace rename a call the disk refuses would leave the file behind.
void TestEntryCopy::failedCopyGoesTheDisksWay()
{
    QFETCH(bool, noReplaceRename);
    QFETCH(bool, hardLinks);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CFullPoorDiskFileSystem fs;
    fs.unnamedFiles = false;
    fs.noReplaceRename = noReplaceRename;
    fs.hardLinks = hardLinks;
    QCOMPARE(fs.copyFile(tmp.filePath("a"), tmp.filePath("x")), int(WinError::kForeignErrorBit | ENOSPC));
    QTEST(fs.beforeRenames, "beforeRenames");
    QCOMPARE(TestFiles::tree(tmp.path()), QStringList{"a=data"});
}

void TestEntryCopy::stagedWithinTheFolderNameLimit_data()
{
    QTest::addColumn<bool>("move"); // from another file system, else a copy
    QTest::addColumn<QString>("name");

    // 138 bytes + ".txt" on a disk of 143-byte names, as eCryptfs homes have.
    const QString szLong = QString(46, QChar(0x6E56)) + QStringLiteral(".txt");
    QTest::newRow("copy") << false << szLong;
    QTest::newRow("move") << true << szLong;
    QTest::newRow("copy, a name of the whole limit") << false << QString(143, QLatin1Char('n'));
}

// On a FUSE disk that takes names of at most 143 bytes, a copy is staged under a
// name of its own within that limit: a name that fits there is copied and moved.
void TestEntryCopy::stagedWithinTheFolderNameLimit()
{
    QFETCH(bool, move);
    QFETCH(QString, name);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    CFuseMount disk(QStringLiteral(VELMO_SOURCE_DIR "/tests/support/short_names_fs.py"), tmp.filePath("disk"),
                    {QStringLiteral("143")});
    if (!disk.isMounted())
        QSKIP(qPrintable(QStringLiteral("No FUSE mount possible here: ") + disk.why()));
    QDir().mkpath(tmp.filePath("from"));
    const QString szSrc = (move ? tmp.filePath("from") : disk.path()) + QStringLiteral("/a");
    QVERIFY(TestFiles::write(szSrc, "data"));
    CLinuxFileSystem fs;
    const QString szDst = disk.path() + QLatin1Char('/') + name;
    QCOMPARE(move ? fs.moveFile(szSrc, szDst) : fs.copyFile(szSrc, szDst), 0);
    QCOMPARE(TestFiles::read(szDst), QByteArray("data"));
    QCOMPARE(TestFiles::tree(disk.path()), move ? QStringList{name + "=data"} : (QStringList{"a=data", name + "=data"}));
}

void TestEntryCopy::stagedCopyNeverOverATakenName_data()
{
    QTest::addColumn<bool>("noReplaceRename");
    QTest::newRow("no unnamed files") << true;
    QTest::newRow("nor the no-replace rename") << false;
}

// The copy written as "x~velmo-partial-…" takes the target's name only while it
// is free: a file saved there meanwhile stays, and so does the source.
void TestEntryCopy::stagedCopyNeverOverATakenName()
{
    QFETCH(bool, noReplaceRename);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CTargetTakenWhileStagedFileSystem fs;
    fs.unnamedFiles = false;
    fs.noReplaceRename = noReplaceRename;
    fs.target = tmp.filePath("x");
    QCOMPARE(fs.copyFile(tmp.filePath("a"), fs.target), int(WinError::TargetReplaced));
    QCOMPARE(TestFiles::tree(tmp.path()), (QStringList{"a=data", "x=theirs"}));
}

QTEST_GUILESS_MAIN(TestEntryCopy)
#include "tst_entrycopy.moc"

void TestEntryCopy::sourceChangedAsItGoes_data()
{
    using EmRace = CRacedSourceFileSystem::EmRace;
    QTest::addColumn<int>("race");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left");

    const int nChanged = WinError::SourceChanged;
    // Whatever is under the source's name when it goes is not the file copied:
    // it stays, and the copy goes.
    QTest::newRow("replaced") << int(EmRace::Replaced) << nChanged << QStringList{"a=theirs"};
    QTest::newRow("written into") << int(EmRace::WrittenInto) << nChanged << QStringList{"a=data and more"};
    // The file copied is already aside: it goes, and the new file stays.
    QTest::newRow("named again once aside") << int(EmRace::NamedAgainOnceAside) << int(WinError::Success)
                                            << QStringList{"a=theirs", "x=data"};
    // Written into, and its name taken once it is aside: it stays there, under a
    // name that still shows its own, and so does the copy.
    QTest::newRow("written into, then its name taken")
        << int(EmRace::WrittenIntoThenNamedAgain) << int(WinError::SourceKeptAside)
        << QStringList{"a=theirs", "a~velmo-moved-*=data and more", "x=data"};
    QTest::newRow("no no-replace rename") << int(EmRace::NoSuchRename) << int(WinError::Success)
                                          << QStringList{"x=data"};
    QTest::newRow("replaced, no no-replace rename")
        << int(EmRace::ReplacedWithoutSuchRename) << nChanged << QStringList{"a=theirs"};
}

void TestEntryCopy::sourceChangedAsItGoes()
{
    QFETCH(int, race);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    CRacedSourceFileSystem fs;
    fs.race = CRacedSourceFileSystem::EmRace(race);
    fs.source = tmp.filePath("a");
    QTEST(fs.moveFile(fs.source, tmp.filePath("x")), "code");
    QStringList stLeft = TestFiles::tree(tmp.path());
    stLeft.replaceInStrings(QRegularExpression("~velmo-moved-[0-9a-z]+"), "~velmo-moved-*");
    QTEST(stLeft, "left");
}

void TestEntryCopy::sourceRewrittenWithinTheClocksTick_data()
{
    QTest::addColumn<bool>("wholeSeconds");
    QTest::addColumn<bool>("standIn");
    QTest::addColumn<bool>("exfat"); // through FUSE: nor the no-replace rename nor hard links to go back by
    QTest::newRow("fine clock") << false << false << false;
    QTest::newRow("whole seconds") << true << false << false;
    QTest::newRow("hourly stand-in") << false << true << false;
    QTest::newRow("exFAT through FUSE") << false << false << true;
}

// Rewritten within the tick of the disk's clock, the source keeps its size and
// every stamp: only its bytes tell it from the copy, which goes, and it stays
// under its own name, on exFAT through FUSE as well.
void TestEntryCopy::sourceRewrittenWithinTheClocksTick()
{
    QFETCH(bool, wholeSeconds);
    QFETCH(bool, standIn);
    QFETCH(bool, exfat);
    std::unique_ptr<CSmallInodeMount> lpMount;
    if (wholeSeconds) {
        lpMount = std::make_unique<CSmallInodeMount>(false);
        if (!lpMount->isMounted(false))
            QSKIP("mounting an ext4 of 128-byte inodes takes root");
    }
    std::unique_ptr<CFatMount> lpStick;
    if (exfat) {
        lpStick = std::make_unique<CFatMount>(CFatMount::EmKind::ExFat);
        if (!lpStick->isMounted())
            QSKIP("No exFAT loop mount possible here (it takes root and exfat-fuse)");
    }
    const QString szRoot = lpMount ? lpMount->path() : lpStick ? lpStick->path() : QDir::tempPath();
    QTemporaryDir tmp(szRoot + QStringLiteral("/velmo-test-XXXXXX"));
    QVERIFY(tmp.isValid());
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    // From the stick to the test's own disk, which makes unnamed files.
    QTemporaryDir there;
    const QString szTarget = (exfat ? there.path() : tmp.path()) + QStringLiteral("/x");
    CRewrittenSourceFileSystem fs;
    fs.source = tmp.filePath("a");
    fs.standIn = standIn;
    QCOMPARE(fs.moveFile(fs.source, szTarget), int(WinError::SourceChanged));
    QCOMPARE(TestFiles::tree(tmp.path()), (QStringList{"a=DATA"}));
    QVERIFY(!QFileInfo::exists(szTarget));
}
