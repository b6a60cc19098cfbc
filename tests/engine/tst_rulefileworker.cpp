/*
 * Drives RuleFileInfoParser through its two steps: preParse() opens the workbook and reports
 * handle, library type and worksheet names in preParseFinished, and parse() imports one sheet into
 * the rename record and the table's error model. The tests wait for each step's signal and hand
 * the reported handle from the first step to the second. Parser, tables and record are shared by
 * all tests, so init() re-enables parsing before each test and cleanup() frees the books left in
 * the record after it. The tests touch the record only under a CRecordLock.
 */
#include "CFileTable.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RuleFile.h"
#include "RuleFileInfoParser.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"
#include "support/WorkerTestSupport.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace SheetFixtures;
using namespace WorkerTestSupport;

class TestRuleFileWorker : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void urlThenPath();
    void preParseLists_data();
    void preParseLists();
    void countersOfAParse();
    void unreadableFileCountsOneInvalid();
    void cancelStopsBeforeTheRows();

private:
    // Pre-parses the file and returns what preParseFinished carried.
    QVariantList preParse(const QString &szPath);
    void parse(const QVariantList &stPre, const QString &szSheet, int emRuleType);

    QTemporaryDir m_dir;
    QString m_big;
    CFileTable &table() const { return m_tables->table(BusinessRenameFile); }

    QScopedPointer<CTestTables> m_tables;
    QScopedPointer<RuleFileInfoParser> m_parser;
};

void TestRuleFileWorker::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_tables.reset(new CTestTables);
    m_parser.reset(new RuleFileInfoParser);
    // 200 rows by match: 5 invalid new names and 5 repeated old names with valid new names.
    QVector<QStringList> stRows;
    for (int i = 0; i < 200; ++i) {
        // Rows 195 to 199 repeat old0 to old4, and rows 100 to 104 get a "|" in the new name. The
        // two ranges do not overlap, so ten different rows are at fault.
        const QString szOld = i >= 195 ? QStringLiteral("old%1").arg(i - 195) : QStringLiteral("old%1").arg(i);
        const QString szNew = i >= 100 && i < 105 ? QStringLiteral("bad|%1").arg(i) : QStringLiteral("new%1").arg(i);
        stRows.append({szOld, szNew});
    }
    m_big = m_dir.filePath("big.xlsx");
    QVERIFY(writeXlsx(m_big, {rows(QStringLiteral("Names"), stRows)}));
}

void TestRuleFileWorker::init()
{
    const CRecordLock locker(renameFileParam());
    renameFileParam().ruleFileType = EmRuleType::ByMatch;
    // A cancelling test leaves parsing disabled in the shared parser; without this a following one
    // would stop before its rows.
    m_parser->enableParse();
}

void TestRuleFileWorker::cleanup()
{
    OperParam &stRec = renameFileParam();
    const CRecordLock locker(stRec);
    for (EmRuleType nType : stRec.ruleFileBooks.keys())
        releaseExcelBook(stRec.ruleFileBooks.value(nType), stRec.ruleFileLibTypes.value(nType));
    // The handles are dead now; left in the record, they could be released again after the next
    // test.
    stRec.ruleFileBooks.clear();
    stRec.ruleFileLibTypes.clear();
}

QVariantList TestRuleFileWorker::preParse(const QString &szPath)
{
    // Listens before the work starts, so a quick worker cannot finish unheard. A timeout gives an
    // empty list, while parse() needs the handle and type entries.
    CWorkerSignal finished(m_parser.data(), &RuleFileInfoParser::preParseFinished);
    m_parser->setParseFile(szPath);
    m_parser->preParse();
    return finished.waitFor() ? finished.at(0) : QVariantList();
}

void TestRuleFileWorker::parse(const QVariantList &stPre, const QString &szSheet, int emRuleType)
{
    CWorkerSignal finished(m_parser.data(), &RuleFileInfoParser::finished);
    m_parser->parse(table(), stPre.at(0).value<void *>(), stPre.at(1).toInt(), szSheet, emRuleType);
    QVERIFY(finished.waitFor());
}

void TestRuleFileWorker::urlThenPath()
{
    const QString szOther = m_dir.filePath("one.xlsx");
    QVERIFY(writeXlsx(szOther, {rows(QStringLiteral("Only"), {{"x"}})}));
    CWorkerSignal finished(m_parser.data(), &RuleFileInfoParser::preParseFinished);
    m_parser->setParseFile(QUrl::fromLocalFile(m_big));
    m_parser->setParseFile(szOther);
    m_parser->preParse();
    QVERIFY(finished.waitFor());
    QCOMPARE(finished.at(0).at(2).toStringList(), QStringList{"Only"});
    QCOMPARE(m_parser->totalRowCount(), 0);
    // Not passed to parse(), so the record does not hold this handle and cleanup() will not free
    // it.
    releaseExcelBook(finished.at(0).at(0).value<void *>(), fromCode<EmExcelLibType>(finished.at(0).at(1).toInt()));
}

void TestRuleFileWorker::preParseLists_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("sheets");
    QTest::newRow("chart sheet left out") << "chart.xlsx" << codeOf(EmExcelLibType::Book) << QStringList{"One", "Two"};
    QTest::newRow("not a workbook") << "text.xlsx" << codeOf(EmExcelLibType::None) << QStringList();
}

void TestRuleFileWorker::preParseLists()
{
    QFETCH(QString, file);
    QFETCH(int, type);
    QFETCH(QStringList, sheets);
    const QString szPath = m_dir.filePath(file);
    if (type == codeOf(EmExcelLibType::None))
        QVERIFY(TestFiles::write(szPath, "not a workbook"));
    else
        QVERIFY(writeXlsx(szPath, {{QStringLiteral("Chart"), {}, true}, rows(QStringLiteral("One"), {{"1"}, {"2"}}),
                                   rows(QStringLiteral("Two"), {{"3"}})}));
    const QVariantList stPre = preParse(szPath);
    QCOMPARE(stPre.size(), 3);
    QCOMPARE(stPre.at(1).toInt(), type);
    QCOMPARE(stPre.at(0).value<void *>() != nullptr, type != codeOf(EmExcelLibType::None));
    QCOMPARE(stPre.at(2).toStringList(), sheets);
    releaseExcelBook(stPre.at(0).value<void *>(), fromCode<EmExcelLibType>(type));
}

void TestRuleFileWorker::countersOfAParse()
{
    const QVariantList stPre = preParse(m_big);
    parse(stPre, QStringLiteral("Names"), codeOf(EmRuleType::ByMatch));
    // 200 rows less 5 invalid new names and 5 repeated old names. The counter treats a repeat as
    // invalid, while its row flag stays true, so only 5 flags are false below.
    QCOMPARE(m_parser->validRowCount(), 190);
    QCOMPARE(m_parser->invalidRowCount(), 10);
    QCOMPARE(m_parser->totalRowCount(), 200);
    OperParam &stRec = renameFileParam();
    CRecordLock locker(stRec);
    QCOMPARE(stRec.ruleFilePaths.value(EmRuleType::ByMatch), m_big);
    QCOMPARE(stRec.ruleFileBooks.value(EmRuleType::ByMatch), stPre.at(0).value<void *>());
    QCOMPARE(stRec.ruleFileRows.value(EmRuleType::ByMatch).size(), 200);
    QCOMPARE(stRec.ruleFileRows.value(EmRuleType::ByMatch).count(false), 5); // duplicates with valid names pass
    QCOMPARE(stRec.ruleFileNameIndex.value(QStringLiteral("old3")), qMakePair(3, 1));

    // The second parse() below needs the record, and would wait for it as long as this thread kept
    // the lock.
    locker.unlock();
    QStandardItemModel *lpErrors = table().ruleCheckModel(EmRuleType::ByMatch);
    QCOMPARE(lpErrors->rowCount(), 10);
    QCOMPARE(lpErrors->item(0)->text(), QStringLiteral("第101行新文件名有误：") + incorrectFileNameText());
    QCOMPARE(lpErrors->item(9)->text(), QStringLiteral("第200行原文件名有误：与第5行文件名重复"));
    QVERIFY(!lpErrors->item(9)->isEditable());

    // A second import of the same rule type replaces the list and the rows.
    parse(preParse(m_big), QStringLiteral("Names"), codeOf(EmRuleType::ByMatch));
    QCOMPARE(lpErrors->rowCount(), 10);
    QCOMPARE(m_parser->validRowCount(), 190);
}

void TestRuleFileWorker::unreadableFileCountsOneInvalid()
{
    const QString szPath = m_dir.filePath("broken.xlsx");
    QVERIFY(TestFiles::write(szPath, QByteArray("PK\x03\x04 broken", 11)));
    // The pre-parse gives a null handle, and parse() still runs to the end and counts the file as
    // one invalid row. The result goes under ByOrder, the type passed in, although init() set
    // ByMatch in the record.
    parse(preParse(szPath), QString(), codeOf(EmRuleType::ByOrder));
    QCOMPARE(m_parser->invalidRowCount(), 1);
    QCOMPARE(m_parser->totalRowCount(), 1);
    QCOMPARE(m_parser->validRowCount(), 0);
    OperParam &stRec = renameFileParam();
    const CRecordLock locker(stRec);
    QCOMPARE(stRec.ruleFilePaths.value(EmRuleType::ByOrder), szPath);
    QVERIFY(!stRec.ruleFileBooks.value(EmRuleType::ByOrder));
    QVERIFY(stRec.ruleFileRows.value(EmRuleType::ByOrder).isEmpty());
}

void TestRuleFileWorker::cancelStopsBeforeTheRows()
{
    const QVariantList stPre = preParse(m_big);
    CWorkerSignal finished(m_parser.data(), &RuleFileInfoParser::finished);
    {
        // The parse waits for the record; the busy indicator is closed meanwhile.
        const CRecordLock lock(renameFileParam());
        m_parser->parse(table(), stPre.at(0).value<void *>(), stPre.at(1).toInt(), QStringLiteral("Names"), codeOf(EmRuleType::ByMatch));
        // Disabling only after the worker is busy cancels a parse that has begun. It is held at
        // the record lock, so once the block is left it goes on and finds parsing disabled before
        // any row is read.
        QTRY_VERIFY(m_parser->isBusy());
        m_parser->disableParse();
    }
    QVERIFY(finished.waitFor());
    OperParam &stRec = renameFileParam();
    const CRecordLock locker(stRec);
    QCOMPARE(stRec.ruleFileBooks.value(EmRuleType::ByMatch), stPre.at(0).value<void *>());
    // An earlier test may have left 200 flags here, as cleanup() clears only the books and their
    // types; the cancelled import has to replace them too.
    QVERIFY(stRec.ruleFileRows.value(EmRuleType::ByMatch).isEmpty());
    QCOMPARE(m_parser->validRowCount() + m_parser->invalidRowCount(), 0);
}

QTEST_MAIN(TestRuleFileWorker)
#include "tst_rulefileworker.moc"
