/*
 * Builds small and very large workbooks, reads them back through the .xlsx and .xls readers, and
 * checks the cells, the error codes and the bytes of the written sheet. A test with a _data
 * companion runs once per table row, usually writing a file into the shared temporary folder,
 * loading it and fetching a sheet. Loading settles the list of sheets; trouble inside one sheet
 * shows only once that sheet is fetched, so lastError() is read after getSheet(). Rows and columns
 * are counted from 0 in the calls and from 1 in the XML. Two tests go beneath the books, to the
 * package and the part readers, to set their own bounds.
 */
#include "platform/documents/CSheetCells.h"
#include "platform/CStringPool.h"
#include "platform/documents/CXlsBook.h"
#include "platform/documents/CXlsxBook.h"
#include "platform/documents/CZipPackage.h"
#include "platform/documents/XlsxLimits.h"
#include "platform/documents/XlsxParts.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace SheetFixtures;

namespace {
// Leaves worksheet and sheetData open, so whatever a test puts after it must be whole rows, closed
// by kSheetTail, unless the damage is the point of the test.
const QByteArray kSheetHead = "<?xml version=\"1.0\"?><worksheet "
                              "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
// Closes exactly the two elements kSheetHead opened, in reverse order.
const QByteArray kSheetTail = "</sheetData></worksheet>";

// Row r (from 1) with the inline texts "old<r>" and "new<r>".
QByteArray ruleRow(int nRow)
{
    // One number serves the row, both references and both texts, so a misplaced row gives itself
    // away: ruleRow(2) fills A2 with "old2", which readStr(1, 0) must return.
    const QByteArray r = QByteArray::number(nRow);
    return "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"inlineStr\"><is><t>old" + r + "</t></is></c><c r=\"B" + r
           + "\" t=\"inlineStr\"><is><t>new" + r + "</t></is></c></row>";
}

// The book packed and written to szPath, as the export writes it.
bool packInto(IExcelBook &stBook, const QString &szPath)
{
    // The bytes are written only when pack() succeeded, so a refused book fails the caller's check
    // rather than leaving a file to be read back.
    QByteArray szBook;
    return stBook.pack(szBook) && TestFiles::write(szPath, szBook);
}

// An inline text cell at A2 made of the given runs.
QByteArray richTextRow(int nRuns, int nRunChars)
{
    // The cell's text is the runs joined, nRuns * nRunChars characters in all, which lets a test
    // pass the cell limit while every single run stays short.
    QByteArray row = "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is>";
    for (int i = 0; i < nRuns; ++i)
        row += "<r><t>" + QByteArray(nRunChars, 'a') + "</t></r>";
    return row + "</is></c></row>";
}
} // namespace

// QtTest runs the private slots in the order declared, on one object, so files made by one test
// are still there for the next.
class TestExcelBook : public QObject
{
    Q_OBJECT

private slots:
    void cells_data();
    void cells();
    void sheetKinds();
    void legacyWorkbook_data();
    void legacyWorkbook();
    void legacySharedTexts();
    void handMadePackage();
    void badFiles_data();
    void badFiles();
    void badSheets_data();
    void badSheets();
    void largeParts_data();
    void largeParts();
    void inflateCap_data();
    void inflateCap();
    void craftedSheets_data();
    void craftedSheets();
    void storedBytesBound_data();
    void storedBytesBound();
    void writeAndReadBack();
    void writtenTextXml_data();
    void writtenTextXml();
    void writtenRows_data();
    void writtenRows();
    void rowsPackedAsWritten_data();
    void rowsPackedAsWritten();
    void manyRowsWritten();
    void readCellsSavedWithWrites();

private:
    // Lives as long as the test object and is removed with it. Tests that use one file name for
    // several table rows either write it again or remove it first; others put the row's tag or the
    // part's name into the file name.
    QTemporaryDir m_dir;
};

// Each row asks for one cell of the same sheet and gives all three answers expected of it: a
// number reads as an empty text, and a text, a boolean or an empty cell reads as the number 0.
void TestExcelBook::cells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("num");
    QTest::newRow("text") << 2 << 1 << int(CellString) << QStringLiteral("报告 2024.docx") << 0.0;
    QTest::newRow("number") << 3 << 1 << int(CellNumber) << QString() << 20240101.0;
    QTest::newRow("fraction") << 4 << 2 << int(CellNumber) << QString() << 0.125;
    QTest::newRow("boolean") << 5 << 1 << int(CellBoolean) << QString() << 0.0;
    QTest::newRow("empty inside") << 3 << 2 << int(CellEmpty) << QString() << 0.0;
    // Row 60 lies far beyond the last used row and must read as an empty cell, not fail.
    QTest::newRow("past the end") << 60 << 1 << int(CellEmpty) << QString() << 0.0;
}

void TestExcelBook::cells()
{
    QFETCH(int, row);
    QFETCH(int, col);
    QFETCH(int, type);
    QFETCH(QString, text);
    QFETCH(double, num);
    const QString szPath = m_dir.filePath("cells.xlsx");
    Sheet stSheet{QStringLiteral("Names"), {}, false};
    // Cells are given as row, column and value, and the type of the value picks the kind of cell:
    // text, number or boolean. Nothing is put in row 0, row 1 or column 0, so the sheet starts
    // away from its corner.
    stSheet.cells = {{2, 1, QStringLiteral("报告 2024.docx")}, {3, 1, 20240101.0}, {4, 2, 0.125}, {5, 1, true}};
    QVERIFY(writeXlsx(szPath, {stSheet}));

    CXlsxBook book;
    QVERIFY(book.load(szPath));
    QCOMPARE(book.sheetCount(), 1);
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    QCOMPARE(lpSheet->name(), QStringLiteral("Names"));
    // lastRow() is one past the highest used row index: the boolean in row 5 makes it 6. A loop
    // over the rows runs while the index is below it.
    QCOMPARE(lpSheet->lastRow(), 6);
    // firstCol() is the index of the leftmost used column itself, here 1, as no cell stands in
    // column 0.
    QCOMPARE(lpSheet->firstCol(), 1);
    QCOMPARE(lpSheet->cellType(row, col), type);
    QCOMPARE(lpSheet->readStr(row, col), text);
    QCOMPARE(lpSheet->readNum(row, col), num);
}

void TestExcelBook::sheetKinds()
{
    const QString szPath = m_dir.filePath("kinds.xlsx");
    // The chart comes first on purpose: it takes index 0, so the two worksheets must be found at 1
    // and 2, not moved up.
    QVERIFY(writeXlsx(szPath, {{QStringLiteral("Chart"), {}, true},
                               rows(QStringLiteral("First"), {{"a"}, {"b"}}),
                               rows(QStringLiteral("Second"), {{"c"}})}));
    CXlsxBook book;
    QVERIFY(book.load(szPath));
    QCOMPARE(book.sheetCount(), 3);
    QCOMPARE(book.sheetType(0), int(SheetChart));
    QCOMPARE(book.sheetType(1), int(SheetWorksheet));
    QCOMPARE(book.sheetName(2), QStringLiteral("Second"));
    QVERIFY(book.getSheet(2));
    QCOMPARE(book.getSheet(2)->readStr(0, 0), QStringLiteral("c"));
    // A chart still gives a sheet object, one without rows, rather than null.
    QCOMPARE(book.getSheet(0)->lastRow(), 0);
}

// The .xls format can keep a text in the cell's own record or as an index into a table shared by
// the whole workbook. Both ways must read alike.
void TestExcelBook::legacyWorkbook_data()
{
    QTest::addColumn<bool>("sharedStrings");
    QTest::newRow("texts in the cells") << false;
    QTest::newRow("texts in the string table") << true;
}

void TestExcelBook::legacyWorkbook()
{
    QFETCH(bool, sharedStrings);
    // Named .xlsx on purpose: the content decides, not the extension.
    const QString szPath = m_dir.filePath("legacy.xlsx");
    // The last two arguments shift the block to row 1 and column 2, so its first text lands at (1,
    // 2) and its last at (3, 3). The third line repeats the first with the texts swapped, so a
    // reader that mixes up table indexes gets caught.
    Sheet stFirst = rows(QStringLiteral("名单"), {{"旧名", "新名"}, {"a.txt", ""}, {"新名", "旧名"}}, 1, 2);
    stFirst.cells.append({4, 3, 20240101.0});
    stFirst.cells.append({5, 2, 0.25});
    QVERIFY(writeXls(szPath, {stFirst, rows(QStringLiteral("Second"), {{"x"}, {"a.txt"}})}, sharedStrings));
    CXlsxBook xlsx;
    // The .xlsx reader has to refuse the file despite its extension, so that a caller can go on to
    // the .xls reader.
    QVERIFY(!xlsx.load(szPath));
    CXlsBook book;
    QVERIFY(book.load(szPath));
    QCOMPARE(book.sheetCount(), 2);
    QCOMPARE(book.sheetName(0), QStringLiteral("名单"));
    QCOMPARE(book.sheetType(1), int(SheetWorksheet));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    // The number at (5, 2) is the lowest cell, which makes this 6, and it stands in the leftmost
    // column, 2.
    QCOMPARE(lpSheet->lastRow(), 6);
    QCOMPARE(lpSheet->firstCol(), 2);
    QCOMPARE(lpSheet->readStr(1, 3), QStringLiteral("新名"));
    // The empty text given at this place reads back as no cell at all.
    QCOMPARE(lpSheet->cellType(2, 3), int(CellEmpty));
    QCOMPARE(lpSheet->readStr(3, 2), QStringLiteral("新名"));
    QCOMPARE(lpSheet->readStr(3, 3), QStringLiteral("旧名"));
    QCOMPARE(lpSheet->cellType(4, 3), int(CellNumber));
    QCOMPARE(lpSheet->readNum(4, 3), 20240101.0);
    QCOMPARE(lpSheet->readNum(5, 2), 0.25);
    // The second sheet has no shift and shares "a.txt" with the first, so with a string table both
    // sheets point at the same entry.
    QCOMPARE(book.getSheet(1)->readStr(0, 0), QStringLiteral("x"));
    QCOMPARE(book.getSheet(1)->readStr(1, 0), QStringLiteral("a.txt"));
}

void TestExcelBook::legacySharedTexts()
{
    // A small .xls whose 196,608 cells all name one long text of the string table:
    // copied per cell that would be over a billion characters.
    const QString szLong = QString(6000, QLatin1Char('n')) + QStringLiteral("end");
    Sheet stSheet;
    stSheet.name = QStringLiteral("Sheet1");
    // 65536 rows are all that an .xls sheet can hold, so this also reaches the last row index,
    // 65535. Three columns of 6003 characters would come to 1,180,237,824 characters if each cell
    // had its own copy.
    for (int r = 0; r < 65536; ++r)
        for (int c = 0; c < 3; ++c)
            stSheet.cells.append({r, c, szLong});
    const QString szPath = m_dir.filePath("shared.xls");
    QVERIFY(writeXls(szPath, {stSheet}, true));
    // Makes sure the file is what the test is about: under 4,194,304 bytes for 196,608 cells
    // leaves about 21 bytes a cell, so the long text cannot be stored in each.
    QVERIFY(QFileInfo(szPath).size() < (4 << 20));
    CXlsBook book;
    QVERIFY(book.load(szPath));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    QCOMPARE(lpSheet->lastRow(), 65536);
    QCOMPARE(lpSheet->readStr(0, 0), szLong);
    QCOMPARE(lpSheet->readStr(65535, 2), szLong);
}

void TestExcelBook::handMadePackage()
{
    // Rich text with a phonetic run, an inline string, escapes, cells without
    // references and rows out of order.
    const QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" uniqueCount=\"2\">"
                           "<si><r><t>甲</t></r><r><t xml:space=\"preserve\"> 乙</t></r><rPh><t>jia</t></rPh></si>"
                           "<si><t>a_x000D_b</t></si></sst>";
    // Row 3 comes first and its cells carry no references, so they take columns 0 and 1 by their
    // position. Row 1 follows, and C1 there has a style but no value. The last row has no number,
    // and its cell has a formula beside the stored result.
    const QByteArray sheet = kSheetHead
                             + "<row r=\"3\"><c t=\"s\"><v>1</v></c><c t=\"inlineStr\"><is><t>in line</t></is></c></row>"
                               "<row r=\"1\"><c r=\"B1\" t=\"s\"><v>0</v></c><c r=\"C1\" s=\"2\"/></row>"
                               "<row><c t=\"str\"><f>A1</f><v>formula</v></c></row>"
                             + kSheetTail;
    const QString szPath = m_dir.filePath("hand.xlsx");
    QVERIFY(writeZip(szPath, package(sheet, sst)));
    CXlsxBook book;
    QVERIFY(book.load(szPath));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    // The two runs are joined with the leading blank of the second kept, while the phonetic hint
    // "jia" is not part of the text.
    QCOMPARE(lpSheet->readStr(0, 1), QStringLiteral("甲 乙"));
    QCOMPARE(lpSheet->cellType(0, 2), int(CellEmpty));
    // The escape _x000D_ in the shared text stands for a carriage return and is read as that one
    // character.
    QCOMPARE(lpSheet->readStr(2, 0), QStringLiteral("a\rb"));
    QCOMPARE(lpSheet->readStr(2, 1), QStringLiteral("in line"));
    // A row without its number follows the row before it in the file.
    QCOMPARE(lpSheet->readStr(1, 0), QStringLiteral("formula"));
    // The highest row number counts, not the row last in the file, which is row 2 here.
    QCOMPARE(lpSheet->lastRow(), 3);
    QCOMPARE(lpSheet->firstCol(), 0);
}

// Each file goes to both readers, and the pair of errors matters: "not a spreadsheet" from one
// reader means the content is of another kind, while the other may recognise its own format and
// name what is wrong with it.
void TestExcelBook::badFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("xlsxError");
    QTest::addColumn<int>("xlsError");
    QTest::newRow("missing") << "missing" << int(BookNotFound) << int(BookNotFound);
    QTest::newRow("folder") << "folder" << int(BookNotFound) << int(BookNotFound);
    QTest::newRow("plain text") << "text" << int(BookNotSpreadsheet) << int(BookNotSpreadsheet);
    // Half a zip still begins like one, so the .xlsx reader calls it damaged rather than foreign.
    QTest::newRow("truncated xlsx") << "truncated" << int(BookCorrupt) << int(BookNotSpreadsheet);
    QTest::newRow("zip of other things") << "otherzip" << int(BookNotSpreadsheet) << int(BookNotSpreadsheet);
    QTest::newRow("password zip") << "password" << int(BookEncrypted) << int(BookNotSpreadsheet);
    QTest::newRow("encrypted package") << "encrypted" << int(BookNotSpreadsheet) << int(BookEncrypted);
    QTest::newRow("broken workbook xml") << "badxml" << int(BookCorrupt) << int(BookNotSpreadsheet);
}

void TestExcelBook::badFiles()
{
    QFETCH(QString, kind);
    QFETCH(int, xlsxError);
    QFETCH(int, xlsError);
    // For "missing" no branch below creates this path, which is the whole of that case.
    const QString szPath = m_dir.filePath(kind + ".xlsx");
    const QString szGood = m_dir.filePath("good.xlsx");
    QVERIFY(writeXlsx(szGood, {rows(QStringLiteral("Sheet1"), {{"a", "b"}})}));
    if (kind == "folder") {
        QVERIFY(QDir(m_dir.path()).mkpath(kind + ".xlsx"));
    } else if (kind == "text") {
        QVERIFY(TestFiles::write(szPath, "old name,new name\n"));
    } else if (kind == "truncated") {
        const QByteArray data = TestFiles::read(szGood);
        // A zip keeps its directory at the end, so cutting off the second half removes the record
        // that says where the entries are.
        QVERIFY(TestFiles::write(szPath, data.left(data.size() / 2)));
    } else if (kind == "otherzip") {
        QVERIFY(writeZip(szPath, {{"readme.txt", "hello"}}));
    } else if (kind == "password") {
        // The parts themselves are well formed; the password alone keeps them from being read.
        QVERIFY(writeZip(szPath, package(kSheetHead + kSheetTail), QStringLiteral("secret")));
    } else if (kind == "encrypted") {
        QByteArray data("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        // The 8 bytes before and these 504 zeros make 512, so the two-byte text EncryptionInfo
        // starts at offset 512. Its length of 28 has to be given, because a plain literal would
        // end at the zero after the first letter.
        data += QByteArray(504, '\0') + QByteArray::fromRawData("E\0n\0c\0r\0y\0p\0t\0i\0o\0n\0I\0n\0f\0o\0", 28);
        data += QByteArray(1024, '\0');
        QVERIFY(TestFiles::write(szPath, data));
    } else if (kind == "badxml") {
        auto parts = package(kSheetHead + kSheetTail);
        // The zip stays whole and only this part breaks off inside a tag, so the error has to come
        // from parsing the workbook.
        parts["xl/workbook.xml"] = "<workbook><sheets><sheet name=\"x\"";
        QVERIFY(writeZip(szPath, parts));
    }
    CXlsxBook xlsx;
    QVERIFY(!xlsx.load(szPath));
    QCOMPARE(int(xlsx.lastError()), xlsxError);
    // A failed load must leave no sheets behind.
    QCOMPARE(xlsx.sheetCount(), 0);
    CXlsBook xls;
    QVERIFY(!xls.load(szPath));
    QCOMPARE(int(xls.lastError()), xlsError);
}

// Two kinds of refusal are kept apart: a position beyond what the format can hold is too large,
// while one that could not be valid in any sheet, or that points at nothing, is corrupt.
void TestExcelBook::badSheets_data()
{
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("error");
    // The format ends at row 1048576, so this is the first number past it.
    QTest::newRow("row past the format") << QByteArray("<row r=\"1048577\"><c><v>1</v></c></row>") << int(BookTooLarge);
    // Numbers at the ends of the integer range must be refused, not wrap round.
    QTest::newRow("row at the lowest int") << QByteArray("<row r=\"-2147483648\"><c><v>1</v></c></row>")
                                           << int(BookCorrupt);
    // Rows in the XML start at 1; taking 0 as valid would give the index -1.
    QTest::newRow("row zero") << QByteArray("<row r=\"0\"><c><v>1</v></c></row>") << int(BookCorrupt);
    QTest::newRow("row at the highest int") << QByteArray("<row r=\"2147483647\"><c><v>1</v></c></row>")
                                            << int(BookTooLarge);
    // Too big for 32 bits, so a conversion to int fails. The answer must still be "too large", as
    // for a number that just fits.
    QTest::newRow("row past any int") << QByteArray("<row r=\"99999999999\"><c><v>1</v></c></row>")
                                      << int(BookTooLarge);
    // The last column is XFD, number 16384. XFE is 24 * 676 + 6 * 26 + 5 = 16385, one past it.
    QTest::newRow("column past the format") << QByteArray("<row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row>")
                                            << int(BookTooLarge);
    QTest::newRow("bad reference") << QByteArray("<row r=\"1\"><c r=\"1A\"><v>1</v></c></row>") << int(BookCorrupt);
    // The table these tests add holds a single text, so 0 is the only valid index.
    QTest::newRow("shared string out of range") << QByteArray("<row r=\"1\"><c t=\"s\"><v>7</v></c></row>")
                                                << int(BookCorrupt);
    QTest::newRow("unclosed") << QByteArray("<row r=\"1\"><c><v>1</v>") << int(BookCorrupt);
    // Empty data is a signal to badSheets() to drop the sheet part from the package, not to write
    // an empty sheet.
    QTest::newRow("sheet part missing") << QByteArray() << int(BookCorrupt);
    // Inflates far past the bound from a small entry.
    QTest::newRow("zip bomb") << QByteArray(80 << 20, ' ') << int(BookTooLarge);
}

void TestExcelBook::badSheets()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(int, error);
    const QString szPath = m_dir.filePath("badsheet.xlsx");
    // All rows of the table use this one path, so the file of the row before is cleared first.
    QFile::remove(szPath);
    const QByteArray sst = "<sst><si><t>x</t></si></sst>";
    auto parts = package(kSheetHead + sheetData + kSheetTail, sst);
    if (sheetData.isEmpty())
        parts.remove("xl/worksheets/sheet1.xml");
    QVERIFY(writeZip(szPath, parts));
    CXlsxBook book;
    // Loading works even where the sheet is broken or its part is missing: the sheet is counted,
    // and the fault comes up only when getSheet() reads it.
    QVERIFY(book.load(szPath));
    QCOMPARE(book.sheetCount(), 1);
    QVERIFY(!book.getSheet(0));
    QCOMPARE(int(book.lastError()), error);
}

// Each row adds one thing that makes a large part harder to cut into pieces: other tag names, a
// comment holding what looks like a row, or rows whose place follows only from how many came
// before.
void TestExcelBook::largeParts_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<QString>("interruption");
    QTest::addColumn<bool>("rowNumbers");
    QTest::newRow("plain") << "" << "" << true;
    QTest::newRow("prefixed names") << "x:" << "" << true;
    QTest::newRow("comment midway") << "" << "<!-- <row r=\"1\"> -->" << true;
    QTest::newRow("unnumbered rows") << "" << "" << false;
}

void TestExcelBook::largeParts()
{
    // Parts of several megabytes are read on several threads; whichever way a
    // part is read, every cell must come out the same.
    QFETCH(QString, prefix);
    QFETCH(QString, interruption);
    QFETCH(bool, rowNumbers);
    const int nRows = 70000;
    const QByteArray p = prefix.toUtf8();
    // The prefix carries its colon for use in tags, so the colon is cut off for the declaration:
    // "x:" gives xmlns:x.
    const QByteArray ns = prefix.isEmpty() ? QByteArray("xmlns") : "xmlns:" + p.left(p.size() - 1);
    QByteArray sst = "<" + p + "sst " + ns + "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    QByteArray sheet = "<" + p + "worksheet " + ns + "=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><"
                       + p + "sheetData>";
    for (int i = 0; i < nRows; ++i) {
        sst += "<" + p + "si><" + p + "t>名前&amp;" + QByteArray::number(i) + "</" + p + "t></" + p + "si>";
        // Placed at row 35000 of 70000, well inside the part. The row tag within the comment must
        // not be taken for a real row 1.
        if (i == nRows / 2)
            sheet += interruption.toUtf8();
        // Row i + 1 holds shared text i in column B and the number i.5 in column C, so each cell
        // can be checked from its index alone. Without row numbers the cells still carry
        // references.
        sheet += "<" + p + "row" + (rowNumbers ? " r=\"" + QByteArray::number(i + 1) + "\"" : QByteArray()) + "><" + p
                 + "c r=\"B" + QByteArray::number(i + 1) + "\" t=\"s\"><" + p + "v>" + QByteArray::number(i) + "</" + p
                 + "v></" + p + "c><" + p + "c r=\"C" + QByteArray::number(i + 1) + "\"><" + p + "v>" + QByteArray::number(i)
                 + ".5</" + p + "v></" + p + "c></" + p + "row>";
    }
    sst += "</" + p + "sst>";
    sheet += "</" + p + "sheetData></" + p + "worksheet>";
    // Guards the test itself: were the parts to shrink, they might no longer take the threaded
    // way. The plain shared texts come to about 2.2 million bytes against 2,097,152, so there is
    // little room to lower nRows.
    QVERIFY(sheet.size() > (2 << 20) && sst.size() > (2 << 20));
    const QString szPath = m_dir.filePath("large.xlsx");
    QFile::remove(szPath);
    QVERIFY(writeZip(szPath, package(sheet, sst)));
    CXlsxBook book;
    QVERIFY(book.load(szPath));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    QCOMPARE(lpSheet->lastRow(), nRows);
    QCOMPARE(lpSheet->firstCol(), 1);
    for (int i = 0; i < nRows; ++i) {
        // Compared by hand so that a failure names the row. Comparing the doubles directly is
        // fine, as a half is exact in binary.
        if (lpSheet->readStr(i, 1) != QStringLiteral("名前&%1").arg(i) || lpSheet->readNum(i, 2) != i + 0.5)
            QFAIL(qPrintable(QStringLiteral("row %1 read wrong").arg(i)));
    }
}

// The caps stand on either side of a part of about 2 MiB: 4 MiB lets it through, 1 MiB does not.
void TestExcelBook::inflateCap_data()
{
    QTest::addColumn<qint64>("cap");
    QTest::addColumn<bool>("readable");
    QTest::newRow("within the cap") << qint64(4 << 20) << true;
    QTest::newRow("past the cap") << qint64(1 << 20) << false;
}

void TestExcelBook::inflateCap()
{
    // An entry of ordinary ratio, below the free bound, still stops at the cap.
    QFETCH(qint64, cap);
    QFETCH(bool, readable);
    QByteArray sheet = kSheetHead;
    // The changing numbers keep the text from shrinking as extremely as a run of blanks would, so
    // the refusal is owed to the cap and not to a suspicious ratio.
    for (int i = 0; sheet.size() < (2 << 20); ++i)
        sheet += "<row r=\"" + QByteArray::number(i + 1) + "\"><c><v>" + QByteArray::number(i * 7919) + "</v></c></row>";
    sheet += kSheetTail;
    const QString szPath = m_dir.filePath("capped.xlsx");
    QFile::remove(szPath);
    QVERIFY(writeZip(szPath, package(sheet)));
    CZipPackage zip(cap);
    QVERIFY(zip.open(szPath));
    std::unique_ptr<QIODevice> lpEntry = zip.openEntry(QStringLiteral("xl/worksheets/sheet1.xml"));
    // A part past the cap is refused at opening: the caller gets null and finds the reason in
    // error().
    QCOMPARE(bool(lpEntry), readable);
    if (readable) {
        QCOMPARE(lpEntry->readAll(), sheet);
        // The entry is handed over for good, so everything has to be read from it before.
        QVERIFY(zip.finishEntry(std::move(lpEntry)));
    } else {
        QCOMPARE(int(zip.error()), int(BookTooLarge));
    }
}

void TestExcelBook::craftedSheets_data()
{
    // Content packed into small files to fill memory: each sheet either reads
    // right or fails cleanly, with rows 1 and 2 around the crafted text.
    QTest::addColumn<QByteArray>("sheetData");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("a2"); // the text read at A2
    // These 409,600 blanks are more than the 307,200 digits refused further down. Blanks between
    // rows or inside a tag belong to no text and must not count as one.
    const QByteArray blanks(400 << 10, ' ');
    QTest::newRow("blanks between rows") << ruleRow(1) + blanks + "\n" + ruleRow(2) << int(BookOk) << "old2";
    // The one space after the tag name becomes the whole run of blanks and a line break, so the
    // attribute behind it is still set apart from the name.
    QTest::newRow("blanks inside a tag")
        << ruleRow(1) + ruleRow(2).replace("<row ", "<row" + blanks + "\r\n") << int(BookOk) << "old2";
    QTest::newRow("comment between rows")
        << ruleRow(1) + "<!--" + QByteArray(400 << 10, 'x') + "-->" + ruleRow(2) << int(BookOk) << "old2";
    QTest::newRow("blanks of a text stay")
        << ruleRow(1) + "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">  two  </t></is></c></row>"
        << int(BookOk) << "  two  ";
    // A cell holds at most 32767 characters: 7 runs of 4681 are exactly that.
    QTest::newRow("rich text as long as a cell") << ruleRow(1) + richTextRow(7, 4681) << int(BookOk)
                                                 << QString(7 * 4681, 'a');
    // 7 * 4682 is 32774, seven past the limit, though each run is far below it: the length has to
    // be checked over the joined text.
    QTest::newRow("rich text past a cell") << ruleRow(1) + richTextRow(7, 4682) << int(BookTooLarge) << "";
    QTest::newRow("one text past the bound")
        << ruleRow(1) + "<row r=\"2\"><c r=\"A2\"><v>" + QByteArray(300 << 10, '7') + "</v></c></row>"
        << int(BookTooLarge) << "";
    QTest::newRow("nesting past the bound")
        << ruleRow(1) + "<row r=\"2\">" + QByteArray("<x>").repeated(300) + QByteArray("</x>").repeated(300) + "</row>"
        << int(BookTooLarge) << "";
}

void TestExcelBook::craftedSheets()
{
    QFETCH(QByteArray, sheetData);
    QFETCH(int, error);
    QFETCH(QString, a2);
    // Read once as a small part and once padded with ordinary rows to a part
    // that is read on several threads.
    for (const bool blLarge : {false, true}) {
        // The crafted rows come first, so in the large variant they lie in the first stretch of
        // the part.
        QByteArray sheet = kSheetHead + sheetData;
        // Padding starts at row 3 because the crafted data uses rows 1 and 2, and goes on until
        // the part reaches 3 MiB. In the small variant the condition is false at once and nothing
        // is added.
        for (int r = 3; blLarge && sheet.size() < (3 << 20); ++r)
            sheet += ruleRow(r);
        sheet += kSheetTail;
        const QString szPath = m_dir.filePath(QStringLiteral("crafted.xlsx"));
        QFile::remove(szPath);
        QVERIFY(writeZip(szPath, package(sheet)));
        CXlsxBook book;
        QVERIFY(book.load(szPath));
        IExcelSheet *lpSheet = book.getSheet(0);
        // Both ways of reading must give the same error, and a sheet exactly when there is none.
        QCOMPARE(int(book.lastError()), error);
        QCOMPARE(bool(lpSheet), error == BookOk);
        if (!lpSheet)
            continue;
        QCOMPARE(lpSheet->readStr(0, 1), QStringLiteral("new1"));
        QCOMPARE(lpSheet->readStr(1, 0), a2);
        // Row n of the padding holds "old" and n at index n - 1, so the last row shows that the
        // end of a split part is in place too.
        if (blLarge)
            QCOMPARE(lpSheet->readStr(lpSheet->lastRow() - 1, 0), QStringLiteral("old%1").arg(lpSheet->lastRow()));
    }
}

void TestExcelBook::storedBytesBound_data()
{
    // Parts of several megabytes (read on several threads), read against a
    // bound on what they keep: cells take 20 bytes each, 48 while they still
    // have to be sorted; texts 2 bytes a character and 4 for their position.
    QTest::addColumn<QString>("part");
    QTest::addColumn<qint64>("budget");
    QTest::addColumn<bool>("fits");
    // 70000 rows of two cells are 140,000 cells. At 20 bytes each they need 2,800,000, which fits
    // into 4,194,304 but not into the 2,097,152 of the next row.
    QTest::newRow("cells in order, room") << "sheet" << qint64(4 << 20) << true;
    QTest::newRow("cells in order, too little") << "sheet" << qint64(2 << 20) << false;
    // At 48 bytes each the same cells need 6,720,000 until they are sorted: within 8,388,608, but
    // past the 4,194,304 that was enough for cells in order.
    QTest::newRow("cells out of order, room for sorting") << "reversed" << qint64(8 << 20) << true;
    QTest::newRow("cells out of order, no room for sorting") << "reversed" << qint64(4 << 20) << false;
    // The texts have 478,890 characters together, so 957,780 bytes, and their positions take
    // 280,000 more. The sum of 1,237,780 lies between the two budgets.
    QTest::newRow("shared texts, room") << "strings" << qint64(2 << 20) << true;
    QTest::newRow("shared texts, too little") << "strings" << qint64(1 << 20) << false;
}

void TestExcelBook::storedBytesBound()
{
    QFETCH(QString, part);
    QFETCH(qint64, budget);
    QFETCH(bool, fits);
    const int nRows = 70000;
    const QString szPath = m_dir.filePath(QStringLiteral("bound-%1.xlsx").arg(part));
    if (!QFile::exists(szPath)) { // made once for the rows of one part
        QByteArray sheet = kSheetHead;
        QByteArray sst = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
        for (int i = 0; i < nRows; ++i) {
            // Reversed parts count down from row 70000 to row 1, so every row comes before the one
            // it should follow.
            const QByteArray r = QByteArray::number(part == QLatin1String("reversed") ? nRows - i : i + 1);
            sheet += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"B" + r + "\"><v>" + r
                     + ".5</v></c></row>";
            // Both parts go into the package whichever is tested; the cells hold plain numbers and
            // do not refer to these texts.
            sst += "<si><t>名前" + QByteArray::number(i) + "</t></si>";
        }
        sheet += kSheetTail;
        sst += "</sst>";
        QVERIFY(writeZip(szPath, package(sheet, sst)));
    }
    CZipPackage zip;
    QVERIFY(zip.open(szPath));
    EmBookError emError = BookOk;
    if (part == QLatin1String("strings")) {
        CStringPool pool;
        // Called directly rather than through a book, so that the test can choose the budget.
        emError = XlsxParts::readSharedStrings(zip, QStringLiteral("xl/sharedStrings.xml"), pool, budget);
        if (fits) {
            QCOMPARE(pool.size(), nRows);
            QCOMPARE(pool.at(nRows - 1), QStringLiteral("名前%1").arg(nRows - 1));
            QVERIFY(pool.bytes() <= budget);
        }
    } else {
        CSheetCells cells;
        emError = XlsxParts::readSheet(zip, QStringLiteral("xl/worksheets/sheet1.xml"), 0, budget, cells);
        if (fits) {
            // The bound is checked on what reading left behind, before finish() and the lookups
            // after it.
            QVERIFY(cells.storedBytes() <= budget);
            cells.finish();
            QCOMPARE(cells.lastRow(), nRows);
            const CSheetCells::Cell *lpCell = cells.find(nRows - 1, 1);
            QVERIFY(lpCell);
            // The value follows the row number, not the place in the file, so row 70000 holds
            // 70000.5 in either order.
            QCOMPARE(lpCell->num, nRows + 0.5);
        }
    }
    // Checked for both outcomes; when the budget is too small, the error is the only thing looked
    // at.
    QCOMPARE(int(emError), int(fits ? BookOk : BookTooLarge));
}

void TestExcelBook::writeAndReadBack()
{
    const QString szPath = m_dir.filePath("written.xlsx");
    CXlsxBook book;
    // Packing a book without sheets must work and must not leave an extra sheet in the book, as
    // the count after it shows.
    QVERIFY(packInto(book, szPath)); // an empty book is still a workbook
    QCOMPARE(book.sheetCount(), 0);
    IExcelSheet *lpSheet = book.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(lpSheet);
    // Names that differ only in case count as the same, and a slash is not allowed in a name. Both
    // requests return null.
    QVERIFY(!book.addSheet(QStringLiteral("sheet1")));
    QVERIFY(!book.addSheet(QStringLiteral("a/b")));
    QVERIFY(lpSheet->writeStr(0, 0, QStringLiteral("文件名称")));
    QVERIFY(lpSheet->writeStr(2, 3, QStringLiteral("a\"<&>'")));
    QVERIFY(lpSheet->writeStr(1, 0, QString()));
    // Linux names may hold characters XML cannot carry (control characters, U+FFFE,
    // U+FFFF) and texts that look like the format's own "_xHHHH_" escapes.
    const QString szOdd = QString::fromUtf8("\xef\xbf\xbe" "a\x01" "b\xef\xbf\xbf" "c_x0041_d_x00e9_");
    QVERIFY(lpSheet->writeStr(3, 0, szOdd));
    // Indexes start at 0, so the last row is 1048575 and this is the first one past it.
    QVERIFY(!lpSheet->writeStr(1048576, 0, QStringLiteral("x")));
    // One character over the limit of 32767. The refusal must leave the text already in the cell
    // alone, which the read of (0, 0) below confirms.
    QVERIFY(!lpSheet->writeStr(0, 0, QString(32768, 'x')));
    QVERIFY(packInto(book, szPath));

    CXlsxBook back;
    QVERIFY(back.load(szPath));
    QCOMPARE(back.sheetCount(), 1);
    QCOMPARE(back.sheetName(0), QStringLiteral("Sheet1"));
    IExcelSheet *lpBack = back.getSheet(0);
    QVERIFY(lpBack);
    QCOMPARE(lpBack->readStr(0, 0), QStringLiteral("文件名称"));
    QCOMPARE(lpBack->readStr(2, 3), QStringLiteral("a\"<&>'"));
    // The text must come back unchanged: "_x0041_" was typed as it stands and may not turn into
    // the letter A.
    QCOMPARE(lpBack->readStr(3, 0), szOdd);
    // Row 3 is the last one written; the refused write far below must not have stretched the
    // sheet.
    QCOMPARE(lpBack->lastRow(), 4);
}

// The count expected is that of the cells accepted, from column 0 on. An empty text counts as
// accepted, a text too long does not.
void TestExcelBook::writtenRows_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("before"); // written at column 3 of the row first, when not empty
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("written");
    QTest::addColumn<QStringList>("readBack"); // columns 0 to 3
    const QString szLong(32768, QLatin1Char('x'));
    QTest::newRow("new row") << 1 << QString() << QStringList{"名", "b", "c"} << 3 << QStringList{"名", "b", "c", ""};
    QTest::newRow("row written before") << 1 << "d" << QStringList{"a", "b"} << 2 << QStringList{"a", "b", "", "d"};
    QTest::newRow("written over") << 1 << "d" << QStringList{"a", "b", "c", "e"} << 4
                                  << QStringList{"a", "b", "c", "e"};
    // The refused text leaves a gap in column 1 while "c" still goes into column 2: the texts
    // after it do not move up.
    QTest::newRow("a text too long") << 1 << QString() << QStringList{"a", szLong, "c"} << 2
                                     << QStringList{"a", "", "c", ""};
    QTest::newRow("an empty text") << 1 << QString() << QStringList{"a", QString()} << 2
                                   << QStringList{"a", "", "", ""};
    // The list to read back is empty because there is no such row to look at.
    QTest::newRow("past the last row") << 1048576 << QString() << QStringList{"a"} << 0 << QStringList();
    QTest::newRow("nothing") << 1 << QString() << QStringList() << 0 << QStringList{"", "", "", ""};
}

void TestExcelBook::writtenRows()
{
    // A row written whole goes in as each of its cells would, also after the row
    // was written in part, and with texts that do not fit.
    QFETCH(int, row);
    QFETCH(QString, before);
    QFETCH(QStringList, texts);
    QFETCH(int, written);
    QFETCH(QStringList, readBack);
    CXlsxBook book;
    IExcelSheet *lpSheet = book.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(lpSheet->writeStr(0, 0, QStringLiteral("head")));
    // Column 3 is filled first so that writeRow() meets a row that already exists. It must replace
    // the columns it is given and keep the rest: "a", "b" over a "d" in column 3 leaves all three.
    if (!before.isEmpty())
        QVERIFY(lpSheet->writeStr(row, 3, before));
    QCOMPARE(lpSheet->writeRow(row, texts), written);
    // Named after the table row, with blanks removed, so each case has its own file.
    const QString szPath = m_dir.filePath(QStringLiteral("rows-%1.xlsx").arg(QTest::currentDataTag()).remove(' '));
    QVERIFY(packInto(book, szPath));
    CXlsxBook back;
    QVERIFY(back.load(szPath));
    IExcelSheet *lpBack = back.getSheet(0);
    QCOMPARE(lpBack->readStr(0, 0), QStringLiteral("head"));
    for (int c = 0; c < readBack.size(); ++c)
        QCOMPARE(lpBack->readStr(row, c), readBack.at(c));
    // An empty text written is a cell all the same.
    if (texts.size() > 1 && written > 0 && texts.at(1).isNull())
        QCOMPARE(lpBack->cellType(row, 1), int(CellString));
}

// Blocks start at row 1, so two blocks of 4 cover rows 1 to 4 and 5 to 8. A refused text costs its
// block the early packing, and so does a later write into it unless the rows are final.
void TestExcelBook::rowsPackedAsWritten_data()
{
    QTest::addColumn<QList<int>>("blocks"); // sizes of the blocks written one after another from row 1
    QTest::addColumn<int>("changedRow");    // a cell of it written again afterwards; -1 none
    QTest::addColumn<int>("longRow");       // holds a text too long for a cell; -1 none
    QTest::addColumn<int>("packed");        // blocks packed ahead when the book is packed
    QTest::addColumn<bool>("final");        // written as final rows: only their piece is kept
    QTest::newRow("one block") << QList<int>{3} << -1 << -1 << 1 << false;
    QTest::newRow("blocks across pieces") << QList<int>{5000, 3000, 1} << -1 << -1 << 3 << false;
    // Row 6 is in the second block, whose early piece is out of date after the change; the first
    // one stays, hence 1.
    QTest::newRow("a row written again") << QList<int>{4, 4} << 6 << -1 << 1 << false;
    QTest::newRow("a text refused") << QList<int>{4, 4} << -1 << 2 << 1 << false;
    QTest::newRow("final, blocks across pieces") << QList<int>{5000, 3000, 1} << -1 << -1 << 3 << true;
    // Here the write to row 6 is refused, so nothing goes out of date and both blocks stay packed.
    QTest::newRow("final, a row written again") << QList<int>{4, 4} << 6 << -1 << 2 << true;
    QTest::newRow("final, a text refused") << QList<int>{4, 4} << -1 << 6 << 1 << true;
}

void TestExcelBook::rowsPackedAsWritten()
{
    // Blocks of rows written whole are packed while more are written: the sheet
    // comes out as the same rows written cell by cell would make it. Final
    // rows keep nothing but their piece: a later write into them is refused.
    QFETCH(QList<int>, blocks);
    QFETCH(int, changedRow);
    QFETCH(int, longRow);
    QFETCH(int, packed);
    QFETCH(bool, final);
    // The second text has both an escape look-alike and an ampersand, so packing ahead has to
    // escape just as packing cell by cell does.
    const auto fnRow = [longRow](int r) {
        return QStringList{QStringLiteral("名%1.jpg").arg(r), QStringLiteral("_x0041_ a&b %1").arg(r),
                           r == longRow ? QString(32768, QLatin1Char('x')) : QStringLiteral("2024/01/01 08:00:00")};
    };
    CXlsxBook book;
    // The calls for whole blocks and packedRows() are made on CExcelSheet, hence the cast from the
    // interface.
    auto *lpSheet = static_cast<CExcelSheet *>(book.addSheet(QStringLiteral("Sheet1")));
    CXlsxBook cellByCell;
    IExcelSheet *lpCells = cellByCell.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(lpSheet->writeStr(0, 0, QStringLiteral("head")));
    QVERIFY(lpCells->writeStr(0, 0, QStringLiteral("head")));
    int nRow = 1;
    for (const int nBlock : qAsConst(blocks)) {
        QVector<QStringList> stBlock;
        QVector<int> stExpected;
        for (int r = nRow; r < nRow + nBlock; ++r) {
            stBlock.append(fnRow(r));
            int nWritten = 0;
            // The second book gets the same texts one at a time. The count of those accepted, 3
            // for an ordinary row and 2 for the one with the long text, is what the block call
            // must report for that row.
            for (int c = 0; c < stBlock.last().size(); ++c)
                nWritten += lpCells->writeStr(r, c, stBlock.last().at(c)) ? 1 : 0;
            stExpected.append(nWritten);
        }
        QCOMPARE(final ? lpSheet->writeFinalRows(nRow, stBlock) : lpSheet->writeRows(nRow, stBlock), stExpected);
        nRow += nBlock;
    }
    if (changedRow >= 0 && final) {
        // Final rows have no cells left to change or to read: the single write fails, the row
        // write accepts 0 cells, and reading gives an empty text.
        QVERIFY(!lpSheet->writeStr(changedRow, 1, QStringLiteral("changed")));
        QCOMPARE(lpSheet->writeRow(changedRow, {QStringLiteral("changed")}), 0);
        QCOMPARE(lpSheet->readStr(changedRow, 0), QString());
    } else if (changedRow >= 0) {
        // The same change goes into both books, or the comparison at the end would fail for the
        // wrong reason.
        QVERIFY(lpSheet->writeStr(changedRow, 1, QStringLiteral("changed")));
        QVERIFY(lpCells->writeStr(changedRow, 1, QStringLiteral("changed")));
    }
    // After the loop nRow is one past the last row written: with blocks of 4 and 4 it is 9, for
    // the heading in row 0 and rows 1 to 8.
    QCOMPARE(lpSheet->lastRow(), nRow);
    // Taken before the book is packed, so it counts what was made ready during the writes.
    QCOMPARE(int(lpSheet->packedRows().size()), packed);
    const QString szPacked = m_dir.filePath(QStringLiteral("packed-%1.xlsx").arg(QTest::currentDataTag()).remove(' '));
    const QString szCells = m_dir.filePath(QStringLiteral("cells-%1.xlsx").arg(QTest::currentDataTag()).remove(' '));
    QVERIFY(packInto(book, szPacked));
    QVERIFY(packInto(cellByCell, szCells));
    const QByteArray szSheet = readZipEntry(szPacked, "xl/worksheets/sheet1.xml");
    // Shows that the texts are escaped as they should be, since two sheets wrong in the same way
    // would still be equal. The "<" after the 1 ties the match to row 1 rather than row 10.
    QVERIFY(szSheet.contains("_x005F_x0041_ a&amp;b 1<"));
    // The unpacked sheets are compared, not the zip files, so only the content of the sheet
    // matters.
    QCOMPARE(szSheet, readZipEntry(szCells, "xl/worksheets/sheet1.xml"));
}

void TestExcelBook::writtenTextXml_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("xml");
    // The underscore is not followed by x and four hex digits, so it cannot be mistaken for an
    // escape and stays as it is.
    QTest::newRow("chinese") << QStringLiteral("照片_1.jpg") << QByteArray("\xe7\x85\xa7\xe7\x89\x87_1.jpg");
    QTest::newRow("plain") << QStringLiteral("D:\\相册\\") << QByteArray("D:\\\xe7\x9b\xb8\xe5\x86\x8c\\");
    // Quotes need no escape in the text of an element, unlike in an attribute.
    QTest::newRow("xml escapes") << QStringLiteral("a\"<&>'") << QByteArray("a\"&lt;&amp;&gt;'");
    QTest::newRow("tab and line feed") << QStringLiteral("a\tb\nc") << QByteArray("a\tb\nc");
    QTest::newRow("two bytes") << QString::fromUtf8("\xc3\xa9\xc3\x9f") << QByteArray("\xc3\xa9\xc3\x9f");
    QTest::newRow("full width") << QString::fromUtf8("\xef\xbc\x88\x31\xef\xbc\x89") << QByteArray("\xef\xbc\x88\x31\xef\xbc\x89");
    // Held as two UTF-16 units in the QString, which have to be joined into one sequence of four
    // bytes.
    QTest::newRow("outside the first plane") << QString::fromUtf8("\xf0\x9f\x98\x80") << QByteArray("\xf0\x9f\x98\x80");
    QTest::newRow("underscore") << QStringLiteral("a_b") << QByteArray("a_b");
    // Only the first underscore is replaced, by _x005F_, its own code; a reader that undoes this
    // gets the original text back and not "A".
    QTest::newRow("looks escaped") << QStringLiteral("_x0041_&") << QByteArray("_x005F_x0041_&amp;");
    // Of the underscores here only the one that begins the look-alike is replaced.
    QTest::newRow("underscores, then looks escaped")
        << QStringLiteral("照片_1 a_b_x0041_") << QByteArray("\xe7\x85\xa7\xe7\x89\x87_1 a_b_x005F_x0041_");
    QTest::newRow("control") << QString::fromUtf8("a\x01<") << QByteArray("a_x0001_&lt;");
    QTest::newRow("not a character") << QString::fromUtf8("\xef\xbf\xbe") << QByteArray("_xFFFE_");
    // XML readers turn a bare carriage return into a line feed, so it needs an escape, while the
    // tab and line feed above can stay.
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QByteArray("a_x000D_b");
}

void TestExcelBook::writtenTextXml()
{
    // The sheet as written, byte for byte: whichever way a text takes into it.
    QFETCH(QString, text);
    QFETCH(QByteArray, xml);
    const QString szPath = m_dir.filePath(QStringLiteral("text-%1.xlsx").arg(QTest::currentDataTag()).remove(' '));
    CXlsxBook book;
    IExcelSheet *lpSheet = book.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(lpSheet);
    QVERIFY(lpSheet->writeStr(0, 0, text));
    QVERIFY(packInto(book, szPath));
    const QByteArray szSheet = readZipEntry(szPath, "xl/worksheets/sheet1.xml");
    // Matching from the row tag to its end proves that nothing stands before or after the text. On
    // failure the whole sheet is printed.
    QVERIFY2(szSheet.contains("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + xml
                              + "</t></is></c></row>"),
             szSheet.constData());
}

void TestExcelBook::manyRowsWritten()
{
    // Rows are made ready in blocks on several threads: they must come out in
    // place, none lost or doubled, gaps kept.
    const QString szPath = m_dir.filePath("many.xlsx");
    QFile::remove(szPath);
    const int nRows = 20000;
    CXlsxBook book;
    IExcelSheet *lpSheet = book.addSheet(QStringLiteral("Sheet1"));
    QVERIFY(lpSheet);
    for (int i = 0; i < nRows; ++i) {
        // Leaves out rows 3, 10, 17 and so on. The last index, 19999, is divisible by 7 and
        // therefore written, so lastRow() still equals nRows.
        if (i % 7 == 3)
            continue;
        QVERIFY(lpSheet->writeStr(i, 0, QStringLiteral("名%1").arg(i)));
        // From 1000 to 9999 the number has four digits and the text looks like an escape, as in
        // "_x1234_"; it must come back as written all the same. Column 1 is skipped to leave a gap
        // inside the rows too.
        QVERIFY(lpSheet->writeStr(i, 2, QStringLiteral("_x%1_").arg(i)));
    }
    QVERIFY(packInto(book, szPath));

    CXlsxBook back;
    QVERIFY(back.load(szPath));
    IExcelSheet *lpBack = back.getSheet(0);
    QVERIFY(lpBack);
    QCOMPARE(lpBack->lastRow(), nRows);
    for (int i = 0; i < nRows; ++i) {
        const bool blGap = i % 7 == 3;
        const QString szName = blGap ? QString() : QStringLiteral("名%1").arg(i);
        const QString szCode = blGap ? QString() : QStringLiteral("_x%1_").arg(i);
        // Gap rows must read as empty texts, and column 1 must be empty in every row, so a cell
        // that slipped sideways is noticed as well.
        if (lpBack->readStr(i, 0) != szName || lpBack->readStr(i, 2) != szCode
            || lpBack->cellType(i, 1) != CellEmpty)
            QFAIL(qPrintable(QStringLiteral("row %1 read wrong").arg(i)));
    }
}

void TestExcelBook::readCellsSavedWithWrites()
{
    // A loaded book packed again keeps its read cells beside the texts written since.
    const QString szIn = m_dir.filePath("read.xlsx");
    const QString szOut = m_dir.filePath("read-saved.xlsx");
    // Characters that are easily lost on the way: a carriage return, a tab, a line feed and a
    // blank at the end.
    const QString szBlanks = QStringLiteral("x\r\ty\n ");
    // The sheet's name holds an ampersand and quotes, which need escaping where the name is stored
    // as an attribute.
    QVERIFY(writeXlsx(szIn, {{QStringLiteral("R&D \"1\""),
                              {{0, 0, QStringLiteral("a")}, {0, 1, QStringLiteral("b")}, {1, 0, 20240101},
                               {1, 1, 1.5}, {2, 2, szBlanks}}},
                             {QStringLiteral("Sheet2"), {{0, 0, QStringLiteral("<&>")}}}}));
    CXlsxBook book;
    QVERIFY(book.load(szIn));
    IExcelSheet *lpSheet = book.getSheet(0);
    QVERIFY(lpSheet);
    // Replaces the "b" read from the file; the written text must win when the book is packed.
    QVERIFY(lpSheet->writeStr(0, 1, QStringLiteral("new")));
    // Adds a row and a column past everything read. Index 25 is Z and 26 is AA, so 27 needs a
    // reference of two letters.
    QVERIFY(lpSheet->writeStr(3, 27, QStringLiteral("added")));
    QVERIFY(packInto(book, szOut));

    CXlsxBook back;
    QVERIFY(back.load(szOut));
    QCOMPARE(back.sheetCount(), 2);
    QCOMPARE(back.sheetName(0), QStringLiteral("R&D \"1\""));
    IExcelSheet *lpBack = back.getSheet(0);
    QVERIFY(lpBack);
    QCOMPARE(lpBack->readStr(0, 0), QStringLiteral("a"));
    QCOMPARE(lpBack->readStr(0, 1), QStringLiteral("new"));
    // A number that was read stays a number and is not saved as text.
    QCOMPARE(lpBack->cellType(1, 0), int(CellNumber));
    QCOMPARE(lpBack->readNum(1, 0), 20240101.0);
    QCOMPARE(lpBack->readNum(1, 1), 1.5);
    QCOMPARE(lpBack->readStr(2, 2), szBlanks);
    QCOMPARE(lpBack->readStr(3, 27), QStringLiteral("added")); // column AB
    QCOMPARE(lpBack->lastRow(), 4);
    // The second sheet was never fetched from the loaded book before packing, yet its cells must
    // be saved too.
    QCOMPARE(back.getSheet(1)->readStr(0, 0), QStringLiteral("<&>"));
}

// Runs without a display, as no test needs a window.
QTEST_GUILESS_MAIN(TestExcelBook)
#include "tst_excelbook.moc"
