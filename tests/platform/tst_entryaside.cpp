#include "EntryAside.h"
#include "WinError.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A name goes only once set aside and proven there; whatever is not proven goes
// back under its name, never over another entry, and a set-aside that cannot be
// made leaves nothing of the program's behind.
class TestEntryAside : public QObject
{
    Q_OBJECT

private slots:
    void removedOnlyOnceProven_data();
    void removedOnlyOnceProven();
    void freshNameTakenBeforeThePlainRename();
    void asideNameKeepsTheName();
};

void TestEntryAside::removedOnlyOnceProven_data()
{
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<bool>("proven");
    // How the file system answers the no-replace rename: 0 as offered, EINVAL
    // where it has none (FAT and exFAT through FUSE), EEXIST where the fresh
    // name is taken every time.
    QTest::addColumn<int>("renameErrno");
    // How it answers a hard link: 0 as offered, EPERM where it has none (FAT and
    // exFAT through FUSE).
    QTest::addColumn<int>("linkErrno");
    // How the plain rename that puts it back answers: 0 as it goes, else the
    // failure (a stick pulled out, say).
    QTest::addColumn<int>("backErrno");
    // Somebody saves a file of their own under the name while it is aside.
    QTest::addColumn<bool>("nameTakenMeanwhile");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<bool>("leftAside");

    const int nChanged = WinError::EntryChanged;
    const int nNotEmpty = WinError::fromErrno(ENOTEMPTY);
    const QStringList stFile{"a=data"};
    QTest::newRow("proven") << stFile << true << 0 << 0 << 0 << false << 0 << QStringList{} << false;
    QTest::newRow("not proven") << stFile << false << 0 << 0 << 0 << false << nChanged << stFile << false;
    QTest::newRow("proven, no such rename") << stFile << true << EINVAL << 0 << 0 << false << 0 << QStringList{} << false;
    QTest::newRow("not proven, no such rename") << stFile << false << EINVAL << 0 << 0 << false << nChanged << stFile
                                                << false;
    // Neither a rename nor a link refuses a taken name: it goes back under its
    // own once that is found free, as a move names its target there.
    QTest::newRow("not proven, neither such rename nor hard links")
        << stFile << false << EINVAL << EPERM << 0 << false << nChanged << stFile << false;
    // Its name free, but the way back fails: it stays aside, and nothing says
    // another file took its name.
    QTest::newRow("not proven, the way back failing")
        << stFile << false << EINVAL << EPERM << EIO << false << nChanged << QStringList{"a~t-*=data"} << true;
    QTest::newRow("fresh names taken") << stFile << true << EEXIST << 0 << 0 << false << WinError::fromErrno(EEXIST)
                                       << stFile << false;
    // Neither goes: the user's file is kept aside, under a name that shows its own.
    QTest::newRow("name taken meanwhile") << stFile << false << 0 << 0 << 0 << true << nChanged
                                          << QStringList{"a=theirs", "a~t-*=data"} << true;
    QTest::newRow("name taken meanwhile, no such rename")
        << stFile << false << EINVAL << 0 << 0 << true << nChanged << QStringList{"a=theirs", "a~t-*=data"} << true;
    QTest::newRow("name taken meanwhile, neither such rename nor hard links")
        << stFile << false << EINVAL << EPERM << 0 << true << nChanged << QStringList{"a=theirs", "a~t-*=data"} << true;
    QTest::newRow("empty folder") << QStringList{"a/"} << true << 0 << 0 << 0 << false << 0 << QStringList{} << false;
    // A folder has no hard links: without the no-replace rename it goes back the
    // same way.
    QTest::newRow("empty folder not proven, no such rename")
        << QStringList{"a/"} << false << EINVAL << 0 << 0 << false << nChanged << QStringList{"a/"} << false;
    QTest::newRow("folder not empty") << QStringList{"a/", "a/b=data"} << true << 0 << 0 << 0 << false << nNotEmpty
                                      << QStringList{"a/", "a/b=data"} << false;
    // Without a no-replace rename a folder has no way back that refuses a taken
    // name: one that cannot go is not even set aside.
    QTest::newRow("folder not empty, no such rename") << QStringList{"a/", "a/b=data"} << true << EINVAL << 0 << 0 << false
                                                      << nNotEmpty << QStringList{"a/", "a/b=data"} << false;
}

void TestEntryAside::removedOnlyOnceProven()
{
    QFETCH(QStringList, tree);
    QFETCH(bool, proven);
    QFETCH(int, renameErrno);
    QFETCH(int, linkErrno);
    QFETCH(int, backErrno);
    QFETCH(bool, nameTakenMeanwhile);
    QFETCH(QStringList, left);
    QFETCH(bool, leftAside);
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), tree));
    const int fdDir = ::open(QFile::encodeName(tmp.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fdDir >= 0);
    EntryAside::CCalls stCalls;
    stCalls.noReplace = [renameErrno](int fd, const QByteArray &szFrom, const QByteArray &szTo) {
        if (renameErrno != 0) {
            errno = renameErrno;
            return -1;
        }
        return EntryAside::renameNoReplace(fd, szFrom, szTo);
    };
    stCalls.link = [linkErrno](int fd, const QByteArray &szFrom, const QByteArray &szTo) {
        if (linkErrno != 0) {
            errno = linkErrno;
            return -1;
        }
        return EntryAside::linkInFolder(fd, szFrom, szTo);
    };
    stCalls.plain = [backErrno](int fdA, const QByteArray &szFrom, int fdB, const QByteArray &szTo) {
        if (backErrno != 0 && szTo == "a") {
            errno = backErrno;
            return -1;
        }
        return EntryAside::plainRename(fdA, szFrom, fdB, szTo);
    };
    QByteArray szSeenAside;
    const auto fnProve = [&](int, const QByteArray &szAside, const struct statx &) {
        szSeenAside = szAside;
        if (nameTakenMeanwhile)
            TestFiles::write(tmp.filePath("a"), "theirs");
        return proven ? int(WinError::Success) : int(WinError::EntryChanged);
    };
    QByteArray szLeftAt = "not set";
    bool blTaken = true;
    QTEST(EntryAside::removeIfProven(fdDir, "a", "~t-", fnProve, &szLeftAt, stCalls, &blTaken), "code");
    ::close(fdDir);
    QCOMPARE(szLeftAt, leftAside ? szSeenAside : QByteArray());
    // Said to be taken only where another entry has the name.
    QCOMPARE(blTaken, leftAside && nameTakenMeanwhile);
    QStringList stTree = TestFiles::tree(tmp.path());
    if (leftAside)
        stTree.replaceInStrings(QString::fromUtf8(szSeenAside), QStringLiteral("a~t-*"));
    QCOMPARE(stTree, left);
}

// Without a no-replace rename the set-aside is a plain rename, which replaces
// whatever is under the fresh name: somebody saves a file there first, and it stays.
void TestEntryAside::freshNameTakenBeforeThePlainRename()
{
    QTemporaryDir tmp;
    QVERIFY(TestFiles::makeTree(tmp.path(), {"a=data"}));
    const int fdDir = ::open(QFile::encodeName(tmp.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    QVERIFY(fdDir >= 0);
    QByteArray szTaken;
    const auto fnRename = [&](int, const QByteArray &, const QByteArray &szTo) {
        if (szTaken.isEmpty()) {
            szTaken = szTo;
            TestFiles::write(tmp.filePath(QFile::decodeName(szTo)), "theirs");
        }
        errno = EINVAL;
        return -1;
    };
    const auto fnProve = [](int, const QByteArray &, const struct statx &) { return int(WinError::Success); };
    EntryAside::CCalls stCalls;
    stCalls.noReplace = fnRename;
    QCOMPARE(EntryAside::removeIfProven(fdDir, "a", "~t-", fnProve, nullptr, stCalls), 0);
    ::close(fdDir);
    QCOMPARE(TestFiles::tree(tmp.path()), QStringList{QFile::decodeName(szTaken) + "=theirs"});
}

void TestEntryAside::asideNameKeepsTheName()
{
    QVERIFY(EntryAside::asideName("report.txt", "~t-").startsWith("report.txt~t-"));
    // Cut to the room, before a whole character.
    const QByteArray szLong = QString(100, QChar(0x4E2D)).toUtf8();
    const QByteArray szCut = EntryAside::asideName(szLong, "~t-", 64);
    QVERIFY(szCut.size() <= 64);
    const QByteArray szKept = szCut.left(szCut.indexOf("~t-"));
    QCOMPARE(szKept, QString(szKept.size() / 3, QChar(0x4E2D)).toUtf8());
    QVERIFY(!szKept.isEmpty());
}

QTEST_GUILESS_MAIN(TestEntryAside)
#include "tst_entryaside.moc"
