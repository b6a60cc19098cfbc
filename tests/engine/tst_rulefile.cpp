/*
 * Imports rule workbooks into an OperParam record and checks what stays behind: the row flags, the
 * error lines, the old-name index and the open book that later cell reads go through. Workbooks
 * are written into a temporary folder from SheetFixtures, then read by parseRuleFileSync, which
 * fills an error model, or by importRuleSheet, which reports through hooks on a handle opened
 * beforehand. Positions count from 0 in the record and in cell reads, while the error lines count
 * rows from 1. A stored book stays open until released, so each test that imports keeps its record
 * in a guard.
 */
#include "engine/OperParamStore.h"
#include "engine/OperatorTexts.h"
#include "engine/RuleFile.h"
#include "platform/documents/CSheetDocument.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>
#include <thread>

using namespace SheetFixtures;

namespace {

QStringList errorLines(const QStandardItemModel &stModel)
{
    QStringList stLines;
    for (int i = 0; i < stModel.rowCount(); ++i)
        stLines.append(stModel.item(i)->text());
    return stLines;
}

// Frees what an import stored when the test ends.
struct RecordGuard
{
    OperParam record;
    // Runs on the early return of a failed QVERIFY or QCOMPARE too. Each handle is released with
    // the library type stored under the same rule type, since the untyped pointer does not say how
    // to free it. A test must therefore not release a book it has left in the record.
    ~RecordGuard()
    {
        for (EmRuleType nType : record.ruleFileBooks.keys())
            releaseExcelBook(record.ruleFileBooks.value(nType), record.ruleFileLibTypes.value(nType));
    }
};

} // namespace

class TestRuleFile : public QObject
{
    Q_OBJECT

private slots:
    void numberText_data();
    void numberText();
    void byOrder_data();
    void byOrder();
    void byMatch();
    void sheetChoice_data();
    void sheetChoice();
    void unreadableFiles_data();
    void unreadableFiles();
    void legacyWorkbook();
    void halvesOfUtf16Pairs();
    void documentHandle();
    void stopMidImport_data();
    void stopMidImport();
    void concurrentCellReads();

private:
    // Returns the full path, or an empty string when writing fails. Data rows of one test reuse a
    // file name, so the file of the row before is removed first.
    QString write(const QString &szName, const QVector<Sheet> &stSheets)
    {
        const QString szPath = m_dir.filePath(szName);
        QFile::remove(szPath);
        return writeXlsx(szPath, stSheets) ? szPath : QString();
    }
    QTemporaryDir m_dir;
};

void TestRuleFile::numberText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("date digits") << 20240101.0 << "20240101";
    QTest::newRow("large whole") << 1e20 << "100000000000000000000";
    QTest::newRow("negative whole") << -1234567.0 << "-1234567";
    QTest::newRow("fraction") << 123.456 << "123.456";
    // The sum is stored as 0.30000000000000004; at fifteen significant digits the tail is gone and
    // 0.3 remains.
    QTest::newRow("binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("fifteen digits") << 3.14159265358979 << "3.14159265358979";
    QTest::newRow("small") << 1.5e-7 << "0.00000015";
    QTest::newRow("negative small") << -0.25 << "-0.25";
    QTest::newRow("zero") << 0.0 << "0";
    // -0.0 keeps its sign bit as a double, so a plain conversion would give "-0".
    QTest::newRow("negative zero") << -0.0 << "0";
}

void TestRuleFile::numberText()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(numberCellText(value), text);
}

void TestRuleFile::byOrder_data()
{
    QTest::addColumn<QVector<QStringList>>("rows");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<QVector<bool>>("flags");
    QTest::addColumn<QStringList>("errors");
    // Nothing is skipped as a heading: the title in row 0 is checked and flagged like the names
    // under it.
    QTest::newRow("title row is data") << QVector<QStringList>{{"新名称"}, {"a"}, {"b"}} << 0
                                       << QVector<bool>{true, true, true} << QStringList();
    // With the names in rows 2 and 3, rows 0 and 1 still get flags and errors, so a flag's index
    // remains the absolute sheet row.
    QTest::newRow("used range from row 3") << QVector<QStringList>{{"a"}, {"b"}} << 2
                                           << QVector<bool>{false, false, true, true}
                                           << QStringList{"第1行格式有误：空白单元格", "第2行格式有误：空白单元格"};
    // Listed are the names the run refuses whatever entry they go to, with the run's
    // reason; a device name or dots may still end in a good name ("aux" to "aux.txt").
    const QString szBad = "：" + incorrectFileNameText();
    QTest::newRow("unsafe names")
        << QVector<QStringList>{{"a:b"}, {".."}, {"x/y"}, {"CON"}, {"ok"}, {QString(261, 'n')}, {"aux"}}
        << 0 << QVector<bool>{false, true, false, true, true, false, true}
        << QStringList{"第1行格式有误" + szBad, "第3行格式有误" + szBad, "第6行格式有误：" + nameTooLongText()};
    QTest::newRow("longest name") << QVector<QStringList>{{QString(260, 'n')}} << 0 << QVector<bool>{true}
                                  << QStringList();
    QTest::newRow("empty sheet") << QVector<QStringList>() << 0 << QVector<bool>() << QStringList();
}

// Puts the names in column 2, so the stored column must come from the used range and not be
// assumed to be 0. Record and model start with leftovers, which shows what an import by order
// replaces and what it keeps.
void TestRuleFile::byOrder()
{
    QFETCH(QVector<QStringList>, rows);
    QFETCH(int, firstRow);
    QFETCH(QVector<bool>, flags);
    QFETCH(QStringList, errors);
    Sheet stSheet = SheetFixtures::rows(QStringLiteral("Sheet1"), rows, firstRow, 2);
    const QString szPath = write(QStringLiteral("order.xlsx"), {stSheet});
    QVERIFY(!szPath.isEmpty());
    QStandardItemModel model;
    model.appendRow(new QStandardItem(QStringLiteral("from an earlier import")));
    RecordGuard guard;
    guard.record.ruleFileNameIndex.insert(QStringLiteral("kept"), qMakePair(1, 1));
    QVERIFY(parseRuleFileSync(szPath, QStringLiteral("Sheet1"), EmRuleType::ByOrder, &model, &guard.record));
    QCOMPARE(guard.record.ruleFileRows.value(EmRuleType::ByOrder), flags);
    QCOMPARE(errorLines(model), errors);
    QCOMPARE(guard.record.ruleFilePaths.value(EmRuleType::ByOrder), szPath);
    QCOMPARE(guard.record.ruleFileLibTypes.value(EmRuleType::ByOrder), EmExcelLibType::Book);
    QCOMPARE(guard.record.ruleFileSheets.value(EmRuleType::ByOrder), QStringLiteral("Sheet1"));
    QCOMPARE(guard.record.ruleFileColumns.value(EmRuleType::ByOrder), rows.isEmpty() ? 0 : 2);
    QCOMPARE(guard.record.ruleFileNameIndex.size(), 1); // by order leaves the index alone
    void *lpBook = guard.record.ruleFileBooks.value(EmRuleType::ByOrder);
    QVERIFY(lpBook);
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, firstRow + i, 2, QStringLiteral("Sheet1")), rows[i][0]);
}

// Column 0 holds the old names and column 1 the new ones. The flag follows the new name alone,
// while the error list also names repeated old names, so a row can be listed and still be flagged
// true.
void TestRuleFile::byMatch()
{
    Sheet stSheet = rows(QStringLiteral("Sheet1"),
                         {{"old1", "new1"}, {"dup", "first"}, {"empty", ""}, {"", "orphan"}, {"dup", "second"}});
    // Numeric cells in row 5: the old name has to be indexed under the text "20240101", the same
    // form a cell read gives.
    stSheet.cells.append({5, 0, 20240101.0});
    stSheet.cells.append({5, 1, 0.5});
    const QString szPath = write(QStringLiteral("match.xlsx"), {stSheet});
    QStandardItemModel model;
    RecordGuard guard;
    // An import by match rebuilds the index, so this entry must not survive.
    guard.record.ruleFileNameIndex.insert(QStringLiteral("stale"), qMakePair(9, 9));
    QVERIFY(parseRuleFileSync(szPath, QString(), EmRuleType::ByMatch, &model, &guard.record));
    // Only row 2 fails, for its blank new name. Row 3 has no old name and row 4 repeats "dup", yet
    // both have a usable new name.
    QCOMPARE(guard.record.ruleFileRows.value(EmRuleType::ByMatch), (QVector<bool>{true, true, false, true, true, true}));
    QCOMPARE(errorLines(model), (QStringList{"第3行新文件名有误：空白单元格", "第5行原文件名有误：与第2行文件名重复"}));
    const auto &stIndex = guard.record.ruleFileNameIndex;
    QCOMPARE(stIndex.size(), 4);
    // The first row with a name wins: row 1 stays, and row 4 does not overwrite it.
    QCOMPARE(stIndex.value(QStringLiteral("dup")), qMakePair(1, 1));
    QCOMPARE(stIndex.value(QStringLiteral("empty")), qMakePair(2, 1));
    QCOMPARE(stIndex.value(QStringLiteral("20240101")), qMakePair(5, 1));
    void *lpBook = guard.record.ruleFileBooks.value(EmRuleType::ByMatch);
    QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, 5, 1, QString()), QStringLiteral("0.5"));
    QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, 1, 1, QString()), QStringLiteral("first"));
}

void TestRuleFile::sheetChoice_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("firstText");
    QTest::newRow("by name") << "Second" << "s2";
    QTest::newRow("name no longer there") << "Gone" << "s1";
    QTest::newRow("no name") << "" << "s1";
}

void TestRuleFile::sheetChoice()
{
    QFETCH(QString, asked);
    QFETCH(QString, firstText);
    // The chart sheet stands first, so falling back to the first sheet gives "s1" only if charts
    // are passed over.
    const QString szPath = write(QStringLiteral("choice.xlsx"), {{QStringLiteral("Chart"), {}, true},
                                                                 rows(QStringLiteral("First"), {{"s1"}, {"x"}}),
                                                                 rows(QStringLiteral("Second"), {{"s2"}})});
    EmExcelLibType nType = EmExcelLibType::None;
    void *lpBook = openRuleWorkbook(szPath, nType);
    QCOMPARE(nType, EmExcelLibType::Book);
    QCOMPARE(listWorksheets(lpBook, nType), (QStringList{"First", "Second"}));
    releaseExcelBook(lpBook, nType);

    QStandardItemModel model;
    RecordGuard guard;
    QVERIFY(parseRuleFileSync(szPath, asked, EmRuleType::ByOrder, &model, &guard.record));
    // The record keeps the name as asked, even "Gone", so cell reads given that name must fall
    // back to the same sheet as the import did.
    QCOMPARE(guard.record.ruleFileSheets.value(EmRuleType::ByOrder), asked);
    QCOMPARE(readExcelCellText(guard.record.ruleFileBooks.value(EmRuleType::ByOrder), EmExcelLibType::Book, 0, 0, asked), firstText);
}

void TestRuleFile::unreadableFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("text file") << QByteArray("name\nother\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("zip header only") << QByteArray("PK\x03\x04garbage", 11);
}

void TestRuleFile::unreadableFiles()
{
    QFETCH(QByteArray, content);
    // "b:" is an invalid name, so the good import leaves one error line, and a book and flags, for
    // the failed one to clear.
    const QString szGood = write(QStringLiteral("good.xlsx"), {rows(QStringLiteral("Sheet1"), {{"a"}, {"b:"}})});
    const QString szBad = m_dir.filePath(QStringLiteral("bad.xlsx"));
    QVERIFY(TestFiles::write(szBad, content));
    QStandardItemModel model;
    RecordGuard guard;
    QVERIFY(parseRuleFileSync(szGood, QString(), EmRuleType::ByOrder, &model, &guard.record));
    QCOMPARE(model.rowCount(), 1);

    EmExcelLibType nType = EmExcelLibType::None;
    QVERIFY(!openRuleWorkbook(szBad, nType));
    QCOMPARE(nType, EmExcelLibType::None);
    // A failed import still writes to the record: the new path goes in, and the book, library
    // type, flags and error lines of the good file are cleared.
    QVERIFY(!parseRuleFileSync(szBad, QString(), EmRuleType::ByOrder, &model, &guard.record));
    QCOMPARE(guard.record.ruleFilePaths.value(EmRuleType::ByOrder), szBad);
    QVERIFY(!guard.record.ruleFileBooks.value(EmRuleType::ByOrder));
    QCOMPARE(guard.record.ruleFileLibTypes.value(EmRuleType::ByOrder), EmExcelLibType::None);
    QVERIFY(guard.record.ruleFileRows.value(EmRuleType::ByOrder).isEmpty());
    QCOMPARE(model.rowCount(), 0);
}

// An .xls file goes through the same Book handle type as .xlsx, with the same name checks and the
// same number texts.
void TestRuleFile::legacyWorkbook()
{
    const QString szPath = m_dir.filePath(QStringLiteral("legacy.xls"));
    Sheet stSheet = rows(QStringLiteral("Sheet1"), {{"名字"}, {"a/b"}});
    stSheet.cells.append({2, 0, 20240101.0});
    stSheet.cells.append({3, 0, 1234.5678});
    QVERIFY(writeXls(szPath, {stSheet}));
    QStandardItemModel model;
    RecordGuard guard;
    QVERIFY(parseRuleFileSync(szPath, QStringLiteral("Sheet1"), EmRuleType::ByOrder, &model, &guard.record));
    QCOMPARE(guard.record.ruleFileLibTypes.value(EmRuleType::ByOrder), EmExcelLibType::Book);
    QCOMPARE(guard.record.ruleFileRows.value(EmRuleType::ByOrder), (QVector<bool>{true, false, true, true}));
    QCOMPARE(errorLines(model), QStringList{"第2行格式有误：" + incorrectFileNameText()});
    void *lpBook = guard.record.ruleFileBooks.value(EmRuleType::ByOrder);
    QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, 2, 0, QString()), QStringLiteral("20240101"));
    QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, 3, 0, QString()), QStringLiteral("1234.5678"));
}

void TestRuleFile::halvesOfUtf16Pairs()
{
    // A workbook's text may hold half of a UTF-16 pair (written as an "_xD800_"
    // escape): such a name would reach the disk as "?", and the run refuses it.
    const QChar high(0xd800), low(0xdc00);
    // Rows 0 and 1 hold a lone half, row 2 both halves in the wrong order, and row 3 the proper
    // pair D83D DE00, a single character beyond U+FFFF that is a valid name.
    const QString szPath = write(QStringLiteral("halves.xlsx"),
                                 {rows(QStringLiteral("Sheet1"), {{"a_xD800_b"}, {"a_xDC00_"}, {"_xDC00__xD800_"},
                                                                  {"a_xD83D__xDE00_"}})});
    QStandardItemModel model;
    RecordGuard guard;
    QVERIFY(parseRuleFileSync(szPath, QStringLiteral("Sheet1"), EmRuleType::ByOrder, &model, &guard.record));
    void *lpBook = guard.record.ruleFileBooks.value(EmRuleType::ByOrder);
    QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, 0, 0, QStringLiteral("Sheet1")), QString("a") + high + "b");
    QCOMPARE(readExcelCellText(lpBook, EmExcelLibType::Book, 2, 0, QStringLiteral("Sheet1")), QString(low) + high);
    QCOMPARE(guard.record.ruleFileRows.value(EmRuleType::ByOrder), (QVector<bool>{false, false, false, true}));
    const QString szBad = "：" + incorrectFileNameText();
    QCOMPARE(errorLines(model),
             (QStringList{"第1行格式有误" + szBad, "第2行格式有误" + szBad, "第3行格式有误" + szBad}));
}

// Imports through a CSheetDocument instead of a Book handle. Once importRuleSheet has stored the
// pointer, the guard's release takes care of it, so the test does not delete it.
void TestRuleFile::documentHandle()
{
    Sheet stSheet = rows(QStringLiteral("Sheet1"), {{"old", "new"}, {"n", ""}}, 1, 1);
    stSheet.cells.append({2, 2, 1234567.0});
    const QString szPath = write(QStringLiteral("doc.xlsx"), {stSheet});
    auto *lpDoc = new CSheetDocument(szPath);
    QVERIFY(lpDoc->isLoadPackage());
    QCOMPARE(listWorksheets(lpDoc, EmExcelLibType::Document), QStringList{"Sheet1"});
    RecordGuard guard;
    QStringList stErrors;
    RuleImportHooks stHooks;
    stHooks.fnErrorLine = [&stErrors](const QString &szLine) { stErrors.append(szLine); };
    QVERIFY(importRuleSheet(szPath, lpDoc, EmExcelLibType::Document, QString(), EmRuleType::ByMatch, guard.record, stHooks));
    QCOMPARE(guard.record.ruleFileLibTypes.value(EmRuleType::ByMatch), EmExcelLibType::Document);
    QCOMPARE(guard.record.ruleFileColumns.value(EmRuleType::ByMatch), 1);
    QCOMPARE(guard.record.ruleFileRows.value(EmRuleType::ByMatch), (QVector<bool>{false, true, true}));
    QCOMPARE(stErrors, QStringList{"第1行新文件名有误：空白单元格"});
    QCOMPARE(guard.record.ruleFileNameIndex.value(QStringLiteral("old")), qMakePair(1, 2));
    QCOMPARE(readExcelCellText(lpDoc, EmExcelLibType::Document, 2, 2, QString()), QStringLiteral("1234567"));
}

void TestRuleFile::stopMidImport_data()
{
    QTest::addColumn<int>("ruleType");
    QTest::addColumn<int>("stopAfter");
    QTest::addColumn<int>("total");
    QTest::addColumn<QVector<bool>>("flags");
    QTest::addColumn<QStringList>("errors");
    QTest::newRow("by order") << codeOf(EmRuleType::ByOrder) << 2 << 4 << QVector<bool>{true, true} << QStringList();
    QTest::newRow("by match") << codeOf(EmRuleType::ByMatch) << 2 << 4 << QVector<bool>{true, false}
                              << QStringList{"第2行新文件名有误：空白单元格"};
    // Never enabled: no search by name, so the first sheet is taken, and no row is read.
    QTest::newRow("stopped from the start") << codeOf(EmRuleType::ByMatch) << 0 << 1 << QVector<bool>() << QStringList();
}

void TestRuleFile::stopMidImport()
{
    // A cancel after some rows: those rows, the workbook and the sheet stay stored.
    QFETCH(int, ruleType);
    const EmRuleType emRuleType = fromCode<EmRuleType>(ruleType);
    QFETCH(int, stopAfter);
    QFETCH(int, total);
    QFETCH(QVector<bool>, flags);
    QFETCH(QStringList, errors);
    const QString szPath = write(QStringLiteral("stop.xlsx"),
                                 {rows(QStringLiteral("Other"), {{"o"}}),
                                  rows(QStringLiteral("Names"), {{"a", "x"}, {"b", ""}, {"c", "y:"}, {"d", "z"}})});
    EmExcelLibType nType = EmExcelLibType::None;
    void *lpBook = openRuleWorkbook(szPath, nType);
    QVERIFY(lpBook);
    RecordGuard guard;
    int nDone = 0;
    int nTotal = -1;
    QStringList stErrors;
    RuleImportHooks stHooks;
    // Asked again as rows complete: with stopAfter 2 it turns false once fnRowDone has raised
    // nDone to 2, so the third row is not read.
    stHooks.fnKeepGoing = [&nDone, stopAfter] { return nDone < stopAfter; };
    stHooks.fnTotal = [&nTotal](int nRows) { nTotal = nRows; };
    stHooks.fnRowDone = [&nDone](bool) { ++nDone; };
    stHooks.fnErrorLine = [&stErrors](const QString &szLine) { stErrors.append(szLine); };
    QVERIFY(importRuleSheet(szPath, lpBook, nType, QStringLiteral("Names"), emRuleType, guard.record, stHooks));
    QCOMPARE(nTotal, total);
    QCOMPARE(nDone, stopAfter);
    QCOMPARE(guard.record.ruleFileRows.value(emRuleType), flags);
    QCOMPARE(stErrors, errors);
    // Stored in spite of the stop, which makes the guard responsible for the handle; releasing it
    // here as well would free it twice.
    QCOMPARE(guard.record.ruleFileBooks.value(emRuleType), lpBook);
    QCOMPARE(guard.record.ruleFileSheets.value(emRuleType), QStringLiteral("Names"));
    // The book stays readable past the stopping point: row 3 was not imported, yet its cell can be
    // read.
    QCOMPARE(readExcelCellText(lpBook, nType, 3, 0, QStringLiteral("Names")), QStringLiteral("d"));
    // Entries match the rows read: with stopAfter 2 the keys are "a" and "b", the invalid row
    // included, and with 0 there are none.
    if (emRuleType == EmRuleType::ByMatch) {
        QCOMPARE(guard.record.ruleFileNameIndex.size(), stopAfter);
        QVERIFY(!guard.record.ruleFileNameIndex.contains(QStringLiteral("c")));
    }
}

void TestRuleFile::concurrentCellReads()
{
    QVector<QStringList> stRows;
    for (int i = 0; i < 2000; ++i)
        stRows.append({QStringLiteral("name%1").arg(i)});
    const QString szPath = write(QStringLiteral("threads.xlsx"), {rows(QStringLiteral("A"), stRows),
                                                                  rows(QStringLiteral("B"), {{"b"}})});
    EmExcelLibType nType = EmExcelLibType::None;
    void *lpBook = openRuleWorkbook(szPath, nType);
    QVERIFY(lpBook);
    // Both threads start on sheets not read yet, so both race for the first read.
    std::atomic<int> nWrong{0};
    // Runs on both threads, so it only counts mismatches and leaves the QCOMPARE to the main
    // thread. Sheet B has one row: from row 1 on, an empty text is the right answer.
    auto fnRead = [&](const QString &szSheet) {
        for (int i = 0; i < stRows.size(); ++i) {
            const QString szText = readExcelCellText(lpBook, nType, i, 0, szSheet);
            if (szText != (szSheet == QLatin1String("A") ? stRows[i][0] : (i == 0 ? QStringLiteral("b") : QString())))
                ++nWrong;
        }
    };
    // The lambda holds references to lpBook and stRows, so join() must come before the release and
    // before this function's locals go.
    std::thread other(fnRead, QStringLiteral("B"));
    fnRead(QStringLiteral("A"));
    other.join();
    QCOMPARE(nWrong.load(), 0);
    releaseExcelBook(lpBook, nType);
}

QTEST_GUILESS_MAIN(TestRuleFile)
#include "tst_rulefile.moc"
