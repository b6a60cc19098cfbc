/*
 * Checks the bookkeeping around a run and its undo without a window: which missing input stops a
 * run, how run ids and output folders are formed, and how rows and record are rebuilt afterwards.
 * The row tests fill a shared record and row store, call a RunRows function and read the result
 * back through the model or its sorted view. Rows and record are tied together by file path, so
 * the path in a row and the key in the record have to agree before a call and are checked again
 * after it. No file is touched on disk; the paths under /d and /e are only names.
 */
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "OutputFolderText.h"
#include "RunRows.h"
#include "RunSteps.h"
#include "support/WorkerTestSupport.h"
#include "support/BusinessTypeRows.h"
#include "support/RowStoreRows.h"

#include <QSortFilterProxyModel>
#include <QtTest>

using namespace FileTableLayout;

// What a finished run or undo does to the rows and the record of a table, on
// row stores in a sorted view.
class TestRunRows : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every data row, so rows and results of one
    // case don't reach the next.
    void init();
    void inputProblems_data();
    void inputProblems();
    void runIdsMoveWithTheStamps();
    void outputFolders_data();
    void outputFolders();
    void renameRenumbersInViewOrder();
    void undoStatusRule_data();
    void undoStatusRule();
    void renameUndoRebuildsRowsAndKeys();
    void timeUndoRestoresShownTimes();

private:
    // A rename table of three files listed under /d: names in model order, the
    // view sorted by name descending.
    void listRenameRows(const QStringList &stNames);
    QString newNameShown(int nViewRow) const;

    OperParam m_rec;
    CQFileRowStore m_model;
    QSortFilterProxyModel m_proxy;
};

void TestRunRows::init()
{
    m_rec.files.clear();
    m_rec.undoResults.clear();
    m_rec.runId = 7;
    WorkerTestSupport::numberedCustomName(m_rec, QStringLiteral("pic"));
    // Deliberately wrong leftovers: a refresh that carried on from 40, or kept 99 as the longest
    // length, would fail the rename test.
    m_rec.name.numCurrent = 40; // left over from the run
    m_rec.longestNameLength = 99;
    m_model.setRowCount(0);
    m_model.setColumnCount(columnCount(BusinessRenameFile));
    m_proxy.setSourceModel(&m_model);
    // Without this the view could sort again while cells are being written, and rows would move
    // under a loop that walks them by view position.
    m_proxy.setDynamicSortFilter(false);
}

// Lists the names both as rows and as record entries under the same absolute path. The stale undo
// path, the "?" and the old success status are planted so that a test can see them replaced or
// cleared.
void TestRunRows::listRenameRows(const QStringList &stNames)
{
    for (const QString &szName : stNames) {
        FileInfo stInfo = FileInfo::fromPath(QStringLiteral("/d/") + szName);
        RowStoreRows::appendRow(m_model, {{szName,
                                           {{PathRole, stInfo.absoluteFilePath},
                                            {UndoPathRole, QStringLiteral("/d/stale")}}},
                                          {QStringLiteral("?")},
                                          {QStringLiteral("/d/")},
                                          {QStringLiteral("old text"), {{StatusRole, int(StatusSuccess)}}},
                                          {}});
        m_rec.files.insert(stInfo.absoluteFilePath, stInfo);
    }
    // Sorting comes after the rows are in, because the view doesn't sort on its own here.
    m_proxy.sort(Rename::OldName, Qt::DescendingOrder);
}

QString TestRunRows::newNameShown(int nViewRow) const
{
    return m_proxy.index(nViewRow, Rename::NewName).data().toString();
}

// An empty problem means the run may start. The create type is only read for the create rows;
// elsewhere its 0 is a filler.
void TestRunRows::inputProblems_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("dir");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("createType");
    QTest::addColumn<QString>("problem");
    const QString szNoDir = QStringLiteral("Please select the dir of export file");
    const QString szNoTemplate = QString::fromUtf8("请导入模板文件");
    QTest::newRow("rename files") << int(BusinessRenameFile) << "" << "" << 0 << "";
    QTest::newRow("folder times") << int(BusinessDirTime) << "" << "" << 0 << "";
    // The folder is asked for first, whatever else is missing.
    QTest::newRow("export without folder or name") << int(BusinessExtractFile) << "" << "" << 0 << szNoDir;
    QTest::newRow("export without name") << int(BusinessExtractDir) << "/out" << ""
                                         << 0 << "Please enter the name of export file";
    QTest::newRow("export") << int(BusinessExtractFile) << "/out" << "names" << 0 << "";
    QTest::newRow("create word without template") << int(BusinessCreateFile) << "" << "" << int(EmCreateType::Word) << "";
    QTest::newRow("create text without template") << int(BusinessCreateFile) << "" << "" << int(EmCreateType::Txt) << "";
    // Pdf and other files are made from a template of their own type, so the Word template that
    // the test always adds doesn't satisfy these rows.
    QTest::newRow("create pdf without template") << int(BusinessCreateFile) << "" << "" << int(EmCreateType::Pdf) << szNoTemplate;
    QTest::newRow("create other without template") << int(BusinessCreateFile) << "" << "" << int(EmCreateType::Other) << szNoTemplate;
    QTest::newRow("create pdf from template") << int(BusinessCreateFile) << "/t.pdf" << "" << int(EmCreateType::Pdf) << "";
}

void TestRunRows::inputProblems()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, dir);
    QFETCH(QString, name);
    QFETCH(int, createType);
    QFETCH(QString, problem);
    ExtractOperParam stExtract;
    stExtract.exportDir = dir;
    stExtract.exportName = name;
    CreateOperParam stCreate;
    stCreate.createType = EmCreateType(createType);
    // The template path rides in the folder column; another type's template does not count.
    stCreate.createTemplates.insert(EmCreateType::Word, QStringLiteral("/t.docx"));
    if (!dir.isEmpty())
        stCreate.createTemplates.insert(EmCreateType(createType), dir);
    OperParam stPlain;
    // The casts give the branches one type, as the two derived records don't convert to each
    // other. The result stays a reference to the chosen object, so the function under test gets
    // the whole derived record and not a sliced copy.
    const OperParam &stRec = type == BusinessCreateFile ? static_cast<const OperParam &>(stCreate)
                             : (type == BusinessExtractFile || type == BusinessExtractDir)
                                 ? static_cast<const OperParam &>(stExtract)
                                 : stPlain;
    QCOMPARE(runInputProblem(type, stRec), problem);
}

// The run id and both edit stamps move by the same step, so a step of 1 followed by one of -1
// restores all three: 0/4/9 becomes 1/5/10 and then 0/4/9 again.
void TestRunRows::runIdsMoveWithTheStamps()
{
    TimeAttrOperParam stTimes;
    stTimes.createdEditStamp = 4;
    stTimes.modifiedEditStamp = 9;
    stepRunId(stTimes, 1);
    QCOMPARE(stTimes.runId, 1u);
    QCOMPARE(stTimes.createdEditStamp, 5);
    QCOMPARE(stTimes.modifiedEditStamp, 10);
    stepRunId(stTimes, -1);
    QCOMPARE(stTimes.runId, 0u);
    QCOMPARE(stTimes.createdEditStamp, 4);
    QCOMPARE(stTimes.modifiedEditStamp, 9);
    // Undo depends on the stack and not on the run id: stepping the id forward and back has left
    // nothing to undo, and one pushed entry is enough.
    QVERIFY(!hasUndo(stTimes));
    stTimes.undoStack.push({FileInfo()});
    QVERIFY(hasUndo(stTimes));
}

// The run folder is what a run writes to, the shown text what the user reads. "/out/x/" keeps its
// slash for the run and loses it on display; an empty folder stays empty for the run but is shown
// as the current directory.
void TestRunRows::outputFolders_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("subFolder");
    QTest::addColumn<QString>("runFolder");
    QTest::addColumn<QString>("shown");
    QTest::newRow("as chosen") << "/out/x/" << false << "/out/x/" << "/out/x";
    QTest::newRow("product sub-folder") << "/out/x/" << true << "/out/x/Tolvane" << "/out/x/Tolvane";
    // Nobody chose a folder: no sub-folder appears at the root.
    QTest::newRow("no folder") << "" << true << "" << QDir::currentPath();
}

void TestRunRows::outputFolders()
{
    QFETCH(QString, folder);
    QFETCH(bool, subFolder);
    QFETCH(QString, runFolder);
    QFETCH(QString, shown);
    // The sub-folder switch is read from the shared store, not passed in, so it has to be set
    // before the call.
    operParamStore().autoCreateDir = subFolder;
    QCOMPARE(OutputFolderText::runFolder(folder), runFolder);
    QCOMPARE(OutputFolderText::shownText(runFolder), shown);
    // Switched back off because the store outlives this row and later tests use it too.
    operParamStore().autoCreateDir = false;
}

void TestRunRows::renameRenumbersInViewOrder()
{
    listRenameRows({QStringLiteral("a1.txt"), QStringLiteral("a10.txt"), QStringLiteral("long name.txt")});
    RunRows::refreshAfterRename(m_proxy, m_rec);
    // Numbering starts again at the first number and follows the view, not the model.
    QCOMPARE(newNameShown(0), QStringLiteral("pic1.txt"));
    QCOMPARE(m_proxy.index(0, 0).data().toString(), QStringLiteral("long name.txt"));
    QCOMPARE(newNameShown(2), QStringLiteral("pic3.txt"));
    // The counter ends at the last number given out, 3 for three rows, and not at 43 as it would
    // if it went on from 40.
    QCOMPARE(m_rec.name.numCurrent, 3);
    QCOMPARE(m_rec.files.value("/d/a1.txt").newName, QStringLiteral("pic3.txt"));
    // The length leaves out the extension: "long name" has 9 characters.
    QCOMPARE(m_rec.longestNameLength, 9);
    QCOMPARE(m_rec.longestNamePath, QStringLiteral("/d/long name.txt"));
    // No rule file is loaded: nothing counts as unmatched.
    QVERIFY(m_rec.unmatchedPaths.isEmpty());
    // The stale undo path planted in each row must be gone, since the refreshed row starts a new
    // history.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!m_model.value(i, 0, UndoPathRole).isValid());
}

// Results are looked up by the row's own path first. Only a row without one turns to the path it
// remembers, and only a missing-entry result (4) is followed there: the text stays and the
// remembered path moves on to /d/older.txt. A restored result (1) under the remembered path
// changes nothing, so that row ends like one without any result, with its text emptied and its
// remembered path kept.
void TestRunRows::undoStatusRule_data()
{
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<int>("resultStatus"); // under the row's path, 0 for none
    QTest::addColumn<int>("missingStatus"); // under the remembered path, 0 for none
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rememberedAfter");
    QTest::newRow("restored") << "" << 1 << 0 << 1 << "" << "";
    QTest::newRow("failed") << "" << 3 << 0 << 3 << "in use" << "/d/before.txt";
    QTest::newRow("missing entry followed") << "/d/q.txt" << 0 << 4 << 2 << "kept" << "/d/older.txt";
    QTest::newRow("remembered path restored is no missing entry") << "/d/q.txt" << 0 << 1 << 1 << "" << "/d/q.txt";
    QTest::newRow("no result") << "" << 0 << 0 << 1 << "" << "";
}

void TestRunRows::undoStatusRule()
{
    QFETCH(QString, remembered);
    QFETCH(int, resultStatus);
    QFETCH(int, missingStatus);
    QFETCH(int, status);
    QFETCH(QString, text);
    QFETCH(QString, rememberedAfter);
    RowStoreRows::appendRow(m_model, {RowStoreRows::CTestCell(), {}, {},
                                      {QStringLiteral("kept"), {{StatusRole, int(StatusSuccess)}}}});
    // Rows without a remembered path get no role value at all, just as a row that was never part
    // of a run.
    if (!remembered.isEmpty())
        m_model.setValue(0, Rename::OldName, remembered, UndoPathRole);
    QHash<QString, UndoResult> stResults;
    // A status of 0 adds no entry, so the lookup really misses instead of finding an empty result.
    if (resultStatus)
        stResults.insert("/d/p.txt", {resultStatus, {resultStatus == 3 ? "in use" : "", "/d/before.txt"}});
    if (missingStatus)
        stResults.insert(remembered, {missingStatus, {"", "/d/older.txt"}});
    RunRows::applyUndoStatus(m_model, 0, Rename::OldName, Rename::Status, "/d/p.txt", &stResults);
    QCOMPARE(m_model.value(0, Rename::Status, StatusRole).toInt(), status);
    QCOMPARE(m_model.text(0, Rename::Status), text);
    QCOMPARE(m_model.value(0, Rename::OldName, UndoPathRole).toString(), rememberedAfter);
}

void TestRunRows::renameUndoRebuildsRowsAndKeys()
{
    listRenameRows({QStringLiteral("pic1.txt"), QStringLiteral("pic2.txt")});
    // The undo put pic1.txt back as a.txt in /e and stored the restored entry under
    // the row's path; pic2.txt failed and keeps its name; a stale entry has no row.
    m_rec.files.insert("/d/pic1.txt", FileInfo::fromPath("/e/a.txt"));
    m_rec.files.insert("/d/gone.txt", FileInfo::fromPath("/d/gone.txt"));
    // Results are keyed by the path the row had before the undo; the inner path is the one the
    // file had before the run.
    m_rec.undoResults.push({{"/d/pic1.txt", {1, {"", "/e/a.txt"}}},
                            {"/d/pic2.txt", {3, {"in use", "/d/b.txt"}}}});
    QHash<QString, FileInfo> stScratch;
    RunRows::rebuildAfterRenameUndo(m_proxy, m_rec, stScratch);

    // The rebuild changes names, so the restored row is found by its path rather than expected at
    // a fixed view position; the failed one is then the other of the two.
    const int nRestored = m_proxy.index(0, 0).data(PathRole) == "/e/a.txt" ? 0 : 1;
    const QModelIndex stRow = m_proxy.index(nRestored, 0);
    QCOMPARE(stRow.data().toString(), QStringLiteral("a.txt"));
    QCOMPARE(stRow.sibling(stRow.row(), Rename::Location).data().toString(), QStringLiteral("/e/"));
    QCOMPARE(stRow.sibling(stRow.row(), Rename::Status).data(StatusRole).toInt(), int(StatusPending));
    // 7 is the run id that init put in the record, so the rebuilt row counts as up to date with
    // it.
    QCOMPARE(stRow.sibling(stRow.row(), Rename::Status).data(RunIdRole).toUInt(), 7u);
    const QModelIndex stFailed = m_proxy.index(1 - nRestored, 0);
    QCOMPARE(stFailed.data().toString(), QStringLiteral("pic2.txt"));
    // A failed row remembers the former path, which leaves it something to go by in a later undo.
    QCOMPARE(stFailed.data(UndoPathRole).toString(), QStringLiteral("/d/b.txt"));
    QCOMPARE(stFailed.sibling(stFailed.row(), Rename::Status).data().toString(), QStringLiteral("in use"));
    QCOMPARE(QSet<QString>::fromList(m_rec.files.keys()), QSet<QString>({"/e/a.txt", "/d/pic2.txt"}));
    // The scratch table belongs to the caller and must come back empty, with no entries left for a
    // next use.
    QVERIFY(stScratch.isEmpty());
    // The restored entry also gets a new name computed, so the preview is ready under the new key.
    QVERIFY(!m_rec.files.value("/e/a.txt").newName.isEmpty());
}

// Undoing a time change moves no file, so path and key stay the same. The row starts with empty
// time cells, and both times can only come from the record entry, whose values are set by hand
// since /d/t.txt need not exist.
void TestRunRows::timeUndoRestoresShownTimes()
{
    const QDateTime dtCreated(QDate(2020, 1, 2), QTime(3, 4, 5));
    const QDateTime dtModified(QDate(2021, 6, 7), QTime(8, 9, 10));
    FileInfo stInfo = FileInfo::fromPath("/d/t.txt");
    stInfo.birthTime = dtCreated;
    stInfo.lastModified = dtModified;
    m_rec.files.insert(stInfo.absoluteFilePath, stInfo);
    RowStoreRows::appendRow(m_model,
                            {{QStringLiteral("t.txt"), {{PathRole, stInfo.absoluteFilePath}}}, {}, {}, {}, {}});
    m_rec.undoResults.push({{"/d/t.txt", {1, {"", "/d/t.txt"}}}});
    RunRows::rebuildAfterTimeUndo(m_proxy, m_rec);
    QCOMPARE(m_model.value(0, Time::Created, ShownTimeRole).toDateTime(), dtCreated);
    QCOMPARE(m_model.value(0, Time::Modified, ShownTimeRole).toDateTime(), dtModified);
    QCOMPARE(m_model.value(0, Time::Status, StatusRole).toInt(), int(StatusPending));
    QCOMPARE(m_model.value(0, Time::Status, RunIdRole).toUInt(), 7u);
}

QTEST_GUILESS_MAIN(TestRunRows)
#include "tst_runrows.moc"
