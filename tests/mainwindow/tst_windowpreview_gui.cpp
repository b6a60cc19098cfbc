/*
 * Runs the name preview on a real window and reads the results back from its tables. Every test
 * starts with a new window, a new temporary folder and reset rename and creation tables, since the
 * parameter store is shared between tests. The rename tests list numbered files, set rules in the
 * shared record, call updatePreview() and compare the column in the proxy's order, while the
 * creation test lets the window make its own rows. A preview call either hands out numbers again
 * (true) or leaves the rows theirs (false), so the order of the calls and the value of numCurrent
 * decide which names are expected.
 */
#include "CFileTable.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RuleFile.h"
#include "support/FormTestSupport.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WorkerTestSupport.h"

#include <QDir>
#include <QtTest>

using namespace FileTableLayout;

// The preview of new names on the real window: the new-name column of the
// rename table in view order, names from rule files by order and by match,
// fresh or kept numbers, and the rows of the creation table.
class TestWindowPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void byOrderFollowsTheViewOrder();
    void byMatchCollectsUnmatched();
    void recountOrKeepNumbers();
    void creationRowsKeepTheirNumbers_data();
    void creationRowsKeepTheirNumbers();

private:
    // Lists nCount files "f01.txt"... of a fresh folder in the rename table.
    QStringList listFiles(int nCount);
    // Loads a workbook of these rows as the rename record's rule file.
    void loadRuleFile(EmRuleType emRuleType, const QVector<QStringList> &stRows);
    // The new-name column in view order, the creation table's names.
    QStringList shownNewNames() const;
    QStringList createdNames() const;

    // Window and folder are both made in init(), which QtTest runs for each data row as well as
    // for each plain test.
    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Puts a plain running number behind the base name, without padding: f01.txt becomes f011.txt and
// f02.txt becomes f022.txt. With numCurrent at kNoNumber the next recount begins at numStart; with
// a number there it goes on from that one.
void numberAfterName(NamePartRules &stRule)
{
    stRule.numType = EmNumType::Decimal;
    stRule.numPlacement = EmNumPlacement::Add;
    stRule.numPos = EmNumPos::After;
    stRule.numStart = 1;
    stRule.numStep = 1;
    stRule.numWidth = 0;
    stRule.numCurrent = kNoNumber;
}
}

void TestWindowPreview::initTestCase()
{
    FormTest::watchForProblems();
}

void TestWindowPreview::init()
{
    m_fixture = std::make_unique<CWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    // A test may end with another business type current, so the type is set back along with the
    // tables.
    operParamStore().businessType = BusinessRenameFile;
    for (EmBusinessType nType : {BusinessRenameFile, BusinessCreateFile})
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
}

// Releases the rule files of both records, then drops the window. The folder stays until init()
// puts a new one in its place or the test object is destroyed.
void TestWindowPreview::cleanup()
{
    WorkerTestSupport::releaseRuleFiles(renameFileParam());
    WorkerTestSupport::releaseRuleFiles(createFileParam());
    m_fixture.reset();
}

// The returned paths stand in file order, f01 first, whatever order the view has, so tests can
// pick a file by its index.
QStringList TestWindowPreview::listFiles(int nCount)
{
    return WorkerTestSupport::listNumberedFiles(*operParamStore().table(BusinessRenameFile), m_dir->path(), nCount,
                                                QStringLiteral("stale"));
}

// Goes through a real workbook and a synchronous parse, so the record holds the rows when this
// returns. A failed check ends only this helper: the test counts as failed, but its caller runs
// on.
void TestWindowPreview::loadRuleFile(EmRuleType emRuleType, const QVector<QStringList> &stRows)
{
    const QString szPath = m_dir->filePath(QStringLiteral("rules.xlsx"));
    QVERIFY(SheetFixtures::writeXlsx(szPath, {SheetFixtures::rows(QStringLiteral("Sheet1"), stRows)}));
    OperParam &rec = renameFileParam();
    QStandardItemModel errors;
    QVERIFY(parseRuleFileSync(szPath, QStringLiteral("Sheet1"), emRuleType, &errors, &rec));
    // Parsed rows alone do not make a rule; the preview also needs the type, the flag and the
    // kind.
    rec.ruleFileType = emRuleType;
    rec.ruleFlags = EmRuleFlag::NameRule;
    rec.name.ruleKind = EmRuleKind::Imported;
}

// Reads through the proxy, so sorting and rows moved by hand show in the result.
QStringList TestWindowPreview::shownNewNames() const
{
    return WorkerTestSupport::columnTexts(*m_fixture->window()->proxyModel(BusinessRenameFile), Rename::NewName);
}

// Reads the source model, so the names come in the order in which the rows were made.
QStringList TestWindowPreview::createdNames() const
{
    return WorkerTestSupport::columnTexts(*m_fixture->window()->fileModel(BusinessCreateFile), Create::Name);
}

// Four sheet rows meet ten files: the first four view rows take a to d and keep their extension,
// the other six show their own names. Files past the end of the sheet do not count as unmatched in
// this mode.
void TestWindowPreview::byOrderFollowsTheViewOrder()
{
    listFiles(10);
    loadRuleFile(EmRuleType::ByOrder, {{"a"}, {"b"}, {"c"}, {"d"}});
    CFramelessWindow *lpWindow = m_fixture->window();
    lpWindow->updatePreview(true);
    QCOMPARE(shownNewNames(), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "f05.txt", "f06.txt", "f07.txt",
                                           "f08.txt", "f09.txt", "f10.txt"}));
    QVERIFY(renameFileParam().unmatchedPaths.isEmpty());
    // The record holds what the column shows.
    const QString szFirst = m_dir->filePath(QStringLiteral("f01.txt"));
    QCOMPARE(renameFileParam().files.value(szFirst).newName, QStringLiteral("a.txt"));
    QCOMPARE(renameFileParam().files.value(szFirst).newBaseName, QStringLiteral("a"));

    // A sheet row goes to the row standing at its place, whatever was listed first.
    lpWindow->proxyModel(BusinessRenameFile)->sort(0, Qt::DescendingOrder);
    // In descending order f10 to f07 hold the first four places and take a to d. f01 is now tenth,
    // past the end of the sheet, and gets its own name back.
    lpWindow->updatePreview(false);
    QCOMPARE(shownNewNames().mid(0, 5), (QStringList{"a.txt", "b.txt", "c.txt", "d.txt", "f06.txt"}));
    QCOMPARE(renameFileParam().files.value(szFirst).newName, QStringLiteral("f01.txt"));

    // A sheet longer than is ever read gives no name by order at all.
    renameFileParam().ruleFileRows[EmRuleType::ByOrder].resize(kRuleFileMaxRows + 1);
    // Growing the list leaves a to d in its first four rows, so f10.txt at the top shows that the
    // length alone turns the rule off.
    lpWindow->updatePreview(false);
    QCOMPARE(shownNewNames().first(), QStringLiteral("f10.txt"));
}

// The first sheet column is compared with the name without its extension and the second gives the
// new name, so f02.txt becomes second.txt. f01 and f03 have no sheet row: they keep their names
// and are collected by full path. The sheet row "other" fits no file and adds nothing to the
// unmatched paths.
void TestWindowPreview::byMatchCollectsUnmatched()
{
    const QStringList stPaths = listFiles(4);
    loadRuleFile(EmRuleType::ByMatch, {{"f02", "second"}, {"f04", "fourth"}, {"other", "unused"}});
    m_fixture->window()->updatePreview(true);
    QCOMPARE(shownNewNames(), (QStringList{"f01.txt", "second.txt", "f03.txt", "fourth.txt"}));
    QCOMPARE(renameFileParam().unmatchedPaths, (QSet<QString>{stPaths[0], stPaths[2]}));
    QCOMPARE(renameFileParam().files.value(stPaths[0]).importedName, QStringLiteral("f01"));

    // Without a rule file the imported names are cleared and nothing is unmatched.
    WorkerTestSupport::releaseRuleFiles(renameFileParam());
    renameFileParam().ruleFlags = {};
    m_fixture->window()->updatePreview(true);
    QVERIFY(renameFileParam().unmatchedPaths.isEmpty());
    QVERIFY(renameFileParam().files.value(stPaths[1]).importedName.isEmpty());
    QCOMPARE(shownNewNames(), (QStringList{"f01.txt", "f02.txt", "f03.txt", "f04.txt"}));
}

void TestWindowPreview::recountOrKeepNumbers()
{
    listFiles(4);
    OperParam &rec = renameFileParam();
    rec.ruleFlags = EmRuleFlag::NameNumbering;
    numberAfterName(rec.name);
    CFramelessWindow *lpWindow = m_fixture->window();
    lpWindow->updatePreview(true);
    QCOMPARE(shownNewNames(), (QStringList{"f011.txt", "f022.txt", "f033.txt", "f044.txt"}));
    QCOMPARE(rec.name.numCurrent, 4);

    // Rows moved by hand keep their numbers on a plain refresh...
    auto *lpProxy = lpWindow->proxyModel(BusinessRenameFile);
    QVERIFY(lpProxy->swapRows(0, 3));
    rec.name.numWidth = 2;
    // Only the format has changed: f04 now stands first and still holds number 4, written with two
    // digits as f0404.txt. No number is handed out, so numCurrent stays at 4.
    lpWindow->updatePreview(false);
    QCOMPARE(shownNewNames(), (QStringList{"f0404.txt", "f0202.txt", "f0303.txt", "f0101.txt"}));
    QCOMPARE(rec.name.numCurrent, 4);

    // ...and are numbered in the new view order once the numbering restarts.
    rec.name.numCurrent = kNoNumber;
    // Numbers now follow the view: f04 stands first and gets 01, while f01 stands last and gets
    // 04.
    lpWindow->updatePreview(true);
    QCOMPARE(shownNewNames(), (QStringList{"f0401.txt", "f0202.txt", "f0303.txt", "f0104.txt"}));

    // Another business type's preview leaves the rename table alone.
    operParamStore().businessType = BusinessFileTime;
    rec.name.numCurrent = kNoNumber;
    rec.name.numStart = 7;
    // A recount of the rename table would start at 7 and show f0407.txt in the first row.
    lpWindow->updatePreview(true);
    QCOMPARE(shownNewNames().first(), QStringLiteral("f0401.txt"));
}

void TestWindowPreview::creationRowsKeepTheirNumbers_data()
{
    QTest::addColumn<int>("createType");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("text files") << int(EmCreateType::Txt) << ".txt";
    // createExtensions has no entry for folders, so their names end with the number.
    QTest::newRow("folders") << int(EmCreateType::Folder) << "";
}

void TestWindowPreview::creationRowsKeepTheirNumbers()
{
    QFETCH(int, createType);
    QFETCH(QString, suffix);
    CreateOperParam &rec = createFileParam();
    rec.createType = fromCode<EmCreateType>(createType);
    rec.createExtensions = {{EmCreateType::Txt, QStringLiteral("txt")}};
    rec.createDir = m_dir->path();
    rec.ruleFlags = EmRuleFlag::NameRule | EmRuleFlag::NameNumbering;
    rec.name.ruleKind = EmRuleKind::NewText;
    rec.name.newText = QStringLiteral("new");
    numberAfterName(rec.name);
    CFramelessWindow *lpWindow = m_fixture->window();
    const auto names = [&suffix](QList<int> stNumbers) {
        QStringList stNames;
        for (int n : stNumbers)
            stNames.append(QStringLiteral("new%1").arg(n) + suffix);
        return stNames;
    };

    lpWindow->setCreateRowCount(3, true);
    QCOMPARE(createdNames(), names({1, 2, 3}));
    // Growing without a restart goes on from the last row: 4 and 5 are added and the first three
    // rows stay as they are.
    lpWindow->setCreateRowCount(5, false);
    QCOMPARE(createdNames(), names({1, 2, 3, 4, 5}));
    lpWindow->setCreateRowCount(1, false);
    QCOMPARE(createdNames(), names({1}));
    // The next number follows the last row left, not the highest one handed out before: after the
    // cut to one row the new row gets 2, not 6.
    lpWindow->setCreateRowCount(2, false);
    QCOMPARE(createdNames(), names({1, 2}));

    CQFileRowStore *lpModel = lpWindow->fileModel(BusinessCreateFile);
    const QString szFolder = QDir::toNativeSeparators(m_dir->path()) + QDir::separator();
    // The roles must agree with the text shown: the path is the folder plus the name with native
    // separators, the number is the row plus one because start and step are 1, and the base name
    // lacks the extension.
    for (int i = 0; i < lpModel->rowCount(); ++i) {
        const QModelIndex stName = lpModel->index(i, Create::Name);
        QCOMPARE(stName.data(PathRole).toString(), szFolder + stName.data().toString());
        QCOMPARE(stName.data(FolderRole).toBool(), rec.createType == EmCreateType::Folder);
        QCOMPARE(stName.data(NameNumberRole).toLongLong(), i + 1);
        QCOMPARE(stName.data(NewBaseNameRole).toString(), QStringLiteral("new%1").arg(i + 1));
        QCOMPARE(lpModel->index(i, Create::Path).data().toString(), szFolder);
        QCOMPARE(lpModel->index(i, Create::Status).data(StatusRole).toInt(), int(StatusPending));
    }
    // The proxy is attached again after rows were made.
    QCOMPARE(lpWindow->proxyModel(BusinessCreateFile)->rowCount(), 2);

    // A plain refresh keeps each row's number, a recount hands out fresh ones.
    operParamStore().businessType = BusinessCreateFile;
    rec.name.newText = QStringLiteral("doc");
    lpWindow->updateCreatePreview(false);
    QCOMPARE(createdNames(), (QStringList{"doc1" + suffix, "doc2" + suffix}));
    rec.name.numCurrent = 40;
    // A recount goes on from numCurrent: 40 plus the step of 1 gives 41 to the first row and 42 to
    // the second.
    lpWindow->updateCreatePreview(true);
    QCOMPARE(createdNames(), (QStringList{"doc41" + suffix, "doc42" + suffix}));
    QCOMPARE(lpModel->index(1, Create::Name).data(NameNumberRole).toLongLong(), 42);
}

VELMO_FORM_TEST_MAIN(TestWindowPreview)
#include "tst_windowpreview_gui.moc"
