/*
 * Drives the tables of a real window with mouse and key events and checks that edits, deletions
 * and clearing reach the record, the model and the widgets alike. One window serves all tests;
 * before each of them init() resets it together with the tables and makes a new temporary folder.
 * Most tests begin with list(), which creates entries on disk, lists them and brings up their
 * table, then click a cell and type into the editor that opens there. Editors get their focus and
 * go away through the event loop, so these steps are awaited before the results are read.
 */
#include "CFileTable.h"
#include "CQFileNameEdit.h"
#include "CQFileTableView.h"
#include "CQFileTimeEdit.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RowEdits.h"
#include "myToolTips.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"
#include "support/BusinessTypeRows.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

using namespace FileTableLayout;

// In-cell editing and the row actions on the real window: names and times
// typed into their cells, rows deleted, folders opened, the list cleared.
class TestWindowRows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void editedName_data();
    void editedName();
    void nameEdits_data();
    void nameEdits();
    void returnEndsTheEditOnly();
    void illegalCharacterTip();
    void timeEditFollowsItsEntryThroughASort();
    void timeEditStartsFromThePanel();
    void deleteLastRow_data();
    void deleteLastRow();
    void timeRuleOutlivesTheLastRow();
    void deletingTheLongestNameShrinksTheBounds();
    void openFolderOfRow();
    void clearList();
    void editorPictures();

private:
    // The record and model reached through this belong to the shared store, not to the window, so
    // they are reset on their own in init().
    CFileTable &table(EmBusinessType nType) const { return *operParamStore().table(nType); }
    // Lists the entries (made under the temporary folder) in the table of nType,
    // makes it the current type and shows the window.
    QStringList list(EmBusinessType nType, const QStringList &stEntries, const QStringList &stNewNames = {});
    CQFileTableView *view() const { return m_fixture->window()->currentFileView(); }
    void clickCell(int nRow, int nColumn);
    FileInfo entryOf(EmBusinessType nType, const QString &szPath) const;

    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A non-empty text from prepare() is the reason why the window cannot be tested here. QSKIP in
// initTestCase() skips every test of the class, so none of them meets the empty fixture pointer.
void TestWindowRows::initTestCase()
{
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    // One window for every row: init() puts it back as built.
    m_fixture = std::make_unique<CWindowFixture>();
}

void TestWindowRows::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_fixture->reset();
    for (const EmBusinessType nType : kBusinessTypes)
        WorkerTestSupport::resetTable(table(nType));
}

// Only the folder goes after each test; the window is kept for the next one.
void TestWindowRows::cleanup()
{
    m_dir.reset();
}

void TestWindowRows::cleanupTestCase()
{
    m_fixture.reset();
}

// An entry ending in '/' stands for a folder. The returned paths are in the order of stEntries and
// carry no trailing slash, so they serve directly as keys of the record's files. An entry without
// a name in stNewNames is listed with its own name as the new one.
QStringList TestWindowRows::list(EmBusinessType nType, const QStringList &stEntries, const QStringList &stNewNames)
{
    // The type is set first, because view() below asks the window for the view of the current
    // table.
    operParamStore().businessType = nType;
    WorkerTestSupport::createTree(m_dir->path(), stEntries);
    QStringList stPaths;
    for (int i = 0; i < stEntries.size(); ++i) {
        QString szPath = m_dir->path() + "/" + stEntries.at(i);
        // The slash must go before the name is taken: QFileInfo gives an empty file name for a
        // path that ends in '/'.
        if (szPath.endsWith('/'))
            szPath.chop(1);
        WorkerTestSupport::listEntry(table(nType), szPath, stNewNames.value(i, QFileInfo(szPath).fileName()));
        stPaths << szPath;
    }
    m_fixture->widget<QStackedWidget>("divFileList")->setCurrentWidget(view()->parentWidget());
    // A test may call this twice, so the window is shown only once. It is made active because a
    // widget has keyboard focus only in the active window, and the tests wait for hasFocus().
    if (!m_fixture->window()->isVisible()) {
        m_fixture->showAt();
        QApplication::setActiveWindow(m_fixture->window());
    }
    return stPaths;
}

// visualRect() is in viewport coordinates, so the click goes to the viewport and not to the view
// itself. Rows are view rows, which in a sorted table differ from the model's.
void TestWindowRows::clickCell(int nRow, int nColumn)
{
    const QRect stCell = view()->visualRect(view()->model()->index(nRow, nColumn));
    QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, stCell.center());
}

// Copies the entry while the record is locked, so the caller can read it without holding the lock.
// An unlisted path gives a default FileInfo.
FileInfo TestWindowRows::entryOf(EmBusinessType nType, const QString &szPath) const
{
    const CRecordLock locker(table(nType).record());
    return table(nType).record().files.value(szPath);
}

void TestWindowRows::editedName_data()
{
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("newName");
    // Blanks at the end of the base name stay when an extension follows, since they are then
    // inside the full name: "new " becomes "new .txt". Without an extension, and for folders, they
    // would end the name and are cut. Text made of blanks alone is not taken in either case.
    QTest::newRow("file: text ending in a blank") << false << "txt" << "new " << true << "new .txt";
    QTest::newRow("file: empty keeps the entry") << false << "txt" << "" << false << "old.txt";
    QTest::newRow("file: blanks keep the entry") << false << "txt" << "   " << false << "old.txt";
    QTest::newRow("file without extension: trailing blanks go") << false << "" << "new  " << true << "new";
    QTest::newRow("folder: trailing blanks go") << true << "" << "new \t " << true << "new";
    QTest::newRow("folder: blanks keep the entry") << true << "" << "  " << false << "old.txt";
}

// Calls the edit rule directly, without a window. The entry starts with the new name old.txt, so a
// refused text must return false and leave exactly that name.
void TestWindowRows::editedName()
{
    QFETCH(bool, isDir);
    QFETCH(QString, suffix);
    QFETCH(QString, typed);
    FileInfo stInfo;
    stInfo.isDir = isDir;
    stInfo.suffix = suffix;
    stInfo.newSuffix = suffix;
    stInfo.newName = QStringLiteral("old.txt");
    QTEST(applyEditedName(stInfo, typed), "taken");
    QTEST(stInfo.newName, "newName");
}

void TestWindowRows::nameEdits_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("typed"); // replaces the selected text; empty: nothing typed
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("ruleOn");
    // A folder has no extension: a.b is edited as a whole and the label stays empty, while a file
    // shows only its base name in the line and the extension in the label.
    QTest::newRow("folder a.b edited whole") << int(BusinessRenameDir) << "a.b/" << "a.b" << "" << "x.y"
                                             << int(Qt::Key_Return) << "x.y" << true;
    // Escape does not drop the text here; it ends the edit just as Return does.
    QTest::newRow("Escape takes the typed name") << int(BusinessRenameFile) << "a.txt" << "a" << ".txt" << "b"
                                                 << int(Qt::Key_Escape) << "b.txt" << true;
    // Closing the editor untouched must neither clean up the name nor switch the name rule on.
    QTest::newRow("a name holding ':' stays as it is") << int(BusinessRenameFile) << "p:q.txt" << "p:q" << ".txt"
                                                       << "" << int(Qt::Key_Return) << "p:q.txt" << false;
    // The "\b" stands for one Backspace, which deletes the selected text and leaves the line
    // empty.
    QTest::newRow("an empty name leaves the entry") << int(BusinessRenameFile) << "a.txt" << "a" << ".txt"
                                                    << "\b" << int(Qt::Key_Return) << "a.txt" << false;
}

// Opens, types into and closes one editor for each data row, then compares the record, the view
// and the rule flag. The flag goes on only where a typed name was taken, so an untouched or
// refused edit leaves the rules alone.
void TestWindowRows::nameEdits()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, entry);
    // Another row is edited first: its name must not come back in this one.
    const QStringList stPaths = list(type, {"other.txt", entry});
    clickCell(0, Rename::NewName);
    QTRY_VERIFY(QApplication::focusWidget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    clickCell(1, Rename::NewName);
    auto *lpEditor = qobject_cast<CQFileNameEdit *>(view()->indexWidget(view()->model()->index(1, Rename::NewName)));
    QVERIFY(lpEditor);
    QVERIFY(m_fixture->window()->isCellEditEnded());
    QTEST(lpEditor->text(), "shown");
    QTEST(lpEditor->extensionText(), "label");
    // Nothing of the old name shows through the editor.
    QCOMPARE(view()->model()->index(1, Rename::NewName).data().toString(), QString());
    auto *lpLine = lpEditor->findChild<QLineEdit *>("editBaseName");
    // The text is selected once the line has focus, so typing "b" replaces "a" instead of adding
    // to it.
    QTRY_VERIFY(lpLine->hasFocus());
    QFETCH(QString, typed);
    if (typed == QLatin1String("\b"))
        QTest::keyClick(lpLine, Qt::Key_Backspace);
    else if (!typed.isEmpty())
        QTest::keyClicks(lpLine, typed);
    QFETCH(int, key);
    QTest::keyClick(lpLine, Qt::Key(key));

    // The editor must be gone before the cell is read, because the cell's text is blank while it
    // is open.
    QTRY_VERIFY(!view()->indexWidget(view()->model()->index(1, Rename::NewName)));
    const QString szPath = stPaths.at(1);
    QTEST(entryOf(type, szPath).newName, "newName");
    QTEST(view()->model()->index(1, Rename::NewName).data().toString(), "newName");
    QTEST(table(type).record().ruleFlags.testFlag(EmRuleFlag::NameRule), "ruleOn");
    // The first row kept its own name.
    QCOMPARE(view()->model()->index(0, Rename::NewName).data().toString(), QStringLiteral("other.txt"));
}

// With enterRename on and the start button enabled, Return in the cell must still do no more than
// close the editor: no run starts, a.txt stays on disk and only the entry's new name becomes
// b.txt.
void TestWindowRows::returnEndsTheEditOnly()
{
    operParamStore().enterRename = true;
    const QString szPath = list(BusinessRenameFile, {"a.txt"}).first();
    m_fixture->widget<QPushButton>("btnStartOperation")->setEnabled(true);
    // Connected before the edit begins, so a timer that starts and stops again in between is still
    // counted.
    QSignalSpy started(m_fixture->window()->operationProgress()->timer(), &QTimer::timeout);
    clickCell(0, Rename::NewName);
    auto *lpEditor = qobject_cast<CQFileNameEdit *>(view()->indexWidget(view()->model()->index(0, Rename::NewName)));
    QVERIFY(lpEditor);
    auto *lpLine = lpEditor->findChild<QLineEdit *>("editBaseName");
    QTRY_VERIFY(lpLine->hasFocus());
    QTest::keyClicks(lpLine, "b");
    QTest::keyClick(lpLine, Qt::Key_Return);
    // Gives the event loop time to deliver a start that was only queued; without it the checks
    // below could pass too early.
    QTest::qWait(50);
    // Put back before the outcome is checked, since a failing check returns at once and the store
    // is shared with the later tests.
    operParamStore().enterRename = false;
    QVERIFY(!m_fixture->window()->operationProgress()->isRunning());
    QCOMPARE(started.count(), 0);
    QVERIFY(QFile::exists(szPath));
    QCOMPARE(entryOf(BusinessRenameFile, szPath).newName, QStringLiteral("b.txt"));
}

// A refused character leaves the text as it was and brings up a tip naming the characters that are
// not allowed. The tip lasts until the next key in the line.
void TestWindowRows::illegalCharacterTip()
{
    list(BusinessRenameFile, {"a.txt"});
    clickCell(0, Rename::NewName);
    auto *lpEditor = qobject_cast<CQFileNameEdit *>(view()->indexWidget(view()->model()->index(0, Rename::NewName)));
    QVERIFY(lpEditor);
    auto *lpLine = lpEditor->findChild<QLineEdit *>("editBaseName");
    QTRY_VERIFY(lpLine->hasFocus());
    // End drops the selection and puts the cursor behind "a", so the refused character meets a
    // plain insertion and not a replacement.
    QTest::keyClick(lpLine, Qt::Key_End);
    QTest::keyClicks(lpLine, "*");
    auto *lpTip = m_fixture->window()->findChild<myToolTips *>();
    QList<myToolTips *> stTips = m_fixture->window()->findChildren<myToolTips *>();
    lpTip = nullptr;
    // The window can own several tips; the visible one is the one that was just raised.
    for (myToolTips *lpCandidate : stTips) {
        if (lpCandidate->isVisible())
            lpTip = lpCandidate;
    }
    QVERIFY(lpTip);
    QVERIFY(lpTip->findChild<QLabel *>()->text().endsWith(QStringLiteral("\n\\ / | \" * : ? < >")));
    // The tip leaves the editor its focus, so the edit goes on.
    QVERIFY(lpLine->hasFocus());
    QCOMPARE(lpEditor->text(), QStringLiteral("a"));
    QTest::keyClick(lpLine, Qt::Key_Left);
    QTRY_VERIFY(!lpTip->isVisible());
}

// The open editor has to stay bound to its entry and not to the view row it was opened on. Only
// the view is sorted, so in the source model a stays row 0 and b row 1.
void TestWindowRows::timeEditFollowsItsEntryThroughASort()
{
    const QStringList stPaths = list(BusinessFileTime, {"a.txt", "b.txt"});
    // a is older than b; a descending sort by modification time puts b first.
    const QDateTime stOld(QDate(2020, 1, 1), QTime(8, 0));
    QFile a(stPaths.at(0));
    // setFileTime() works only on an open file, hence the open and close around it.
    QVERIFY(a.open(QIODevice::ReadWrite) && a.setFileTime(stOld, QFileDevice::FileModificationTime));
    a.close();
    // The shown time is set in the model as well, so that the sort and the editor both use the old
    // time.
    table(BusinessFileTime).model()->setData(table(BusinessFileTime).model()->index(0, Time::Modified), stOld,
                                             ShownTimeRole);
    view()->sortByColumn(Time::Name, Qt::AscendingOrder);
    clickCell(0, Time::Modified);
    auto *lpEditor = qobject_cast<CQFileTimeEdit *>(view()->indexWidget(view()->model()->index(0, Time::Modified)));
    QVERIFY(lpEditor);
    QTRY_VERIFY(lpEditor->dateTimeEdit()->hasFocus());
    QCOMPARE(lpEditor->dateTimeEdit()->dateTime(), stOld);
    // Up raises the section the cursor is in, here the year, so 2020 becomes 2021.
    QTest::keyClick(lpEditor->dateTimeEdit(), Qt::Key_Up);

    // The header sorts while the editor is open; its entry moves to row 1.
    QTest::mouseClick(view()->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(view()->horizontalHeader()->sectionViewportPosition(Time::Modified) + 20, 10));
    // Fixes the order as descending, whatever order the header click has left.
    view()->sortByColumn(Time::Modified, Qt::DescendingOrder);
    QCOMPARE(view()->model()->index(1, 0).data(PathRole).toString(), stPaths.at(0));
    QTest::keyClick(lpEditor->dateTimeEdit(), Qt::Key_Return);

    CQFileRowStore *lpModel = table(BusinessFileTime).model();
    // Had the editor written to view row 0, where it was opened, the time would have gone to b,
    // which stands there after the sort.
    QCOMPARE(lpModel->index(0, Time::Modified).data(TypedTimeRole).toDateTime(), stOld.addYears(1));
    QVERIFY(!lpModel->index(1, Time::Modified).data(TypedTimeRole).isValid());
    QVERIFY(table(BusinessFileTime).record().ruleFlags.testFlag(EmRuleFlag::Times));
    QTRY_COMPARE(view()->findChildren<CQFileTimeEdit *>().size(), 0);
}

// Checks which time an editor starts with. Modified is ruled by the panel, so its editor shows the
// panel's time; Created is not among timeAttrFlags and shows the entry's own time, even though a
// typed one is stored.
void TestWindowRows::timeEditStartsFromThePanel()
{
    list(BusinessFileTime, {"a.txt"});
    auto &rec = static_cast<TimeAttrOperParam &>(table(BusinessFileTime).record());
    const QDateTime stPanel(QDate(2001, 2, 3), QTime(4, 5, 6));
    rec.ruleFlags = EmRuleFlag::Times;
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = stPanel;
    rec.modifiedEditStamp = 7;
    CQFileRowStore *lpModel = table(BusinessFileTime).model();
    // A typed time and a stamp of its own are stored on Created, so the checks at the end can tell
    // whether closing the editor unchanged overwrote them.
    lpModel->setData(lpModel->index(0, Time::Created), QDateTime(QDate(2010, 1, 1), QTime()), TypedTimeRole);
    lpModel->setData(lpModel->index(0, Time::Created), 3u, EditStampRole);

    // The panel's time on its column; the entry's own on the other, and no change keeps the typed time.
    for (int nColumn : {int(Time::Modified), int(Time::Created)}) {
        clickCell(0, nColumn);
        auto *lpEditor = qobject_cast<CQFileTimeEdit *>(view()->indexWidget(view()->model()->index(0, nColumn)));
        QVERIFY(lpEditor);
        const QDateTime stExpected = nColumn == Time::Modified
                                         ? stPanel
                                         : lpModel->index(0, nColumn).data(ShownTimeRole).toDateTime();
        // Compared in whole seconds, because a file's time can carry a fraction of one.
        QCOMPARE(lpEditor->dateTimeEdit()->dateTime().toSecsSinceEpoch(), stExpected.toSecsSinceEpoch());
        QTRY_VERIFY(lpEditor->dateTimeEdit()->hasFocus());
        // Only Modified is changed, from 2001 to 2002; Escape then takes this time, while it
        // leaves Created as it was.
        if (nColumn == Time::Modified)
            QTest::keyClick(lpEditor->dateTimeEdit(), Qt::Key_Up);
        QTest::keyClick(lpEditor->dateTimeEdit(), Qt::Key_Escape);
    }
    QCOMPARE(lpModel->index(0, Time::Modified).data(TypedTimeRole).toDateTime(), stPanel.addYears(1));
    // A time taken from the editor gets the panel's present stamp, 7, along with it.
    QCOMPARE(lpModel->index(0, Time::Modified).data(EditStampRole).toUInt(), 7u);
    QCOMPARE(lpModel->index(0, Time::Created).data(TypedTimeRole).toDateTime(), QDateTime(QDate(2010, 1, 1), QTime()));
    QCOMPARE(lpModel->index(0, Time::Created).data(EditStampRole).toUInt(), 3u);
}

void TestWindowRows::deleteLastRow_data()
{
    QTest::addColumn<int>("type");
    // The page that must show once the table is empty: 0 for the file types, 1 for the folder
    // types.
    QTest::addColumn<int>("page");
    QTest::newRow("rename files") << int(BusinessRenameFile) << 0;
    QTest::newRow("rename folders") << int(BusinessRenameDir) << 1;
    QTest::newRow("file times") << int(BusinessFileTime) << 0;
    QTest::newRow("folder names with their export columns") << int(BusinessExtractDir) << 1;
}

// Deletes both rows one after the other. The first deletion changes only the list, its count and
// the record's files; the second empties the table and also clears the undo stack, hides the undo
// and clear buttons and disables the start button.
void TestWindowRows::deleteLastRow()
{
    const EmBusinessType type = fetchBusinessType();
    const bool blDirs = listsFolders(type);
    const QStringList stPaths = list(type, {blDirs ? "a/" : "a.txt", blDirs ? "b/" : "b.txt"});
    OperParam &rec = table(type).record();
    const RuleFlags stFlags = EmRuleFlag::Times | EmRuleFlag::NameRule;
    rec.ruleFlags = stFlags;
    // One undo step is put in by hand, so it can be seen to survive the first deletion and go with
    // the second.
    rec.undoStack.push({FileInfo()});
    m_fixture->window()->deleteRow(5); // no such row: nothing happens
    // The time tables sort themselves: rows are deleted by their view row.
    const QModelIndexList stHits =
        view()->model()->match(view()->model()->index(0, 0), PathRole, stPaths.at(1), 1, Qt::MatchExactly);
    QCOMPARE(stHits.size(), 1);
    m_fixture->window()->deleteRow(stHits.at(0).row());
    QCOMPARE(WorkerTestSupport::modelPaths(*table(type).model()), QStringList{stPaths.at(0)});
    QCOMPARE(m_fixture->widget<QLabel>("labelFileCount")->text(), QStringLiteral("1"));
    QVERIFY(!rec.files.contains(stPaths.at(1)));
    QVERIFY(!rec.undoStack.isEmpty());

    m_fixture->window()->deleteRow(0);
    QCOMPARE(table(type).model()->rowCount(), 0);
    QVERIFY(rec.files.isEmpty());
    QVERIFY(rec.undoStack.isEmpty());
    QTEST(m_fixture->widget<QStackedWidget>("divFileList")->currentIndex(), "page");
    // isHidden() asks for the widget's own state, so a hidden parent would not make this pass.
    QVERIFY(m_fixture->widget<QWidget>("btnUndo")->isHidden());
    QVERIFY(m_fixture->widget<QWidget>("btnClearFileList")->isHidden());
    QVERIFY(!m_fixture->widget<QWidget>("btnStartOperation")->isEnabled());
    // The rules stay as the panels show them, for the rows added next: none
    // is dropped (the rename panels are collected again, which sets their own).
    QVERIFY(rec.ruleFlags.testFlag(EmRuleFlag::Times));
    if (!isRenameBusiness(type))
        QCOMPARE(rec.ruleFlags, stFlags);
}

// Deleting the last row takes the entry from the list but leaves the file on disk and the time
// rule in force, so the same file can be listed again and processed with it.
void TestWindowRows::timeRuleOutlivesTheLastRow()
{
    QString szPath = list(BusinessFileTime, {"t.txt"}).first();
    TimeAttrOperParam &rec = fileTimeAttrParam();
    const QDateTime dtWanted(QDate(2001, 2, 3), QTime(4, 5, 6));
    rec.ruleFlags = EmRuleFlag::Times;
    rec.timeAttrFlags = EmTimeAttr::Modified;
    rec.modifiedTime = dtWanted;
    // The panel's time is what the rule slots collect.
    m_fixture->widget<QDateTimeEdit>("editFileAttrModificationTime")->setDateTime(dtWanted);
    m_fixture->widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);
    m_fixture->window()->deleteRow(0);

    // Listed again and run: the time the panel still shows is set.
    WorkerTestSupport::listEntry(table(BusinessFileTime), szPath);
    // The button was disabled when the table became empty, and listEntry() works on the table
    // alone, so it is enabled by hand.
    m_fixture->widget<QPushButton>("btnStartOperation")->setEnabled(true);
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
    // The run goes on while the event loop turns, so its end is awaited, for at most 30 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(!m_fixture->window()->operationProgress()->isRunning(), 30000);
    QCOMPARE(QFileInfo(szPath).lastModified(), dtWanted);
}

// The bounds count the name without its extension: 8, 3 and 5 here. When the longest entry goes,
// the bound must fall to 5 and point to abcde.txt, the third file, and the offset's limit must
// follow. For these Latin names the pinyin bound has the same values.
void TestWindowRows::deletingTheLongestNameShrinksTheBounds()
{
    const QStringList stPaths = list(BusinessRenameFile, {"abcdefgh.txt", "abc.txt", "abcde.txt"});
    OperParam &rec = table(BusinessRenameFile).record();
    // The bounds are set by hand to what the three names give, as the starting point for the
    // deletion.
    rec.longestNameLength = 8;
    rec.longestNamePath = stPaths.at(0);
    rec.longestPinyinLength = 8;
    rec.longestPinyinPath = stPaths.at(0);
    // Insertion at a position: its offset is bounded by the longest name.
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnRenameSettingInsert"), Qt::LeftButton);
    QTest::mouseClick(m_fixture->widget<QRadioButton>("radioBaseNameInsertPosCustom"), Qt::LeftButton);
    auto *lpOffset = m_fixture->widget<QSpinBox>("spinBaseNameInsertOffset");
    m_fixture->window()->deleteRow(0);
    QCOMPARE(lpOffset->property("max").toInt(), 5);
    QCOMPARE(rec.longestNameLength, 5);
    QCOMPARE(rec.longestNamePath, stPaths.at(2));
    QCOMPARE(rec.longestPinyinLength, 5);
    QCOMPARE(rec.longestPinyinPath, stPaths.at(2));
    // The two rows left are numbered again from the start.
    QCOMPARE(rec.name.numCurrent, 2);
}

// An entry that exists is passed on to the revealer, which records the call. For a missing one the
// window shows an error box instead, and the number of calls stays at one.
void TestWindowRows::openFolderOfRow()
{
    const QStringList stPaths = list(BusinessRenameFile, {"here.txt", "gone.txt"});
    // The row's open-folder icon is pressed as a user presses it: the third of
    // the operation cell's 30-pixel icons.
    const auto pressOpenFolder = [this](int nRow) {
        const QRect stCell = view()->visualRect(view()->model()->index(nRow, Rename::Operation));
        // Two icons of 30 pixels plus half of the third give 75, the middle of the third icon.
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, QPoint(stCell.x() + 75, stCell.center().y()));
    };
    pressOpenFolder(0);
    QCOMPARE(m_fixture->revealer.calls, QStringList{"select:" + QDir::toNativeSeparators(stPaths.at(0))});

    QVERIFY(QFile::remove(stPaths.at(1)));
    QString szTitle, szText, szButton;
    QMessageBox::Icon emIcon = QMessageBox::NoIcon;
    // Set up before the click, because the message box runs its own event loop and the click
    // returns only after it is closed. The values are copied out, as the box may be gone by the
    // time they are compared.
    const CModalWatch watch = inspectNextModal([&](QDialog *lpDialog) {
        auto *lpBox = qobject_cast<QMessageBox *>(lpDialog);
        QVERIFY(lpBox);
        szTitle = lpBox->windowTitle();
        szText = lpBox->text();
        emIcon = lpBox->icon();
        szButton = lpBox->buttons().value(0)->text();
        QVERIFY(QTest::qWaitForWindowExposed(lpBox));
        QVERIFY(lpBox->grab().save(shotsDir(QStringLiteral("window")) + "/missing_entry.png"));
    });
    pressOpenFolder(1);
    // A check that fails inside the callback leaves only the callback, so it is verified here that
    // a dialog was met at all.
    QVERIFY(watch.answered());
    QCOMPARE(szTitle, QStringLiteral("Velmo文件批量重命名"));
    // This system is not Windows: the text names none.
    QCOMPARE(szText, QStringLiteral("找不到'%1'，请检查路径是否正确").arg(QDir::toNativeSeparators(stPaths.at(1))));
    QCOMPARE(emIcon, QMessageBox::Critical);
    QCOMPARE(szButton, QStringLiteral("确定"));
    QCOMPARE(m_fixture->revealer.calls.size(), 1);
}

// Asks twice: the first answer is cancel and must keep both rows, the second is OK and empties the
// table, the record's files, the unmatched paths and the name bound.
void TestWindowRows::clearList()
{
    const QStringList stPaths = list(BusinessRenameDir, {"a/", "b/"});
    OperParam &rec = table(BusinessRenameDir).record();
    // Filled by hand, so that clearing it can be seen.
    rec.unmatchedPaths.insert(stPaths.at(0));
    // Near the bottom of the screen the confirmation moves up to stay whole.
    const QRect stScreen = m_fixture->window()->screen()->availableGeometry();
    // Puts the window's top 300 pixels above the lower edge of the screen, so a dialog placed
    // straight at the button could run off it.
    m_fixture->window()->move(m_fixture->window()->x(), stScreen.bottom() - 300);
    QWidget *lpButton = m_fixture->widget<QWidget>("btnClearFileList");
    QRect stDialog;
    const CModalWatch cancelWatch = inspectNextModal([&](QDialog *lpDialog) { stDialog = lpDialog->frameGeometry(); }, "btnCancel");
    m_fixture->window()->prepareClearAllFiles();
    QCOMPARE(stDialog.size(), QSize(284, 120));
    QVERIFY(stScreen.contains(stDialog));
    // QRect::right() is the last column inside the rectangle, so it is compared with the button's
    // last pixel, its width minus one.
    QCOMPARE(stDialog.right(), lpButton->mapToGlobal(QPoint(lpButton->width() - 1, 0)).x());
    QCOMPARE(table(BusinessRenameDir).model()->rowCount(), 2);

    const CModalWatch okWatch = answerNextModal("btnOK");
    m_fixture->window()->prepareClearAllFiles();
    QCOMPARE(table(BusinessRenameDir).model()->rowCount(), 0);
    QVERIFY(rec.files.isEmpty());
    QVERIFY(rec.unmatchedPaths.isEmpty());
    QCOMPARE(rec.longestNameLength, 0);
    QCOMPARE(m_fixture->widget<QStackedWidget>("divFileList")->currentIndex(), 1);
    QCOMPARE(m_fixture->widget<QLabel>("labelFileCount")->text(), QStringLiteral("0"));
}

// Saves pictures of both cell editors for viewing; it checks that an editor opens and the file is
// written, but compares no pixels.
void TestWindowRows::editorPictures()
{
    list(BusinessRenameFile, {"holiday photo.jpg", "report.txt", "notes"});
    clickCell(1, Rename::NewName);
    QTRY_VERIFY(view()->indexWidget(view()->model()->index(1, Rename::NewName)));
    // Lets the event loop run a little longer, so the editor is laid out and painted before the
    // grab.
    QTest::qWait(100);
    QVERIFY(m_fixture->window()->grab().save(shotsDir(QStringLiteral("window")) + "/name_editor.png"));
    // Closes the name editor before the window moves on to the other table.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    list(BusinessFileTime, {"a.txt", "b.txt"});
    clickCell(0, Time::Modified);
    QTRY_VERIFY(view()->indexWidget(view()->model()->index(0, Time::Modified)));
    QTest::qWait(100);
    QVERIFY(m_fixture->window()->grab().save(shotsDir(QStringLiteral("window")) + "/time_editor.png"));
}

VELMO_FORM_TEST_MAIN(TestWindowRows)
#include "tst_windowrows_gui.moc"
