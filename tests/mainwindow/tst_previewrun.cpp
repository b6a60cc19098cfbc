/*
 * Puts the same names through the status shown before a run and through the rename, time or
 * creation worker on a temporary folder, then requires the same failure text from both. The tables
 * and the two workers last for the whole test run, so init() empties the tables and gives a new
 * folder before each data row. A test fills the rule record, lists its rows, compares the foreseen
 * failures with the expected texts, then moves runId on and hands the table to runJob(). The clash
 * tests first let the preview write its names into the row store and read them back from there.
 */
#include "CFileTable.h"
#include "CNextRunSteps.h"
#include "ClashNames.h"
#include "CreatePreviewRows.h"
#include "FileCreator.h"
#include "FileInfoOperator.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "NameLimits.h"
#include "NextRunRows.h"
#include "OperParamStore.h"
#include "platform/filesystem/PathLimits.h"
#include "support/CFakeVolumeInfo.h"
#include "support/RowStoreRows.h"
#include "support/TestFiles.h"
#include "support/WorkerTestSupport.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace WorkerTestSupport;

// What the preview says of a row is what the run then does with it: each new
// name goes through the status the table paints before the run, then through
// the real worker on a real folder; a refused row touches nothing and says the
// same in both.
class TestPreviewRun : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test; init() and cleanup() then run around each
    // data row, not just around each test function.
    void initTestCase();
    void init();
    void cleanup();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once per row.
    // QFETCH finds a column by name and type, so a column renamed or retyped here must change in
    // the test too.
    void renameRows_data();
    void renameRows();
    void clashingRows_data();
    void clashingRows();
    // The same, the rows shown a row per step (as after a run of many rows).
    void clashingRowsInSteps_data() { clashingRows_data(); }
    // Qt Test looks data up by the slot's name, so this variant needs a _data slot of its own;
    // forwarding to the other table keeps both variants on the same cases.
    void clashingRowsInSteps();
    void creationRows_data();
    void creationRows();
    void clashingCreationRows_data();
    void clashingCreationRows();
    void timeRowOfAPathTooLong();
    void nameRefusedBySystemBelowItsReport();

private:
    // Works between init() and cleanup() alone, since m_dir is empty outside them. A _data slot
    // runs before init(), so it must not call this.
    QString path(const QString &szRelative) const { return m_dir->filePath(szRelative); }
    // The failure text of row 0 after the run, empty for a success.
    static QString runText(const CFileTable &stTable);
    // Shared body of both clash tests; it fetches the data row itself, so it can be called from a
    // test with those four columns and nowhere else.
    void checkClashingRows(int nRowsPerStep);

    // Owns the folder on disk: replacing or resetting the pointer deletes the folder with its
    // contents.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Shared by the tests, so rows listed by one data row would still be there for the next if
    // init() did not clear them.
    std::unique_ptr<CTestTables> m_tables;
    std::unique_ptr<FileInfoOperator> m_worker;
    std::unique_ptr<FileCreator> m_creator;
};

// The meta types are registered first because Qt can carry a custom type through a queued signal
// or a signal spy only once it knows the type.
void TestPreviewRun::initTestCase()
{
    registerFileInfoMetaTypes();
    m_tables = std::make_unique<CTestTables>();
    m_worker = std::make_unique<FileInfoOperator>();
    m_creator = std::make_unique<FileCreator>();
}

void TestPreviewRun::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // QTemporaryDir reports a failed creation through isValid() alone; without this check later
    // file errors would look like wrong previews.
    QVERIFY(m_dir->isValid());
    // These four types cover the tables used by the tests below; a test on a further table needs
    // its type added here.
    for (const EmBusinessType emType : {BusinessRenameFile, BusinessRenameDir, BusinessFileTime, BusinessCreateFile})
        resetTable(m_tables->table(emType));
}

void TestPreviewRun::cleanup()
{
    // Qt Test calls cleanup() after a failed row as well, so the folder goes away whatever the
    // outcome.
    m_dir.reset();
}

// A row's status is a code, followed by a colon and a text where there is one. "3:Name is too
// long" gives "Name is too long", while "2" and a status beginning with "5:" both give an empty
// string.
QString TestPreviewRun::runText(const CFileTable &stTable)
{
    const QString szStatus = rowStatus(stTable, 0);
    return szStatus.startsWith(QLatin1String("3:")) ? szStatus.mid(2) : QString();
}

// Each entry gives one old and one new name with the text that both the preview and the run must
// report. The texts are compared letter by letter, so a reworded message has to be changed here as
// well.
void TestPreviewRun::renameRows_data()
{
    QTest::addColumn<int>("mode"); // 0 in place, 2 copy into "out"
    QTest::addColumn<bool>("dir");
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<int>("reportedLimit"); // name bytes the folder's file system reports, 0: its own
    QTest::addColumn<QString>("text"); // of the preview and the run; empty: the run does it

    const QString bad = QStringLiteral("Incorrect file name");
    const QString hidden = QStringLiteral("A new name beginning with a dot would hide the entry");
    const QString noBase = QStringLiteral("The new name cannot be an extension alone");
    const QString tooLong = QStringLiteral("Name is too long");
    // The block is registered twice, for renaming in place and for copying, as a name must be
    // judged alike in both.
    for (const int nMode : {0, 2}) {
        const QString szMode = nMode ? QStringLiteral("copy: ") : QStringLiteral("rename: ");
        // Streams the mode as the first column, so the rows below start with the second one, dir.
        // The prefix keeps the tags of the two passes apart.
        auto row = [&](const char *szTag) -> QTestData & {
            return QTest::newRow(qPrintable(szMode + szTag)) << nMode;
        };
        // Names the program never gives, whatever the file system would take.
        row("aux") << false << "a" << "aux" << 0 << bad;
        // The reserved words are refused in capitals too, and for folders as well as for files, as
        // the com1 row shows.
        row("CON") << false << "a.txt" << "CON" << 0 << bad;
        row("nul") << false << "a" << "nul" << 0 << bad;
        row("com1") << true << "d" << "com1" << 0 << bad;
        row("time with a colon") << false << "a.txt" << "10:30.txt" << 0 << bad;
        row("question mark") << false << "a.txt" << "a?.txt" << 0 << bad;
        // The escaped literal is the three characters c\d, a single name with a backslash in it
        // and not a path.
        row("backslash") << false << "a.txt" << "c\\d" << 0 << bad;
        row("dots alone") << true << "d" << ".." << 0 << bad;
        // Half of a UTF-16 pair (a rule file's cell, a paste) has no UTF-8 form.
        row("lone high half") << false << "a.txt" << QString("a") + QChar(0xd800) + "b.txt" << 0 << bad;
        row("lone low half") << true << "d" << QString("d") + QChar(0xdc00) << 0 << bad;
        // The counterpart of the two rows above: a high half followed by its low half is one valid
        // character, so the name is accepted.
        row("whole pair") << false << "a.txt" << QString("a") + QChar(0xd83d) + QChar(0xde00) + ".txt" << 0 << "";
        // A new leading dot hides a name that had no extension; one that had an
        // extension and lost its base keeps the extension alone.
        row("leading dot on a name without extension") << false << "a" << ".a" << 0 << hidden;
        row("leading dot on a folder") << true << "d" << ".d" << 0 << hidden;
        row("extension alone") << false << "abc.txt" << ".txt" << 0 << noBase;
        row("other extension alone") << false << "abc.txt" << ".md" << 0 << noBase;
        // The old name already began with a dot, so the new one hides nothing that was visible
        // before.
        row("hidden kept") << false << ".profile" << ".bashrc" << 0 << "";
        row("plain") << false << "a.txt" << "b.txt" << 0 << "";
        // With an extension behind it the word is accepted; the rows above refuse it when it
        // stands alone.
        row("reserved word inside") << false << "a.txt" << "aux.txt" << 0 << "";
        // 252 letters and the 4 characters of ".txt" make 256 bytes, one more than a limit of 255.
        row("name of 256 bytes") << false << "a.txt" << QString(252, 'n') + ".txt" << 0 << tooLong;
        // A file system that reports 1,530 bytes keeps 255 UTF-16 units.
        row("255 units, 1,530 reported") << false << "a.txt" << QString(251, 'n') + ".txt" << 1530 << "";
        // 256 bytes are far below the reported 1,530, so here the refusal comes from the count of
        // UTF-16 units, which is one over 255.
        row("256 units, 1,530 reported") << false << "a.txt" << QString(252, 'n') + ".txt" << 1530 << tooLong;
    }
    // A name the rules leave as it was needs nothing done: neither says anything of it.
    QTest::newRow("rename: unchanged reserved name") << 0 << false << "aux" << "aux" << 0 << "";
    // The same name is refused above as a new name for "a.txt"; here old and new are equal, so the
    // expected text is empty.
    QTest::newRow("rename: unchanged name with a colon") << 0 << false << "10:30" << "10:30" << 0 << "";
}

// Checks the preview against the data row and then the run against the preview, so a mismatch
// shows which of the two went wrong.
void TestPreviewRun::renameRows()
{
    QFETCH(int, mode);
    QFETCH(bool, dir);
    QFETCH(QString, oldName);
    QFETCH(QString, newName);
    QFETCH(int, reportedLimit);
    QFETCH(QString, text);
    // Declared at function level so that it outlives both the preview and the run; inside the if
    // block the reported limit would be gone before either.
    CFakeVolumeInfo stVolumes;
    if (reportedLimit)
        stVolumes.setNameLimit(m_dir->path(), reportedLimit);

    // Files and folders have separate tables and separate rule records, so the flag must choose
    // both together.
    const EmBusinessType emType = dir ? BusinessRenameDir : BusinessRenameFile;
    CFileTable &stTable = m_tables->table(emType);
    OperParam &stRec = dir ? renameDirParam() : renameFileParam();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    stRec.saveAsType = fromCode<EmSaveAsType>(mode);
    stRec.saveToDir = path("out");
    // Made for in-place rows too, and before the snapshot below, so that the folder itself does
    // not count as a change.
    QVERIFY(QDir().mkpath(path("out")));
    // An entry ending in "/" becomes a folder; "name=old" becomes a file whose content is "old".
    QVERIFY(TestFiles::makeTree(m_dir->path(), {dir ? oldName + '/' : oldName + "=old"}));
    // Taken after the whole set-up and before listing, so a later difference can only come from
    // the preview or the run.
    const QStringList stBefore = TestFiles::tree(m_dir->path());
    listEntry(stTable, path(oldName), newName);

    CNameLimits stLimits;
    // The name is checked against the folder it will land in, which for a copy is the output
    // folder and not the source's.
    const QString szFolder = mode ? path("out") : m_dir->path();
    const QString szPreview = FileTableCells::expectedRenameFailure(emType, stRec.saveAsType, path(oldName), newName,
                                                                    dir, szFolder, &stLimits);
    QCOMPARE(szPreview, text);

    ++stRec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished));
    QCOMPARE(runText(stTable), szPreview);
    // A refusal must leave the tree exactly as it was, contents included. A success must show the
    // new name in the target folder, and an unchanged name has nothing further to check.
    if (!text.isEmpty())
        QCOMPARE(TestFiles::tree(m_dir->path()), stBefore);
    else if (oldName != newName)
        QVERIFY(QFileInfo::exists(joinFolder(szFolder, newName)));
}

// Rows are processed from top to bottom, so their order in a case is part of the case. A foreseen
// entry "n.txt!File already exist" means that n.txt is shown and that the row fails with this
// text.
void TestPreviewRun::clashingRows_data()
{
    QTest::addColumn<int>("mode"); // 0 in place, 2 copy into "out"
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("rows");     // "old>new", in view order; "dir/old" for a row in a sub-folder
    QTest::addColumn<QStringList>("foreseen"); // per row: the name shown, then "!" and the failure foreseen

    const QString taken = QStringLiteral("!File already exist");
    QStringList stTwelve, stFailed, stNumbered;
    // Builds f01.txt to f12.txt, all wanting one name. Without numbering the first row gets it and
    // the other eleven fail; with numbering row 2 gets (1) and row 12 gets (11).
    for (int i = 1; i <= 12; ++i) {
        stTwelve << QString::asprintf("f%02d.txt>", i) + QString::fromUtf8("旅行.txt");
        stFailed << QString::fromUtf8("旅行.txt") + (i > 1 ? taken : QString());
        stNumbered << (i > 1 ? QString::fromUtf8("旅行(%1).txt").arg(i - 1) : QString::fromUtf8("旅行.txt"));
    }
    QTest::newRow("twelve rows, one name") << 0 << false << stTwelve << stFailed;
    QTest::newRow("twelve rows, one name, renumbered") << 0 << true << stTwelve << stNumbered;
    // Both rows fail: b.txt is still there when a.txt wants its name, and as a.txt then stays
    // where it is, its name is not free for the second row either.
    QTest::newRow("swapped names") << 0 << false << QStringList{"a.txt>b.txt", "b.txt>a.txt"}
                                   << QStringList{"b.txt" + taken, "a.txt" + taken};
    // b.txt moves to c.txt first, which frees its name in time for a.txt.
    QTest::newRow("chain in the run's order") << 0 << false << QStringList{"b.txt>c.txt", "a.txt>b.txt"}
                                              << QStringList{"c.txt", "b.txt"};
    // The same chain listed the other way round: a.txt meets b.txt before that has moved, so the
    // first row fails while the second succeeds.
    QTest::newRow("chain against the run's order") << 0 << false << QStringList{"a.txt>b.txt", "b.txt>c.txt"}
                                                   << QStringList{"b.txt" + taken, "c.txt"};
    QTest::newRow("onto a row that keeps its name") << 0 << false << QStringList{"c.txt>c.txt", "a.txt>c.txt"}
                                                    << QStringList{"c.txt", "c.txt" + taken};
    // a.txt takes x.txt, so b.txt needs a number; x(1).txt belongs to the first row, which leaves
    // x(2).txt.
    QTest::newRow("numbered past a listed name") << 0 << true
                                                 << QStringList{"x(1).txt>x(1).txt", "a.txt>x.txt", "b.txt>x.txt"}
                                                 << QStringList{"x(1).txt", "x.txt", "x(2).txt"};
    // An entry that already bears the numbered name keeps it.
    QTest::newRow("numbered name it already has") << 0 << true
                                                  << QStringList{"x.txt>x.txt", "x(1).txt>x.txt", "b.txt>x.txt"}
                                                  << QStringList{"x.txt", "x(1).txt", "x(2).txt"};
    // Each folder's entries come together: the second folder's are told from the first's.
    QTest::newRow("in place, two folders, the clash in the second")
        << 0 << false << QStringList{"a/p.txt>q.txt", "b/x.txt>y.txt", "b/y.txt>z.txt"}
        << QStringList{"q.txt", "y.txt" + taken, "z.txt"};
    // Both "aux" rows report the bad name and not a clash, so a refused row must not reserve its
    // name for the comparison with later rows.
    QTest::newRow("refused name takes no target")
        << 0 << false << QStringList{"a>aux", "b.txt>k.txt", "c.txt>k.txt", "d>aux"}
        << QStringList{"aux!Incorrect file name", "k.txt", "k.txt" + taken, "aux!Incorrect file name"};
    // Numbering is on but no two names meet, so no name may gain a number.
    QTest::newRow("no two targets meet") << 0 << true << QStringList{"a.txt>p.txt", "b.txt>b.txt", "c.txt>r.txt"}
                                         << QStringList{"p.txt", "b.txt", "r.txt"};
    // Both sources lie in the temporary folder, and the clash arises in "out", where the first
    // copy already holds n.txt when the second arrives.
    QTest::newRow("copies into one folder") << 2 << false << QStringList{"a.txt>n.txt", "b.txt>n.txt"}
                                            << QStringList{"n.txt", "n.txt" + taken};
    QTest::newRow("copies into one folder, renumbered") << 2 << true << QStringList{"a.txt>n.txt", "b.txt>n.txt"}
                                                        << QStringList{"n.txt", "n(1).txt"};
}

void TestPreviewRun::clashingRows()
{
    checkClashingRows(0);
}

void TestPreviewRun::clashingRowsInSteps()
{
    // One row per step puts a break between any two rows, so a clash has to be found across steps.
    checkClashingRows(1);
}

// nRowsPerStep: 0 for the rows shown at once.
void TestPreviewRun::checkClashingRows(int nRowsPerStep)
{
    // The preview foresees each clash from the rows; the run then meets it.
    QFETCH(int, mode);
    QFETCH(bool, autoRename);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, foreseen);
    using namespace FileTableLayout;
    CFileTable &stTable = m_tables->table(BusinessRenameFile);
    OperParam &stRec = renameFileParam();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    stRec.saveAsType = fromCode<EmSaveAsType>(mode);
    stRec.saveToDir = path("out");
    // The store outlives the data row, so the option is set for both values and not just when it
    // is wanted.
    operParamStore().autoRename = autoRename;
    QVERIFY(QDir().mkpath(path("out")));
    // Where a row's new name goes: the output folder, or the row's own folder.
    const auto folderOf = [&](const QString &szOld) {
        return mode ? path("out") : QFileInfo(path(szOld)).absolutePath();
    };
    QStringList stOld;
    // Splits "old>new" at the first ">", creates the source file and lists it. For "a/p.txt" in
    // place, folderOf() yields the sub-folder "a", which has to exist before the file is written.
    for (const QString &szRow : qAsConst(rows)) {
        stOld << szRow.section('>', 0, 0);
        QVERIFY(QDir().mkpath(folderOf(stOld.last())));
        // The file's content is its own old path, which later tells which source ended up under a
        // given name.
        QVERIFY(TestFiles::write(path(stOld.last()), stOld.last().toUtf8()));
        listEntry(stTable, path(stOld.last()), szRow.section('>', 1));
    }

    // Either way the names shown and the foreseen clashes end up in the row store, from where the
    // code below reads them.
    if (nRowsPerStep == 0) {
        NextRunRows::show(stTable);
    } else {
        CNextRunSteps stSteps(stTable, NextRunRows::EmChange::Names);
        // Starts at 1 because the call that returns true ends the loop uncounted: two calls
        // returning false and a third returning true give 3.
        int nSteps = 1;
        while (!stSteps.step(nRowsPerStep))
            ++nSteps;
        // A step takes its few rows, not every row at once: the rows are read in as many.
        QVERIFY2(nSteps >= rows.size() / nRowsPerStep, qPrintable(QString::number(nSteps)));
    }
    CQFileRowStore &stModel = m_tables->model(BusinessRenameFile);
    CNameLimits stLimits;
    QStringList stShown;
    for (int i = 0; i < rows.size(); ++i) {
        // Read from the store and not from the data row, since numbering may have changed it, for
        // instance from x.txt to x(2).txt.
        const QString szName = stModel.text(i, Rename::NewName);
        // The last argument is what the preview stored for this row under NextRunRole. A clash
        // depends on the other rows, which the remaining arguments do not describe.
        const QString szFailure = FileTableCells::expectedRenameFailure(
            BusinessRenameFile, stRec.saveAsType, path(stOld[i]), szName, false, folderOf(stOld[i]), &stLimits,
            stModel.value(i, Rename::Status, NextRunRole).toString());
        stShown << (szFailure.isEmpty() ? szName : szName + '!' + szFailure);
    }
    // Compared before the run starts, so it is the forecast that is tested and not a status left
    // by the worker.
    QCOMPARE(stShown, foreseen);

    ++stRec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished));
    for (int i = 0; i < rows.size(); ++i) {
        // Without a "!" the second section() call gives an empty string, which marks a row
        // expected to succeed.
        const QString szName = foreseen[i].section('!', 0, 0);
        const QString szFailure = foreseen[i].section('!', 1);
        const QString szStatus = rowStatus(stTable, i);
        if (!szFailure.isEmpty()) {
            QCOMPARE(szStatus, "3:" + szFailure);
            // The failed row's source must still be in place; a clash may not cost the user the
            // file.
            QVERIFY2(QFileInfo::exists(path(stOld[i])), qPrintable(stOld[i]));
        } else {
            // Status "2" is accepted for any successful row. One beginning with "5:" passes only
            // where the shown name equals the present one, as for x.txt>x.txt.
            QVERIFY2(szStatus == "2" || (szStatus.startsWith("5:") && szName == QFileInfo(stOld[i]).fileName()),
                     qPrintable(szStatus));
            // Existence alone would not show a mix-up. In the numbered case x(2).txt must contain
            // "b.txt", the name of the source it came from.
            QCOMPARE(TestFiles::read(joinFolder(folderOf(stOld[i]), szName)), stOld[i].toUtf8());
        }
    }
}

// The creation counterpart of renameRows_data(): there is no old name, so a row holds just the new
// name and the text expected from both sides.
void TestPreviewRun::creationRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const QString bad = QStringLiteral("Incorrect file name");
    QTest::newRow("aux") << "aux" << bad;
    QTest::newRow("com1") << "com1" << bad;
    QTest::newRow("time with a colon") << "10:30.txt" << bad;
    QTest::newRow("question mark") << "a?.txt" << bad;
    QTest::newRow("backslash") << "c\\d.txt" << bad;
    QTest::newRow("lone high half") << QString("a") + QChar(0xd800) + "b.txt" << bad;
    QTest::newRow("extension alone") << ".txt" << "The new name cannot be an extension alone";
    // 252 letters plus ".txt" are 256 bytes, one over the limit of 255.
    QTest::newRow("name of 256 bytes") << QString(252, 'n') + ".txt" << "Name is too long";
    QTest::newRow("plain") << "note.txt" << "";
}

void TestPreviewRun::creationRows()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    using namespace FileTableLayout;
    const QString szOut = path("out");
    // Made here so that the name is the only thing that can stop the creation.
    QVERIFY(QDir().mkpath(szOut));
    CreateOperParam &stRec = createFileParam();
    stRec.createDir = szOut;
    stRec.createType = EmCreateType::Txt;
    CQFileRowStore &stModel = m_tables->model(BusinessCreateFile);
    // Builds the row by hand: the name cell carries the full path, the folder flag and the base
    // name, followed by the folder cell and a pending status. section('.', 0, -2) drops the last
    // extension, so "note.txt" has the base "note".
    RowStoreRows::appendRow(stModel, {{name,
                                       {{PathRole, joinFolder(szOut, name)},
                                        {FolderRole, false},
                                        {NewBaseNameRole, name.section('.', 0, -2)}}},
                                      {szOut},
                                      RowStoreRows::rolesOnly({{StatusRole, int(StatusPending)}})});

    CNameLimits stLimits;
    const QString szPreview = FileTableCells::expectedNameFailure(BusinessCreateFile, QString(), name, false, szOut,
                                                                  &stLimits);
    QCOMPARE(szPreview, text);
    ++stRec.runId;
    QVERIFY(runJob(*m_creator, &FileCreator::create, m_tables->table(BusinessCreateFile), &FileCreator::createFinished));
    const QString szRun = stModel.text(0, Create::Status);
    // A creation writes a text for success too, so an empty preview has to be matched with that
    // text and not with an empty status.
    QCOMPARE(szRun, text.isEmpty() ? QStringLiteral("Created successfully") : szPreview);
    // The folder must be empty exactly when a failure was expected. Hidden entries count,
    // otherwise a wrongly created ".txt" would go unnoticed on systems where a leading dot hides a
    // file.
    QCOMPARE(QDir(szOut).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), !text.isEmpty());
}

// All rows of a case are of one kind, files or folders, because the test takes the kind from the
// first row.
void TestPreviewRun::clashingCreationRows_data()
{
    QTest::addColumn<int>("settingType"); // 1 custom, 5 import
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("rows");     // the rules' names, a trailing "/" for a folder
    QTest::addColumn<QStringList>("foreseen"); // per row: the name shown, then "!" and the failure foreseen

    const QString taken = QStringLiteral("!File already exist");
    // The first two names are equal and the other two differ, so just the second row can clash.
    const QStringList stMonths{QString::fromUtf8("一月.txt"), QString::fromUtf8("一月.txt"),
                               QString::fromUtf8("二月.txt"), QString::fromUtf8("三月.txt")};
    QTest::newRow("one name twice") << 1 << false << stMonths
                                    << QStringList{stMonths[0], stMonths[1] + taken, stMonths[2], stMonths[3]};
    QTest::newRow("one name twice, numbered")
        << 1 << true << stMonths
        << QStringList{stMonths[0], QString::fromUtf8("一月(1).txt"), stMonths[2], stMonths[3]};
    // Names from a rule file are never numbered.
    QTest::newRow("one name twice, imported") << 5 << true << stMonths
                                              << QStringList{stMonths[0], stMonths[1] + taken, stMonths[2], stMonths[3]};
    QTest::newRow("three times, numbered") << 1 << true << QStringList{"a.txt", "a.txt", "a.txt"}
                                           << QStringList{"a.txt", "a(1).txt", "a(2).txt"};
    // The second row takes a.txt; the third would become a(1).txt, but the first row has that
    // name, so it moves on to a(2).txt.
    QTest::newRow("numbered past a row's own name") << 1 << true << QStringList{"a(1).txt", "a.txt", "a.txt"}
                                                    << QStringList{"a(1).txt", "a.txt", "a(2).txt"};
    QTest::newRow("folders twice") << 1 << false << QStringList{"d/", "d/"} << QStringList{"d", "d" + taken};
    // A folder has no extension to put the number before, so it goes at the end: d(1).
    QTest::newRow("folders twice, numbered") << 1 << true << QStringList{"d/", "d/"} << QStringList{"d", "d(1)"};
    QTest::newRow("a refused name takes no target")
        << 1 << false << QStringList{"aux", "aux", "k.txt"}
        << QStringList{"aux!Incorrect file name", "aux!Incorrect file name", "k.txt"};
}

void TestPreviewRun::clashingCreationRows()
{
    // The creation preview foresees a clash among its rows as the rename preview
    // does; the run then meets it on a real folder.
    QFETCH(int, settingType);
    QFETCH(bool, autoRename);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, foreseen);
    using namespace FileTableLayout;
    const QString szOut = path("out");
    QVERIFY(QDir().mkpath(szOut));
    // The output folder is prepared by the test, so the option to create one is switched off,
    // whatever an earlier test left in the store.
    operParamStore().autoCreateDir = false;
    operParamStore().autoRename = autoRename;
    CFileTable &stTable = m_tables->table(BusinessCreateFile);
    stTable.setSettingTypeId(settingType);
    CreateOperParam &stRec = createFileParam();
    stRec.createDir = szOut;
    const bool blFolders = rows.first().endsWith('/');
    stRec.createType = blFolders ? EmCreateType::Folder : EmCreateType::Txt;
    stRec.createExtensions = {{EmCreateType::Txt, "txt"}};
    CQFileRowStore &stModel = m_tables->model(BusinessCreateFile);
    // Loops over copies because the trailing "/" is removed from each name before it is stored.
    for (QString szName : qAsConst(rows)) {
        szName.remove('/');
        RowStoreRows::appendRow(stModel, {{szName,
                                           {{PathRole, joinFolder(szOut, szName)},
                                            {FolderRole, blFolders},
                                            {NewBaseNameRole, blFolders ? szName : szName.section('.', 0, -2)}}},
                                          {szOut},
                                          RowStoreRows::rolesOnly({{StatusRole, int(StatusPending)}})});
    }

    showCreateNextRun(stTable);
    CNameLimits stLimits;
    QStringList stShown;
    for (int i = 0; i < rows.size(); ++i) {
        const QString szName = stModel.text(i, Create::Name);
        // The stored path must follow a numbered name: once a(1).txt is shown, a path still ending
        // in a.txt would disagree with the cell.
        QCOMPARE(stModel.value(i, Create::Name, PathRole).toString(), joinFolder(szOut, szName));
        const QString szFailure = FileTableCells::expectedCreateFailure(
            szName, blFolders, szOut, &stLimits, stModel.value(i, Create::Status, NextRunRole).toString());
        stShown << (szFailure.isEmpty() ? szName : szName + '!' + szFailure);
    }
    QCOMPARE(stShown, foreseen);
    // Shown again, the rows stay as they are.
    showCreateNextRun(stTable);
    // A second pass starts from names that are numbered already; a(1).txt must neither gain
    // another number nor fall back to a.txt.
    for (int i = 0; i < rows.size(); ++i)
        QCOMPARE(stModel.text(i, Create::Name), foreseen[i].section('!', 0, 0));

    ++stRec.runId;
    QVERIFY(runJob(*m_creator, &FileCreator::create, stTable, &FileCreator::createFinished));
    QStringList stMade;
    for (int i = 0; i < rows.size(); ++i) {
        const QString szName = foreseen[i].section('!', 0, 0);
        const QString szFailure = foreseen[i].section('!', 1);
        // The run must keep the name that was shown, including its number, and not choose one
        // afresh.
        QCOMPARE(stModel.text(i, Create::Name), szName);
        if (szFailure.isEmpty()) {
            QCOMPARE(rowStatus(stTable, i), QStringLiteral("2"));
            // Written the way tree() lists entries: "d/" for a folder, and "a.txt=" for a file
            // with nothing after the equals sign, since a created file is empty.
            stMade << szName + (blFolders ? "/" : "=");
        } else {
            QCOMPARE(rowStatus(stTable, i), "3:" + szFailure);
        }
    }
    // Rows come in view order, so the names are sorted before they are compared with the folder
    // listing.
    stMade.sort();
    QCOMPARE(TestFiles::tree(szOut), stMade);
    // The worker's own count must agree as well: one failure for each foreseen entry with a "!".
    QCOMPARE(m_creator->failedCount(), int(foreseen.filter(QStringLiteral("!")).size()));
}

void TestPreviewRun::timeRowOfAPathTooLong()
{
    // A row listed under a path longer than a system call takes: its times cannot
    // be written, and both say why.
    CFileTable &stTable = m_tables->table(BusinessFileTime);
    TimeAttrOperParam &stRec = fileTimeAttrParam();
    stRec.ruleFlags = EmRuleFlag::Times;
    stRec.timeAttrFlags = EmTimeAttr::Modified;
    stRec.modifiedTime = QDateTime(QDate(2021, 6, 1), QTime(12, 0));
    // Folder, slash and filling add up to 4,097 characters whatever the length of the temporary
    // folder's path. No such file can be created, so the row is merely listed.
    const QString szPath = m_dir->path() + '/' + QString(4096 - m_dir->path().size(), 'p');
    QVERIFY(utf8Length(szPath) > 4095);
    listEntry(stTable, szPath);

    const QString szPreview = FileTableCells::expectedTimeFailure(szPath);
    QCOMPARE(szPreview, QStringLiteral("File path is too long"));
    // The counter-check: "a" does not exist either, yet nothing is foreseen, so it is the length
    // that triggers the text and not the missing file.
    QCOMPARE(FileTableCells::expectedTimeFailure(path("a")), QString());
    ++stRec.runId;
    ++stRec.createdEditStamp;
    ++stRec.modifiedEditStamp;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::changeFileAttr, stTable, &FileInfoOperator::changeFileAttrFinished));
    QCOMPARE(runText(stTable), szPreview);
}

void TestPreviewRun::nameRefusedBySystemBelowItsReport()
{
    // The file system reports 1,530 bytes but keeps 255 (the temporary folder's
    // own): 100 Chinese characters pass the check, the system refuses them as
    // too long, and with both paths short that was the name.
    CFakeVolumeInfo stVolumes;
    stVolumes.setNameLimit(m_dir->path(), 1530);
    // Where the real limit is another one the system might accept the name, and the refusal this
    // test needs would not come.
    if (maxNameBytes(m_dir->path()) != 255)
        QSKIP("The temporary folder's file system does not take names of 255 bytes");
    CFileTable &stTable = m_tables->table(BusinessRenameFile);
    OperParam &stRec = renameFileParam();
    stRec.ruleFlags = EmRuleFlag::NameRule;
    QVERIFY(TestFiles::write(path("a.txt"), "A"));
    // Each of these characters takes 3 bytes in UTF-8, so the name has 304 bytes: under the
    // reported 1,530 but over the real 255. Its 104 UTF-16 units are within 255 as well.
    const QString szNew = QString(100, QChar(0x540d)) + ".txt";
    listEntry(stTable, path("a.txt"), szNew);
    ++stRec.runId;
    QVERIFY(runJob(*m_worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished));
    QCOMPARE(runText(stTable), QStringLiteral("Name is too long"));
    // The refused rename must leave the source with its old name and its content.
    QCOMPARE(TestFiles::tree(m_dir->path()), QStringList{"a.txt=A"});
}

// The Q_OBJECT class is declared in a .cpp, so its moc code has to be included after the class, as
// the last line does.
QTEST_MAIN(TestPreviewRun)
#include "tst_previewrun.moc"
