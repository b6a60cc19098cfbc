/*
 * Drives the import from picker to result: a test writes a small workbook into its temporary
 * folder, queues the path as the picker's answer, starts the import and then compares the shared
 * operation record, table columns, toasts or files on disk. import() is the common step, and it
 * waits for the worker and the window, so the checks after it can read the outcome directly. The
 * window, folder and signal watcher are rebuilt for every test, but the record behind
 * operParamStore() lives outside them and is reset separately. The last two tests go on to start a
 * real rename and look at the folder afterwards.
 */
#include "CFileTable.h"
#include "CQDialogExMgr.h"
#include "CQToast.h"
#include "CWorkerProgress.h"
#include "FileInfoOperator.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RuleFile.h"
#include "RuleFileInfoParser.h"
#include "support/FormTestSupport.h"
#include "support/SheetFixtures.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

using namespace FileTableLayout;

// The rule-file import on the real window, with workbooks written by the
// tests: the picker, the sheet chooser, the read on the worker's thread and
// what the record, the name rule and the tables show afterwards.
class TestWindowRuleFile : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs these private slots in declaration order and gives initTestCase, init, cleanup
    // and the _data suffix a special meaning, so renaming one of them changes when it is called.
    void initTestCase();
    void init();
    void cleanup();
    void oneSheetNeedsNoChooser();
    void chooserAnswer_data();
    void chooserAnswer();
    void noRowsTurnsTheRuleOff();
    void creationImportRebuildsTheRows();
    void resetForgetsTheRuleFile();
    void openButtonShowsTheRuleFile();
    void unmatchedRowsAreLeftAsTheyWere();
    void onlyNamesTheRunRefusesAreListed();

private:
    // A workbook of one column of names per sheet, written under the temporary folder.
    QString book(const QString &szName, const QVector<QPair<QString, QStringList>> &stSheets);
    // Picks szPath in the rule-file picker and waits for the read to end
    // (without blRead, until the window is idle again: no sheet was read).
    void import(const QString &szPath, bool blRead = true);
    void listNumberedFiles(int nCount);
    int toastsShown() const;

    // Made anew in init() and dropped in cleanup(), so a test never sees the window of the one
    // before it.
    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Bound to the parser of the window in m_fixture, so it is created after the fixture and
    // released before it.
    std::unique_ptr<WorkerTestSupport::CWorkerSignal> m_finished;
};

void TestWindowRuleFile::initTestCase()
{
    // A non-empty text names what the environment lacks; skipping here skips the whole class
    // instead of failing every test.
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
}

// Runs before every test function and also before every data row, so both rows of chooserAnswer
// start from a fresh window and an empty record.
void TestWindowRuleFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fixture = std::make_unique<CWindowFixture>();
    // Tables and rule files sit in the shared store and would otherwise carry over from the
    // previous test, so both business types are cleared.
    for (EmBusinessType nType : {BusinessRenameFile, BusinessCreateFile}) {
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
        WorkerTestSupport::releaseRuleFiles(*operParamStore().param(nType));
    }
    // creationImportRebuildsTheRows switches this to creation; setting it back here keeps that
    // from leaking into the next test.
    operParamStore().businessType = BusinessRenameFile;
    m_finished = std::make_unique<WorkerTestSupport::CWorkerSignal>(m_fixture->window()->ruleParser(),
                                                                   &RuleFileInfoParser::finished);
    QVERIFY(m_fixture->showAt());
}

// Undoes init() in dependency order: the watcher before the window it listens to, then the
// record's rule files, and the folder holding those files last.
void TestWindowRuleFile::cleanup()
{
    m_finished.reset();
    m_fixture.reset();
    for (EmBusinessType nType : {BusinessRenameFile, BusinessCreateFile})
        WorkerTestSupport::releaseRuleFiles(*operParamStore().param(nType));
    m_dir.reset();
}

QString TestWindowRuleFile::book(const QString &szName, const QVector<QPair<QString, QStringList>> &stSheets)
{
    // Every name becomes a row with a single cell, so {"first", {"x"}} gives a sheet "first" with
    // x in its first cell. An empty list gives a sheet without rows, which noRowsTurnsTheRuleOff
    // relies on.
    QVector<SheetFixtures::Sheet> stBook;
    for (const auto &stSheet : stSheets) {
        QVector<QStringList> stRows;
        for (const QString &szCell : stSheet.second)
            stRows.append(QStringList{szCell});
        stBook.append(SheetFixtures::rows(stSheet.first, stRows));
    }
    const QString szPath = m_dir->filePath(szName);
    // On failure QVERIFY executes a plain return, which does not compile in a function returning
    // QString, so it is wrapped in a void lambda. A failed write is recorded, but the path is
    // still returned.
    [&] { QVERIFY(SheetFixtures::writeXlsx(szPath, stBook)); }();
    return szPath;
}

void TestWindowRuleFile::import(const QString &szPath, bool blRead)
{
    // The watcher keeps counting across imports. chooserAnswer imports twice, and without this
    // starting value the second wait would already be satisfied by the first import's signal.
    const int nBefore = m_finished->count();
    // Queued before selectRuleFile(), which asks the picker for it.
    m_fixture->pickerAnswers.enqueue({szPath});
    m_fixture->window()->selectRuleFile();
    // The result reaches the window through a queued connection after the signal.
    if (blRead)
        QTRY_VERIFY(m_finished->count() > nBefore);
    else
        QTRY_VERIFY(!m_fixture->window()->ruleParseProgress()->isRunning());
    // A timeout in these waits marks the test as failed but returns from this helper alone, so the
    // calling test carries on with its next line.
    QTRY_VERIFY(!m_fixture->window()->busy()->isBusy());
}

void TestWindowRuleFile::listNumberedFiles(int nCount)
{
    WorkerTestSupport::listNumberedFiles(*operParamStore().table(BusinessRenameFile), m_dir->path(), nCount,
                                         QStringLiteral("stale"));
}

// Counts visible toasts, because one that was closed or hidden can still be a child of the window.
int TestWindowRuleFile::toastsShown() const
{
    int nShown = 0;
    for (CQToast *lpToast : m_fixture->window()->findChildren<CQToast *>())
        nShown += lpToast->isVisible() ? 1 : 0;
    return nShown;
}

void TestWindowRuleFile::oneSheetNeedsNoChooser()
{
    // Three rows against two names, so the third row shows what happens when the sheet runs out.
    listNumberedFiles(3);
    const QString szPath = book("names.xlsx", {{"only", {"a", "b"}}});
    // Created before the import, so a sheet chooser pushed at any point during it would be
    // counted.
    QSignalSpy dialogs(CQDialogExMgr::instance(), &CQDialogExMgr::sigDlgPush);
    import(szPath);
    QCOMPARE(dialogs.count(), 0);
    QCOMPARE(m_fixture->pickerRequests.size(), 1);
    QCOMPARE(m_fixture->pickerRequests.at(0).szFilter, QStringLiteral("(*.xls *.xlsx)"));
    QVERIFY(!m_fixture->pickerRequests.at(0).blMultiple);
    // No rule file is on record yet, so there is no folder to start from; the second pick at the
    // end of the test does have one.
    QVERIFY(m_fixture->pickerRequests.at(0).szDir.isEmpty());

    OperParam &rec = renameFileParam();
    QCOMPARE(rec.ruleFilePaths.value(EmRuleType::ByOrder), szPath);
    QCOMPARE(rec.ruleFileSheets.value(EmRuleType::ByOrder), QStringLiteral("only"));
    QVERIFY(rec.ruleFlags.testFlag(EmRuleFlag::NameRule));
    QCOMPARE(rec.name.ruleKind, EmRuleKind::Imported);
    // Names go to rows by position and take the row's extension: "a" becomes a.txt, "b" becomes
    // b.txt. The third row has no name left and shows its own, f03.txt.
    QCOMPARE(WorkerTestSupport::columnTexts(*m_fixture->window()->proxyModel(BusinessRenameFile), Rename::NewName),
             (QStringList{"a.txt", "b.txt", "f03.txt"}));
    QTRY_COMPARE(toastsShown(), 1);
    // The busy ring stood over the list: 58 x 58, centred, its top 80 pixels above the list's bottom.
    QWidget *lpList = m_fixture->widget<QWidget>("divFileList");
    const QPoint stList = lpList->mapToGlobal(QPoint());
    // For a list at (100, 200) that is 600 wide and 400 high, the ring's left edge is 100 + (600 -
    // 58) / 2 = 371 and its top is 200 + 400 - 80 = 520.
    const QRect stRing(stList.x() + (lpList->width() - 58) / 2, stList.y() + lpList->height() - 80, 58, 58);
    bool blPlaced = false;
    // topLevelWidgets() includes hidden windows, so the ring can still be found by its class name
    // and checked after the import has ended.
    for (QWidget *lpTop : QApplication::topLevelWidgets())
        blPlaced = blPlaced || (lpTop->inherits("CircleProgressDialog") && lpTop->geometry() == stRing);
    QVERIFY(blPlaced);

    // The next pick starts in the rule file's folder.
    m_fixture->window()->selectRuleFile();
    // No answer was queued for this second pick; what counts is the request it leaves behind.
    QCOMPARE(m_fixture->pickerRequests.at(1).szDir, m_dir->path());
}

void TestWindowRuleFile::chooserAnswer_data()
{
    // These column names are looked up as strings by QFETCH and QTEST in chooserAnswer, so they
    // must match there.
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QStringList>("names");
    // The answer is either a key or the object name of the button that closes the chooser.
    QTest::newRow("closed: the old rule file stays") << "Esc" << "old.xlsx" << "first" << QStringList{"x.txt"};
    QTest::newRow("confirmed: the chosen sheet") << "btnRight" << "three.xlsx" << "two"
                                                 << QStringList{"two-a.txt"};
}

void TestWindowRuleFile::chooserAnswer()
{
    QFETCH(QString, answer);
    // The first import, from a one-sheet workbook, gives the record something to lose, so that
    // closing the chooser can be seen to keep it.
    listNumberedFiles(1);
    import(book("old.xlsx", {{"first", {"x"}}}));
    const QString szThree = book("three.xlsx", {{"one", {"one-a"}}, {"two", {"two-a"}}, {"three", {"three-a"}}});
    QStringList stOffered;
    // Set up before the import, because the chooser is modal and has to be inspected and answered
    // while it is open.
    const CModalWatch watch = inspectNextModal(
        [&](QDialog *lpDialog) {
            for (QRadioButton *lpRadio : lpDialog->findChildren<QRadioButton *>())
                stOffered << lpRadio->objectName();
            // The numbering starts at 0, so radio1 stands for the second sheet, "two". It is
            // checked in the Esc row as well, which shows that a selected sheet has no effect
            // until it is confirmed.
            if (auto *lpSecond = lpDialog->findChild<QRadioButton *>("radio1"))
                lpSecond->setChecked(true);
            // The chooser is taken once it is on the screen and painted.
            QVERIFY(QTest::qWaitForWindowExposed(lpDialog));
            QTest::qWait(100);
            const QString szDir = shotsDir(QStringLiteral("window"));
            // The chooser is a window of its own, so the picture is cut from the screen at the
            // main window's frame rather than rendered from the main window.
            const QRect stArea = m_fixture->window()->frameGeometry();
            QGuiApplication::primaryScreen()
                ->grabWindow(0, stArea.x(), stArea.y(), stArea.width(), stArea.height())
                .save(szDir + "/sheet_chooser.png");
        },
        answer);
    import(szThree, answer != QLatin1String("Esc"));
    QTRY_COMPARE(stOffered.size(), 3);

    OperParam &rec = renameFileParam();
    QFETCH(QString, file);
    QCOMPARE(rec.ruleFilePaths.value(EmRuleType::ByOrder), m_dir->filePath(file));
    QTEST(rec.ruleFileSheets.value(EmRuleType::ByOrder), "sheet");
    // Holds for both rows: after Esc it is the workbook of old.xlsx that is still loaded.
    QVERIFY(rec.ruleFileBooks.value(EmRuleType::ByOrder));
    QVERIFY(rec.ruleFlags.testFlag(EmRuleFlag::NameRule));
    QTEST(WorkerTestSupport::columnTexts(*m_fixture->window()->proxyModel(BusinessRenameFile), Rename::NewName), "names");
}

void TestWindowRuleFile::noRowsTurnsTheRuleOff()
{
    listNumberedFiles(2);
    // Switches the imported name rule on beforehand, so that the checks below prove the empty
    // sheet turned it off.
    renameFileParam().ruleFlags = EmRuleFlag::NameRule;
    renameFileParam().name.ruleKind = EmRuleKind::Imported;
    import(book("empty.xlsx", {{"empty", {}}}));
    QCOMPARE(renameFileParam().ruleFlags.testFlag(EmRuleFlag::NameRule), false);
    QCOMPARE(renameFileParam().name.ruleKind, EmRuleKind::None);
    // Proving that no toast comes needs a fixed pause; a retrying check would pass at once, before
    // a late toast could appear.
    QTest::qWait(50);
    QCOMPARE(toastsShown(), 0);
}

void TestWindowRuleFile::creationImportRebuildsTheRows()
{
    operParamStore().businessType = BusinessCreateFile;
    // Starts with two rows while the workbook has three names, so the count of three below can
    // only come from a rebuild.
    m_fixture->window()->setCreateRowCount(2, true);
    // A marker the import has to replace; the test asks only that the value differs afterwards.
    createFileParam().name.numCurrent = 41;
    import(book("create.xlsx", {{"names", {"alpha", "beta", "gamma"}}}));
    // One row per name of the rule file, built afresh.
    CQFileRowStore *lpModel = m_fixture->window()->fileModel(BusinessCreateFile);
    const QStringList stNames = WorkerTestSupport::columnTexts(*lpModel, Create::Name);
    QCOMPARE(stNames.size(), 3);
    // Only the start of each name is compared, so whatever follows it in the cell does not matter
    // here.
    for (int i = 0; i < 3; ++i)
        QVERIFY2(stNames.at(i).startsWith(QStringList{"alpha", "beta", "gamma"}.at(i)), qPrintable(stNames.join(',')));
    QVERIFY(createFileParam().ruleFlags.testFlag(EmRuleFlag::NameRule));
    QVERIFY(createFileParam().name.numCurrent != 41);
}

void TestWindowRuleFile::resetForgetsTheRuleFile()
{
    listNumberedFiles(1);
    import(book("names.xlsx", {{"only", {"a"}}}));
    OperParam &rec = renameFileParam();
    QVERIFY(rec.ruleFileBooks.value(EmRuleType::ByOrder));
    // setChecked() emits toggled but not clicked, so it sets the button's state without acting as
    // a user's click. The last check shows that the reset leaves this state alone.
    m_fixture->widget<QPushButton>("btnRenameSettingImport")->setChecked(true);
    m_fixture->window()->resetRuleFile();
    QVERIFY(!rec.ruleFileBooks.value(EmRuleType::ByOrder));
    QVERIFY(rec.ruleFilePaths.value(EmRuleType::ByOrder).isEmpty());
    QVERIFY(rec.ruleFileRows.value(EmRuleType::ByOrder).isEmpty());
    QCOMPARE(rec.ruleFileLibTypes.value(EmRuleType::ByOrder), EmExcelLibType::None);
    // The sheet name stays for the next import.
    QCOMPARE(rec.ruleFileSheets.value(EmRuleType::ByOrder), QStringLiteral("only"));
    QVERIFY(m_fixture->widget<QPushButton>("btnRenameSettingImport")->isChecked());
}

void TestWindowRuleFile::openButtonShowsTheRuleFile()
{
    listNumberedFiles(1);
    const QString szPath = book("names.xlsx", {{"only", {"a"}}});
    import(szPath);
    // Puts the full path in the label's tooltip before the click, which is then expected to reveal
    // exactly this file.
    m_fixture->widget<QLabel>("labelCurrentRuleFilePath")->setToolTip(szPath);
    auto *lpOpen = m_fixture->widget<QPushButton>("btnOpenRuleFileDir");
    lpOpen->click();
    // The fixture's revealer records the request as text, with the path in the platform's own
    // separators.
    QCOMPARE(m_fixture->revealer.calls, QStringList{"select:" + QDir::toNativeSeparators(szPath)});

    // With the file gone, the same button must report the missing path and not reveal anything, so
    // the call count stays at the 1 from the first click.
    QVERIFY(QFile::remove(szPath));
    QString szText;
    const CModalWatch watch = inspectNextModal([&](QDialog *lpDialog) { szText = qobject_cast<QMessageBox *>(lpDialog)->text(); });
    lpOpen->click();
    QCOMPARE(szText, QStringLiteral("找不到'%1'，请检查路径是否正确").arg(QDir::toNativeSeparators(szPath)));
    QCOMPARE(m_fixture->revealer.calls.size(), 1);
}

void TestWindowRuleFile::unmatchedRowsAreLeftAsTheyWere()
{
    // Names by match: a row whose name is not in the sheet's first column keeps
    // its name, and the run must not call that a rename.
    using namespace FileTableLayout;
    using namespace FileTableCells;
    // Real files are needed here, because the run further down renames them on disk.
    QStringList stPaths;
    for (const char *szName : {"f01.txt", "f02.txt", "f03.txt"}) {
        stPaths << m_dir->filePath(QLatin1String(szName));
        TestFiles::write(stPaths.last(), "x");
    }
    // Added as the add buttons add them.
    m_fixture->window()->addPaths(stPaths, false, false);
    // The added paths are parsed in the background, and the rows have to be in place before names
    // can be matched to them.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->window()->parseProgress()->isRunning(), 30000);
    QTRY_VERIFY(!m_fixture->window()->busy()->isBusy());
    m_fixture->widget<QPushButton>("btnRenameSettingImport")->click();
    // Index 1 is matching by name, as the check on ruleFileType confirms. It is chosen before the
    // import, so that the sheet is read under that rule type.
    m_fixture->widget<QComboBox>("comboRuleTypeSwicth")->setCurrentIndex(1);
    const QString szBook = m_dir->filePath(QStringLiteral("match.xlsx"));
    // Two cells per row, the current name and the new one, both without extension; book() writes a
    // single column and cannot produce this.
    QVERIFY(SheetFixtures::writeXlsx(szBook, {SheetFixtures::rows(QStringLiteral("names"), {{"f02", "second"}})}));
    import(szBook);
    OperParam &rec = renameFileParam();
    QCOMPARE(rec.ruleFileType, EmRuleType::ByMatch);
    QCOMPARE(WorkerTestSupport::columnTexts(*m_fixture->window()->proxyModel(BusinessRenameFile), Rename::NewName),
             (QStringList{"f01.txt", "second.txt", "f03.txt"}));
    // Clears the import's toasts, so that those collected after the run belong to the run.
    for (CQToast *lpToast : m_fixture->window()->findChildren<CQToast *>())
        lpToast->close();

    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->window()->operationProgress()->isRunning(), 30000);
    // The workbook lies in the same folder and so appears in the listing; of the three text files
    // only f02.txt has changed its name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"f01.txt", "f03.txt", "match.xlsx", "second.txt"}));

    // Each row's status cell as the table draws it.
    const CQFileRowStore &stModel = *m_fixture->window()->fileModel(BusinessRenameFile);
    QStringList stShown;
    QList<int> stIcons;
    for (int i = 0; i < stModel.rowCount(); ++i) {
        // Built from the row's stored status and run id together with the record's current run id,
        // so the check covers the text and icon shown for this run.
        const StatusCell stCell =
            statusCell(stModel.value(i, Rename::Status, StatusRole).toInt(),
                       stModel.value(i, Rename::Status, RunIdRole).toUInt(), rec.runId, BusinessRenameFile,
                       stModel.text(i, Rename::Status), QString());
        stShown << stCell.text;
        stIcons << int(stCell.icon);
    }
    const QString szKept = QStringLiteral("未匹配，保持原名");
    QCOMPARE(stShown, (QStringList{szKept, QStringLiteral("重命名成功"), szKept}));
    QCOMPARE(stIcons, (QList<int>{int(EmStatusIcon::None), int(EmStatusIcon::Finish), int(EmStatusIcon::None)}));
    // The two are f01.txt and f03.txt, which the sheet does not mention.
    QCOMPARE(m_fixture->window()->fileOperator()->unchangedCount(), 2);

    // The toast counts one rename and two rows left as they were.
    QStringList stToast;
    for (CQToast *lpToast : m_fixture->window()->findChildren<CQToast *>()) {
        for (const QLabel *lpLabel : lpToast->findChildren<QLabel *>()) {
            // Skips the toasts closed before the run and labels that carry no text.
            if (lpToast->isVisible() && !lpLabel->text().isEmpty())
                stToast << lpLabel->text();
        }
    }
    QCOMPARE(stToast, (QStringList{QStringLiteral("成功重命名1个文件！"), QStringLiteral("2个文件保持原名")}));
    // The picture once the toast has settled.
    QTest::qWait(300);
    const QRect stArea = m_fixture->window()->frameGeometry();
    QVERIFY(QGuiApplication::primaryScreen()
                ->grabWindow(0, stArea.x(), stArea.y(), stArea.width(), stArea.height())
                .save(shotsDir(QStringLiteral("window")) + "/unmatched_kept.png"));

    // Only the renamed row has anything to undo.
    QCOMPARE(rec.undoStack.size(), 1);
    QCOMPARE(rec.undoStack.top().size(), 1);
    {
        // Armed before the click, since undo asks for confirmation in a modal dialog; the block
        // ends the watch once the undo is over.
        const CModalWatch watch = answerNextModal("btnOK");
        m_fixture->widget<QPushButton>("btnUndo")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->window()->operationProgress()->isRunning(), 30000);
    }
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"f01.txt", "f02.txt", "f03.txt", "match.xlsx"}));
    QVERIFY(rec.undoStack.isEmpty());
    // After the undo all three rows are pending again, including the two that were never renamed.
    QCOMPARE(WorkerTestSupport::rowStatuses(stModel, Rename::Status, rec.runId),
             (QList<int>{StatusPending, StatusPending, StatusPending}));
}

void TestWindowRuleFile::onlyNamesTheRunRefusesAreListed()
{
    // Device names become good names beside the rows' extensions ("aux" to
    // "aux.txt"); a colon is refused whatever it goes to, and said as the run says it.
    QStringList stPaths;
    for (int i = 1; i <= 5; ++i) {
        // The padding gives f01.txt to f05.txt, so the listing order on disk equals the row order.
        stPaths << m_dir->filePath(QString::asprintf("f%02d.txt", i));
        QVERIFY(TestFiles::write(stPaths.last(), "x"));
    }
    m_fixture->window()->addPaths(stPaths, false, false);
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->window()->parseProgress()->isRunning(), 30000);
    QTRY_VERIFY(!m_fixture->window()->busy()->isBusy());
    m_fixture->widget<QPushButton>("btnRenameSettingImport")->click();
    import(book("names.xlsx", {{"names", {"aux", "con", "a:b", "nul", "ok"}}}));
    const QStandardItemModel *lpErrors = m_fixture->window()->currentRuleCheckModel();
    QVERIFY(lpErrors);
    QStringList stErrors;
    for (int i = 0; i < lpErrors->rowCount(); ++i)
        stErrors << lpErrors->item(i)->text();
    // The message counts from 1: "a:b" is the third name, so row 3 is named, while aux, con and
    // nul are not listed.
    QCOMPARE(stErrors, QStringList{QStringLiteral("第3行格式有误：文件名不正确")});
    for (CQToast *lpToast : m_fixture->window()->findChildren<CQToast *>())
        lpToast->close();

    // "Not running" is also true before the run has begun, so the wait below requires a new run id
    // as well.
    const quint32 nRunBefore = renameFileParam().runId;
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(renameFileParam().runId != nRunBefore
                                 && !m_fixture->window()->operationProgress()->isRunning(),
                             30000);
    // Names go by position: f01.txt becomes aux.txt, f02.txt con.txt, f04.txt nul.txt and f05.txt
    // ok.txt. f03.txt was given "a:b" and keeps its name.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files, QDir::Name),
             (QStringList{"aux.txt", "con.txt", "f03.txt", "names.xlsx", "nul.txt", "ok.txt"}));
    // Index 2 is the refused third row; its status repeats the wording of the rule check's
    // message.
    QCOMPARE(WorkerTestSupport::columnTexts(*m_fixture->window()->proxyModel(BusinessRenameFile), Rename::Status)
                 .at(2),
             QStringLiteral("文件名不正确"));
}

// The Q_OBJECT class is defined in a source file, so the generated moc file has to be included
// after it; without that its meta-object, through which the test slots are found, would be
// missing.
VELMO_FORM_TEST_MAIN(TestWindowRuleFile)
#include "tst_windowrulefile_gui.moc"
