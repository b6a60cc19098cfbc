/*
 * Runs FileInfoParser on real temporary folders and checks the rows, record entries, counters,
 * running numbers and imported names a gathering leaves behind. One parser and one set of tables
 * serve the whole run, while init() gives every test and data row a fresh folder, empty rows and
 * reset records. The usual path is to create a tree, set the store's business type, call gather()
 * and compare the model with that type's record. The type has to be set first, because gather()
 * takes both its filters and its target table from it. Tests that interfere with a running
 * gathering drive the parser themselves and hold the record's mutex to keep it waiting.
 */
#include "CFileTable.h"
#include "ChineseConversions.h"
#include "FileInfoParser.h"
#include "OperParamStore.h"
#include "RuleFile.h"
#include "support/SheetFixtures.h"
#include "support/WorkerTestSupport.h"
#include "support/BusinessTypeRows.h"

#include <QDir>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorkerTestSupport;

// Gathering files and folders into a file table, on real folders.
class TestFileInfoParser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void countersAndFilters_data();
    void countersAndFilters();
    void ownEntriesBeforeSubFolders();
    void foldersListInNameOrder_data();
    void foldersListInNameOrder();
    void numbersAndRuleFileFollowNameOrder();
    void longFolderListsInNameOrder();
    void urlsAreInputs();
    void rowCells_data();
    void rowCells();
    void repeatedAcrossRequests();
    void runningNumbersContinue();
    void manyInputsKeepTheirOrder();
    void requestKeepsItsRulesAndFilters();
    void longestNames();
    void stopInEveryMode_data();
    void stopInEveryMode();
    void ruleFileByOrder();
    void ruleFileByMatch();
    void ruleFileOverflowGivesNoNames();

private:
    // Imports a one-sheet rule file of the rows given into the rename record.
    bool loadRuleFile(const QVector<QStringList> &stRows, EmRuleType emRuleType);
    // Releases the imported books and empties the rule data of the rename record. Tests that call
    // loadRuleFile() end with it, since init() does not call it.
    void forgetRuleFile();
    // Runs one gathering on the current business type and waits for its end.
    bool gather(const QString &szMode, const QStringList &stInputs, bool blRecursive = true);

    // The table of the store's current business type.
    static CFileTable &current() { return *operParamStore().currentTable(); }

    // Declared before m_parser, so it is destroyed after it: the tables outlive the parser that
    // fills them.
    QScopedPointer<CTestTables> m_tables;
    QScopedPointer<FileInfoParser> m_parser;
    // Replaced before every test, which also deletes the previous test's folder and its contents.
    QScopedPointer<QTemporaryDir> m_dir;
};

void TestFileInfoParser::initTestCase()
{
    registerFileInfoMetaTypes();
    m_tables.reset(new CTestTables);
    m_parser.reset(new FileInfoParser);
}

// Qt Test calls this before each test function and again before each data row, so no row sees the
// files or gathered entries of the row before. All business types are reset, not just the current
// one, because a test may touch the records of two types.
void TestFileInfoParser::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    for (const EmBusinessType nType : kBusinessTypes) {
        OperParam &rec = *operParamStore().param(nType);
        resetGatheredState(rec);
        rec.ruleFlags = RuleFlags();
        m_tables->model(nType).removeRows(0, m_tables->model(nType).rowCount());
    }
}

// Takes the filters from the current business type, starts the parser and blocks until it signals
// its end. It returns false when no end comes in time or when the end is signalled more than once,
// so callers wrap it in QVERIFY.
bool TestFileInfoParser::gather(const QString &szMode, const QStringList &stInputs, bool blRecursive)
{
    const EmBusinessType nType = operParamStore().businessType;
    // Watches the signal before parse() is called, so even a gathering that ends at once is
    // noticed.
    CWorkerSignal finished(m_parser.data(), &FileInfoParser::finished);
    // The parser is shared and an earlier test may have left it stopped with disableParse(), so
    // each run enables it again.
    m_parser->enableParse();
    m_parser->setExpandDirs(szMode == "expand");
    // Types that list folders drop files, and the other types drop folders. BusinessCreateFile is
    // the exception: its folders are not skipped.
    m_parser->setSkipDirs(!listsFolders(nType) && nType != BusinessCreateFile);
    m_parser->setSkipFiles(listsFolders(nType));
    m_parser->setRecursive(blRecursive);
    if (szMode == "dirs")
        m_parser->setParseDir(stInputs);
    else
        m_parser->setParseList(stInputs);
    m_parser->parse(current());
    if (!finished.waitFor())
        return false;
    // Done only after the end was signalled and before the caller looks at the record, whose
    // entries are compared next.
    takeOverRecord(current());
    return finished.count() == 1;
}

// Puts relative paths under the root and keeps their order. A path that already starts with a
// slash stays as it is, which lets a data row name the file system root itself.
static QStringList absolute(const QString &szRoot, const QStringList &stPaths)
{
    QStringList stResult;
    for (const QString &szPath : stPaths)
        stResult << (szPath.startsWith('/') ? szPath : QDir(szRoot).filePath(szPath));
    return stResult;
}

void TestFileInfoParser::countersAndFilters_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("tree");
    QTest::addColumn<QString>("mode"); // given, expand, dirs
    QTest::addColumn<bool>("recursive");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("rows"); // in any order
    // Parsed and skipped add up to the total in every row below. A repeated entry is also a parsed
    // one, so it is not added again.
    QTest::addColumn<QList<int>>("counts"); // parsed, skipped, repeated, total

    // In a tree, a trailing slash makes an empty folder, "->" makes a link, and parent folders
    // come with their contents. Here the folder and the missing path are both skipped: 1 parsed
    // plus 2 skipped gives 3.
    QTest::newRow("files: a file, a folder and a missing path")
        << 1 << QStringList{"a.txt", "d/"} << "given" << false << QStringList{"a.txt", "d", "missing"}
        << QStringList{"a.txt"} << QList<int>{1, 2, 0, 3};
    // The second mention is parsed too but gives no second row: parsed 2, repeated 1, total 2.
    QTest::newRow("files: the same file twice")
        << 1 << QStringList{"a.txt"} << "given" << false << QStringList{"a.txt", "a.txt"}
        << QStringList{"a.txt"} << QList<int>{2, 0, 1, 2};
    QTest::newRow("files: dropped folder expanded and recursed")
        << 1 << QStringList{"d/x.txt", "d/y.txt", "d/s/z.txt"} << "expand" << true << QStringList{"d"}
        << QStringList{"d/x.txt", "d/y.txt", "d/s/z.txt"} << QList<int>{3, 0, 0, 3};
    // Neither the expanded folder nor the sub-folder left alone is counted as skipped. Only x.txt
    // and y.txt enter the counters.
    QTest::newRow("files: dropped folder expanded, not recursed")
        << 1 << QStringList{"d/x.txt", "d/y.txt", "d/s/z.txt"} << "expand" << false << QStringList{"d"}
        << QStringList{"d/x.txt", "d/y.txt"} << QList<int>{2, 0, 0, 2};
    // The missing path is the one skipped entry. Hidden files are listed like the others.
    QTest::newRow("files: expansion keeps plain files and hidden ones")
        << 1 << QStringList{"d/.hidden", "d/x", "f.txt"} << "expand" << true << QStringList{"d", "f.txt", "gone"}
        << QStringList{"d/.hidden", "d/x", "f.txt"} << QList<int>{3, 1, 0, 4};
    QTest::newRow("folders: two folders and a file as given")
        << 2 << QStringList{"d1/", "d2/", "f.txt"} << "given" << false << QStringList{"d1", "d2", "f.txt"}
        << QStringList{"d1", "d2"} << QList<int>{2, 1, 0, 3};
    // The expanded folder gives no row of its own, and the file found inside it does not count as
    // skipped. Only entries of the wanted kind are counted in a listing, while a wrong kind given
    // directly does count.
    QTest::newRow("folders: expansion gives the sub-folders")
        << 2 << QStringList{"d/s1/", "d/s2/t/", "d/f.txt"} << "expand" << true << QStringList{"d"}
        << QStringList{"d/s1", "d/s2", "d/s2/t"} << QList<int>{3, 0, 0, 3};
    QTest::newRow("files: folder list recursed")
        << 1 << QStringList{"d/x.txt", "d/s/z.txt", "e/w.txt", "e/s/"} << "dirs" << true << QStringList{"d", "e"}
        << QStringList{"d/x.txt", "d/s/z.txt", "e/w.txt"} << QList<int>{3, 0, 0, 3};
    QTest::newRow("folders: folder list, not recursed")
        << 2 << QStringList{"d/s1/", "d/s2/t/", "d/f.txt"} << "dirs" << false << QStringList{"d"}
        << QStringList{"d/s1", "d/s2"} << QList<int>{2, 0, 0, 2};
    // One link leads back to the parent, so following it would enter the same folder over and
    // over. Such links are left out of the total as well.
    QTest::newRow("files: a folder link is not followed")
        << 1 << QStringList{"d/x.txt", "d/loop -> ..", "d/up -> ../e", "e/y.txt"} << "dirs" << true
        << QStringList{"d"} << QStringList{"d/x.txt"} << QList<int>{1, 0, 0, 1};
    // Both links become rows, but e/t behind d/up does not appear, which shows that listing a link
    // does not open it.
    QTest::newRow("folders: a folder link is listed, never entered")
        << 2 << QStringList{"d/s/", "d/loop -> ..", "d/up -> ../e", "e/t/"} << "dirs" << true
        << QStringList{"d"} << QStringList{"d/s", "d/loop", "d/up"} << QList<int>{3, 0, 0, 3};
    // The link is not expanded even in this mode. It stays a single folder entry, which the file
    // filter then skips, so e/y.txt never shows up.
    QTest::newRow("files: a dropped folder link is taken as a folder")
        << 1 << QStringList{"e/y.txt", "ln -> e"} << "expand" << true << QStringList{"ln"}
        << QStringList{} << QList<int>{0, 1, 0, 1};
    // The root is a real folder, yet it is skipped because there is no name to work on.
    QTest::newRow("folders: the root has no name")
        << 2 << QStringList{} << "given" << false << QStringList{"/"} << QStringList{} << QList<int>{0, 1, 0, 1};
    QTest::newRow("folders: empty path")
        << 2 << QStringList{} << "given" << false << QStringList{""} << QStringList{} << QList<int>{0, 1, 0, 1};
    QTest::newRow("files: empty path expanded")
        << 1 << QStringList{} << "expand" << true << QStringList{""} << QStringList{} << QList<int>{0, 1, 0, 1};
    QTest::newRow("file times: folder skipped")
        << 3 << QStringList{"a.txt", "d/"} << "given" << false << QStringList{"a.txt", "d"}
        << QStringList{"a.txt"} << QList<int>{1, 1, 0, 2};
    QTest::newRow("folder times: file skipped")
        << 4 << QStringList{"a.txt", "d/"} << "given" << false << QStringList{"a.txt", "d"}
        << QStringList{"d"} << QList<int>{1, 1, 0, 2};
    QTest::newRow("extract files: expanded")
        << 5 << QStringList{"d/a", "d/b/c"} << "expand" << true << QStringList{"d"}
        << QStringList{"d/a", "d/b/c"} << QList<int>{2, 0, 0, 2};
    QTest::newRow("extract folders: folder list")
        << 6 << QStringList{"d/a/", "d/b/c/"} << "dirs" << true << QStringList{"d"}
        << QStringList{"d/a", "d/b", "d/b/c"} << QList<int>{3, 0, 0, 3};
}

// Compares the four counters first, then the paths in the model and the keys in the record. Both
// sides are sorted, since order has its own tests, and the record must hold exactly the same paths
// as the rows.
void TestFileInfoParser::countersAndFilters()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QStringList, tree);
    QFETCH(QString, mode);
    QFETCH(bool, recursive);
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, rows);
    QFETCH(QList<int>, counts);
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, tree));
    operParamStore().businessType = type;

    // An empty path is passed on untouched. Joined to the root it would name the temporary folder,
    // and the empty input would no longer be tested.
    QVERIFY(gather(mode, inputs.first().isEmpty() ? inputs : absolute(szRoot, inputs), recursive));
    QCOMPARE(QList<int>({m_parser->parsedCount(), m_parser->skippedCount(), m_parser->repeatedCount(),
                         m_parser->totalCount()}),
             counts);
    QStringList stGot = modelPaths(*current().model());
    QStringList stWant = absolute(szRoot, rows);
    stGot.sort();
    stWant.sort();
    QCOMPARE(stGot, stWant);
    QStringList stKeys = operParamStore().param(type)->files.keys();
    stKeys.sort();
    QCOMPARE(stKeys, stWant);
}

// The tree is made with the deepest files mixed in and z.txt first, so creation order cannot give
// the expected result. The two files of d are compared as a set because only their place before
// the files of d/s matters here. d/s/z.txt then has to precede d/s/t/w.txt by the same rule one
// level down.
void TestFileInfoParser::ownEntriesBeforeSubFolders()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"d/s/z.txt", "d/x.txt", "d/y.txt", "d/s/t/w.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    QVERIFY(gather("expand", {QDir(szRoot).filePath("d")}));
    const QStringList stRows = modelPaths(*current().model());
    QCOMPARE(stRows.size(), 4);
    QCOMPARE(QSet<QString>(stRows.begin(), stRows.begin() + 2),
             QSet<QString>({QDir(szRoot).filePath("d/x.txt"), QDir(szRoot).filePath("d/y.txt")}));
    QCOMPARE(stRows.at(2), QDir(szRoot).filePath("d/s/z.txt"));
    QCOMPARE(stRows.at(3), QDir(szRoot).filePath("d/s/t/w.txt"));
}

// New names are the running numbers 1, 2, ... alone, the extension kept.
static void numberNamesFromOne(OperParam &stRec)
{
    // Replaces all flags, so numbering is the only rule in force. The settings below belong to the
    // shared record, and init() clears just the flags itself.
    stRec.ruleFlags = EmRuleFlag::NameNumbering;
    stRec.name.numType = EmNumType::Decimal;
    stRec.name.numPlacement = EmNumPlacement::Replace;
    stRec.name.numStart = 1;
    stRec.name.numStep = 1;
    // Width 0 adds no leading zeros: the first name is 1.txt, not 01.txt.
    stRec.name.numWidth = 0;
}

// Names in natural order: numbers by value, letter case no difference, Chinese by
// pinyin. The tests run without a system locale, which gives the program's own
// Chinese order: Chinese names before Latin ones.
static const QStringList kNamesInOrder = {"安", "李2", "李10", "王五", "赵六", "a1",  "A2",
                                          "a3", "a10", "a11", "a20",  "a100", "b2", "B10"};

// The same names in the order they are made: neither name nor reverse order,
// so no file system's own listing order gives the natural order by chance.
static QStringList shuffled(const QStringList &stNames)
{
    QStringList stResult;
    // Steps through the list by 5, starting at index 3. 5 and the 14 names share no factor, so
    // each index comes up exactly once: 3, 8, 13, 4 and so on, giving 王五, a10, B10, 赵六. With a
    // list length divisible by 5, names would repeat and others would be lost.
    for (int i = 0; i < stNames.size(); ++i)
        stResult << stNames.at((i * 5 + 3) % stNames.size());
    return stResult;
}

void TestFileInfoParser::foldersListInNameOrder_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("mode");
    // Four types in two modes give eight rows. Listing a folder and expanding a dropped one must
    // lead to the same order.
    for (const EmBusinessType nType : {BusinessRenameFile, BusinessRenameDir, BusinessExtractFile, BusinessExtractDir})
        for (const char *szMode : {"dirs", "expand"})
            QTest::newRow(qPrintable(QString("type %1 %2").arg(codeOf(nType)).arg(szMode))) << codeOf(nType)
                                                                                            << QString(szMode);
}

// Builds the full expected list and compares it without sorting. The same names occur in top and,
// with an s in front, in top/sub, so both levels have to be sorted separately.
void TestFileInfoParser::foldersListInNameOrder()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, mode);
    const bool blDirs = listsFolders(type);
    const QString szRoot = m_dir->path();
    const QString szTail = blDirs ? "/" : ".txt";
    QStringList stMade, stWant;
    // Each folder's own entries in name order, then those of its sub-folders.
    for (const QString &szName : shuffled(kNamesInOrder))
        stMade << "top/" + szName + szTail << "top/sub/s" + szName + szTail;
    for (const QString &szName : kNamesInOrder)
        stWant << "top/" + szName + szTail;
    // For folder types sub is itself a row. It follows B10 because s comes after b, whatever the
    // letter case. For file types it gives no row and nothing is inserted.
    if (blDirs) // the sub-folder stands among the folders in name order
        stWant.insert(stWant.indexOf("top/B10/") + 1, "top/sub/");
    for (const QString &szName : kNamesInOrder)
        stWant << "top/sub/s" + szName + szTail;
    QVERIFY(createTree(szRoot, stMade));
    operParamStore().businessType = type;
    QVERIFY(gather(mode, {QDir(szRoot).filePath("top")}));
    QStringList stGot = modelPaths(*current().model());
    // Rows hold folder paths without a trailing slash, so it is put back here to match the
    // notation of the expected list.
    for (QString &szPath : stGot)
        szPath = QDir(szRoot).relativeFilePath(szPath) + (blDirs ? "/" : "");
    QCOMPARE(stGot, stWant);
}

// Gathers the same folder twice, first with numbering and then with a rule file. In both runs the
// file at index i of the name order must get i + 1: 安.txt becomes 1.txt or n1, and B10.txt becomes
// 14.txt or n14.
void TestFileInfoParser::numbersAndRuleFileFollowNameOrder()
{
    const QString szRoot = m_dir->path();
    QStringList stMade;
    for (const QString &szName : shuffled(kNamesInOrder))
        stMade << szName + ".txt";
    QVERIFY(createTree(szRoot, stMade));
    operParamStore().businessType = BusinessRenameFile;
    OperParam &rec = renameFileParam();
    numberNamesFromOne(rec);
    QVERIFY(gather("dirs", {szRoot}));
    QStringList stNumbers, stWantNumbers;
    for (int i = 0; i < kNamesInOrder.size(); ++i) {
        stNumbers << rec.files.value(QDir(szRoot).filePath(kNamesInOrder.at(i) + ".txt")).newName;
        stWantNumbers << QString("%1.txt").arg(i + 1);
    }
    QCOMPARE(stNumbers, stWantNumbers);
    // Numbering is switched off so that the second run depends on the rule file alone.
    rec.ruleFlags = RuleFlags();
    rec.name.numType = EmNumType::None;
    rec.name.numPlacement = EmNumPlacement::None;

    // Names from a rule file by order go to the files in name order.
    resetGatheredState(rec);
    // Record and rows are emptied together, because paths still known from the first run would
    // count as repeated instead of being gathered anew.
    current().model()->removeRows(0, current().model()->rowCount());
    QVector<QStringList> stSheet;
    for (int i = 0; i < kNamesInOrder.size(); ++i)
        stSheet << QStringList{QString("n%1").arg(i + 1)};
    QVERIFY(loadRuleFile(stSheet, EmRuleType::ByOrder));
    // The rule file lies in the gathered folder and is listed too. Its name rules.xlsx sorts after
    // B10.txt, so it comes fifteenth and takes none of the 14 names.
    QVERIFY(gather("dirs", {szRoot}));
    QStringList stImported, stWantImported;
    for (int i = 0; i < kNamesInOrder.size(); ++i) {
        stImported << rec.files.value(QDir(szRoot).filePath(kNamesInOrder.at(i) + ".txt")).importedName;
        stWantImported << QString("n%1").arg(i + 1);
    }
    QCOMPARE(stImported, stWantImported);
    forgetRuleFile();
}

void TestFileInfoParser::longFolderListsInNameOrder()
{
    // Long listings are keyed in blocks on other threads: the blocks come back
    // in their order, across folders too.
    const int nFiles = 5000;
    QStringList stMade, stWant;
    for (int i = 0; i < nFiles; ++i) {
        // 7919 and 5000 share no factor, so every number from 1 to 5000 is made exactly once, in
        // scattered order: 1, 2920, 839 and so on.
        const int nShuffled = int((qint64(i) * 7919) % nFiles) + 1;
        stMade << QString("big/f%1.txt").arg(nShuffled);
        // The sub-folder's three files are made between the first big ones and in falling order,
        // s3 to s1. They must still come last and rising.
        if (i < 3)
            stMade << QString("big/sub/s%1.txt").arg(3 - i);
    }
    QVERIFY(createTree(m_dir->path(), stMade));
    for (int i = 1; i <= nFiles; ++i)
        stWant << QString("big/f%1.txt").arg(i);
    stWant << "big/sub/s1.txt" << "big/sub/s2.txt" << "big/sub/s3.txt";
    operParamStore().businessType = BusinessRenameFile;
    QVERIFY(gather("dirs", {QDir(m_dir->path()).filePath("big")}));
    QCOMPARE(modelPaths(*current().model()), absolute(m_dir->path(), stWant));
}

// The name holds a space and a hash sign. In a URL a bare hash would start a fragment, so this
// checks that the input comes back as the full local path.
void TestFileInfoParser::urlsAreInputs()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"名字 #1.txt", "b.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    CWorkerSignal finished(m_parser.data(), &FileInfoParser::finished);
    m_parser->enableParse();
    m_parser->setExpandDirs(true);
    m_parser->setSkipDirs(true);
    m_parser->setSkipFiles(false);
    // A path list given before is replaced by the URLs.
    m_parser->setParseList(QList<QString>{QDir(szRoot).filePath("b.txt")});
    // Giving the list as QList<QUrl> picks the URL overload. If both lists were kept, b.txt would
    // add a second row and make the total 2.
    m_parser->setParseList(QList<QUrl>{QUrl::fromLocalFile(QDir(szRoot).filePath("名字 #1.txt"))});
    m_parser->parse(current());
    QVERIFY(finished.waitFor());
    QCOMPARE(modelPaths(*current().model()), QStringList{QDir(szRoot).filePath("名字 #1.txt")});
    QCOMPARE(m_parser->totalCount(), 1);
}

void TestFileInfoParser::rowCells_data()
{
    QTest::addColumn<int>("type");
    for (const EmBusinessType nType : kBusinessTypes)
        QTest::newRow(qPrintable(QString("type %1").arg(codeOf(nType)))) << codeOf(nType);
}

// Gathers one entry of each type and compares its cells with what QFileInfo reads from disk. The
// name has a space and more than one dot, so a cut at the wrong place would show.
void TestFileInfoParser::rowCells()
{
    const EmBusinessType type = fetchBusinessType();
    const bool blDir = listsFolders(type);
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {blDir ? "sub/名 称.d/" : "sub/名 称.tar.gz"}));
    const QString szPath = QDir(szRoot).filePath(blDir ? "sub/名 称.d" : "sub/名 称.tar.gz");
    operParamStore().businessType = type;
    OperParam &rec = *operParamStore().param(type);
    // A value unlike the default, so the check of the status cell below proves that the run id was
    // copied from the record into the row.
    rec.runId = 41;
    QVERIFY(gather("given", {szPath}));
    CQFileRowStore *lpModel = current().model();
    const FileInfo stInfo = rec.files.value(szPath);
    QCOMPARE(stInfo.absoluteFilePath, szPath);
    QCOMPARE(stInfo.isDir, blDir);
    if (type == BusinessCreateFile) {
        QCOMPARE(lpModel->rowCount(), 0); // the creation rows are the window's
        return;
    }
    QCOMPARE(lpModel->rowCount(), 1);
    auto cell = [&](int nColumn, int nRole) { return lpModel->index(0, nColumn).data(nRole); };
    QCOMPARE(cell(0, Qt::DisplayRole).toString(), QFileInfo(szPath).fileName());
    QCOMPARE(cell(0, Qt::UserRole).toString(), szPath);
    QCOMPARE(cell(0, Qt::UserRole + 1).toBool(), blDir);
    // The status cell is the last one checked in a row. The types after BusinessDirTime show path,
    // creation time and change time in columns 1 to 3, which moves their status to column 4.
    const int nStatus = type <= BusinessDirTime ? 3 : 4;
    QCOMPARE(cell(nStatus, Qt::UserRole).toInt(), 1);
    QCOMPARE(cell(nStatus, Qt::UserRole + 1).toUInt(), 41u);
    QVERIFY(cell(nStatus, Qt::DisplayRole).toString().isEmpty());
    const QFileInfo stDisk(szPath);
    switch (type) {
    case BusinessRenameFile:
    case BusinessRenameDir:
        QCOMPARE(cell(1, Qt::DisplayRole).toString(), stInfo.newName);
        QCOMPARE(stInfo.newName, stDisk.fileName()); // no rule: the name stays
        QCOMPARE(cell(2, Qt::DisplayRole).toString(), QDir::toNativeSeparators(QDir(szRoot).filePath("sub")) + "/");
        break;
    case BusinessFileTime:
    case BusinessDirTime:
        // The time types keep the times as data under UserRole and leave the shown text of column
        // 1 empty. The default branch below has formatted text instead.
        QCOMPARE(cell(1, Qt::UserRole).toDateTime(), stDisk.birthTime());
        QCOMPARE(cell(2, Qt::UserRole).toDateTime(), stDisk.lastModified());
        QVERIFY(cell(1, Qt::DisplayRole).toString().isEmpty());
        break;
    default:
        QCOMPARE(cell(1, Qt::DisplayRole).toString(), QDir::toNativeSeparators(szPath));
        QCOMPARE(cell(2, Qt::DisplayRole).toString(), stDisk.birthTime().toString("yyyy/MM/dd hh:mm:ss"));
        QCOMPARE(cell(3, Qt::DisplayRole).toString(), stDisk.lastModified().toString("yyyy/MM/dd hh:mm:ss"));
        break;
    }
    rec.runId = 0;
}

// Repeats are found against the record of earlier runs, not only within one input list. The
// counters start anew with each run: the second has two parsed entries, one of them repeated, and
// a.txt keeps its first row.
void TestFileInfoParser::repeatedAcrossRequests()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"a.txt", "b.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    QVERIFY(gather("given", absolute(szRoot, {"a.txt"})));
    QVERIFY(gather("given", absolute(szRoot, {"b.txt", "a.txt"})));
    QCOMPARE(m_parser->parsedCount(), 2);
    QCOMPARE(m_parser->repeatedCount(), 1);
    QCOMPARE(modelPaths(*current().model()), absolute(szRoot, {"a.txt", "b.txt"}));
}

// The second run goes on after the last number given, so c.txt gets 3 and not 1. A different
// extension does not start a new count: e.md becomes 5.md, and numCurrent ends at 5, the last
// number used.
void TestFileInfoParser::runningNumbersContinue()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"a.txt", "b.txt", "c.txt", "d.txt", "e.md"}));
    operParamStore().businessType = BusinessRenameFile;
    OperParam &rec = renameFileParam();
    numberNamesFromOne(rec);
    QVERIFY(gather("given", absolute(szRoot, {"a.txt", "b.txt"})));
    QVERIFY(gather("given", absolute(szRoot, {"c.txt", "d.txt", "e.md"})));
    QStringList stNewNames;
    for (int r = 0; r < current().model()->rowCount(); ++r)
        stNewNames << current().model()->index(r, 1).data().toString();
    QCOMPARE(stNewNames, QStringList({"1.txt", "2.txt", "3.txt", "4.txt", "5.md"}));
    QCOMPARE(rec.name.numCurrent, 5);
    QCOMPARE(rec.files.value(QDir(szRoot).filePath("e.md")).nameNumber, 5);
    QCOMPARE(rec.files.value(QDir(szRoot).filePath("e.md")).newBaseName, QStringLiteral("5"));
    QVERIFY(rec.files.value(QDir(szRoot).filePath("e.md")).importedName.isEmpty()); // no rule file
    rec.ruleFlags = RuleFlags();
    rec.name.numType = EmNumType::None;
    rec.name.numPlacement = EmNumPlacement::None;
}

void TestFileInfoParser::manyInputsKeepTheirOrder()
{
    // Entries are looked at again in blocks on other threads: rows, numbers
    // and counters still follow the inputs' order across the blocks.
    const QString szRoot = m_dir->path();
    QStringList stTree, stInputs, stExpected;
    for (int i = 0; i < 3000; ++i) {
        const QString szName = QStringLiteral("f%1.txt").arg(i);
        // Every fifth input, starting with f2.txt, is never created: 600 of 3000. Skipped inputs
        // use up no number.
        if (i % 5 != 2) {
            stTree << szName;
            // The size is read before the new name is added, so numbers run without gaps: f1.txt
            // becomes 2.txt, f2.txt is missing and f3.txt becomes 3.txt.
            stExpected << QStringLiteral("%1.txt").arg(stExpected.size() + 1);
        }
        stInputs << szName;
    }
    QVERIFY(createTree(szRoot, stTree));
    operParamStore().businessType = BusinessRenameFile;
    numberNamesFromOne(renameFileParam());
    QVERIFY(gather("given", absolute(szRoot, stInputs)));
    QCOMPARE(m_parser->parsedCount(), stTree.size());
    QCOMPARE(m_parser->skippedCount(), 600);
    QStringList stOld, stNew;
    for (int r = 0; r < current().model()->rowCount(); ++r) {
        stOld << current().model()->index(r, 0).data().toString();
        stNew << current().model()->index(r, 1).data().toString();
    }
    QCOMPARE(stOld, stTree);
    QCOMPARE(stNew, stExpected);
    renameFileParam().ruleFlags = 0;
}

void TestFileInfoParser::requestKeepsItsRulesAndFilters()
{
    // Another business type becomes current while the gathering runs (a
    // hand-over from the context menu sets up the next gathering): its entries
    // are still filtered as requested and get the rules and running numbers
    // of their own record.
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"a.txt", "b.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    OperParam &rec = renameFileParam();
    numberNamesFromOne(rec);
    OperParam &other = renameDirParam();
    other.ruleFlags = RuleFlags();
    // QVERIFY leaves the function when it fails, so the guard is what puts the shared numbering
    // settings back in every case.
    const auto cleanup = qScopeGuard([&]() {
        rec.ruleFlags = RuleFlags();
        rec.name.numType = EmNumType::None;
        rec.name.numPlacement = EmNumPlacement::None;
    });

    CWorkerSignal finished(m_parser.data(), &FileInfoParser::finished);
    // Held while parse() is called and the settings are changed, so the gathering cannot reach its
    // entries before the switch is complete.
    rec.mutex.lock();
    m_parser->enableParse();
    m_parser->setExpandDirs(false);
    m_parser->setSkipDirs(true);
    m_parser->setSkipFiles(false);
    m_parser->setParseList(absolute(szRoot, {"a.txt", "b.txt"}));
    m_parser->parse(current());
    const bool blBusy = QTest::qWaitFor([&]() { return m_parser->isBusy(); }, 5000);
    operParamStore().businessType = BusinessRenameDir;
    m_parser->setSkipDirs(false);
    m_parser->setSkipFiles(true);
    m_parser->setExpandDirs(true);
    // Unlocked before blBusy is checked. A failed QVERIFY would return with the mutex still held
    // and leave the gathering stuck.
    rec.mutex.unlock();
    QVERIFY(blBusy);
    QVERIFY(finished.waitFor());

    // Fetched by type, because current() now leads to the table of the folder type.
    CQFileRowStore *lpModel = &m_tables->model(BusinessRenameFile);
    QCOMPARE(lpModel->rowCount(), 2);
    QCOMPARE(lpModel->index(0, 1).data().toString(), QStringLiteral("1.txt"));
    QCOMPARE(lpModel->index(1, 1).data().toString(), QStringLiteral("2.txt"));
    QCOMPARE(rec.name.numCurrent, 2);
    // The other record must stay untouched: it has been given no number and no entries.
    QCOMPARE(other.name.numCurrent, kNoNumber);
    QVERIFY(other.files.isEmpty());
    // Had the later filters applied, both files would have been skipped.
    QCOMPARE(m_parser->skippedCount(), 0);
}

// The extract record keeps the longest name and the longest pinyin form separately, each with its
// path. The first run is built so that two different files win.
void TestFileInfoParser::longestNames()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"中文名字.txt", "abcdefgh.tar.gz", "abcdefg/"}));
    operParamStore().businessType = BusinessExtractFile;
    OperParam &rec = extractFileNameParam();
    // A leftover from an earlier gathering, planted so that its removal can be seen.
    rec.unmatchedPaths.insert("stale");
    QVERIFY(gather("given", absolute(szRoot, {"中文名字.txt", "abcdefgh.tar.gz"})));
    QVERIFY(rec.unmatchedPaths.isEmpty()); // emptied by the first row
    // A file counts without its last extension only: abcdefgh, the dot and tar make 8 + 1 + 3 =
    // 12.
    QCOMPARE(rec.longestNameLength, 12); // "abcdefgh.tar"
    QCOMPARE(rec.longestNamePath, QDir(szRoot).filePath("abcdefgh.tar.gz"));
    const int nPinyin = convertToPinyin("中文名字", false).size();
    // Makes sure the Chinese name wins by pinyin, although its four characters lose by plain
    // length against the 12 of the other file.
    QVERIFY(nPinyin > 12);
    QCOMPARE(rec.longestPinyinLength, nPinyin);
    QCOMPARE(rec.longestPinyinPath, QDir(szRoot).filePath("中文名字.txt"));

    // A folder counts with its whole name; only a strictly longer one wins.
    operParamStore().businessType = BusinessExtractDir;
    OperParam &dirRec = extractDirNameParam();
    QVERIFY(createTree(szRoot, {"abcdefg.hij/", "klmnopq.rst/"}));
    QVERIFY(gather("given", absolute(szRoot, {"abcdefg.hij", "klmnopq.rst"})));
    // Both folders have 11 characters, so the first one stays. Cutting at the dot, as for files,
    // would give 7.
    QCOMPARE(dirRec.longestNameLength, 11);
    QCOMPARE(dirRec.longestNamePath, QDir(szRoot).filePath("abcdefg.hij"));
}

void TestFileInfoParser::stopInEveryMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("given") << "given";
    QTest::newRow("expand") << "expand";
    QTest::newRow("dirs") << "dirs";
}

void TestFileInfoParser::stopInEveryMode()
{
    QFETCH(QString, mode);
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"d/a.txt", "d/b.txt", "d/s/c.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    const QStringList stInputs = mode == "given" ? absolute(szRoot, {"d/a.txt", "d/b.txt", "d/s/c.txt"})
                                                 : absolute(szRoot, {"d"});
    CWorkerSignal finished(m_parser.data(), &FileInfoParser::finished);
    OperParam &rec = renameFileParam();
    // The record's lock parks the gathering before its first entry.
    rec.mutex.lock();
    m_parser->enableParse();
    m_parser->setSkipDirs(true);
    m_parser->setSkipFiles(false);
    m_parser->setExpandDirs(mode == "expand");
    if (mode == "dirs")
        m_parser->setParseDir(stInputs);
    else
        m_parser->setParseList(stInputs);
    m_parser->parse(current());
    const bool blBusy = QTest::qWaitFor([&]() { return m_parser->isBusy(); }, 5000);
    // The stop is set while the gathering still waits for the lock, so it is already in force when
    // the first entry is reached.
    m_parser->disableParse();
    rec.mutex.unlock();
    QVERIFY(blBusy);
    QVERIFY(finished.waitFor());
    // Leaves time for a second end signal to arrive. Without the wait the count of 1 could pass
    // too early.
    QTest::qWait(20);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(m_parser->parsedCount(), 0);
    QCOMPARE(current().model()->rowCount(), 0);
    takeOverRecord(rec);
    QVERIFY(rec.files.isEmpty());
    // The listing itself is not cut short.
    QCOMPARE(m_parser->totalCount(), 3);
}

// Always works on the rename record, whatever the current type. The type is stored there before
// the import, and the result is false if the sheet cannot be written or read.
bool TestFileInfoParser::loadRuleFile(const QVector<QStringList> &stRows, EmRuleType emRuleType)
{
    const QString szPath = m_dir->filePath("rules.xlsx");
    if (!SheetFixtures::writeXlsx(szPath, {SheetFixtures::rows("Sheet1", stRows)}))
        return false;
    renameFileParam().ruleFileType = emRuleType;
    return parseRuleFileSync(szPath, QString(), emRuleType, nullptr, &renameFileParam());
}

void TestFileInfoParser::forgetRuleFile()
{
    OperParam &rec = renameFileParam();
    // Each book is released with the library type stored under the same key, so this loop has to
    // run before either map is cleared.
    for (auto it = rec.ruleFileBooks.begin(); it != rec.ruleFileBooks.end(); ++it)
        releaseExcelBook(it.value(), rec.ruleFileLibTypes.value(it.key()));
    rec.ruleFileBooks.clear();
    rec.ruleFileLibTypes.clear();
    rec.ruleFileRows.clear();
    rec.ruleFileNameIndex.clear();
    rec.ruleFilePaths.clear();
    rec.ruleFileType = EmRuleType::ByOrder;
}

// Rule rows are handed out in input order and the second run continues where the first ended. Four
// files take n0 to n3, e.txt takes the fifth row, and f.txt and g.txt keep their own base names
// because no row is left.
void TestFileInfoParser::ruleFileByOrder()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"a.txt", "b.txt", "c.txt", "d.txt", "e.txt", "f.txt", "g.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    // The last name consists of digits only and must come back as the same text.
    QVERIFY(loadRuleFile({{"n0"}, {"n1"}, {"n2"}, {"n3"}, {"20240101"}}, EmRuleType::ByOrder));
    QVERIFY(gather("given", absolute(szRoot, {"a.txt", "b.txt", "c.txt", "d.txt"})));
    // The table holds four rows: of three new inputs only the first has a rule row.
    QVERIFY(gather("given", absolute(szRoot, {"e.txt", "f.txt", "g.txt"})));
    QStringList stImported;
    for (const char *szName : {"a", "b", "c", "d", "e", "f", "g"})
        stImported << renameFileParam().files.value(QDir(szRoot).filePath(QString(szName) + ".txt")).importedName;
    QCOMPARE(stImported, QStringList({"n0", "n1", "n2", "n3", "20240101", "f", "g"}));
    // Running out of rows does not mark a file as unmatched. Only matching by name does that, as
    // the next test shows.
    QVERIFY(renameFileParam().unmatchedPaths.isEmpty());
    forgetRuleFile();
}

// The first column is compared with the name without its last extension, so c.tar.gz looks for
// c.tar and gets C1. Of the two rows for a the first wins. b.md finds no row, keeps b and is noted
// as unmatched.
void TestFileInfoParser::ruleFileByMatch()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"a.txt", "b.md", "c.tar.gz"}));
    operParamStore().businessType = BusinessRenameFile;
    QVERIFY(loadRuleFile({{"c.tar", "C1"}, {"a", "A1"}, {"a", "A2"}}, EmRuleType::ByMatch));
    QVERIFY(gather("given", absolute(szRoot, {"a.txt", "b.md", "c.tar.gz"})));
    const OperParam &rec = renameFileParam();
    QCOMPARE(rec.files.value(QDir(szRoot).filePath("a.txt")).importedName, QStringLiteral("A1"));
    QCOMPARE(rec.files.value(QDir(szRoot).filePath("b.md")).importedName, QStringLiteral("b"));
    QCOMPARE(rec.files.value(QDir(szRoot).filePath("c.tar.gz")).importedName, QStringLiteral("C1"));
    QCOMPARE(rec.unmatchedPaths, QSet<QString>({QDir(szRoot).filePath("b.md")}));
    forgetRuleFile();
}

void TestFileInfoParser::ruleFileOverflowGivesNoNames()
{
    const QString szRoot = m_dir->path();
    QVERIFY(createTree(szRoot, {"a.txt"}));
    operParamStore().businessType = BusinessRenameFile;
    // Imports a valid one-row sheet first, so a name would be there to take if the length check
    // did not prevent it.
    QVERIFY(loadRuleFile({{"n0"}}, EmRuleType::ByOrder));
    // A sheet longer than the limit: its rows plus the overflow marker.
    renameFileParam().ruleFileRows[EmRuleType::ByOrder] = QVector<bool>(kRuleFileMaxRows + 1, true);
    QVERIFY(gather("given", absolute(szRoot, {"a.txt"})));
    // The overlong sheet gives nothing at all, not even its first row: the file keeps its base
    // name a instead of n0.
    QCOMPARE(renameFileParam().files.value(QDir(szRoot).filePath("a.txt")).importedName, QStringLiteral("a"));
    forgetRuleFile();
}

// The test class is declared in this source file, so its moc output has to be included after it,
// or its meta-object would be missing at link time.
QTEST_MAIN(TestFileInfoParser)
#include "tst_fileinfoparser.moc"
