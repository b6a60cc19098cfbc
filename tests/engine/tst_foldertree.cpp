#include "FileSystem.h"
#include "FolderTree.h"
#include "IFileSystem.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/CTickReplacingFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

// Copying and deleting folder trees without following links, on real folders.
class TestFolderTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copy_data();
    void copy();
    void copySkipsSpecialFiles();
    void copyStops();
    void stoppedCopyKeepsAReplacement();
    void failureInsideRemovesPartialCopy_data();
    void failureInsideRemovesPartialCopy();
    void copyRefusesUndecodableNames();
    void entryPutInPlaceAtOnceStays_data();
    void entryPutInPlaceAtOnceStays();
    void heldFolderSwapped_data();
    void heldFolderSwapped();
    void removeMade_data();
    void removeMade();
    void undecodablePaths();
    void entryStatus();

private:
    QString path(const QString &szRelative) const { return m_dir->filePath(szRelative); }
    // copyFolderTree of szSrc to szDst (relative to the test folder), from and
    // into their folders held as a run holds them, szSrc proven as listed.
    int copyTree(const QString &szSrc, const QString &szDst, const std::function<bool()> &fnKeepGoing,
                 CMadeEntries *lpMade = nullptr) const;
    // removeMadeTreeIn of what a copy of src made at dst, its folder held as the undo holds it.
    int removeTree(const QString &szDst, const CMadeEntries &stMade) const;
    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {
bool always() { return true; }
const QStringList kSource{"src/a=A", "src/.h=H", "src/sub/b=B", "src/sub/deep/", "src/l->a",
                          "src/out->../outside", "outside/o=O"};
} // namespace

int TestFolderTree::copyTree(const QString &szSrc, const QString &szDst, const std::function<bool()> &fnKeepGoing,
                             CMadeEntries *lpMade) const
{
    CHeldFolder from, to;
    CEntryId listed;
    int nCode = fileSystem().holdFolder(QFileInfo(path(szSrc)).path(), from);
    if (nCode == WinError::Success)
        nCode = fileSystem().holdFolder(QFileInfo(path(szDst)).path(), to);
    // As the listing read it, before the run (by no stand-in).
    if (nCode == WinError::Success)
        nCode = nativeFileSystem().entryIdIn(from, QFileInfo(szSrc).fileName(), listed);
    return nCode != WinError::Success ? nCode
                                      : copyFolderTree(from, QFileInfo(szSrc).fileName(), listed, to,
                                                       QFileInfo(szDst).fileName(), fnKeepGoing, lpMade);
}

int TestFolderTree::removeTree(const QString &szDst, const CMadeEntries &stMade) const
{
    CHeldFolder in;
    const int nCode = fileSystem().holdFolder(QFileInfo(path(szDst)).path(), in);
    return nCode != WinError::Success
               ? nCode
               : removeMadeTreeIn(in, QFileInfo(szDst).fileName(), stMade, always, path(QStringLiteral("src")));
}

void TestFolderTree::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

void TestFolderTree::cleanup()
{
    // Names that are not UTF-8 are beyond the temporary folder's own removal.
    QVERIFY(TestFiles::clearRaw(m_dir->path()));
}

void TestFolderTree::copy_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("failOperation"); // fake failure of the first such call under src or dst
    QTest::addColumn<int>("failCode");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("copied"); // the target's tree afterwards, "" for none

    const QStringList whole{".h=H", "a=A", "l->a", "out->../outside", "sub/", "sub/b=B", "sub/deep/"};
    QTest::newRow("whole tree") << "dst" << "" << 0 << 0 << whole;
    QTest::newRow("target exists") << "outside" << "" << 0 << 183 << QStringList{"o=O"};
    // Made by someone else between the look and the copy: still never copied into.
    QTest::newRow("target appears after the look") << "outside" << "entryId" << 2 << 183 << QStringList{"o=O"};
    QTest::newRow("target inside source") << "src/sub/dst" << "" << 0 << int(kTargetInsideSource) << QStringList{};
    QTest::newRow("target is source") << "src" << "" << 0 << 183 << QStringList{};
    QTest::newRow("target through a link into source") << "lnk/dst" << "" << 0 << int(kTargetInsideSource) << QStringList{};
    QTest::newRow("file fails") << "dst" << "copyFile" << 5 << 5 << QStringList{};
    QTest::newRow("folder fails") << "dst" << "makeHeldDir" << 5 << 82 << QStringList{};
    QTest::newRow("link fails") << "dst" << "makeLink" << 32 << 32 << QStringList{};
    QTest::newRow("target's folder moved") << "dst" << "makeHeldDir" << int(WinError::FolderMoved)
                                           << int(WinError::FolderMoved) << QStringList{};
}

void TestFolderTree::copy()
{
    QFETCH(QString, target);
    QFETCH(QString, failOperation);
    QFETCH(int, failCode);
    QFETCH(QStringList, copied);
    QVERIFY(TestFiles::makeTree(m_dir->path(), kSource + QStringList{"lnk->src"}));
    const QStringList stSource = TestFiles::tree(path("src"));
    CFakeFileSystem fake;
    if (!failOperation.isEmpty())
        fake.failWith(failOperation, QString(), failCode, 1);

    QTEST(copyTree("src", target, always), "code");
    // The source and what lies beside it never change.
    QCOMPARE(TestFiles::tree(path("src")), stSource);
    QCOMPARE(TestFiles::read(path("outside/o")), QByteArray("O"));
    if ((failOperation.isEmpty() || !copied.isEmpty()) && QFileInfo(path(target)).isDir() && target != "src") {
        // Links keep their own target text, so a relative one points beside the copy.
        QCOMPARE(TestFiles::tree(path(target)), copied);
        QCOMPARE(QFileInfo(path(target + "/out")).isSymLink(), target == "dst");
    }
    // A copy that failed inside leaves nothing behind.
    if (!failOperation.isEmpty() && copied.isEmpty())
        QVERIFY(!QFileInfo::exists(path(target)));
    if (QTest::currentDataTag() == QLatin1String("target inside source")
        || QTest::currentDataTag() == QLatin1String("target through a link into source"))
        QVERIFY(!QFileInfo::exists(path("src/sub/dst")) && !QFileInfo::exists(path("src/dst")));
}

void TestFolderTree::copySkipsSpecialFiles()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A"}));
    QVERIFY(TestFiles::makeFifo(path("src/pipe")));
    // Opening the pipe would block the copy for good.
    QCOMPARE(copyTree("src", "dst", always), 0);
    QCOMPARE(QDir(path("dst")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{"a"});
    QCOMPARE(TestFiles::read(path("dst/a")), QByteArray("A"));
}

void TestFolderTree::copyStops()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/b=B"}));
    int nAsked = 0;
    const auto fnKeepGoing = [&nAsked]() { return ++nAsked <= 1; };
    CMadeEntries stMade;
    QCOMPARE(copyTree("src", "dst", fnKeepGoing, &stMade), 1223);
    // What was copied before the stop goes again, as after a failure inside: no
    // undo would reach it. The source is untouched.
    QVERIFY(!QFileInfo::exists(path("dst")));
    QVERIFY(stMade.isEmpty());
    QCOMPARE(TestFiles::tree(path("src")), QStringList({"a=A", "b=B"}));
}

void TestFolderTree::stoppedCopyKeepsAReplacement()
{
    // Another program replaces the copy's first file within the tick of its creation
    // time, on the inode the copy freed; the copy is stopped then. Its clean-up
    // removes what it made and keeps the other program's file, with its folder.
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/sub/a=12345", "src/sub/b=67890"}));
    CTickReplacingFileSystem fake(path("dst/sub/"));
    const auto fnKeepGoing = [&fake]() { return !fake.calls().join('\n').contains("copyFile"); };
    QCOMPARE(copyTree("src", "dst", fnKeepGoing), 1223);
    // Listed unsorted: either file may be the first one copied.
    const QStringList stLeft = TestFiles::tree(path("dst"));
    QCOMPARE(stLeft.size(), 2);
    QCOMPARE(stLeft.first(), QString("sub/"));
    QVERIFY2(QRegularExpression("^sub/[ab]=#####$").match(stLeft.last()).hasMatch(), qPrintable(stLeft.last()));
    if (!fake.replacedOnItsInode())
        QSKIP("This file system never gave the freed inode to the next file");
}

void TestFolderTree::failureInsideRemovesPartialCopy_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("pathPart"); // of the failing call's first path
    QTest::addColumn<int>("failCode");
    QTest::addColumn<int>("code");

    // A name taken inside our own copy is no clash of the target folder.
    QTest::newRow("file name taken") << "copyFile" << "/src/sub/b" << 80 << int(kNameClashInside);
    QTest::newRow("folder name taken") << "makeHeldDir" << "/dst/sub/deep" << 183 << int(kNameClashInside);
    QTest::newRow("link name taken") << "makeLink" << "/dst/l" << 183 << int(kNameClashInside);
    QTest::newRow("file in use") << "copyFile" << "/src/sub/b" << 32 << 32;
    QTest::newRow("folder not made") << "makeHeldDir" << "/dst/sub/deep" << 5 << 82;
}

void TestFolderTree::failureInsideRemovesPartialCopy()
{
    QFETCH(QString, operation);
    QFETCH(QString, pathPart);
    QFETCH(int, failCode);
    QVERIFY(TestFiles::makeTree(m_dir->path(), kSource));
    const QStringList stBefore = TestFiles::tree(m_dir->path());
    CFakeFileSystem fake;
    fake.failWith(operation, pathPart, failCode, 1);
    CMadeEntries stMade;
    QTEST(copyTree("src", "dst", always, &stMade), "code");
    QCOMPARE(TestFiles::tree(m_dir->path()), stBefore);
    QVERIFY(stMade.isEmpty());
}

void TestFolderTree::copyRefusesUndecodableNames()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/sub/deep/"}));
    QVERIFY(TestFiles::writeRawName(path("src/sub/deep"), "\xb0\xa1.txt", "G"));
    CFakeFileSystem fake;
    QCOMPARE(copyTree("src", "dst", always), int(kUndecodableName));
    // Refused before anything was made.
    QVERIFY(!QFileInfo::exists(path("dst")));
    for (const QString &szCall : fake.calls())
        QVERIFY2(!szCall.startsWith("make") && !szCall.startsWith("copy"), qPrintable(szCall));
}

void TestFolderTree::entryPutInPlaceAtOnceStays_data()
{
    QTest::addColumn<QString>("operation"); // the call after which the user acts
    QTest::addColumn<QString>("made");      // the entry it made, relative to the test folder
    QTest::addColumn<QStringList>("left");  // of dst and beside it ("keep/") after the undo

    QTest::newRow("link") << "makeLink" << "dst/l" << QStringList{"dst/", "dst/l->keep", "keep/"};
    QTest::newRow("sub-folder") << "makeHeldDir" << "dst/sub/deep"
                                << QStringList{"dst/", "dst/sub/", "dst/sub/deep->keep", "keep/"};
}

void TestFolderTree::entryPutInPlaceAtOnceStays()
{
    // Right after the copy made a link or sub-folder, someone put a link of theirs
    // in its place: the copy knows its own by what it read as it made it, so its
    // removal leaves theirs.
    QFETCH(QString, operation);
    QFETCH(QString, made);
    QVERIFY(TestFiles::makeTree(m_dir->path(), kSource + QStringList{"keep/"}));
    CFakeFileSystem fake;
    bool blPut = false;
    std::function<void(const QString &)> fnPut = [&](const QString &szPath) {
        if (szPath != path(made)) {
            fake.afterNext(operation, fnPut);
            return;
        }
        blPut = (QFileInfo(szPath).isSymLink() ? QFile::remove(szPath) : QDir(szPath).removeRecursively())
            && QFile::link(QString("../").repeated(made.count('/')) + "keep", szPath);
    };
    fake.afterNext(operation, fnPut);
    CMadeEntries stMade;
    QCOMPARE(copyTree("src", "dst", always, &stMade), 0);
    QVERIFY(blPut);
    QCOMPARE(removeTree(QStringLiteral("dst"), stMade), int(kForeignKept));
    QStringList stLeft;
    for (const QString &szEntry : TestFiles::tree(m_dir->path())) {
        if (!szEntry.startsWith("src/") && !szEntry.startsWith("outside/"))
            stLeft << szEntry;
    }
    QTEST(stLeft, "left");
}

void TestFolderTree::heldFolderSwapped_data()
{
    QTest::addColumn<QString>("act");     // the call at whose target the folder is swapped
    QTest::addColumn<QString>("at");      // that target
    QTest::addColumn<bool>("within");     // within the act, after every look at the folder, else right after it
    QTest::addColumn<QString>("swapped"); // the folder swapped
    QTest::addColumn<bool>("link");       // a link to their folder put in its place, else a folder of the user's
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left"); // out/ afterwards

    const int moved = WinError::FolderMoved;
    // The folder copied into swapped as its copy is made: that one lands in
    // the folder held; nothing goes into the copy through the path after.
    QTest::newRow("output folder, as the copy's folder is made")
        << "makeHeldDir" << "out/dst" << true << "out" << true << moved << QStringList{"out->theirs"};
    // A level just made swapped before anything is copied into it.
    QTest::newRow("level made, for a link") << "makeHeldDir" << "out/dst/sub" << false << "out/dst/sub" << true
                                            << moved << QStringList{"out/", "out/dst/", "out/dst/sub->theirs",
                                                                    "out/dst/sub~away/"};
    QTest::newRow("level made, for another folder")
        << "makeHeldDir" << "out/dst/sub" << false << "out/dst/sub" << false << moved
        << QStringList{"out/", "out/dst/", "out/dst/sub/", "out/dst/sub~away/"};
    // Swapped as a file is copied into it: the file lands in the level held.
    QTest::newRow("level, as a file is copied into it")
        << "copyFile" << "out/dst/sub/b" << true << "out/dst/sub" << true << 0
        << QStringList{"out/", "out/dst/", "out/dst/a=A", "out/dst/sub->theirs", "out/dst/sub~away/",
                       "out/dst/sub~away/b=B"};
    // A level of the source swapped once listed: nothing is copied from what
    // is there now, and what the copy made goes again.
    QTest::newRow("source level, for a link") << "makeHeldDir" << "out/dst" << false << "src/sub" << true
                                              << int(WinError::SourceChanged) << QStringList{"out/"};
    QTest::newRow("source level, for another folder") << "makeHeldDir" << "out/dst" << false << "src/sub" << false
                                                      << int(WinError::SourceChanged) << QStringList{"out/"};
}

void TestFolderTree::heldFolderSwapped()
{
    // Another member swaps a folder the copy holds for a link to a folder of
    // theirs, or another folder: nothing of the copy lands outside the folders
    // held, and the copy says so when it could not go on.
    QFETCH(QString, act);
    QFETCH(QString, at);
    QFETCH(bool, within);
    QFETCH(QString, swapped);
    QFETCH(bool, link);
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/sub/b=B", "out/", "theirs/t=T"}));
    CFakeFileSystem fake;
    bool blSwapped = false;
    const auto fnSwap = [&](const QString &) {
        const QString szAway = swapped == "out" ? path("away") : path(swapped) + "~away";
        const QString szTheirs = QString("../").repeated(swapped.count('/')) + "theirs";
        blSwapped = QDir().rename(path(swapped), szAway)
                    && (link ? QFile::link(szTheirs, path(swapped)) : QDir().mkdir(path(swapped)));
    };
    std::function<void(const QString &)> fnFind = [&](const QString &szPath) {
        if (szPath != path(at))
            within ? fake.beforeNext(act, fnFind) : fake.afterNext(act, fnFind);
        else if (within)
            fake.beforeNext("openFolderToMakeIn", fnSwap);
        else
            fnSwap(szPath);
    };
    within ? fake.beforeNext(act, fnFind) : fake.afterNext(act, fnFind);
    QTEST(copyTree("src", "out/dst", always), "code");
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::tree(path("theirs")), QStringList{"t=T"});
    if (!swapped.startsWith("src"))
        QCOMPARE(TestFiles::tree(path("src")), QStringList({"a=A", "sub/", "sub/b=B"}));
    QStringList stLeft = TestFiles::tree(m_dir->path()).filter(QRegularExpression("^out"));
    QTEST(stLeft, "left");
    if (swapped == "out")
        QCOMPARE(TestFiles::tree(path("away")), QStringList{"dst/"});
}

void TestFolderTree::removeMade_data()
{
    QTest::addColumn<QStringList>("between"); // "+entry" made, "-rel" removed, "rel>rel" moved
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left"); // of dst and beside it ("keep/")

    QTest::newRow("as made") << QStringList{} << 0 << QStringList{"keep/"};
    QTest::newRow("gone") << QStringList{"-dst"} << 2 << QStringList{"keep/"};
    QTest::newRow("partly gone") << QStringList{"-dst/sub"} << 0 << QStringList{"keep/"};
    QTest::newRow("own file inside") << QStringList{"+dst/mine=M"} << int(kForeignKept)
                                     << QStringList{"dst/", "dst/mine=M", "keep/"};
    QTest::newRow("own file deep inside") << QStringList{"+dst/sub/deep/mine=M"} << int(kForeignKept)
                                          << QStringList{"dst/", "dst/sub/", "dst/sub/deep/", "dst/sub/deep/mine=M", "keep/"};
    QTest::newRow("copied file replaced") << QStringList{"-dst/a", "+dst/a=mine"} << int(kForeignKept)
                                          << QStringList{"dst/", "dst/a=mine", "keep/"};
    QTest::newRow("copy replaced") << QStringList{"-dst", "+dst/a=mine"} << int(kReplacedSince)
                                   << QStringList{"dst/", "dst/a=mine", "keep/"};
    QTest::newRow("copy renamed, own folder in its place")
        << QStringList{"dst>moved", "+dst/"} << int(kReplacedSince)
        << QStringList{"dst/", "keep/", "moved/", "moved/.h=H", "moved/a=A", "moved/l->moved/a", "moved/out->outside",
                       "moved/sub/", "moved/sub/b=B", "moved/sub/deep/"};
    // The copied sub-folder moved aside and a link put in its place: the walk
    // does not follow the link, so the moved files stay.
    QTest::newRow("link in place of a sub-folder") << QStringList{"dst/sub>keep/sub", "+dst/sub->../keep/sub"}
                                                   << int(kForeignKept)
                                                   << QStringList{"dst/", "dst/sub->keep/sub", "keep/", "keep/sub/",
                                                                  "keep/sub/b=B", "keep/sub/deep/"};
}

void TestFolderTree::removeMade()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), kSource + QStringList{"keep/"}));
    CMadeEntries stMade;
    QCOMPARE(copyTree("src", "dst", always, &stMade), 0);
    QCOMPARE(stMade.size(), 8);
    QFETCH(QStringList, between);
    for (const QString &szStep : between) {
        if (szStep.startsWith('+'))
            QVERIFY(TestFiles::makeTree(m_dir->path(), {szStep.mid(1)}));
        else if (szStep.startsWith('-'))
            QVERIFY(QFileInfo(path(szStep.mid(1))).isDir() ? QDir(path(szStep.mid(1))).removeRecursively()
                                                           : QFile::remove(path(szStep.mid(1))));
        else
            QVERIFY(QDir().rename(path(szStep.section('>', 0, 0)), path(szStep.section('>', 1))));
    }
    const QStringList stSource = TestFiles::tree(path("src"));

    QTEST(removeTree(QStringLiteral("dst"), stMade), "code");
    QStringList stLeft;
    for (const QString &szEntry : TestFiles::tree(m_dir->path())) {
        if (!szEntry.startsWith("src/") && !szEntry.startsWith("outside/"))
            stLeft << szEntry;
    }
    QTEST(stLeft, "left");
    QCOMPARE(TestFiles::tree(path("src")), stSource);
    QCOMPARE(TestFiles::read(path("outside/o")), QByteArray("O"));
}

void TestFolderTree::undecodablePaths()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"plain/a=A"}));
    const QByteArray szGbk("\xb0\xa1");
    const QString szRead = QFile::decodeName(szGbk);
    QVERIFY(TestFiles::writeRawName(m_dir->path(), szGbk, "G"));
    // A name that holds the replacement character in valid UTF-8 is an ordinary one.
    QVERIFY(TestFiles::write(path("lit" + szRead), "L"));
    CUndecodablePaths stPaths;
    QVERIFY(!stPaths.contains(path("plain/a")));
    QVERIFY(!stPaths.contains(path("lit" + szRead)));
    QVERIFY(stPaths.contains(path(szRead)));
    // Below an undecodable folder, and in a folder that cannot be listed.
    QVERIFY(stPaths.contains(path(szRead + "/x")));
    QVERIFY(stPaths.contains(path("none/" + szRead)));
    // Its look-alike in valid UTF-8 beside it cannot be told from it.
    QVERIFY(TestFiles::writeRawName(m_dir->path(), szRead.toUtf8(), "U"));
    CUndecodablePaths stAgain;
    QVERIFY(stAgain.contains(path(szRead)));
}

void TestFolderTree::entryStatus()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"a=A", "d/"}));
    QVERIFY(QFile::link(path("a"), path("link")));
    QFile file(path("a"));
    QVERIFY(file.open(QIODevice::ReadWrite));
    // Summer and winter moments, where local offsets may differ.
    for (const QDateTime &dtWrite : {QDateTime(QDate(2021, 7, 1), QTime(12, 30, 15)),
                                     QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))}) {
        QVERIFY(file.setFileTime(dtWrite, QFileDevice::FileModificationTime));
        // A link is looked through to its file.
        for (const char *szName : {"a", "link"}) {
            CEntryStatus stStatus;
            QCOMPARE(fileSystem().entryStatus(path(szName), stStatus), 0);
            const QFileInfo info(path("a"));
            QCOMPARE(stStatus.kind, EmEntryKind::File);
            QCOMPARE(stStatus.lastWrite, dtWrite);
            QCOMPARE(stStatus.lastWrite.toString(Qt::ISODate).left(19), dtWrite.toString(Qt::ISODate).left(19));
            QCOMPARE(stStatus.lastAccess, info.lastRead());
            QCOMPARE(stStatus.creation, info.birthTime());
        }
    }
    CEntryStatus stStatus;
    QCOMPARE(fileSystem().entryStatus(path("d"), stStatus), 0);
    QCOMPARE(stStatus.kind, EmEntryKind::Folder);
    QVERIFY(QFile::link(path("none"), path("dangling")));
    for (const char *szName : {"none", "dangling"}) {
        QCOMPARE(fileSystem().entryStatus(path(szName), stStatus), 2);
        QCOMPARE(stStatus.kind, EmEntryKind::None);
        QVERIFY(stStatus.lastWrite.isNull());
    }
}

QTEST_MAIN(TestFolderTree)
#include "tst_foldertree.moc"
