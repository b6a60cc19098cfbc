#include "CFileTable.h"
#include "FileInfoOperator.h"
#include "FileTableLayout.h"
#include "NameExport.h"
#include "OperParamStore.h"
#include "platform/documents/CDocxDocument.h"
#include "platform/documents/CExcelSheet.h"
#include "platform/documents/CXlsxBook.h"
#include "platform/documents/DocxDocuments.h"
#include "platform/documents/ExcelBooks.h"
#include "platform/documents/IDocxDocument.h"
#include "platform/WinError.h"
#include "support/CFakeFileSystem.h"
#include "support/CNoBirthTimeFileSystem.h"
#include "support/ForeignOwner.h"
#include "support/FuseMount.h"
#include "support/SheetFixtures.h"
#include "support/RowStoreRows.h"
#include "support/SmallInodeMount.h"
#include "support/TestFiles.h"
#include "support/WorkerTestSupport.h"

#include <QProcess>
#include <functional>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QtTest>
#include <atomic>
#include <cerrno>
#include <thread>

using namespace WorkerTestSupport;

namespace {

constexpr int kStatusColumn = FileTableLayout::Extract::Status;

// The three written formats, as rows of a table: code and extension.
const QList<QPair<int, QString>> kWrittenFormats{
    {3, QStringLiteral("xlsx")}, {2, QStringLiteral("docx")}, {6, QStringLiteral("txt")}};

// A sheet that refuses to write into the rows given, and calls fnWritten (when
// given) with the first row of each run of rows it wrote.
class CRefusingSheet : public CExcelSheet
{
public:
    CRefusingSheet(const QString &szName, QSet<int> stRefusedRows, std::function<void(int)> fnWritten = {})
        : CExcelSheet(szName, nullptr)
        , m_refusedRows(std::move(stRefusedRows))
        , m_written(std::move(fnWritten))
    {
    }
    bool writeStr(int nRow, int nCol, const QString &szText) override
    {
        return !m_refusedRows.contains(nRow) && CExcelSheet::writeStr(nRow, nCol, szText);
    }
    int writeRow(int nRow, const QStringList &stTexts) override
    {
        return m_refusedRows.contains(nRow) ? 0 : CExcelSheet::writeRow(nRow, stTexts);
    }
    QVector<int> writeRows(int nFirstRow, const QVector<QStringList> &stRows) override
    {
        QVector<int> stWritten;
        for (int i = 0; i < stRows.size(); ++i)
            stWritten.append(writeRow(nFirstRow + i, stRows.at(i)));
        if (m_written)
            m_written(nFirstRow);
        return stWritten;
    }
    QVector<int> writeFinalRows(int nFirstRow, const QVector<QStringList> &stRows) override
    {
        return writeRows(nFirstRow, stRows);
    }

private:
    QSet<int> m_refusedRows;
    std::function<void(int)> m_written;
};

// A book whose n-th save fails (1 the probe, 2 the final save, 0 none), and
// whose sheet refuses the rows given.
class CFailingBook : public IExcelBook
{
public:
    explicit CFailingBook(int nFailingSave, QSet<int> stRefusedRows = {}, std::function<void(int)> fnWritten = {})
        : m_nFailingSave(nFailingSave)
        , m_refusedRows(std::move(stRefusedRows))
        , m_written(std::move(fnWritten))
    {
    }
    bool load(const QString &) override { return false; }
    bool pack(QByteArray &szOut) override
    {
        szOut = "PK";
        return ++m_nSaves != m_nFailingSave;
    }
    int sheetCount() const override { return m_sheet ? 1 : 0; }
    int sheetType(int) const override { return SheetWorksheet; }
    QString sheetName(int) const override { return QStringLiteral("Sheet1"); }
    IExcelSheet *getSheet(int) override { return m_sheet.get(); }
    IExcelSheet *addSheet(const QString &szName) override
    {
        m_sheet = std::make_unique<CRefusingSheet>(szName, m_refusedRows, m_written);
        return m_sheet.get();
    }
    EmBookError lastError() const override { return BookOk; }

private:
    int m_nFailingSave;
    QSet<int> m_refusedRows;
    std::function<void(int)> m_written;
    int m_nSaves = 0;
    std::unique_ptr<CExcelSheet> m_sheet;
};

class CFailingDocument : public IDocxDocument
{
public:
    void addParagraph(const QString &) override {}
    bool pack(QByteArray &) override { return false; }
};

// A real document that asks the worker to stop, as the cancel button does,
// once it holds nStopAfter paragraphs.
class CStoppingDocument : public IDocxDocument
{
public:
    CStoppingDocument(FileInfoOperator &stWorker, int nStopAfter) : m_worker(stWorker), m_nStopAfter(nStopAfter) {}
    void addParagraph(const QString &szText) override
    {
        m_document.addParagraph(szText);
        if (++m_nParagraphs == m_nStopAfter)
            m_worker.disableOperation();
    }
    bool pack(QByteArray &szOut) override { return m_document.pack(szOut); }

private:
    CDocxDocument m_document;
    FileInfoOperator &m_worker;
    int m_nStopAfter;
    int m_nParagraphs = 0;
};

// The texts of a document's paragraphs.
QStringList paragraphsOf(const QString &szPath)
{
    QXmlStreamReader xml(SheetFixtures::readZipEntry(szPath, "word/document.xml"));
    QStringList stParagraphs;
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("t"))
            stParagraphs.append(xml.readElementText());
    return xml.hasError() ? QStringList{QStringLiteral("not well formed")} : stParagraphs;
}

} // namespace

class TestExtraction : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void names_data();
    void names();
    void freePath_data();
    void freePath();
    void percentNamesNumbered_data();
    void percentNamesNumbered();
    void excel_data();
    void excel();
    void excelManyRows_data();
    void excelManyRows();
    void stopBetweenBlocksKeepsTheirMarks();
    void textAndWord();
    void manyRowsOfOneFolder();
    void failedSaves_data();
    void failedSaves();
    void marksFollowTheView_data();
    void marksFollowTheView();
    void folderRefusesTheFile();
    void swappedFileLeftAlone_data();
    void swappedFileLeftAlone();
    void swapDuringExport_data();
    void swapDuringExport();
    void fullDiskLeavesNoPartialFile_data();
    void fullDiskLeavesNoPartialFile();
    void failureToldAtClose_data();
    void failureToldAtClose();
    void failedExportEmptiedBeforeRemoval_data();
    void failedExportEmptiedBeforeRemoval();
    void userWritesIntoReservedFile_data();
    void userWritesIntoReservedFile();
    void emptyUntilTheListGoesIn_data();
    void emptyUntilTheListGoesIn();
    void otherFormatWritesNothing();
    void stopBeforeTheFirstRowLeavesNoFile_data();
    void stopBeforeTheFirstRowLeavesNoFile();
    void stopMidwayKeepsTheFirstRows();
    void lineBreaksStayInTheirRecord_data();
    void lineBreaksStayInTheirRecord();
    void recordTextShowsControls_data();
    void recordTextShowsControls();
    void productSubFolder();
    void outputFolderOfAnotherUser_data();
    void outputFolderOfAnotherUser();
    void subFolderSwappedAfterItsCheck_data();
    void subFolderSwappedAfterItsCheck();

private:
    // Lists the entries in the type-5 table (name, location, times) and sets the record.
    void listEntries(const QStringList &stPaths);
    // Lists nRows rows, the test's entries over and over: more than a block of rows.
    void listRepeated(int nRows);
    void setSwitches(bool blExt, bool blLocation, bool blCreated, bool blModified);
    // Runs one extraction and waits until its rows are in the table.
    QString runExtraction();
    QList<int> statuses() const;
    // After a run that must not write: the user's "mine" alone at the export's path
    // in m_out, and every row failed.
    void checkOnlyTheirsLeft(const QString &szPath);

    QTemporaryDir m_dir;
    QString m_out;
    QStringList m_paths;
    CQFileRowStore &model() const { return m_tables->model(BusinessExtractFile); }

    QScopedPointer<CTestTables> m_tables;
    QScopedPointer<FileInfoOperator> m_operator;
};

void TestExtraction::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tables.reset(new CTestTables);
    m_operator.reset(new FileInfoOperator);
    QVERIFY(QDir(m_dir.path()).mkpath("src/photos.2024"));
    m_paths = QStringList{m_dir.filePath("src/a.tar.gz"), m_dir.filePath("src/photos.2024"),
                          m_dir.filePath("src/readme"), m_dir.filePath("src/报告.docx")};
    for (const QString &szPath : m_paths)
        if (!szPath.endsWith("2024"))
            QVERIFY(TestFiles::write(szPath, "x"));
}

void TestExtraction::init()
{
    m_out = m_dir.filePath(QStringLiteral("out%1").arg(QTest::currentDataTag()).remove(' '));
    QDir(m_out).removeRecursively();
    operParamStore().autoCreateDir = false;
    ExtractOperParam &stRec = extractFileNameParam();
    stRec.exportDir = m_out;
    stRec.exportName = QStringLiteral("list");
    stRec.exportExt = QStringLiteral("xlsx");
    stRec.exportFormat = EmExportFormat::Excel;
    setSwitches(false, false, false, false);
    listEntries(m_paths);
}

void TestExtraction::cleanup()
{
    ExcelBooks::setXmlBookMaker({});
    DocxDocuments::setDocumentMaker({});
}

void TestExtraction::listEntries(const QStringList &stPaths)
{
    using namespace FileTableLayout;
    model().removeRows(0, model().rowCount());
    for (int i = 0; i < stPaths.size(); ++i) {
        RowStoreRows::appendRow(model(), {{QFileInfo(stPaths[i]).fileName(), {{PathRole, stPaths[i]}}},
                                          {QStringLiteral("D:\\src\\")},
                                          {QStringLiteral("2024/01/0%1 08:00:00").arg(i + 1)},
                                          {QStringLiteral("2024/02/0%1 09:30:00").arg(i + 1)},
                                          RowStoreRows::rolesOnly({{StatusRole, int(StatusPending)}})});
    }
}

void TestExtraction::listRepeated(int nRows)
{
    QStringList stPaths;
    for (int i = 0; i < nRows; ++i)
        stPaths.append(m_paths[i % m_paths.size()]);
    listEntries(stPaths);
}

void TestExtraction::setSwitches(bool blExt, bool blLocation, bool blCreated, bool blModified)
{
    ExtractOperParam &stRec = extractFileNameParam();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    stRec.ruleFlags.setFlag(EmRuleFlag::ExtRule, blExt);
    stRec.ruleFlags.setFlag(EmRuleFlag::ExportPath, blLocation);
    stRec.ruleFlags.setFlag(EmRuleFlag::Times, blCreated || blModified);
    stRec.ext.ruleKind = blExt ? EmRuleKind::Extraction : EmRuleKind::None;
    stRec.timeAttrFlags = TimeAttrs();
    stRec.timeAttrFlags.setFlag(EmTimeAttr::Created, blCreated);
    stRec.timeAttrFlags.setFlag(EmTimeAttr::Modified, blModified);
}

QString TestExtraction::runExtraction()
{
    ++extractFileNameParam().runId;
    CWorkerSignal finished(m_operator.data(), &FileInfoOperator::extractNameFinished);
    m_operator->enableOperation();
    m_operator->extractName(m_tables->table(BusinessExtractFile));
    if (!finished.waitFor())
        return QString();
    return finished.at(0).at(0).toString();
}

QList<int> TestExtraction::statuses() const
{
    return rowStatuses(model(), kStatusColumn, extractFileNameParam().runId);
}

void TestExtraction::checkOnlyTheirsLeft(const QString &szPath)
{
    QCOMPARE(TestFiles::read(szPath), QByteArray("mine"));
    QCOMPARE(QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{QFileInfo(szPath).fileName()});
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    QCOMPARE(m_operator->failedCount(), 4);
}

void TestExtraction::names_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("withExt");
    QTest::addColumn<QString>("name");
    QTest::newRow("last extension off") << "src/a.tar.gz" << false << "a.tar";
    QTest::newRow("extension kept") << "src/a.tar.gz" << true << "a.tar.gz";
    QTest::newRow("folder kept whole") << "src/photos.2024" << false << "photos.2024";
    QTest::newRow("no dot") << "src/readme" << false << "readme";
}

void TestExtraction::names()
{
    QFETCH(QString, relative);
    QFETCH(bool, withExt);
    QFETCH(QString, name);
    QCOMPARE(exportedName(m_dir.filePath(relative), withExt), name);
}

void TestExtraction::freePath_data()
{
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("free") << "xlsx" << QStringList() << "list.xlsx";
    QTest::newRow("two taken") << "xlsx" << QStringList{"list.xlsx", "list(1).xlsx"} << "list(2).xlsx";
    QTest::newRow("no extension") << "" << QStringList{"list"} << "list(1)";
    QTest::newRow("taken by a folder") << "txt" << QStringList{"list.txt/"} << "list(1).txt";
}

void TestExtraction::freePath()
{
    QFETCH(QString, ext);
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    QVERIFY(QDir().mkpath(m_out));
    for (const QString &szName : existing) {
        if (szName.endsWith('/'))
            QVERIFY(QDir(m_out).mkdir(szName));
        else
            QVERIFY(TestFiles::write(m_out + '/' + szName, "keep"));
    }
    extractFileNameParam().exportExt = ext;
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + '/' + expected);
    QCOMPARE(extractFileNameParam().lastExportPath, szPath);
    for (const QString &szName : existing)
        if (!szName.endsWith('/'))
            QCOMPARE(TestFiles::read(m_out + '/' + szName), QByteArray("keep"));
}

void TestExtraction::percentNamesNumbered_data()
{
    TestFiles::addPercentNameRows();
}

void TestExtraction::percentNamesNumbered()
{
    QFETCH(QString, base);
    QVERIFY(QDir().mkpath(m_out));
    QVERIFY(TestFiles::write(m_out + '/' + base + ".txt", "keep"));
    QVERIFY(TestFiles::write(m_out + '/' + base, "keep"));
    extractFileNameParam().exportName = base;
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    for (const QString &szExt : {QStringLiteral("txt"), QString()}) {
        extractFileNameParam().exportExt = szExt;
        const QString szExpected = szExt.isEmpty() ? base + "(1)" : base + "(1)." + szExt;
        QCOMPARE(runExtraction(), m_out + '/' + szExpected);
        QVERIFY(QFileInfo::exists(m_out + '/' + szExpected));
    }
    QCOMPARE(TestFiles::read(m_out + '/' + base + ".txt"), QByteArray("keep"));
}

void TestExtraction::excel_data()
{
    QTest::addColumn<bool>("location");
    QTest::addColumn<bool>("created");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QStringList>("header");
    QTest::addColumn<QStringList>("firstRow");
    QTest::newRow("name only") << false << false << false << QStringList{"文件名称"} << QStringList{"a.tar"};
    QTest::newRow("everything") << true << true << true << QStringList{"文件名称", "文件路径", "创建时间", "修改时间"}
                                << QStringList{"a.tar", "D:\\src\\", "2024/01/01 08:00:00", "2024/02/01 09:30:00"};
    QTest::newRow("modification only") << false << false << true << QStringList{"文件名称", "修改时间"}
                                       << QStringList{"a.tar", "2024/02/01 09:30:00"};
}

void TestExtraction::excel()
{
    QFETCH(bool, location);
    QFETCH(bool, created);
    QFETCH(bool, modified);
    QFETCH(QStringList, header);
    QFETCH(QStringList, firstRow);
    setSwitches(false, location, created, modified);
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list.xlsx");
    QCOMPARE(statuses(), (QList<int>{2, 2, 2, 2}));
    QCOMPARE(m_operator->processedCount(), 4);
    QCOMPARE(m_operator->failedCount(), 0);
    QCOMPARE(model().text(0, kStatusColumn),
             QStringLiteral("Extraction successfully"));

    CXlsxBook book;
    QVERIFY(book.load(szPath));
    QCOMPARE(book.sheetCount(), 1);
    QCOMPARE(book.sheetName(0), QStringLiteral("Sheet1"));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    QCOMPARE(lpSheet->lastRow(), 5);
    for (int c = 0; c < 5; ++c) {
        QCOMPARE(lpSheet->readStr(0, c), header.value(c));
        QCOMPARE(lpSheet->readStr(1, c), firstRow.value(c));
    }
    QCOMPARE(lpSheet->readStr(2, 0), QStringLiteral("photos.2024"));
    QCOMPARE(lpSheet->readStr(4, 0), QStringLiteral("报告"));
}

void TestExtraction::excelManyRows_data()
{
    QTest::addColumn<bool>("listedLast"); // the folder's listing is held back until every row is taken
    QTest::newRow("listing as it comes") << false;
    QTest::newRow("listing after every row") << true;
}

void TestExtraction::excelManyRows()
{
    // Rows are made ready in blocks on several threads: each lands in its own
    // row, folder names kept whole, every row marked. Rows taken before their
    // folder's listing is in get a folder's name whole all the same.
    QFETCH(bool, listedLast);
    const int nRows = 5000;
    listRepeated(nRows);
    setSwitches(false, true, false, false);
    CFakeFileSystem fake;
    std::atomic<bool> blHeld{false};
    if (listedLast) {
        fake.beforeNext(QStringLiteral("listKindsOf"), [&](const QString &) {
            blHeld = true;
            while (m_operator->processedCount() < nRows)
                std::this_thread::yield();
        });
    }
    const QString szPath = runExtraction();
    QCOMPARE(blHeld.load(), listedLast);
    QCOMPARE(m_operator->processedCount(), nRows);
    QCOMPARE(m_operator->failedCount(), 0);
    QCOMPARE(statuses(), QVector<int>(nRows, 2).toList());

    CXlsxBook book;
    QVERIFY(book.load(szPath));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    QCOMPARE(lpSheet->lastRow(), nRows + 1);
    const QStringList stNames{"a.tar", "photos.2024", "readme", "报告"};
    for (int i = 0; i < nRows; ++i) {
        if (lpSheet->readStr(i + 1, 0) != stNames[i % stNames.size()]
            || lpSheet->readStr(i + 1, 1) != QStringLiteral("D:\\src\\"))
            QFAIL(qPrintable(QStringLiteral("row %1 read wrong").arg(i)));
    }
}

void TestExtraction::stopBetweenBlocksKeepsTheirMarks()
{
    // The user stops a long export while its first block of rows goes into the
    // sheet: the stop takes effect before the next block, and every row of the
    // block taken keeps its mark, though fewer rows than a batch of marks went.
    const int nRows = 5000;
    listRepeated(nRows);
    ExcelBooks::setXmlBookMaker([this] {
        return new CFailingBook(0, {}, [this](int nFirstRow) {
            if (nFirstRow == 1)
                m_operator->disableOperation();
        });
    });
    runExtraction();
    const int nTaken = m_operator->processedCount();
    QVERIFY2(nTaken > 0 && nTaken < nRows, qPrintable(QString::number(nTaken)));
    const QList<int> stStatuses = statuses();
    QCOMPARE(stStatuses.mid(0, nTaken), QVector<int>(nTaken, 2).toList());
    QVERIFY(!stStatuses.mid(nTaken).contains(2));
}

void TestExtraction::textAndWord()
{
    setSwitches(true, true, true, true);
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    extractFileNameParam().exportExt = QStringLiteral("txt");
    const QString szText = runExtraction();
    const QByteArray expected = QStringLiteral("a.tar.gz  D:\\src\\  2024/01/01 08:00:00  2024/02/01 09:30:00\r\n"
                                               "photos.2024  D:\\src\\  2024/01/02 08:00:00  2024/02/02 09:30:00\r\n"
                                               "readme  D:\\src\\  2024/01/03 08:00:00  2024/02/03 09:30:00\r\n"
                                               "报告.docx  D:\\src\\  2024/01/04 08:00:00  2024/02/04 09:30:00\r\n")
                                    .toUtf8();
    QCOMPARE(TestFiles::read(szText), expected);
    QCOMPARE(statuses(), (QList<int>{2, 2, 2, 2}));

    setSwitches(false, false, false, false);
    extractFileNameParam().exportFormat = EmExportFormat::Word;
    extractFileNameParam().exportExt = QStringLiteral("docx");
    // A Linux name may hold characters XML cannot carry; the document must stay readable.
    listEntries({m_paths[0], m_dir.filePath("src/x<&>.txt"), m_dir.filePath(QString::fromUtf8("src/a\x01\xef\xbf\xbf.txt"))});
    const QString szWord = runExtraction();
    QCOMPARE(statuses(), (QList<int>{2, 2, 2}));
    QVERIFY(SheetFixtures::zipEntries(szWord).contains("[Content_Types].xml"));
    QVERIFY(SheetFixtures::readZipEntry(szWord, "_rels/.rels").contains("word/document.xml"));
    // The control character shows as its symbol, U+FFFF as the replacement character.
    QCOMPARE(paragraphsOf(szWord), (QStringList{"a.tar", "x<&>", QString::fromUtf8("a\xe2\x90\x81\xef\xbf\xbd")}));
}

// Rows enough for their folder to be listed once instead of looked at one by
// one: every name is as the look at its own path gives it, folders, links and
// the rows of a folder that is gone included.
void TestExtraction::manyRowsOfOneFolder()
{
    const QString szFolder = m_dir.filePath(QStringLiteral("many"));
    QVERIFY(QDir(szFolder).mkpath(QStringLiteral("dir.2024")));
    QStringList stPaths;
    for (int i = 0; i < 80; ++i) {
        stPaths.append(szFolder + QStringLiteral("/f%1.txt").arg(i));
        QVERIFY(TestFiles::write(stPaths.last(), "x"));
    }
    const auto fnLink = [&](const QString &szTarget, const QString &szName) {
        stPaths.append(szFolder + QLatin1Char('/') + szName);
        return QFile::link(szTarget, stPaths.last());
    };
    QVERIFY(fnLink(szFolder + QStringLiteral("/dir.2024"), QStringLiteral("to.folder")));
    QVERIFY(fnLink(stPaths.first(), QStringLiteral("to.file")));
    QVERIFY(fnLink(szFolder + QStringLiteral("/nothing"), QStringLiteral("dangling.link")));
    stPaths << szFolder + QStringLiteral("/dir.2024") << szFolder + QStringLiteral("/not.there");
    for (int i = 0; i < 70; ++i)
        stPaths.append(m_dir.filePath(QStringLiteral("gone/g%1.txt").arg(i)));
    listEntries(stPaths);
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    extractFileNameParam().exportExt = QStringLiteral("txt");
    const QString szText = runExtraction();
    QByteArray expected;
    for (const QString &szPath : qAsConst(stPaths))
        expected += exportedName(szPath, false).toUtf8() + "\r\n";
    QCOMPARE(TestFiles::read(szText), expected);
    QVERIFY(expected.contains("\r\nto.folder\r\nto\r\ndangling\r\ndir.2024\r\nnot\r\ng0\r\n"));
    QVERIFY(expected.startsWith("f0\r\n"));
}

void TestExtraction::failedSaves_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("failingSave");
    QTest::newRow("probe save") << 3 << 1;
    QTest::newRow("final save") << 3 << 2;
    QTest::newRow("document save") << 2 << 0;
    QTest::newRow("text write") << 6 << 0;
}

void TestExtraction::failedSaves()
{
    QFETCH(int, format);
    QFETCH(int, failingSave);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    ExcelBooks::setXmlBookMaker([failingSave] { return new CFailingBook(failingSave); });
    DocxDocuments::setDocumentMaker([] { return std::make_unique<CFailingDocument>(); });
    // A full disk.
    CFakeFileSystem fake;
    fake.failWith(QStringLiteral("writeHeldFile"), QString(), 112);
    const QString szPath = runExtraction();
    QVERIFY(!szPath.isEmpty());
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    // The file taken for the export goes with the failure.
    QVERIFY(!QFileInfo::exists(szPath));
    QVERIFY(QDir(m_out).isEmpty());
    QCOMPARE(m_operator->processedCount(), 4);
    QCOMPARE(m_operator->failedCount(), 4);
    QCOMPARE(model().text(3, kStatusColumn),
             QStringLiteral("Extraction unsuccessfully"));
}

void TestExtraction::marksFollowTheView_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QList<int>>("refused"); // view rows the sheet refuses
    QTest::addColumn<bool>("notWritten");    // the list fails after its rows are marked
    for (const auto &stFormat : kWrittenFormats) {
        QTest::addRow("%s", qPrintable(stFormat.second)) << stFormat.first << stFormat.second << QList<int>() << false;
        QTest::addRow("%s, not written", qPrintable(stFormat.second))
            << stFormat.first << stFormat.second << QList<int>() << true;
    }
    QTest::newRow("xlsx, rows refused") << 3 << QStringLiteral("xlsx") << QList<int>{0, 199, 200, 201, 255, 256, 599}
                                        << false;
    QTest::newRow("xlsx, rows refused, not written") << 3 << QStringLiteral("xlsx") << QList<int>{0, 300} << true;
}

void TestExtraction::marksFollowTheView()
{
    // The view sorted by name shows the table's three blocks of rows the other
    // way round: each row's mark lands in its own row, whichever rows meet in
    // the model, whatever the outcomes and however many batches the marks
    // take; a list that fails after its rows were marked fails every row.
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(QList<int>, refused);
    QFETCH(bool, notWritten);
    const int nRows = 600;
    QStringList stPaths;
    for (int i = 0; i < nRows; ++i) {
        const QString szName = QStringLiteral("%1-%2.txt").arg(2 - i / 200).arg(i, 3, 10, QLatin1Char('0'));
        stPaths.append(m_dir.filePath(QStringLiteral("src/") + szName));
    }
    listEntries(stPaths);
    QSortFilterProxyModel &stProxy = m_tables->proxy(BusinessExtractFile);
    stProxy.sort(0);
    const auto unsort = qScopeGuard([&]() { stProxy.sort(-1); });
    const auto fnModelRow = [](int nViewRow) {
        return nViewRow < 200 ? nViewRow + 400 : nViewRow < 400 ? nViewRow : nViewRow - 400;
    };
    for (const int nViewRow : {0, 199, 200, 399, 400, 599})
        QCOMPARE(stProxy.mapToSource(stProxy.index(nViewRow, 0)).row(), fnModelRow(nViewRow));

    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    QSet<int> stSheetRows;
    for (const int nViewRow : qAsConst(refused))
        stSheetRows.insert(nViewRow + 1); // under the header
    ExcelBooks::setXmlBookMaker([stSheetRows] { return new CFailingBook(0, stSheetRows); });
    std::unique_ptr<CFakeFileSystem> lpFullDisk;
    if (notWritten) {
        lpFullDisk = std::make_unique<CFakeFileSystem>();
        lpFullDisk->failWith(QStringLiteral("writeHeldFile"), QString(), 112);
    }
    runExtraction();

    QList<int> stExpected = QVector<int>(nRows, notWritten ? 3 : 2).toList();
    for (const int nViewRow : qAsConst(refused))
        stExpected[fnModelRow(nViewRow)] = 3;
    QCOMPARE(statuses(), stExpected);
    for (int r = 0; r < nRows; ++r) {
        const QString szText = model().text(r, kStatusColumn);
        QCOMPARE(szText, stExpected.at(r) == 2 ? QStringLiteral("Extraction successfully")
                                               : QStringLiteral("Extraction unsuccessfully"));
    }
    QCOMPARE(m_operator->processedCount(), nRows);
    QCOMPARE(m_operator->failedCount(), int(stExpected.count(3)));
}

void TestExtraction::folderRefusesTheFile()
{
    CFakeFileSystem fake;
    fake.failWith(QStringLiteral("createHeldFile"), m_out, 5);
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    QCOMPARE(runExtraction(), m_out + "/list.xlsx");
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    QCOMPARE(m_operator->failedCount(), 4);
    QVERIFY(!QFileInfo::exists(m_out + "/list.xlsx"));
}

void TestExtraction::swappedFileLeftAlone_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("swap");
    QTest::addColumn<QString>("after"); // the call after which the swap comes
    for (const auto &stFormat : kWrittenFormats) {
        for (const QString &szSwap : {QStringLiteral("link"), QStringLiteral("hard link"), QStringLiteral("new file")})
            QTest::addRow("%s %s", qPrintable(stFormat.second), qPrintable(szSwap))
                << stFormat.first << stFormat.second << szSwap << QStringLiteral("createHeldFile");
    }
    // Swapped between the write and the look at the path that confirms it.
    QTest::newRow("xlsx link after the write")
        << 3 << QStringLiteral("xlsx") << QStringLiteral("link") << QStringLiteral("writeHeldFile");
    QTest::newRow("xlsx new file after the write")
        << 3 << QStringLiteral("xlsx") << QStringLiteral("new file") << QStringLiteral("writeHeldFile");
}

void TestExtraction::swappedFileLeftAlone()
{
    // In a folder others may write, the reserved file can be replaced between its
    // creation and the export's write: what is put there is never written through.
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(QString, swap);
    QFETCH(QString, after);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    const QString szVictim = m_dir.filePath(QStringLiteral("victim-%1").arg(QTest::currentDataTag()).remove(' '));
    QVERIFY(TestFiles::write(szVictim, "precious"));
    bool blSwapped = false;
    const auto fnSwap = [&](const QString &szPath) {
        // A new file likely gets the freed inode, within the same tick of the creation time.
        blSwapped = QFile::remove(szPath)
            && (swap == QLatin1String("link")        ? QFile::link(szVictim, szPath)
                : swap == QLatin1String("hard link") ? TestFiles::hardLink(szVictim, szPath)
                                                     : TestFiles::write(szPath, "precious"));
    };
    CFakeFileSystem fake;
    fake.afterNext(after, fnSwap);
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list." + ext);
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::read(szVictim), QByteArray("precious"));
    // What was put in the export's place stays there, though the export failed.
    QCOMPARE(QFileInfo(szPath).isSymLink(), swap == QLatin1String("link"));
    QCOMPARE(TestFiles::read(szPath), QByteArray("precious"));
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    QCOMPARE(m_operator->failedCount(), 4);
}

void TestExtraction::swapDuringExport_data()
{
    QTest::addColumn<bool>("overlay"); // else the stand-in of a file system without those stamps
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("writeFails");
    for (const bool blOverlay : {true, false}) {
        for (const auto &stFormat : kWrittenFormats) {
            for (const bool blFails : {false, true})
                QTest::addRow("%s, %s%s",
                              blOverlay ? "overlay on ext4 of 128-byte inodes" : "no generations nor creation times",
                              qPrintable(stFormat.second), blFails ? ", the write fails" : "")
                    << blOverlay << stFormat.first << stFormat.second << blFails;
        }
    }
}

// While the export is built, the user removes its reserved empty file and saves
// their own under its name, which gets the freed inode number wherever the file
// system can give it, and neither a generation nor a creation time tells the two
// apart. The export never writes into the user's file, and a failed write empties
// or removes nothing of theirs: the rows say it was not written.
void TestExtraction::swapDuringExport()
{
    QFETCH(bool, overlay);
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(bool, writeFails);
    std::unique_ptr<CSmallInodeMount> lpMount;
    std::unique_ptr<CNoBirthTimeFileSystem> lpNoStamps;
    if (overlay) {
        lpMount = std::make_unique<CSmallInodeMount>(true);
        if (!lpMount->isMounted(true))
            QSKIP("No loop or overlay mount possible here (it takes root)");
        m_out = lpMount->path() + "/out";
        extractFileNameParam().exportDir = m_out;
    } else {
        lpNoStamps = std::make_unique<CNoBirthTimeFileSystem>(false);
    }
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    CFakeFileSystem fake(lpNoStamps.get());
    if (writeFails)
        fake.failWith(QStringLiteral("writeHeldFile"), QString(), 112);
    bool blSwapped = false;
    fake.afterNext(QStringLiteral("createHeldFile"), [&](const QString &szPath) {
        TestFiles::OwnTimes stReserved, stMine;
        bool blReused = false;
        blSwapped = TestFiles::ownTimes(szPath, stReserved)
            && TestFiles::remakeOnItsInode(szPath, QFileInfo(szPath).fileName() + "=mine", blReused)
            && TestFiles::ownTimes(szPath, stMine);
        // The stand-in gives the freed number where the disk under it did not.
        if (blSwapped && lpNoStamps && !blReused)
            lpNoStamps->giveFreedInode(stReserved.inode, stMine.inode);
    });
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list." + ext);
    QVERIFY(blSwapped);
    checkOnlyTheirsLeft(szPath);
}

namespace {
// A tmpfs of 64 KiB (root only), unmounted when it goes.
class CSmallTmpfs
{
public:
    explicit CSmallTmpfs(const QString &szFolder) : m_szPath(szFolder)
    {
        m_blMounted = QDir().mkpath(szFolder)
            && QProcess::execute(QStringLiteral("mount"), {"-t", "tmpfs", "-o", "size=64k", "tmpfs", szFolder}) == 0;
    }
    ~CSmallTmpfs()
    {
        if (m_blMounted)
            QProcess::execute(QStringLiteral("umount"), {m_szPath});
    }
    bool isMounted() const { return m_blMounted; }

private:
    QString m_szPath;
    bool m_blMounted = false;
};

} // namespace

void TestExtraction::fullDiskLeavesNoPartialFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<bool>("userFile"); // a file of the user's under the export's name
    QTest::addColumn<bool>("removalRefused");
    for (const auto &stFormat : kWrittenFormats) {
        for (const bool blUserFile : {false, true})
            QTest::addRow("%s%s", qPrintable(stFormat.second), blUserFile ? " beside the user's file" : "")
                << stFormat.first << stFormat.second << blUserFile << false;
        QTest::addRow("%s, its removal refused", qPrintable(stFormat.second))
            << stFormat.first << stFormat.second << false << true;
    }
}

// The disk fills up while the export is written, after the first page of it: the
// rows fail, and no file cut short is left under the export's name, even where it
// cannot be removed; the user's own files stay.
void TestExtraction::fullDiskLeavesNoPartialFile()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(bool, userFile);
    QFETCH(bool, removalRefused);
    CSmallTmpfs disk(m_out);
    if (!disk.isMounted())
        QSKIP("no tmpfs can be mounted here (needs root)");
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    // Names that hardly compress: every format's file outgrows the space left.
    QStringList stPaths;
    for (int i = 0; i < 800; ++i)
        stPaths.append(m_dir.filePath(QStringLiteral("src/%1%2.dat")
                                          .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                                          .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))));
    listEntries(stPaths);
    const QString szUserFile = m_out + "/list." + ext;
    if (userFile)
        QVERIFY(TestFiles::write(szUserFile, "mine"));
    // Filled up, then one page freed: the empty book still fits, the rows do not.
    const QString szFiller = m_out + "/filler";
    {
        QFile stFiller(szFiller);
        QVERIFY(stFiller.open(QIODevice::WriteOnly));
        const QByteArray szPage(4096, 'f');
        while (stFiller.write(szPage) == szPage.size() && stFiller.flush()) {
        }
        stFiller.close();
        QVERIFY(stFiller.size() > 4096);
        QVERIFY(stFiller.resize(stFiller.size() / 4096 * 4096 - 4096));
    }

    CFakeFileSystem fake;
    if (removalRefused)
        fake.failWith(QStringLiteral("removeIfProven"), m_out, 5);
    const QString szPath = runExtraction();
    QCOMPARE(szPath, userFile ? m_out + "/list(1)." + ext : szUserFile);
    QCOMPARE(statuses(), QVector<int>(stPaths.size(), 3).toList());
    // Empty where it could not be removed, never part of a workbook.
    QCOMPARE(QFileInfo::exists(szPath), removalRefused);
    QCOMPARE(QFileInfo(szPath).size(), 0);
    QStringList stLeft{"filler"};
    if (userFile || removalRefused)
        stLeft.append("list." + ext);
    QCOMPARE(QDir(m_out).entryList(QDir::Files), stLeft);
    if (userFile)
        QCOMPARE(TestFiles::read(szUserFile), QByteArray("mine"));
}

void TestExtraction::failureToldAtClose_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::newRow("xlsx") << 3 << QStringLiteral("xlsx");
    QTest::newRow("docx") << 2 << QStringLiteral("docx");
    QTest::newRow("txt") << 6 << QStringLiteral("txt");
}

// A network or FUSE file system takes every write of the export and tells only at
// close that it was lost: the rows fail, no file of the export's is left to pass
// for the list, and the user's own file under the export's name stays.
void TestExtraction::failureToldAtClose()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    // Writes are taken and lost, the loss told only when the file is closed.
    CFuseMount mount(QStringLiteral(VELMO_SOURCE_DIR "/tests/support/late_failing_fs.py"), m_out);
    if (!mount.isMounted())
        QSKIP(qPrintable("No FUSE mount here (it takes /dev/fuse, root and python3-fusepy): " + mount.why()));
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    const QString szUserFile = m_out + "/list." + ext;
    QVERIFY(TestFiles::write(mount.backing() + "/list." + ext, "mine"));
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list(1)." + ext);
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    QCOMPARE(m_operator->failedCount(), 4);
    QCOMPARE(QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"list." + ext});
    QCOMPARE(TestFiles::read(szUserFile), QByteArray("mine"));
}

void TestExtraction::failedExportEmptiedBeforeRemoval_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("failing");  // the held file's call that fails
    QTest::addColumn<bool>("removalRefused");
    for (const auto &stFormat : kWrittenFormats) {
        const QByteArray szExt = stFormat.second.toLatin1();
        const char *lpExt = szExt.constData();
        QTest::addRow("%s, the close after the write fails", lpExt)
            << stFormat.first << stFormat.second << "closeHeldFileCopy" << false;
        QTest::addRow("%s, the close after the write fails, the removal refused", lpExt)
            << stFormat.first << stFormat.second << "closeHeldFileCopy" << true;
        QTest::addRow("%s, the write fails, the removal refused", lpExt)
            << stFormat.first << stFormat.second << "writeHeldFile" << true;
    }
}

// A write lost as a network or FUSE file system tells it, at the close of a
// descriptor after the bytes went in, or one that fails outright: the rows fail,
// and the file is emptied through its descriptor before its removal is tried, so
// that where the removal is refused the name holds nothing cut short.
void TestExtraction::failedExportEmptiedBeforeRemoval()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(QString, failing);
    QFETCH(bool, removalRefused);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    CFakeFileSystem fake;
    fake.failWith(failing, QString(), WinError::fromErrno(EIO));
    if (removalRefused)
        fake.failWith(QStringLiteral("removeIfProven"), m_out, WinError::AccessDenied);
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list." + ext);
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    QCOMPARE(m_operator->processedCount(), 4);
    QCOMPARE(m_operator->failedCount(), 4);
    QCOMPARE(QFileInfo::exists(szPath), removalRefused);
    QCOMPARE(QFileInfo(szPath).size(), 0);
    const QStringList stCalls = fake.calls();
    const int nEmptied = stCalls.indexOf("emptyHeldFile " + szPath);
    // The removal sets it aside first; a whole call matches.
    const int nRemoval =
        stCalls.indexOf(QRegularExpression("removeIfProven " + QRegularExpression::escape(szPath)));
    QVERIFY2(nEmptied >= 0 && nRemoval > nEmptied, qPrintable(stCalls.join('\n')));
}

void TestExtraction::userWritesIntoReservedFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QString>("when");
    for (const auto &stFormat : kWrittenFormats) {
        for (const char *lpWhen : {"once reserved", "as the export writes", "as a failed export is dropped"})
            QTest::addRow("%s, %s", qPrintable(stFormat.second), lpWhen) << stFormat.first << stFormat.second
                                                                         << QString::fromLatin1(lpWhen);
    }
}

// The user writes into the reserved file in place (as "echo ... > list.xlsx"
// does, keeping its inode): their bytes stay, neither written over nor emptied
// nor removed, and the rows say the export was not written.
void TestExtraction::userWritesIntoReservedFile()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(QString, when);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    bool blWritten = false;
    const auto fnWrite = [&](const QString &szPath) {
        TestFiles::OwnTimes stBefore, stAfter;
        blWritten = TestFiles::ownTimes(szPath, stBefore) && TestFiles::write(szPath, "mine")
            && TestFiles::ownTimes(szPath, stAfter) && stAfter.inode == stBefore.inode;
    };
    CFakeFileSystem fake;
    if (when == "once reserved") {
        fake.afterNext(QStringLiteral("createHeldFile"), fnWrite);
    } else if (when == "as the export writes") {
        fake.beforeNext(QStringLiteral("writeHeldFile"), fnWrite);
    } else {
        // The list went in, and the close after it tells it was lost.
        fake.failWith(QStringLiteral("closeHeldFileCopy"), QString(), WinError::fromErrno(EIO));
        fake.beforeNext(QStringLiteral("emptyHeldFile"), fnWrite);
    }
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list." + ext);
    QVERIFY(blWritten);
    checkOnlyTheirsLeft(szPath);
}

void TestExtraction::emptyUntilTheListGoesIn_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    for (const auto &stFormat : kWrittenFormats)
        QTest::newRow(qPrintable(stFormat.second)) << stFormat.first << stFormat.second;
}

// Until the list goes in whole, nothing but an empty file is at the export's name:
// an export killed on the way leaves nothing that passes for a finished, empty list.
void TestExtraction::emptyUntilTheListGoesIn()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    CFakeFileSystem fake;
    // Before each write of the held file, what is at the name.
    QList<qint64> stSizes;
    std::function<void(const QString &)> fnLook = [&](const QString &szPath) {
        stSizes.append(QFileInfo(szPath).size());
        fake.beforeNext(QStringLiteral("writeHeldFile"), fnLook);
    };
    fake.beforeNext(QStringLiteral("writeHeldFile"), fnLook);
    const QString szPath = runExtraction();
    QCOMPARE(statuses(), (QList<int>{2, 2, 2, 2}));
    QVERIFY(QFileInfo(szPath).size() > 0);
    QVERIFY(!stSizes.isEmpty());
    for (const qint64 nSize : stSizes)
        QCOMPARE(nSize, 0);
}

void TestExtraction::otherFormatWritesNothing()
{
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(4);
    const QString szPath = runExtraction();
    QCOMPARE(szPath, m_out + "/list.xlsx");
    QVERIFY(!QFileInfo::exists(szPath));
    QCOMPARE(statuses(), (QList<int>{1, 1, 1, 1}));
}

void TestExtraction::stopBeforeTheFirstRowLeavesNoFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    for (const auto &stFormat : kWrittenFormats)
        QTest::addRow("%s", qPrintable(stFormat.second)) << stFormat.first << stFormat.second;
}

// A stop pressed before the export's first row: the file taken for it holds no
// row and goes (a header-only book or an empty document would pass for a
// finished, empty list); the list the export before wrote stays, and the rows
// carry no mark of this run.
void TestExtraction::stopBeforeTheFirstRowLeavesNoFile()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    const QString szEarlier = runExtraction();
    QCOMPARE(szEarlier, m_out + "/list." + ext);
    const QByteArray stEarlier = TestFiles::read(szEarlier);
    QVERIFY(!stEarlier.isEmpty());

    CFakeFileSystem fake;
    fake.afterNext(QStringLiteral("createHeldFile"), [this](const QString &) { m_operator->disableOperation(); });
    QCOMPARE(runExtraction(), m_out + "/list(1)." + ext);
    QCOMPARE(m_operator->processedCount(), 0);
    QCOMPARE(m_operator->failedCount(), 0);
    QCOMPARE(QDir(m_out).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"list." + ext});
    QCOMPARE(TestFiles::read(szEarlier), stEarlier);
    QCOMPARE(statuses(), (QList<int>{1, 1, 1, 1}));
}

// A stop pressed midway: the document holds the rows written before it, each
// marked, and the rest carry no mark of this run.
void TestExtraction::stopMidwayKeepsTheFirstRows()
{
    extractFileNameParam().exportFormat = EmExportFormat::Word;
    extractFileNameParam().exportExt = QStringLiteral("docx");
    FileInfoOperator &stWorker = *m_operator;
    DocxDocuments::setDocumentMaker([&stWorker] { return std::make_unique<CStoppingDocument>(stWorker, 2); });
    const QString szPath = runExtraction();
    QCOMPARE(m_operator->processedCount(), 2);
    QCOMPARE(m_operator->totalCount(), 4);
    QCOMPARE(paragraphsOf(szPath), (QStringList{"a.tar", "photos.2024"}));
    QCOMPARE(statuses(), (QList<int>{2, 2, 1, 1}));
}

void TestExtraction::lineBreaksStayInTheirRecord_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("ext");
    QTest::addColumn<QStringList>("records"); // as the export holds them, one a line, paragraph or cell
    QTest::addColumn<bool>("noted");          // the rows with controls say a character was replaced
    const QStringList stShown{QString::fromUtf8("two\xe2\x90\x8alines"), QString::fromUtf8("tab\xe2\x90\x89" "in"),
                              QStringLiteral("plain")};
    QTest::newRow("txt") << 6 << "txt" << stShown << true;
    QTest::newRow("docx") << 2 << "docx" << stShown << true;
    // A cell holds a line break and a tab as they are.
    QTest::newRow("xlsx") << 3 << "xlsx" << QStringList{"two\nlines", "tab\tin", "plain"} << false;
}

// Linux names may hold line breaks and tabs: each entry stays one record of
// the export, a character the format cannot hold shown as its symbol, and its
// row says so.
void TestExtraction::lineBreaksStayInTheirRecord()
{
    QFETCH(int, format);
    QFETCH(QString, ext);
    QFETCH(QStringList, records);
    QFETCH(bool, noted);
    QTemporaryDir stSource;
    QStringList stPaths;
    for (const QString &szName : {QStringLiteral("two\nlines.txt"), QStringLiteral("tab\tin.txt"),
                                  QStringLiteral("plain.txt")}) {
        stPaths.append(stSource.filePath(szName));
        QVERIFY(TestFiles::write(stPaths.last(), "x"));
    }
    listEntries(stPaths);
    extractFileNameParam().exportFormat = fromCode<EmExportFormat>(format);
    extractFileNameParam().exportExt = ext;
    const QString szPath = runExtraction();
    QCOMPARE(statuses(), (QList<int>{2, 2, 2}));
    QStringList stRecords;
    if (ext == QLatin1String("txt")) {
        stRecords = QString::fromUtf8(TestFiles::read(szPath)).split(QStringLiteral("\r\n"));
        QCOMPARE(stRecords.takeLast(), QString());
    } else if (ext == QLatin1String("docx")) {
        stRecords = paragraphsOf(szPath);
    } else {
        CXlsxBook book;
        QVERIFY(book.load(szPath));
        for (int r = 1; r < book.getSheet(0)->lastRow(); ++r)
            stRecords.append(book.getSheet(0)->readStr(r, 0));
    }
    QCOMPARE(stRecords, records);
    const QString szWritten = QStringLiteral("Extraction successfully");
    for (int r = 0; r < 3; ++r) {
        const QString szStatus = model().text(r, kStatusColumn);
        if (noted && r < 2)
            QVERIFY2(szStatus.startsWith(szWritten + ';') && szStatus.contains("symbols"), qPrintable(szStatus));
        else
            QCOMPARE(szStatus, szWritten);
    }
}

void TestExtraction::recordTextShowsControls_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("none") << QString::fromUtf8("报告 v1.2") << QString::fromUtf8("报告 v1.2");
    QTest::newRow("LF and CR") << "a\r\nb" << QString::fromUtf8("a\xe2\x90\x8d\xe2\x90\x8a" "b");
    QTest::newRow("NUL, ESC and DEL") << QString("a") + QChar(0) + "\x1b\x7f"
                                      << QString::fromUtf8("a\xe2\x90\x80\xe2\x90\x9b\xe2\x90\xa1");
    QTest::newRow("other line breaks") << QString("a") + QChar(0x85) + QChar(0x2028) + QChar(0x2029)
                                       << QString::fromUtf8("a\xe2\x90\xa4\xe2\x90\xa4\xe2\x90\xa4");
    QTest::newRow("noncharacters") << QString("a") + QChar(0xFFFE) + QChar(0xFFFF)
                                   << QString::fromUtf8("a\xef\xbf\xbd\xef\xbf\xbd");
}

void TestExtraction::recordTextShowsControls()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    bool blReplaced = false;
    QCOMPARE(recordText(text, &blReplaced), shown);
    QCOMPARE(blReplaced, text != shown);
}

void TestExtraction::productSubFolder()
{
    // The export goes into the product's sub-folder, made by the run; a second run
    // takes the next free name there.
    operParamStore().autoCreateDir = true;
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    extractFileNameParam().exportExt = QStringLiteral("txt");
    const QString szSub = m_out + '/' + m_tables->table(BusinessExtractFile).jobSettings().productFolder;
    QCOMPARE(runExtraction(), szSub + "/list.txt");
    QCOMPARE(TestFiles::read(szSub + "/list.txt"), QByteArray("a.tar\r\nphotos.2024\r\nreadme\r\n报告\r\n"));
    QCOMPARE(runExtraction(), szSub + "/list(1).txt");
    QCOMPARE(statuses(), (QList<int>{2, 2, 2, 2}));
}

void TestExtraction::outputFolderOfAnotherUser_data()
{
    QTest::addColumn<QString>("taken");    // the sub-folder's name: "theirs" (another user's folder) or "link";
                                           // or "meanwhile": a missing level another user makes just before the run
    QTest::addColumn<QString>("exported"); // relative to the output folder, empty for none
    QTest::addColumn<int>("status");       // of every row

    QTest::newRow("sub-folder of another user's") << "theirs" << "Tolvane(1)/list.txt" << 2;
    QTest::newRow("a link as the sub-folder") << "link" << "Tolvane(1)/list.txt" << 2;
    QTest::newRow("level another user makes meanwhile") << "meanwhile" << "" << 3;
}

void TestExtraction::outputFolderOfAnotherUser()
{
    // In a shared output folder nothing another put under a name the program
    // makes gets the list of the user's files.
    QFETCH(QString, taken);
    if (taken != "link" && !ForeignOwner::unavailable().isEmpty())
        QSKIP(qPrintable(ForeignOwner::unavailable()));
    const ForeignOwner::TakeBackAtEnd takeBack(m_out);
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    extractFileNameParam().exportExt = QStringLiteral("txt");
    const QString szTaken = m_out + (taken == "meanwhile" ? "/new" : "/Tolvane");
    QVERIFY(QDir().mkpath(m_out + "/elsewhere"));
    if (taken == "link")
        QVERIFY(QFile::link("elsewhere", szTaken));
    else if (taken == "theirs")
        QVERIFY(QDir().mkdir(szTaken) && ForeignOwner::give({szTaken}));
    CFakeFileSystem fake;
    bool blMade = taken != "meanwhile";
    std::function<void(const QString &)> fnMake = [&](const QString &szPath) {
        if (szPath != szTaken) {
            fake.beforeNext("makeHeldDir", fnMake);
            return;
        }
        blMade = QDir().mkdir(szPath) && ForeignOwner::give({szPath});
    };
    if (taken == "meanwhile") {
        fake.beforeNext("makeHeldDir", fnMake);
        extractFileNameParam().exportDir = szTaken + "/deeper";
    }
    operParamStore().autoCreateDir = taken != "meanwhile";
    const QString szPath = runExtraction();
    QVERIFY(blMade);
    QFETCH(QString, exported);
    if (!exported.isEmpty()) {
        QCOMPARE(szPath, m_out + '/' + exported);
        QCOMPARE(TestFiles::read(szPath), QByteArray("a.tar\r\nphotos.2024\r\nreadme\r\n报告\r\n"));
    }
    QCOMPARE(QDir(szTaken).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    QFETCH(int, status);
    QCOMPARE(statuses(), (QList<int>{status, status, status, status}));
}

void TestExtraction::subFolderSwappedAfterItsCheck_data()
{
    QTest::addColumn<bool>("link"); // a link to another folder put in its place, else another folder
    // Swapped within the making of the list's file, after every look at the
    // sub-folder, else just before it.
    QTest::addColumn<bool>("within");
    for (const bool blWithin : {false, true}) {
        const char *szWhen = blWithin ? ", within the act" : "";
        QTest::addRow("link%s", szWhen) << true << blWithin;
        QTest::addRow("another folder%s", szWhen) << false << blWithin;
    }
}

void TestExtraction::subFolderSwappedAfterItsCheck()
{
    // Another member of a shared folder renames the sub-folder away once the run
    // has made it and puts a link to a folder of theirs (or another folder) in
    // its place: the list is not made there, and the rows say why. Swapped as
    // the list's file is made, the file lands in the folder held, wherever it
    // is now; the list is not where the rows would name it, so they fail, and
    // the file is left empty.
    QFETCH(bool, link);
    QFETCH(bool, within);
    extractFileNameParam().exportFormat = EmExportFormat::Text;
    extractFileNameParam().exportExt = QStringLiteral("txt");
    operParamStore().autoCreateDir = true;
    const auto cleanup = qScopeGuard([&]() { operParamStore().autoCreateDir = false; });
    const QString szSub = m_out + "/Tolvane";
    QVERIFY(QDir().mkpath(m_out + "/theirs"));
    CFakeFileSystem fake;
    bool blSwapped = false;
    const auto fnSwap = [&](const QString &) {
        blSwapped = QDir(m_out).rename("Tolvane", "away") && (link ? QFile::link("theirs", szSub) : QDir().mkdir(szSub));
    };
    fake.beforeNext("createHeldFile", [&](const QString &szPath) {
        if (within)
            fake.beforeNext("openFolderToMakeIn", fnSwap);
        else
            fnSwap(szPath);
    });
    QCOMPARE(runExtraction(), szSub + "/list.txt");
    QVERIFY(blSwapped);
    QCOMPARE(TestFiles::tree(m_out + "/theirs"), QStringList());
    QCOMPARE(TestFiles::tree(m_out + "/away"), within ? QStringList{"list.txt="} : QStringList());
    if (!link)
        QCOMPARE(TestFiles::tree(szSub), QStringList());
    QCOMPARE(statuses(), (QList<int>{3, 3, 3, 3}));
    QCOMPARE(model().text(0, kStatusColumn),
             within ? QStringLiteral("Extraction unsuccessfully")
                    : QStringLiteral("The folder was moved or replaced after it was checked; nothing was put into it"));
}

QTEST_MAIN(TestExtraction)
#include "tst_extraction.moc"
