#include "CLinuxFileSystem.h"
#include "ClashNames.h"
#include "DirEntries.h"
#include "EntryId.h"
#include "FileDeletion.h"
#include "FileIcons.h"
#include "FileNames.h"
#include "FileTimes.h"
#include "FileSystem.h"
#include "RandomText.h"
#include "WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/CPoorDiskFileSystem.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <memory>
#include <utility>

namespace {

// A disk without the no-replace rename (FAT and exFAT through FUSE), and without
// hard links when asked, installed while it lives: somebody saves a file of their
// own over the name the moment it is renamed aside, and again the moment it is
// linked back (or the link is refused), once each way.
class CRacedAsideFileSystem : public CLinuxFileSystem
{
public:
    CRacedAsideFileSystem(const QString &szRaced, bool blHardLinks)
        : m_raced(szRaced)
        , m_lpPrevious(setFileSystem(this))
        , m_hardLinks(blHardLinks)
    {
    }
    ~CRacedAsideFileSystem() override { setFileSystem(m_lpPrevious); }

protected:
    // The disk has no such rename through descriptors either; the way by paths
    // that follows it is where the other program acts.
    int renameNoReplaceIn(int, const QByteArray &, int, const QByteArray &) override
    {
        errno = EINVAL;
        return -1;
    }
    int renameNoReplace(const QByteArray &, const QByteArray &) override { return refused(); }
    int renameInFolder(int, const QByteArray &, const QByteArray &) override { return refused(); }
    int linkEntry(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst) override
    {
        if (!m_hardLinks) {
            if (std::exchange(m_nLinkRaces, m_nLinkRaces + 1) == 0)
                saveTheirs("theirs again");
            errno = EPERM;
            return -1;
        }
        const int nResult = CLinuxFileSystem::linkEntry(fdSrcDir, szSrc, fdDstDir, szDst);
        if (std::exchange(m_nLinkRaces, m_nLinkRaces + 1) == 0)
            saveTheirs("theirs again");
        return nResult;
    }

private:
    int refused()
    {
        if (std::exchange(m_nRenameRaces, m_nRenameRaces + 1) == 0)
            saveTheirs("theirs");
        errno = EINVAL;
        return -1;
    }
    void saveTheirs(const QByteArray &szData) const
    {
        TestFiles::write(m_raced + ".new", szData);
        QFile::remove(m_raced);
        QFile::rename(m_raced + ".new", m_raced);
    }

    QString m_raced;
    IFileSystem *m_lpPrevious;
    bool m_hardLinks;
    int m_nRenameRaces = 0;
    int m_nLinkRaces = 0;
};

// Somebody saves a file of their own under the name of an entry the undo has
// just set aside (looked at there).
class CNameTakenAsideFileSystem : public CFakeFileSystem
{
public:
    CNameTakenAsideFileSystem(const QString &szName, IFileSystem *lpBelow)
        : CFakeFileSystem(lpBelow)
        , m_name(szName)
    {
    }
    // The removal acts in the folder held.
    int removeIfProvenIn(const CHeldFolder &stIn, const QString &szName, const QString &szTag,
                         const AsideProof &fnProve, QString *lpLeftAt, bool *lpTaken) override
    {
        const auto fnTakenFirst = [this, &fnProve](const CAsideEntry &stAside) {
            TestFiles::write(m_name, "theirs");
            return fnProve(stAside);
        };
        return CFakeFileSystem::removeIfProvenIn(stIn, szName, szTag, fnTakenFirst, lpLeftAt, lpTaken);
    }

private:
    QString m_name;
};

} // namespace

class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lineBreaks_data();
    void lineBreaks();
    void bounded_data();
    void bounded();
    void randomText_data();
    void randomText();
    void validName_data();
    void validName();
    void safeNewName_data();
    void safeNewName();
    void numberedTarget_data();
    void numberedTarget();
    void listing_data();
    void listing();
    void listingOrder();
    void fileTimes_data();
    void fileTimes();
    void readOnlyFileDeleted();
    void removalRaced_data();
    void removalRaced();
    void icons_data();
    void icons();
};

void TestFileUtils::initTestCase()
{
    // A zone away from UTC, so that reading a time's fields as local time shows.
    qputenv("TZ", "Asia/Shanghai");
    QCOMPARE(QDateTime(QDate(2015, 3, 4), QTime(0, 0)).offsetFromUtc(), 8 * 3600);
}

void TestFileUtils::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "a b" << "a b";
    QTest::newRow("lf") << "a\nb" << "a b";
    QTest::newRow("crlf is one blank") << "a\r\nb" << "a b";
    QTest::newRow("two lf") << "\n\n" << "  ";
    QTest::newRow("lone cr kept") << "a\rb" << "a\rb";
    // A table pasted from a sheet: its cells are tab-separated.
    QTest::newRow("tab") << "a\tb" << "a b";
    QTest::newRow("table rows") << "a\tb\r\nc\td" << "a b c d";
}

void TestFileUtils::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(replaceLineBreaks(text), expected);
}

void TestFileUtils::bounded_data()
{
    QTest::addColumn<int>("lowest");
    QTest::addColumn<int>("highest");
    QTest::newRow("0..1 is 0") << 0 << 1;
    QTest::newRow("negative") << -5 << 3;
    QTest::newRow("whole int range") << std::numeric_limits<int>::min() << std::numeric_limits<int>::max();
    QTest::newRow("empty range") << 7 << 7;
}

void TestFileUtils::bounded()
{
    QFETCH(int, lowest);
    QFETCH(int, highest);
    QSet<int> stSeen;
    for (int i = 0; i < 2000; ++i) {
        const int v = randomBounded(lowest, highest);
        if (highest > lowest) {
            QVERIFY(v >= lowest);
            QVERIFY(v < highest);
        } else {
            QCOMPARE(v, lowest);
        }
        stSeen.insert(v);
    }
    // Small ranges are covered whole: every value can come out.
    if (qint64(highest) - lowest <= 8)
        QCOMPARE(stSeen.size(), int(qMax<qint64>(1, qint64(highest) - lowest)));
    for (int i = 0; i < 100; ++i)
        QVERIFY(randomBounded(10) >= 0 && randomBounded(10) < 10);
}

void TestFileUtils::randomText_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("digits");
    QTest::newRow("letters only") << 4000 << false;
    QTest::newRow("with digits") << 4000 << true;
    QTest::newRow("zero") << 0 << true;
    QTest::newRow("negative") << -3 << false;
}

void TestFileUtils::randomText()
{
    QFETCH(int, length);
    QFETCH(bool, digits);
    const QString sz = randomString(length, digits);
    QCOMPARE(sz.size(), qMax(0, length));
    int nUpper = 0, nLower = 0, nDigit = 0;
    for (const QChar ch : sz) {
        if (ch >= 'A' && ch <= 'Z')
            ++nUpper;
        else if (ch >= 'a' && ch <= 'z')
            ++nLower;
        else if (ch >= '0' && ch <= '9')
            ++nDigit;
        else
            QFAIL("character outside the classes");
    }
    if (!digits)
        QCOMPARE(nDigit, 0);
    if (length >= 4000) {
        // Each allowed class is equally likely: roughly a half or a third each.
        const int nClasses = digits ? 3 : 2;
        const int nExpected = length / nClasses;
        for (int n : {nUpper, nLower})
            QVERIFY2(qAbs(n - nExpected) < nExpected / 5, qPrintable(QString::number(n)));
        if (digits)
            QVERIFY(qAbs(nDigit - nExpected) < nExpected / 5);
    }
}

void TestFileUtils::validName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reserved");
    QTest::addColumn<bool>("trailing");
    QTest::addColumn<bool>("length");
    QTest::addColumn<bool>("valid");
    QTest::newRow("plain") << "a.txt" << true << true << true << true;
    QTest::newRow("empty") << "" << false << false << false << false;
    QTest::newRow("colon") << "a:b" << false << false << false << false;
    QTest::newRow("tab") << "a\tb" << false << false << false << false;
    QTest::newRow("nul") << QString(QChar(0)) + "a" << false << false << false << false;
    for (const char *sz : {"/", "\\", "<", ">", "\"", "|", "?", "*"})
        QTest::newRow(sz) << QString("x%1y").arg(sz) << false << false << false << false;
    QTest::newRow("aux checked") << "aux" << true << false << false << false;
    QTest::newRow("aux unchecked") << "aux" << false << false << false << true;
    QTest::newRow("lpt9") << "Lpt9" << true << false << false << false;
    QTest::newRow("com0") << "COM0" << true << false << false << false;
    QTest::newRow("con.txt passes") << "con.txt" << true << false << false << true;
    QTest::newRow("com10 passes") << "com10" << true << false << false << true;
    QTest::newRow("trailing blank checked") << "a " << false << true << false << false;
    QTest::newRow("trailing blank unchecked") << "a " << false << false << false << true;
    QTest::newRow("260 units") << QString(260, 'a') << false << false << true << true;
    QTest::newRow("261 units") << QString(261, 'a') << false << false << true << false;
    QTest::newRow("261 unchecked") << QString(261, 'a') << false << false << false << true;
    // Measured in upper case: "\u00df" becomes "SS" and U+0390 three units.
    QTest::newRow("260 units, 261 in upper case") << QString(259, 'a') + QChar(0x00df) << false << false << true << false;
    QTest::newRow("ligature, 260 in upper case") << QString(258, 'a') + QChar(0xfb01) << false << false << true << true;
    QTest::newRow("short name tripled in upper case") << QString(87, QChar(0x0390)) << false << false << true << false;
    QTest::newRow("short name within in upper case") << QString(86, QChar(0x0390)) << false << false << true << true;
    QTest::newRow("chinese") << QString::fromUtf8("文件 1.txt") << true << true << true << true;
}

void TestFileUtils::validName()
{
    QFETCH(QString, name);
    QFETCH(bool, reserved);
    QFETCH(bool, trailing);
    QFETCH(bool, length);
    QFETCH(bool, valid);
    QCOMPARE(isValidFileName(name, reserved, trailing, length), valid);
}

void TestFileUtils::safeNewName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("safe");
    QTest::newRow("plain") << "a.txt" << true;
    QTest::newRow("leading dot") << ".hidden" << true;
    QTest::newRow("trailing dot") << "a." << true;
    QTest::newRow("trailing blank") << "a " << true;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("three dots") << "..." << false;
    QTest::newRow("reserved") << "nul" << false;
    QTest::newRow("separator") << "../a" << false;
    QTest::newRow("260 units") << QString(260, 'a') << true;
    // The length is the target file system's to judge, in bytes (NameLimits).
    QTest::newRow("261 units") << QString(261, 'a') << true;
    QTest::newRow("empty") << "" << false;
    // Half of a UTF-16 pair has no UTF-8 form; a whole pair is one character.
    const QChar high(0xd83d), low(0xde00);
    QTest::newRow("lone high half") << QString("a") + high + "b" << false;
    QTest::newRow("lone low half") << QString("a") + low + "b" << false;
    QTest::newRow("high half at the end") << QString("a.txt") + high << false;
    QTest::newRow("low half first") << QString(low) + "a.txt" << false;
    QTest::newRow("pair reversed") << QString("a") + low + high + "b" << false;
    QTest::newRow("two high halves") << QString("a") + high + high + low << false;
    QTest::newRow("pair (emoji)") << QString("a") + high + low + "b.txt" << true;
    QTest::newRow("pair alone") << QString(high) + low << true;
}

void TestFileUtils::safeNewName()
{
    QFETCH(QString, name);
    QFETCH(bool, safe);
    QCOMPARE(isSafeNewName(name), safe);
}

void TestFileUtils::numberedTarget_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<QStringList>("taken");   // paths the probe calls taken
    QTest::addColumn<QString>("failing");     // the path the probe fails on
    QTest::addColumn<QString>("expected");    // empty: nothing found
    QTest::newRow("first free") << "/d" << "a" << "txt" << qint64(1) << QStringList() << QString() << "/d/a(1).txt";
    QTest::newRow("skips taken") << "/d/" << "a" << "" << qint64(3) << QStringList{"/d/a(3)", "/d/a(4)"} << QString()
                                 << "/d/a(5)";
    QTest::newRow("percent kept") << "/d" << "50%2 off" << "%1" << qint64(1) << QStringList() << QString()
                                  << "/d/50%2 off(1).%1";
    QTest::newRow("failure ends") << "/d" << "a" << "txt" << qint64(1) << QStringList{"/d/a(1).txt"} << "/d/a(2).txt"
                                  << QString();
}

void TestFileUtils::numberedTarget()
{
    QFETCH(QString, folder);
    QFETCH(QString, base);
    QFETCH(QString, suffix);
    QFETCH(qint64, first);
    QFETCH(QStringList, taken);
    QFETCH(QString, failing);
    QFETCH(QString, expected);
    QStringList stAsked;
    const NumberedTarget stFound =
        findNumberedTarget(folder, base, suffix, first, [&](const QString &szPath) {
            stAsked << szPath;
            if (szPath == failing)
                return EmPathProbe::Failed;
            return taken.contains(szPath) ? EmPathProbe::Taken : EmPathProbe::Free;
        });
    QCOMPARE(stFound.path, expected);
    QCOMPARE(stFound.found(), !expected.isEmpty());
    QCOMPARE(stAsked.size(), taken.size() + 1);
    if (stFound.found()) {
        QCOMPARE(stFound.number, first + taken.size());
        QCOMPARE(stFound.name, joinSuffix(stFound.baseName, suffix));
        QVERIFY(stFound.path.endsWith('/' + stFound.name));
    }
}

// Tree used by the listing tests:
//   f1, .hidden, d1/{f2, d2/{f3}}, .hd/{f4}, link-to-d1 -> d1, link-to-f1 -> f1,
//   loop/{back -> ..}, fifo, dangling -> nowhere
static void makeTree(const QString &szRoot)
{
    QDir dir(szRoot);
    auto touch = [&](const QString &szRel) { QVERIFY(TestFiles::write(dir.filePath(szRel), szRel.toUtf8())); };
    QVERIFY(dir.mkpath("d1/d2"));
    QVERIFY(dir.mkpath(".hd"));
    QVERIFY(dir.mkpath("loop"));
    touch("f1");
    touch(".hidden");
    touch("d1/f2");
    touch("d1/d2/f3");
    touch(".hd/f4");
    QVERIFY(QFile::link(dir.filePath("d1"), dir.filePath("link-to-d1")));
    QVERIFY(QFile::link(dir.filePath("f1"), dir.filePath("link-to-f1")));
    QVERIFY(QFile::link("..", dir.filePath("loop/back")));
    QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("dangling")));
    QVERIFY(TestFiles::makeFifo(dir.filePath("fifo")));
}

static QStringList relativeNames(const QString &szRoot, const QStringList &stList)
{
    QStringList stNames;
    const QDir dir(szRoot);
    for (const QString &szPath : stList)
        stNames << dir.relativeFilePath(szPath);
    stNames.sort();
    return stNames;
}

void TestFileUtils::listing_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<bool>("files");
    QTest::addColumn<bool>("folders");
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("files flat") << "" << true << false << false
                                << QStringList{".hidden", "f1", "link-to-f1"};
    QTest::newRow("folders flat") << "" << false << true << false
                                  << QStringList{".hd", "d1", "link-to-d1", "loop"};
    QTest::newRow("neither flat") << "" << false << false << false
                                  << QStringList{".hd", ".hidden", "d1", "f1", "link-to-d1",
                                                 "link-to-f1", "loop"};
    QTest::newRow("files recursive") << "" << true << false << true
                                     << QStringList{".hd/f4", ".hidden", "d1/d2/f3", "d1/f2", "f1",
                                                    "link-to-f1"};
    QTest::newRow("folders recursive")
        << "" << false << true << true
        << QStringList{".hd", "d1", "d1/d2", "link-to-d1", "loop", "loop/back"};
    QTest::newRow("both asked") << "" << true << true << true << QStringList{};
    QTest::newRow("file path") << "f1" << true << false << true << QStringList{};
    QTest::newRow("missing path") << "nope" << true << false << false << QStringList{};
}

void TestFileUtils::listing()
{
    QFETCH(QString, start);
    QFETCH(bool, files);
    QFETCH(bool, folders);
    QFETCH(bool, recursive);
    QFETCH(QStringList, expected);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    makeTree(tmp.path());
    const QStringList stList = listDirEntries(tmp.filePath(start), files, folders, recursive);
    QCOMPARE(relativeNames(tmp.path(), stList), expected);
    for (const QString &szPath : stList) {
        const QFileInfo st(szPath);
        QVERIFY(st.isAbsolute());
        if (st.isFile() && !st.isSymLink()) {
            QCOMPARE(QString::fromUtf8(TestFiles::read(st.absoluteFilePath())),
                     QDir(tmp.path()).relativeFilePath(st.absoluteFilePath()));
        }
    }
}

void TestFileUtils::listingOrder()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    makeTree(tmp.path());
    // Own entries first, then each sub-folder's, depth first.
    const QStringList stNames = [&] {
        QStringList st;
        const QDir dir(tmp.path());
        for (const QString &szPath : listDirEntries(tmp.path(), true, false, true))
            st << dir.relativeFilePath(szPath);
        return st;
    }();
    QCOMPARE(stNames.size(), 6);
    const int nLastOwn = qMax(stNames.indexOf("f1"), qMax(stNames.indexOf(".hidden"), stNames.indexOf("link-to-f1")));
    QVERIFY(nLastOwn < 3);
    QCOMPARE(stNames.indexOf("d1/d2/f3"), stNames.indexOf("d1/f2") + 1);
}

void TestFileUtils::fileTimes_data()
{
    QTest::addColumn<QDateTime>("write");
    QTest::addColumn<QDateTime>("access");
    QTest::addColumn<QDateTime>("expectedWrite"); // null: unchanged
    QTest::addColumn<QDateTime>("expectedAccess");

    const QDate d(2015, 3, 4);
    const QDateTime dtLocal(d, QTime(10, 20, 30), Qt::LocalTime);
    QTest::newRow("write only, milliseconds dropped")
        << QDateTime(d, QTime(10, 20, 30, 999), Qt::LocalTime) << QDateTime() << dtLocal << QDateTime();
    QTest::newRow("fields of a UTC time read as local")
        << QDateTime(d, QTime(10, 20, 30), Qt::UTC) << QDateTime() << dtLocal << QDateTime();
    QTest::newRow("access only") << QDateTime() << dtLocal << QDateTime() << dtLocal;
    QTest::newRow("both") << dtLocal.addDays(-1) << dtLocal << dtLocal.addDays(-1) << dtLocal;
    // Clocks here went from 02:00 to 03:00 on 1988-04-17: 02:30 never showed, yet it is
    // a time the user asked for and must be set, not skipped as absent.
    QTest::newRow("time skipped by the clock change")
        << QDateTime(QDate(1988, 4, 17), QTime(2, 30), Qt::LocalTime) << QDateTime()
        << QDateTime(QDate(1988, 4, 17), QTime(3, 30), Qt::LocalTime) << QDateTime();
    // On 1988-09-11 clocks went back from 02:00 to 01:00: 01:30 showed twice. A time
    // read from the disk (as an undo writes back) names one of them and must keep it.
    for (const int nOffsetHours : {9, 8}) {
        const QDateTime dtRepeated =
            QDateTime(QDate(1988, 9, 11), QTime(1, 30), Qt::OffsetFromUTC, nOffsetHours * 3600).toLocalTime();
        QTest::addRow("hour repeated by the clock change, UTC+%d", nOffsetHours)
            << dtRepeated << dtRepeated << dtRepeated << dtRepeated;
    }
}

void TestFileUtils::fileTimes()
{
    QFETCH(QDateTime, write);
    QFETCH(QDateTime, access);
    QFETCH(QDateTime, expectedWrite);
    QFETCH(QDateTime, expectedAccess);
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("f");
    QVERIFY(TestFiles::write(szPath, "keep"));
    const QFileInfo fiBefore(szPath);
    QCOMPARE(setFileTimes(szPath, QDateTime(), write, access), 0);
    const QFileInfo fiAfter(szPath);
    QCOMPARE(fiAfter.lastModified(), expectedWrite.isNull() ? fiBefore.lastModified() : expectedWrite);
    QCOMPARE(fiAfter.lastRead(), expectedAccess.isNull() ? fiBefore.lastRead() : expectedAccess);
    QCOMPARE(fiAfter.birthTime(), fiBefore.birthTime());
    QCOMPARE(TestFiles::read(szPath), QByteArray("keep"));
    // A creation time other than the present one is refused and changes nothing.
    QCOMPARE(setFileTimes(szPath, QDateTime(QDate(1999, 1, 1), QTime(0, 0)), QDateTime::currentDateTime(), QDateTime()),
             int(WinError::NotSupported));
    QCOMPARE(QFileInfo(szPath).lastModified(), fiAfter.lastModified());
}

// Removing a file takes the right to write its folder, not the file.
void TestFileUtils::readOnlyFileDeleted()
{
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("ro");
    QVERIFY(TestFiles::write(szPath, "x"));
    QVERIFY(QFile::setPermissions(szPath, QFile::ReadOwner | QFile::ReadGroup));
    CEntryId id;
    QCOMPARE(CLinuxFileSystem().madeEntryId(szPath, id), 0);
    QCOMPARE(deleteIfStill(szPath, id, CBytesProof()), 0);
    QVERIFY(!QFileInfo::exists(szPath));
    QCOMPARE(deleteIfStill(szPath, id, CBytesProof()), 2);
    QCOMPARE(TestFiles::tree(tmp.path()), QStringList());
}

void TestFileUtils::icons_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("empty") << "";
    QTest::newRow("extension") << "txt";
    QTest::newRow("dotted extension") << ".png";
    QTest::newRow("whole name") << "a.pdf";
    QTest::newRow("unknown extension") << "zz9qq";
}

void TestFileUtils::icons()
{
    QFETCH(QString, name);
    const QPixmap pm = fileTypeIcon(name);
    QVERIFY(!pm.isNull());
    QCOMPARE(pm.size(), QSize(32, 32));
    QVERIFY(!folderIcon().isNull());
    QVERIFY(!shell32Icon(1).isNull());
    QVERIFY(shell32Icon(2).isNull());
    // The stand-in document is drawn, not blank.
    const QImage img = shell32Icon(1).toImage();
    QVERIFY(img.pixelColor(16, 16).alpha() > 0);
    QCOMPARE(img.pixelColor(0, 0).alpha(), 0);
}

void TestFileUtils::removalRaced_data()
{
    QTest::addColumn<bool>("edited"); // the copy, since the run
    // The disk has no no-replace rename and somebody saves over the name as the
    // copy goes aside and comes back (CRacedAsideFileSystem), or takes its name
    // once it is aside (CNameTakenAsideFileSystem), or nobody races.
    QTest::addColumn<QString>("race");
    QTest::addColumn<bool>("poorDisk"); // neither the no-replace rename nor hard links
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("left");

    // The user saves a file over the copy's name as it goes, and again as theirs
    // is linked back: theirs stays under its name, and nothing of the program's
    // (a second name of their file) beside it.
    QTest::newRow("replaced, no no-replace rename")
        << false << "raced" << false << int(WinError::EntryReplaced) << QStringList{"a02=theirs again"};
    // Where the way back is refused too, their second save takes the name first:
    // their first stays aside, and the answer says so.
    QTest::newRow("replaced, no no-replace rename, no hard links")
        << false << "raced, no links" << false << int(WinError::EntryKeptAside)
        << QStringList{"a02=theirs again", "a02~velmo-undo-*=theirs"};
    // Edited, and its name taken while it is aside: it stays there, and the answer
    // says so, not that it was left untouched in its place.
    QTest::newRow("edited, name taken while aside")
        << true << "taken" << false << int(WinError::EntryKeptAside)
        << QStringList{"a02=theirs", "a02~velmo-undo-*=edited"};
    QTest::newRow("edited, name taken while aside, no no-replace rename, no hard links")
        << true << "taken" << true << int(WinError::EntryKeptAside)
        << QStringList{"a02=theirs", "a02~velmo-undo-*=edited"};
    // Nobody took its name: it goes back under it, whatever the disk offers, and
    // the answer says it changed, not that another file took its name.
    QTest::newRow("edited, no no-replace rename, no hard links")
        << true << "" << true << int(WinError::EntryChanged) << QStringList{"a02=edited"};
}

// A copy's removal by the undo, raced by the user.
void TestFileUtils::removalRaced()
{
    QFETCH(bool, edited);
    QFETCH(QString, race);
    QFETCH(bool, poorDisk);
    QTemporaryDir tmp;
    const QString szPath = tmp.filePath("a02");
    QVERIFY(TestFiles::write(szPath, "copy"));
    CEntryId id;
    QCOMPARE(CLinuxFileSystem().madeEntryId(szPath, id), 0);
    if (edited)
        QVERIFY(TestFiles::write(szPath, "edited"));
    std::unique_ptr<CPoorDiskFileSystem> lpPoor;
    if (poorDisk) {
        lpPoor = std::make_unique<CPoorDiskFileSystem>();
        lpPoor->noReplaceRename = false;
        lpPoor->hardLinks = false;
    }
    std::unique_ptr<IFileSystem> lpFs;
    if (race.startsWith("raced"))
        lpFs = std::make_unique<CRacedAsideFileSystem>(szPath, race == "raced");
    else if (race == "taken")
        lpFs = std::make_unique<CNameTakenAsideFileSystem>(szPath, lpPoor.get());
    QTEST(deleteIfStill(szPath, id, CBytesProof()), "code");
    lpFs.reset();
    QStringList stTree = TestFiles::tree(tmp.path());
    stTree.replaceInStrings(QRegularExpression("~velmo-undo-[0-9a-z]+"), "~velmo-undo-*");
    QTEST(stTree, "left");
}

QTEST_MAIN(TestFileUtils)
#include "tst_fileutils.moc"
