#include "FileSystem.h"
#include "FolderTree.h"
#include "IFileSystem.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Copying and deleting folder trees without following links, on real folders.
class TestFolderTree : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void copy_data();
    void copy();
    void copySkipsSpecialFiles();
    void copyStops();
    void remove_data();
    void remove();
    void removeStops();
    void entryStatus();

private:
    QString path(const QString &szRelative) const { return m_dir->filePath(szRelative); }
    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {
bool always() { return true; }
const QStringList kSource{"src/a=A", "src/.h=H", "src/sub/b=B", "src/sub/deep/", "src/l->a",
                          "src/out->../outside", "outside/o=O"};
} // namespace

void TestFolderTree::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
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
    QTest::newRow("target appears after the look") << "outside" << "entryKind" << 0 << 183 << QStringList{"o=O"};
    QTest::newRow("target inside source") << "src/sub/dst" << "" << 0 << int(kTargetInsideSource) << QStringList{};
    QTest::newRow("target is source") << "src" << "" << 0 << 183 << QStringList{};
    QTest::newRow("target through a link into source") << "lnk/dst" << "" << 0 << int(kTargetInsideSource) << QStringList{};
    QTest::newRow("file fails") << "dst" << "copyFile" << 5 << 5 << QStringList{};
    QTest::newRow("folder fails") << "dst" << "makeDir" << 5 << 82 << QStringList{};
    QTest::newRow("link fails") << "dst" << "makeLink" << 32 << 32 << QStringList{};
    QTest::newRow("target cannot be made") << "dst" << "makePath" << 5 << 82 << QStringList{};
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

    QTEST(copyFolderTree(path("src"), path(target), always), "code");
    // The source and what lies beside it never change.
    QCOMPARE(TestFiles::tree(path("src")), stSource);
    QCOMPARE(TestFiles::read(path("outside/o")), QByteArray("O"));
    if ((failOperation.isEmpty() || !copied.isEmpty()) && QFileInfo(path(target)).isDir() && target != "src") {
        // Links keep their own target text, so a relative one points beside the copy.
        QCOMPARE(TestFiles::tree(path(target)), copied);
        QCOMPARE(QFileInfo(path(target + "/out")).isSymLink(), target == "dst");
    }
    if (QTest::currentDataTag() == QLatin1String("target inside source")
        || QTest::currentDataTag() == QLatin1String("target through a link into source"))
        QVERIFY(!QFileInfo::exists(path("src/sub/dst")) && !QFileInfo::exists(path("src/dst")));
}

void TestFolderTree::copySkipsSpecialFiles()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A"}));
    QVERIFY(TestFiles::makeFifo(path("src/pipe")));
    // Opening the pipe would block the copy for good.
    QCOMPARE(copyFolderTree(path("src"), path("dst"), always), 0);
    QCOMPARE(QDir(path("dst")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot), QStringList{"a"});
    QCOMPARE(TestFiles::read(path("dst/a")), QByteArray("A"));
}

void TestFolderTree::copyStops()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/b=B"}));
    int nAsked = 0;
    const auto fnKeepGoing = [&nAsked]() { return ++nAsked <= 1; };
    QCOMPARE(copyFolderTree(path("src"), path("dst"), fnKeepGoing), 1223);
    // What was copied stays; the source is untouched.
    QCOMPARE(QDir(path("dst")).entryList(QDir::Files).size(), 1);
    QCOMPARE(TestFiles::tree(path("src")), QStringList({"a=A", "b=B"}));
}

void TestFolderTree::remove_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("failOperation");
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left"); // whole tree afterwards

    const QStringList outside{"outside/", "outside/o=O"};
    QTest::newRow("tree with links") << "src" << "" << 0 << outside;
    QTest::newRow("link to a folder") << "lnk" << "" << 0 << outside + QStringList{"src/", "src/a=A"};
    QTest::newRow("missing") << "none" << "" << 0 << outside + QStringList{"src/", "src/a=A"};
    QTest::newRow("a file") << "src/a" << "" << -1 << outside + QStringList{"src/", "src/a=A"};
    QTest::newRow("file not deleted") << "src" << "deleteFile" << -1 << outside + QStringList{"src/", "src/a=A"};
}

void TestFolderTree::remove()
{
    QFETCH(QString, target);
    QFETCH(QString, failOperation);
    QFETCH(QStringList, left);
    const bool blTree = target == "src" && failOperation.isEmpty();
    QVERIFY(TestFiles::makeTree(m_dir->path(), blTree ? kSource : QStringList{"src/a=A", "outside/o=O"}));
    if (!blTree)
        QVERIFY(TestFiles::makeTree(m_dir->path(), {"lnk->src"}));
    CFakeFileSystem fake;
    if (!failOperation.isEmpty())
        fake.failWith(failOperation, "/src/a", 5);

    QTEST(removeFolderTree(path(target), always), "code");
    QStringList stLeft = TestFiles::tree(m_dir->path());
    stLeft.removeAll("lnk->src");
    QCOMPARE(stLeft, left);
}

void TestFolderTree::removeStops()
{
    QVERIFY(TestFiles::makeTree(m_dir->path(), {"src/a=A", "src/b=B"}));
    int nAsked = 0;
    const auto fnKeepGoing = [&nAsked]() { return ++nAsked <= 1; };
    QCOMPARE(removeFolderTree(path("src"), fnKeepGoing), -1);
    QCOMPARE(QDir(path("src")).entryList(QDir::Files).size(), 1);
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
