/*
 * Drives the program's main window from adding files to undo and compares three views of each run:
 * the folders on disk, the table as shown, and the toasts or dialogs. Each test works on a new
 * window and a new temporary folder, while the parameter store is reached apart from the window
 * and is set back before each test. The usual order is to set the rule, add files and wait for
 * their rows, start and wait, check, then undo and check again. Toasts are caught by an event
 * filter on the application, so a check can read them after they have gone. Helpers report
 * failures through the QtTest macros, which leave only the helper, so a test runs on after a
 * failed one.
 */
#include "CQDlgFail.h"
#include "CQDlgSuccess.h"
#include "CQDlgTipSimple.h"
#include "CQFileNameEdit.h"
#include "CQFileTableView.h"
#include "CQToast.h"
#include "CWorkerProgress.h"
#include "FileInfoOperator.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "ProgressDialog.h"
#include "RunResultDialog.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WindowTestStart.h"
#include "support/WorkerTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

using namespace FileTableLayout;

// Whole runs on the real window over real temporary folders: start, progress,
// finish, toasts and result dialogs, undo; file contents checked on disk.
class TestFlows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void addedRowsNumberedInViewOrder();
    void renameInPlaceAndUndo();
    void moveIntoProductFolderAndUndo();
    void copyAndUndoRemovesOnlyCopies();
    void clash_data();
    void clash();
    void renameOnAReadOnlyDisk();
    void cancelledCopyKeepsTheWindowLocked();
    void timeChangeAndUndo();
    void exportNamesToText();
    void createFoldersThenFiles();

private:
    // Valid only between init() and cleanup(), which creates and destroys the fixture that owns
    // the window.
    CFramelessWindow *window() const { return m_fixture->window(); }
    // Writes files of these names, each holding its own name, and adds them
    // through the window's add road; their paths.
    QStringList listRenameFiles(const QStringList &stNames);
    // Adds the paths as the add buttons do and waits until the window has taken the result.
    void addAndWait(const QStringList &stPaths);
    void waitForGathering();
    // Types a custom name into the rule panel, the number after it.
    void typeCustomName(const QString &szName);
    // Types szBase over the new base name of view row nRow in its cell and ends the edit with Return.
    void editNewName(int nRow, const QString &szBase);
    void clickHeader(int nSection);
    // Clicks the start button and waits until the run's progress has ended.
    void startAndWait();
    // Confirms the undo and waits until it has ended.
    void undoAndWait();
    // Clicks the start button; the toasts are recorded anew from here.
    void clickStart();
    // Texts of the toasts shown since the start button was last clicked, line
    // by line (recorded as each is shown: a slow machine may see it gone).
    QStringList toastLines() const { return m_toasts.lines; }
    // Texts of one column from top to bottom as the view shows them, so the order follows the
    // current sorting.
    QStringList columnTexts(int nColumn) const;
    // Statuses of the store's current table, read with the run id its record holds now.
    QList<int> statuses() const;
    QString path(const QString &szName) const { return m_dir->filePath(szName); }
    // A picture of the screen over the window (toasts and dialogs included), in
    // build/screenshots/flows/ or VELMO_SHOTS_DIR.
    void shot(const QString &szName) const;
    // The result dialog on screen, null when none is.
    template <typename Dialog>
    Dialog *shownResult() const;

    // Records the lines of every toast as it is shown.
    struct ToastRecorder : QObject
    {
        bool eventFilter(QObject *lpObject, QEvent *lpEvent) override;
        QStringList lines;
    };

    std::unique_ptr<CWindowFixture> m_fixture;
    // Not reset by cleanup(): the folder outlives the window of its test and is removed when
    // init() puts the next one in its place.
    std::unique_ptr<QTemporaryDir> m_dir;
    // One recorder serves the whole test class; its lines are emptied by clickStart(), not between
    // tests.
    ToastRecorder m_toasts;
};

namespace {
// Files and folders in one list, sorted by plain text: "a10.txt" comes before "a2.txt" and
// "b(1).txt" before "b.txt". A folder that does not exist gives an empty list as well.
QStringList entriesOf(const QString &szDir)
{
    return QDir(szDir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}
}

void TestFlows::initTestCase()
{
    // A skip here skips the whole class, as QtTest runs no test function after initTestCase() has
    // skipped.
    if (const QString szMissing = WindowTest::prepare(); !szMissing.isEmpty())
        QSKIP(qPrintable(szMissing));
    // Installed on the application, the filter sees the events of toasts that do not exist yet, so
    // no test has to know when or where one is created.
    qApp->installEventFilter(&m_toasts);
}

// QtTest calls this before each test function and before each data row, so the two rows of clash()
// do not see each other's files.
void TestFlows::init()
{
    m_fixture = std::make_unique<CWindowFixture>();
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_fixture->showAt());
    operParamStore().businessType = BusinessRenameFile;
    // The tables are reached through the store and not through the new window, so rows of an
    // earlier test have to be cleared here, for each business type and not just the one in use.
    for (const EmBusinessType nType : kBusinessTypes)
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
}

void TestFlows::cleanup()
{
    // Toasts and result dialogs are top-level widgets. One left open would be found by
    // shownResult() in a later test or show up in its pictures.
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQToast *>(lpWidget) || qobject_cast<CQDlgRunResult *>(lpWidget))
            lpWidget->close();
    }
    // The window is destroyed before the problems are asked for, so the check also comes after its
    // teardown.
    m_fixture.reset();
    QVERIFY(FormTest::problems().isEmpty());
}

QStringList TestFlows::listRenameFiles(const QStringList &stNames)
{
    QStringList stPaths;
    for (const QString &szName : stNames) {
        // With the old name as its content, a file tells after a run which row it came from,
        // whatever it is called by then.
        TestFiles::write(path(szName), szName.toUtf8());
        stPaths.append(path(szName));
    }
    addAndWait(stPaths);
    return stPaths;
}

void TestFlows::addAndWait(const QStringList &stPaths)
{
    window()->addPaths(stPaths, false, false);
    waitForGathering();
}

void TestFlows::waitForGathering()
{
    // Adding goes on after addPaths() has returned. Reading the table or starting a run before the
    // end would meet rows that are not there yet.
    QTRY_VERIFY_WITH_TIMEOUT(!window()->parseProgress()->isRunning(), 30000);
    // columnTexts() reads through the proxy, so the proxy has to be on the current file model
    // before a test looks at it.
    QCOMPARE(window()->currentProxyModel()->sourceModel(), window()->currentFileModel());
}

void TestFlows::typeCustomName(const QString &szName)
{
    // Puts the number behind the name, so "pic" gives pic1, pic2 and so on.
    m_fixture->widget<QRadioButton>("radioSeqNumPosEnd")->click();
    auto *lpName = m_fixture->widget<QTextEdit>("editBaseNameNew");
    lpName->setFocus();
    // Inserts at the cursor and clears nothing, so a second call in the same test would add to the
    // name already there.
    lpName->insertPlainText(szName);
}

void TestFlows::editNewName(int nRow, const QString &szBase)
{
    CQFileTableView *lpView = window()->currentFileView();
    const QModelIndex stCell = lpView->model()->index(nRow, Rename::NewName);
    // A widget has the keyboard focus only in the active window; without this the wait for the
    // line's focus below could run out.
    QApplication::setActiveWindow(window());
    // One click in the middle of the cell opens the editor. The rectangle is in viewport
    // coordinates, so the click goes to the viewport and not to the view.
    QTest::mouseClick(lpView->viewport(), Qt::LeftButton, {}, lpView->visualRect(stCell).center());
    auto *lpEditor = qobject_cast<CQFileNameEdit *>(lpView->indexWidget(stCell));
    QVERIFY(lpEditor);
    auto *lpLine = lpEditor->findChild<QLineEdit *>("editBaseName");
    // Nothing here clears the old base name. The test relies on the editor having it selected once
    // it has the focus, so that the typed text replaces it.
    QTRY_VERIFY(lpLine->hasFocus());
    QTest::keyClicks(lpLine, szBase);
    QTest::keyClick(lpLine, Qt::Key_Return);
    // The edit is over when the cell has no editor widget any more; only then do the tests read
    // the column or start a run.
    QTRY_VERIFY(!lpView->indexWidget(stCell));
}

void TestFlows::clickHeader(int nSection)
{
    QHeaderView *lpHeader = window()->currentFileView()->horizontalHeader();
    // Twenty pixels inside the left edge keeps the click off the border, where a press would
    // resize the column and not sort it. The section is a logical index, which stays the same if
    // columns are moved.
    QTest::mouseClick(lpHeader->viewport(), Qt::LeftButton, {},
                      QPoint(lpHeader->sectionViewportPosition(nSection) + 20, lpHeader->height() / 2));
}

void TestFlows::startAndWait()
{
    clickStart();
    // Creating files has a progress of its own; the other business types share the operation
    // progress. Waiting on the wrong one would end at once, in the middle of the run.
    CWorkerProgress *lpProgress = operParamStore().businessType == BusinessCreateFile
                                      ? window()->createProgress() : window()->operationProgress();
    // Also passes at once when the click started nothing, so the checks after the call have to
    // show that a run took place.
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 30000);
    QVERIFY(!lpProgress->widget()->isVisible());
}

void TestFlows::undoAndWait()
{
    auto *lpUndo = m_fixture->widget<QPushButton>("btnUndo");
    // click() on a disabled button does nothing, and the wait below would then pass without any
    // undo.
    QVERIFY(lpUndo->isEnabled());
    // The answer is arranged before the click because the confirmation may open, and block, within
    // it. The watch is held in a variable so that it lasts until the undo has ended.
    const CModalWatch watch = answerNextModal("btnOK");
    lpUndo->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window()->operationProgress()->isRunning(), 30000);
}

void TestFlows::shot(const QString &szName) const
{
    // Lets the event loop run for a moment, so that pending painting reaches the screen before the
    // picture is taken.
    QTest::qWait(100);
    const QRect stWindow = window()->frameGeometry();
    // Takes the pixels of the screen and not of the widget, since toasts and dialogs are windows
    // of their own and would be missing from a picture of the widget.
    QVERIFY(window()->screen()->grabWindow(0, stWindow.x(), stWindow.y(), stWindow.width(), stWindow.height())
                .save(QDir(shotsDir(QStringLiteral("flows"))).filePath(szName + ".png")));
}

bool TestFlows::ToastRecorder::eventFilter(QObject *lpObject, QEvent *lpEvent)
{
    // The type is tested first because events of the whole application pass through here.
    if (lpEvent->type() == QEvent::Show && qobject_cast<CQToast *>(lpObject)) {
        for (const QLabel *lpLabel : lpObject->findChildren<QLabel *>()) {
            if (!lpLabel->text().isEmpty())
                lines.append(lpLabel->text());
        }
    }
    // False passes the event on, so the toast is still shown as usual.
    return false;
}

void TestFlows::clickStart()
{
    // Cleared before the click and not after it, as a toast may be shown while the click is still
    // being handled.
    m_toasts.lines.clear();
    QTest::mouseClick(m_fixture->widget<QPushButton>("btnStartOperation"), Qt::LeftButton);
}

QStringList TestFlows::columnTexts(int nColumn) const
{
    const QAbstractItemModel *lpProxy = window()->currentProxyModel();
    QStringList stTexts;
    for (int i = 0; i < lpProxy->rowCount(); ++i)
        stTexts.append(lpProxy->index(i, nColumn).data().toString());
    return stTexts;
}

QList<int> TestFlows::statuses() const
{
    const CFileTable &stTable = *operParamStore().currentTable();
    return WorkerTestSupport::rowStatuses(*stTable.model(), stTable.statusColumn(), stTable.record().runId);
}

void TestFlows::addedRowsNumberedInViewOrder()
{
    for (const QString szName : {"a1.txt", "a2.txt", "a10.txt"})
        TestFiles::write(path(szName), szName.toUtf8());
    // A custom name with the numbering as it stands, before the name.
    auto *lpName = m_fixture->widget<QTextEdit>("editBaseNameNew");
    lpName->setFocus();
    lpName->insertPlainText(QStringLiteral("pic"));
    // The answer is queued before the click, since the button asks the picker for its files while
    // the click is handled. The order given here, a10 before a2, is the order the rows must keep.
    m_fixture->pickerAnswers.enqueue({path("a1.txt"), path("a10.txt"), path("a2.txt")});
    m_fixture->widget<QPushButton>("btnAddFile")->click();
    waitForGathering();
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"a1.txt", "a10.txt", "a2.txt"}));
    QCOMPARE(columnTexts(Rename::NewName), (QStringList{"1pic.txt", "2pic.txt", "3pic.txt"}));

    // Picked again: the notice, and no second row.
    m_fixture->pickerAnswers.enqueue({path("a2.txt")});
    m_fixture->widget<QPushButton>("btnAddFile")->click();
    // The notice can come after click() has returned, so it is waited for and not looked up once.
    QTRY_VERIFY(qobject_cast<CQDlgTipSimple *>(QApplication::activeModalWidget()));
    QWidget *lpNotice = QApplication::activeModalWidget();
    QStringList stNotice;
    for (const QLabel *lpLabel : lpNotice->findChildren<QLabel *>())
        stNotice << lpLabel->text();
    QVERIFY(stNotice.contains(CFramelessWindow::tr("Cannot add file, or the file already exists in the list")));
    lpNotice->findChild<QPushButton *>("btnOK")->click();
    QTRY_VERIFY(!window()->busy()->isBusy());
    // The repeated file must be missing from both the shown rows and the record's own collection
    // of files, which are kept side by side.
    QCOMPARE(columnTexts(Rename::OldName).size(), 3);
    QCOMPARE(renameFileParam().files.size(), 3);

    // The header sorts by value (a2 before a10) and the numbers follow the new order.
    clickHeader(Rename::OldName);
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"a1.txt", "a2.txt", "a10.txt"}));
    QCOMPARE(columnTexts(Rename::NewName), (QStringList{"1pic.txt", "2pic.txt", "3pic.txt"}));
    clickHeader(Rename::OldName);
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"a10.txt", "a2.txt", "a1.txt"}));
    QCOMPARE(columnTexts(Rename::NewName), (QStringList{"1pic.txt", "2pic.txt", "3pic.txt"}));

    // The run takes the rows in that order.
    startAndWait();
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"1pic.txt", "2pic.txt", "3pic.txt"}));
    // The second header click left a10.txt on top, so it became number 1 and a1.txt became number
    // 3.
    QCOMPARE(TestFiles::read(path("1pic.txt")), QByteArray("a10.txt"));
    QCOMPARE(TestFiles::read(path("3pic.txt")), QByteArray("a1.txt"));
}

void TestFlows::renameInPlaceAndUndo()
{
    typeCustomName(QStringLiteral("pic"));
    listRenameFiles({"a1.txt", "a2.txt", "a10.txt"});
    QCOMPARE(columnTexts(Rename::NewName), (QStringList{"pic1.txt", "pic2.txt", "pic3.txt"}));
    // Taken before the run, so that the check below can show that one run moves the id on by
    // exactly one.
    const quint32 nRunId = renameFileParam().runId;

    startAndWait();
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"pic1.txt", "pic2.txt", "pic3.txt"}));
    QCOMPARE(TestFiles::read(path("pic3.txt")), QByteArray("a10.txt"));
    QCOMPARE(renameFileParam().runId, nRunId + 1);
    // After a rename in place the old-name column holds the names the files have now, which a
    // further run would start from.
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"pic1.txt", "pic2.txt", "pic3.txt"}));
    QCOMPARE(statuses(), (QList<int>{StatusSuccess, StatusSuccess, StatusSuccess}));
    QCOMPARE(toastLines(), QStringList{CFramelessWindow::tr("Renaming file successful")});
    QVERIFY(m_fixture->widget<QPushButton>("btnUndo")->isEnabled());
    QVERIFY(!window()->busy()->isBusy());

    undoAndWait();
    // The folder listing is sorted as text, while the table two lines below keeps the order the
    // files were added in, hence the two different orders.
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"a1.txt", "a10.txt", "a2.txt"}));
    QCOMPARE(TestFiles::read(path("a10.txt")), QByteArray("a10.txt"));
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"a1.txt", "a2.txt", "a10.txt"}));
    QCOMPARE(statuses(), (QList<int>{StatusPending, StatusPending, StatusPending}));
    // The record's files are looked up by path, so the undo has to bring back the old paths and
    // drop the new ones, or the file could not be recognised when added again.
    QVERIFY(renameFileParam().files.contains(path("a10.txt")));
    QVERIFY(!renameFileParam().files.contains(path("pic3.txt")));
    QVERIFY(!m_fixture->widget<QPushButton>("btnUndo")->isEnabled());
}

void TestFlows::moveIntoProductFolderAndUndo()
{
    QTemporaryDir stOut;
    // A reference into the store, so the check after the run reads the live record and not a copy
    // from before it.
    OperParam &rec = renameFileParam();
    typeCustomName(QStringLiteral("pic"));
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = stOut.path();
    operParamStore().autoCreateDir = true;
    listRenameFiles({"x.txt", "y.txt"});

    startAndWait();
    // The folder's name is a translated text, so it is fetched with the same translation context
    // and not written out.
    const QString szProduct = QDir(stOut.path()).filePath(CFramelessWindow::tr("Tolvane"));
    QCOMPARE(entriesOf(szProduct), (QStringList{"pic1.txt", "pic2.txt"}));
    QCOMPARE(TestFiles::read(QDir(szProduct).filePath("pic2.txt")), QByteArray("y.txt"));
    QVERIFY(entriesOf(m_dir->path()).isEmpty());
    // The record keeps the folder as chosen; the product folder is added at each run.
    QCOMPARE(rec.saveToDir, stOut.path());
    QCOMPARE(columnTexts(Rename::Location).value(0), QDir::toNativeSeparators(szProduct) + QDir::separator());

    undoAndWait();
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"x.txt", "y.txt"}));
    QCOMPARE(TestFiles::read(path("y.txt")), QByteArray("y.txt"));
    // Holds whether the undo leaves the product folder empty or removes it.
    QVERIFY(entriesOf(szProduct).isEmpty());
    QCOMPARE(columnTexts(Rename::Location).value(0), QDir::toNativeSeparators(m_dir->path()) + QDir::separator());
}

void TestFlows::copyAndUndoRemovesOnlyCopies()
{
    QTemporaryDir stOut;
    // A file that was there before the run and is in none of its rows; the undo has to leave it
    // and its content alone.
    TestFiles::write(QDir(stOut.path()).filePath("mine.txt"), "kept");
    OperParam &rec = renameFileParam();
    typeCustomName(QStringLiteral("pic"));
    rec.saveAsType = EmSaveAsType::Copy;
    rec.saveToDir = stOut.path();
    listRenameFiles({"x.txt", "y.txt"});

    startAndWait();
    QCOMPARE(entriesOf(stOut.path()), (QStringList{"mine.txt", "pic1.txt", "pic2.txt"}));
    QCOMPARE(TestFiles::read(QDir(stOut.path()).filePath("pic1.txt")), QByteArray("x.txt"));
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"x.txt", "y.txt"}));
    // The label shows the folder the run wrote into.
    QCOMPARE(m_fixture->widget<QLabel>("labelSaveToDir")->toolTip(), QDir::toNativeSeparators(stOut.path()));
    // A copy leaves the rows on their source files, unlike a rename or a move, after which they
    // follow the file.
    QCOMPARE(columnTexts(Rename::OldName), (QStringList{"x.txt", "y.txt"}));

    undoAndWait();
    QCOMPARE(entriesOf(stOut.path()), QStringList{"mine.txt"});
    QCOMPARE(TestFiles::read(QDir(stOut.path()).filePath("mine.txt")), QByteArray("kept"));
    QCOMPARE(entriesOf(m_dir->path()), (QStringList{"x.txt", "y.txt"}));
    QCOMPARE(statuses(), (QList<int>{StatusPending, StatusPending}));
}

void TestFlows::clash_data()
{
    QTest::addColumn<bool>("autoRename");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<int>>("rowStatuses");
    QTest::addColumn<QStringList>("toast");
    QTest::addColumn<QStringList>("shown"); // the new names before the run, the target taken foreseen
    // Row a.txt wants b.txt, which exists, and gets b(1).txt, while c.txt becomes d.txt without a
    // clash. Both rows succeed, so there is one toast line.
    QTest::newRow("renumbered") << true << QStringList{"b(1).txt", "b.txt", "d.txt"}
                                << QList<int>{StatusSuccess, StatusSuccess}
                                << QStringList{CFramelessWindow::tr("Renaming file successful")}
                                << QStringList{"b(1).txt", "d.txt"};
    // Without renumbering, a.txt keeps its name and its row fails, but the run goes on to c.txt.
    // The toast then has two lines, one file renamed and one failed.
    QTest::newRow("refused") << false << QStringList{"a.txt", "b.txt", "d.txt"}
                             << QList<int>{StatusFailure, StatusSuccess}
                             << QStringList{CFramelessWindow::tr("Succeed to rename %1 files!").arg(1),
                                            CFramelessWindow::tr("Failed to rename %1 files!").arg(1)}
                             << QStringList{"b.txt", "d.txt"};
}

void TestFlows::clash()
{
    QFETCH(bool, autoRename);
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, rowStatuses);
    QFETCH(QStringList, toast);
    QFETCH(QStringList, shown);
    TestFiles::write(path("b.txt"), "the target");
    // Set before the files are added and edited, because the new names shown before the run
    // already depend on it.
    operParamStore().autoRename = autoRename;
    listRenameFiles({"a.txt", "c.txt"});
    editNewName(0, QStringLiteral("b"));
    editNewName(1, QStringLiteral("d"));
    QCOMPARE(columnTexts(Rename::NewName), shown);

    startAndWait();
    QCOMPARE(entriesOf(m_dir->path()), entries);
    // Checked for both data rows: whichever way a clash is settled, the file that was there first
    // keeps its content.
    QCOMPARE(TestFiles::read(path("b.txt")), QByteArray("the target"));
    QCOMPARE(statuses(), rowStatuses);
    if (!autoRename)
        QVERIFY(!columnTexts(Rename::Status).value(0).isEmpty());
    QCOMPARE(toastLines(), toast);
    shot(QStringLiteral("rename_clash_") + QTest::currentDataTag());
}

// Renaming files on a disk mounted read-only (a write-protected stick): each row
// says the disk is write-protected, not that access is denied, and nothing changes.
void TestFlows::renameOnAReadOnlyDisk()
{
    const QString szDisk = path(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(szDisk));
    const QByteArray szMount = QFile::encodeName(szDisk);
    // Mounting needs privileges an ordinary user lacks, so the test is skipped and not failed
    // where they are missing.
    if (::mount("velmo-test", szMount.constData(), "tmpfs", 0, "size=1m") != 0)
        QSKIP(qPrintable(QStringLiteral("cannot mount a tmpfs: %1").arg(QString::fromLocal8Bit(std::strerror(errno)))));
    // Made right after the mount, so the disk is detached however the function ends, a failed
    // check included. A lazy detach works even while something still has the disk open.
    const auto unmount = qScopeGuard([szMount]() { ::umount2(szMount.constData(), MNT_DETACH); });
    QVERIFY(TestFiles::makeTree(szDisk, {"a.txt=a", "b.txt=b"}));
    // The files had to be written first, as nothing can be created after this. A remount takes no
    // source or type, hence the null pointers.
    QCOMPARE(::mount(nullptr, szMount.constData(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);
    typeCustomName(QStringLiteral("pic"));
    addAndWait({szDisk + QStringLiteral("/a.txt"), szDisk + QStringLiteral("/b.txt")});

    startAndWait();
    QCOMPARE(statuses(), (QList<int>{StatusFailure, StatusFailure}));
    const QString szProtected = QCoreApplication::translate("FileInfoOperator", "The media is write protected");
    // A missing translation would return the English text on both sides of the next comparison and
    // go unnoticed; this pins the translated one.
    QCOMPARE(szProtected, QString::fromUtf8("介质受写入保护"));
    QCOMPARE(columnTexts(Rename::Status), (QStringList{szProtected, szProtected}));
    QCOMPARE(TestFiles::tree(szDisk), (QStringList{"a.txt=a", "b.txt=b"}));
    shot(QStringLiteral("rename_read_only_disk"));
}

template <typename Dialog>
Dialog *TestFlows::shownResult() const
{
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        // A closed dialog can still be among the top-level widgets, so only a visible one counts.
        if (auto *lpDialog = qobject_cast<Dialog *>(lpWidget); lpDialog && lpDialog->isVisible())
            return lpDialog;
    }
    return nullptr;
}

void TestFlows::cancelledCopyKeepsTheWindowLocked()
{
    // Enough files that the cancel normally arrives while the copy is still going on.
    const int nCount = 5000;
    QTemporaryDir stOut;
    OperParam &rec = renameFileParam();
    typeCustomName(QStringLiteral("c"));
    rec.saveAsType = EmSaveAsType::Copy;
    rec.saveToDir = stOut.path();
    QStringList stNames;
    // Padded to four digits, so that the sorted folder listing equals this list when the two are
    // compared later.
    for (int i = 0; i < nCount; ++i)
        stNames.append(QString::asprintf("f%04d.txt", i));
    listRenameFiles(stNames);

    FileInfoOperator *lpOperator = window()->fileOperator();
    CWorkerProgress *lpProgress = window()->operationProgress();
    clickStart();
    // Handles events in short turns until the first file is done, so the cancel comes within the
    // run. The second condition ends the loop if the run stops without having processed a file.
    while (lpOperator->processedCount() == 0 && lpProgress->isRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    lpProgress->widget()->close();
    // Asked to stop, the dialog stays up and the window stays locked until the worker's result.
    const bool blStillRunning = lpProgress->isRunning();
    // The copy may end before the close takes effect, in which case there is no locked state to
    // look at.
    if (blStillRunning) {
        QVERIFY(lpProgress->widget()->isVisible());
        QVERIFY(qobject_cast<ProgressDialog *>(lpProgress->widget())->isStopping());
        QVERIFY(window()->busy()->isBusy());
    }
    QTRY_VERIFY_WITH_TIMEOUT(!lpProgress->isRunning(), 60000);
    const int nProcessed = lpOperator->processedCount();
    // A run that got through its whole list was not cut short, so the checks below would have
    // nothing to show.
    if (!blStillRunning || nProcessed == nCount)
        QSKIP("the copy ended before the cancel reached it");

    // Every copy made is a whole copy of its row's file, and its row says so.
    const QStringList stCopies = entriesOf(stOut.path());
    QCOMPARE(stCopies.size(), nProcessed);
    QCOMPARE(statuses().count(StatusSuccess), nProcessed);
    // Numbers start at 1 and rows at 0: after 37 files the last copy is c37.txt, made from row 36,
    // f0036.txt.
    QCOMPARE(TestFiles::read(QDir(stOut.path()).filePath(QStringLiteral("c%1.txt").arg(nProcessed))),
             stNames.at(nProcessed - 1).toUtf8());
    QCOMPARE(entriesOf(m_dir->path()), stNames);
    // The window says how far the run went, and where the copies are.
    QCOMPARE(toastLines(), (QStringList{RunResultDialog::stoppedText(nProcessed, nCount),
                                        outputFolderText(EmSaveAsType::Copy, stOut.path())}));

    undoAndWait();
    QVERIFY(entriesOf(stOut.path()).isEmpty());
    QCOMPARE(entriesOf(m_dir->path()), stNames);
    QCOMPARE(TestFiles::read(path(stNames.first())), stNames.first().toUtf8());
}

void TestFlows::timeChangeAndUndo()
{
    m_fixture->widget<QPushButton>("btnPageChangeFileAttr")->click();
    QCOMPARE(operParamStore().businessType, BusinessFileTime);
    const QString szPath = path("t.txt");
    TestFiles::write(szPath, "times");
    const QDateTime dtBefore = QFileInfo(szPath).lastModified();
    addAndWait({szPath});
    // A time in whole seconds, so it can be compared exactly after the run.
    const QDateTime dtWanted(QDate(2001, 2, 3), QTime(4, 5, 6));
    m_fixture->widget<QDateTimeEdit>("editFileAttrModificationTime")->setDateTime(dtWanted);
    m_fixture->widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(true);

    startAndWait();
    QCOMPARE(QFileInfo(szPath).lastModified(), dtWanted);
    QCOMPARE(statuses(), QList<int>{StatusSuccess});
    QCOMPARE(toastLines(), QStringList{CFramelessWindow::tr("Modify file successful")});
    // The run clears the choice again, so another start does not change the time by accident.
    QVERIFY(!m_fixture->widget<QCheckBox>("checkFileAttrModificationTime")->isChecked());
    QVERIFY(m_fixture->widget<QPushButton>("btnUndo")->isEnabled());

    undoAndWait();
    // Compared in whole seconds, so a lost fraction of a second does not count as a failed undo.
    QCOMPARE(QFileInfo(szPath).lastModified().toSecsSinceEpoch(), dtBefore.toSecsSinceEpoch());
    QCOMPARE(window()->fileModel(BusinessFileTime)->value(0, Time::Modified, ShownTimeRole).toDateTime()
                 .toSecsSinceEpoch(),
             dtBefore.toSecsSinceEpoch());
    QCOMPARE(statuses(), QList<int>{StatusPending});
}

void TestFlows::exportNamesToText()
{
    m_fixture->widget<QPushButton>("btnPageExtractFileName")->click();
    QCOMPARE(operParamStore().businessType, BusinessExtractFile);
    QTemporaryDir stOut;
    m_fixture->pickerAnswers.enqueue({stOut.path()});
    window()->selectExtractNameDstDir();
    auto *lpName = m_fixture->widget<QLineEdit>("editExtractOutputFileName");
    // Selects the name already in the field, so that the typed one replaces it.
    lpName->selectAll();
    QTest::keyClicks(lpName, QStringLiteral("names"));
    auto *lpFormat = m_fixture->widget<QComboBox>("comboExtractOutputFileFormat");
    lpFormat->setCurrentIndex(lpFormat->findText(QStringLiteral("txt")));
    m_fixture->widget<QCheckBox>("checkExtractFilePath")->click();
    for (const QString &szName : {QStringLiteral("one.txt"), QStringLiteral("two.md")})
        TestFiles::write(path(szName), "x");
    addAndWait({path("one.txt"), path("two.md")});

    startAndWait();
    const QString szFile = QDir(stOut.path()).filePath("names.txt");
    // Each row is the name without its extension, two spaces, the full path with native
    // separators, and a CR LF line end, the last row included.
    QCOMPARE(TestFiles::read(szFile), ("one  " + QDir::toNativeSeparators(path("one.txt")) + "\r\ntwo  "
                                       + QDir::toNativeSeparators(path("two.md")) + "\r\n").toUtf8());
    QCOMPARE(statuses(), (QList<int>{StatusSuccess, StatusSuccess}));
    auto *lpDialog = shownResult<CQDlgSuccess>();
    QVERIFY(lpDialog);
    QVERIFY(lpDialog->findChild<QLabel *>("labelDetail")->text().isEmpty());
    shot(QStringLiteral("export_success"));
    lpDialog->findChild<QPushButton *>("btnOpenFolder")->click();
    // The fixture's revealer records the request. For an exported file it is to select that file,
    // not just to open its folder.
    QCOMPARE(m_fixture->revealer.calls, QStringList{"select:" + QDir::toNativeSeparators(szFile)});
}

void TestFlows::createFoldersThenFiles()
{
    m_fixture->widget<QPushButton>("btnPageCreateFile")->click();
    m_fixture->widget<QPushButton>("btnCreateFileSettingCustom")->click();
    QCOMPARE(operParamStore().businessType, BusinessCreateFile);
    QTemporaryDir stOut;
    m_fixture->pickerAnswers.enqueue({stOut.path()});
    window()->selectCreateFileDstDir();
    auto *lpType = m_fixture->widget<QComboBox>("comboCreateFileType");
    // The combo box lists the types in the order of their codes, which begin at 1, so code 1 is at
    // index 0.
    const auto fnChooseType = [lpType](EmCreateType emType) { lpType->setCurrentIndex(codeOf(emType) - 1); };
    fnChooseType(EmCreateType::Folder);
    auto *lpName = m_fixture->widget<QLineEdit>("editCreateFileOutputFileName");
    lpName->selectAll();
    QTest::keyClicks(lpName, QStringLiteral("new"));
    m_fixture->widget<QRadioButton>("radioSeqNumPosEnd")->click();
    m_fixture->widget<QSpinBox>("spinCreateFileNum")->setValue(3);

    startAndWait();
    QCOMPARE(entriesOf(stOut.path()), (QStringList{"new1", "new2", "new3"}));
    QVERIFY(QFileInfo(QDir(stOut.path()).filePath("new2")).isDir());
    auto *lpDialog = shownResult<CQDlgSuccess>();
    QVERIFY(lpDialog);
    lpDialog->findChild<QPushButton *>("btnOpenFolder")->click();
    // Several items were made and none is singled out, so the output folder itself is opened.
    // value(0) gives an empty text if nothing was asked for, and the comparison fails instead of
    // reading past the end.
    QCOMPARE(m_fixture->revealer.calls.value(0), "open:" + QDir::toNativeSeparators(stOut.path()));

    // Another type keeps the names and their numbers.
    fnChooseType(EmCreateType::Txt);
    startAndWait();
    QCOMPARE(entriesOf(stOut.path()), (QStringList{"new1", "new1.txt", "new2", "new2.txt", "new3", "new3.txt"}));
    QVERIFY(TestFiles::read(QDir(stOut.path()).filePath("new3.txt")).isEmpty());

    // Every folder is there already: nothing is made and the failure dialog says so.
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQDlgRunResult *>(lpWidget))
            lpWidget->close();
    }
    fnChooseType(EmCreateType::Folder);
    startAndWait();
    // The three folders and three text files of the first two runs, with nothing added or taken
    // away.
    QCOMPARE(entriesOf(stOut.path()).size(), 6);
    QCOMPARE(statuses(), (QList<int>{StatusFailure, StatusFailure, StatusFailure}));
    QVERIFY(shownResult<CQDlgFail>());
    shot(QStringLiteral("create_failed"));

    // A PDF is made from a template only: without one nothing starts.
    fnChooseType(EmCreateType::Pdf);
    // An unchanged run id is the proof that the click was turned down before a run began, and not
    // that one ran and failed.
    const quint32 nRunId = createFileParam().runId;
    clickStart();
    QVERIFY(!window()->createProgress()->isRunning());
    QCOMPARE(toastLines(), QStringList{QString::fromUtf8("请导入模板文件")});
    QCOMPARE(createFileParam().runId, nRunId);
}

VELMO_FORM_TEST_MAIN(TestFlows)
#include "tst_flows_gui.moc"
