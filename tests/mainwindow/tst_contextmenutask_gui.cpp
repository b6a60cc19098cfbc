/*
 * Feeds commands and paths to a main window, by direct calls or by handing over the arguments of a
 * later start, and checks the page, the lists and the dialogs that result. Each test that needs a
 * window builds its own fixture. Much of the work is done in later turns of the event loop, so
 * results are awaited, while checks that nothing happened first let pending events run. The
 * settings records are reached through functions outside the window and are read and changed under
 * a lock. The reset tests fill them with values that differ from the defaults and then click the
 * reset button.
 */
#include "CQDlgCommonSetting.h"
#include "CQDlgTipSimple.h"
#include "CQFileTableView.h"
#include "CQServiceMgr.h"
#include "CommandLineArgParser.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RightMenuTask.h"
#include "RuleFile.h"
#include "myToolTips.h"
#include "support/HandOverSending.h"
#include "support/RowStoreRows.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

namespace {
// A folder "trip" with a file and a sub-folder holding another; empty on failure.
QString makeTrip(const QTemporaryDir &stFiles)
{
    const QString szTrip = stFiles.path() + "/trip";
    // mkpath creates "trip" on the way to "day1".
    if (!QDir().mkpath(szTrip + "/day1"))
        return QString();
    // One file lies directly in the folder and one a level deeper, so a list of files gets two
    // rows and a list of folders one.
    for (const QString &szFile : {szTrip + "/a.jpg", szTrip + "/day1/b.jpg"}) {
        QFile stFile(szFile);
        // Opening for writing is enough to create the empty file.
        if (!stFile.open(QIODevice::WriteOnly))
            return QString();
    }
    return szTrip;
}
}

// Context-menu commands reaching the real window, the settings reset and the
// full-text tooltip of a table cell.
class TestContextMenuTask : public QObject
{
    Q_OBJECT

private slots:
    void commandFromALaterStartSwitchesThePage();
    void commandWaitsWhileBusy();
    void commandsAddThePaths();
    void plainPathsGoToTheCurrentList();
    void refusedPathsAreNamed();
    void refusalTextSaysWhy_data();
    void refusalTextSaysWhy();
    void commonSettingsWaitForTheStartUp();
    void resetInRenameType();
    void resetInCreateType();
    void cellToolTipForCutTextOnly();
};

void TestContextMenuTask::commandFromALaterStartSwitchesThePage()
{
    CWindowFixture f;
    // What a later start does: its list file in the service's temp folder and
    // one frame to the port the window published.
    const QString szTemp = CQServiceMgr::instance()->pathProvider()->path(CQServiceMgr::kProductId, "temp");
    // The command names the list without a folder, so it has to lie in this temp folder under
    // exactly the name sent below.
    QFile stList(szTemp + "/menu.txt");
    QVERIFY(stList.open(QIODevice::WriteOnly));
    stList.write(encodeRightMenuList({f.home()}));
    // Closed before sending, so that the whole list is on disk when the window reads it.
    stList.close();
    // Read only after the fixture is built, since it is the window that publishes the address.
    const CHandOverAddress stAddress = readHandOverAddress();
    QVERIFY(stAddress.isValid());
    QCOMPARE(sendWhileServing(stAddress, {"/usr/bin/Velmo", "-rightmenu!cmd+16!filelist+menu.txt"}),
             EmHandOverResult::Taken);
    // Command 16 is the one that selects this page.
    QTRY_VERIFY(f.widget<QPushButton>("btnPageChangeDirAttr")->isChecked());
    // The receiver removes the list file once it has taken it.
    QVERIFY(!stList.exists());
    // Commands of no page change nothing.
    f.window()->rightMenuTask(128, {f.home()});
    // Gives a queued reaction the chance to run; without it the check below could pass too early.
    QCoreApplication::processEvents();
    QVERIFY(f.widget<QPushButton>("btnPageChangeDirAttr")->isChecked());
}

void TestContextMenuTask::commandWaitsWhileBusy()
{
    CWindowFixture f;
    auto *lpFolders = f.widget<QPushButton>("btnPageDirRename");
    // Marks the window as busy until leave() is called; a command arriving in between is held
    // back.
    f.window()->busy()->enter();
    f.window()->rightMenuTask(8, {f.home()});
    // Events run while the window is still busy, so an unchecked button shows that the command
    // waits and is not merely queued for the next turn.
    QCoreApplication::processEvents();
    QVERIFY(!lpFolders->isChecked());
    f.window()->busy()->leave();
    // The command was kept, not dropped: it takes effect after leave() without being sent again.
    QTRY_VERIFY(lpFolders->isChecked());
}

void TestContextMenuTask::commandsAddThePaths()
{
    CWindowFixture f;
    QTemporaryDir stFiles;
    const QString szTrip = makeTrip(stFiles);
    QVERIFY(!szTrip.isEmpty());
    // The file types take every file below a folder.
    f.window()->rightMenuTask(1, {szTrip});
    // The two rows are trip/a.jpg and trip/day1/b.jpg.
    QTRY_COMPARE(f.window()->fileModel(BusinessRenameFile)->rowCount(), 2);
    // The folder types take the folder itself, as one row.
    f.window()->rightMenuTask(8, {szTrip});
    QTRY_VERIFY(f.widget<QPushButton>("btnPageDirRename")->isChecked());
    CQFileRowStore *lpFolders = f.window()->fileModel(BusinessRenameDir);
    QTRY_COMPARE(lpFolders->rowCount(), 1);
    // The first column shows the folder's name without its path.
    QCOMPARE(lpFolders->text(0, 0), QStringLiteral("trip"));
}

void TestContextMenuTask::plainPathsGoToTheCurrentList()
{
    QTemporaryDir stFiles;
    const QString szTrip = makeTrip(stFiles);
    QVERIFY(!szTrip.isEmpty());
    // A first start with a folder, as "Open with" starts it: the files below it
    // are listed for renaming.
    keepStartArguments({"/usr/bin/Velmo", szTrip});
    // The arguments have to be kept before the window is built, since its start-up takes the paths
    // from them.
    CWindowFixture f;
    // Cleared again so that a window built by a later test does not start with this folder.
    keepStartArguments({});
    QTRY_COMPARE(f.window()->fileModel(BusinessRenameFile)->rowCount(), 2);
    // A later start's path goes to the list of the current task: on a folder
    // page the folder itself.
    f.widget<QPushButton>("btnPageDirRename")->click();
    QCOMPARE(sendWhileServing(readHandOverAddress(), {"/usr/bin/Velmo", szTrip}), EmHandOverResult::Taken);
    CQFileRowStore *lpFolders = f.window()->fileModel(BusinessRenameDir);
    QTRY_COMPARE(lpFolders->rowCount(), 1);
    QCOMPARE(lpFolders->text(0, 0), QStringLiteral("trip"));
    // The second start added nothing to the file list, which still holds the two rows from the
    // first.
    QCOMPARE(f.window()->fileModel(BusinessRenameFile)->rowCount(), 2);
}

// A later start naming a path where nothing is: the start only hears how
// many were refused; the window names the path and says why, and lists the rest.
void TestContextMenuTask::refusedPathsAreNamed()
{
    QTemporaryDir stFiles;
    const QString szTrip = makeTrip(stFiles);
    QVERIFY(!szTrip.isEmpty());
    CWindowFixture f;
    // The blank and the Chinese characters have to reach the window's message unchanged.
    const QString szGone = stFiles.path() + QString::fromUtf8("/不在 这里.txt");
    CHandOverCounts stCounts;
    // One path exists and one does not, so the answer is PartlyTaken and the count of refused
    // paths is 1.
    QCOMPARE(sendWhileServing(readHandOverAddress(), {"/usr/bin/Velmo", szTrip + "/a.jpg", szGone}, 10000, &stCounts),
             EmHandOverResult::PartlyTaken);
    QCOMPARE(stCounts.nRefused, 1u);
    CQDlgTipSimple *lpTip = nullptr;
    // The tip appears some time after the answer, so it is looked up anew in each round of the
    // wait.
    QTRY_VERIFY((lpTip = f.window()->findChild<CQDlgTipSimple *>("handOverRefusedTip")) && lpTip->isVisible());
    const QString szText = lpTip->findChild<QLabel *>("uiTip")->text();
    QVERIFY2(szText.startsWith(CFramelessWindow::tr("Cannot add files: nothing is at these paths:") + '\n'),
             qPrintable(szText));
    QVERIFY2(szText.contains(szGone), qPrintable(szText));
    // The missing path does not hold back the other one: a.jpg is listed.
    QTRY_COMPARE(f.window()->fileModel(BusinessRenameFile)->rowCount(), 1);
    lpTip->close();
}

void TestContextMenuTask::refusalTextSaysWhy_data()
{
    QTest::addColumn<int>("missing");
    QTest::addColumn<int>("notUnderstood");
    QTest::addColumn<int>("tooMany");
    QTest::addColumn<QStringList>("lines"); // the lines after the named paths
    QTest::newRow("one path") << 1 << 0 << 0 << QStringList();
    // A long list is cut after ten names; the count says the rest.
    QTest::newRow("twelve paths") << 12 << 0 << 0 << QStringList{"and 2 more"};
    QTest::newRow("all three causes")
        << 1 << 2 << 3
        << QStringList{"2 requests were neither files nor folders.",
                       "3 requests were not taken: too many were waiting. Open them again once these are listed."};
    // Without a missing path the heading about paths is left out as well, and the text starts with
    // the count.
    QTest::newRow("too many only")
        << 0 << 0 << 5
        << QStringList{"5 requests were not taken: too many were waiting. Open them again once these are listed."};
}

void TestContextMenuTask::refusalTextSaysWhy()
{
    QFETCH(int, missing);
    QFETCH(int, notUnderstood);
    QFETCH(int, tooMany);
    QFETCH(QStringList, lines);
    CHandOverRefusal stRefusal;
    for (int i = 0; i < missing; ++i)
        stRefusal.stMissing << QStringLiteral("/gone/%1.txt").arg(i);
    stRefusal.nNotUnderstood = notUnderstood;
    stRefusal.nTooMany = tooMany;
    QStringList stExpected;
    // For twelve paths, mid(0, 10) leaves /gone/0.txt to /gone/9.txt, and the remaining 12 - 10 =
    // 2 appear in the "and 2 more" line.
    if (missing > 0)
        stExpected << "Cannot add files: nothing is at these paths:" << stRefusal.stMissing.mid(0, 10);
    stExpected << lines;
    QCOMPARE(CFramelessWindow::handOverRefusalText(stRefusal).split('\n'), stExpected);
}

void TestContextMenuTask::commonSettingsWaitForTheStartUp()
{
    CWindowFixture f;
    // Each common-settings dialog as it opens, closed at once.
    QStringList stShown;
    QTimer stWatch;
    // The timer also fires inside an event loop that a dialog runs itself, so a modal dialog is
    // closed and cannot hold up the test.
    connect(&stWatch, &QTimer::timeout, this, [&] {
        for (CQDlgCommonSetting *lpDialog : f.window()->findChildren<CQDlgCommonSetting *>()) {
            // A closed dialog may remain a child of the window for a while; skipping hidden ones
            // keeps it from being counted twice.
            if (!lpDialog->isVisible())
                continue;
            stShown << lpDialog->metaObject()->className();
            lpDialog->reject();
        }
    });
    stWatch.start(10);
    // The start-up chain runs with the first turns of the event loop.
    QVERIFY(!f.window()->isStartUpFinished());
    // Sent before the start-up is finished, the request for the settings has to be remembered.
    f.window()->rightMenuTask(64, {});
    // Only the timer fills the list, so an entry here would mean that the call itself had run an
    // event loop, as a dialog opened on the spot would.
    QVERIFY(stShown.isEmpty());
    QTRY_VERIFY(f.window()->isStartUpFinished());
    QTRY_COMPARE(stShown, QStringList({"CQDlgCommonSetting"}));
    f.window()->rightMenuTask(64, {});
    // With the start-up finished, a second request opens the dialog again, and the list grows from
    // one entry to two.
    QTRY_COMPARE(stShown, QStringList({"CQDlgCommonSetting", "CQDlgCommonSetting"}));
}

void TestContextMenuTask::resetInRenameType()
{
    CWindowFixture f;
    f.widget<QPushButton>("btnRenameSettingInsert")->click();
    f.widget<QTextEdit>("editBaseNameNew")->setPlainText("holiday");
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(7);
    OperParam &stRecord = renameFileParam();
    {
        // The lock ends with this block, before the click: the reset works on the same record and
        // could be blocked by a lock still held here.
        const CRecordLock lock(stRecord);
        for (const EmRuleType emRuleType : {EmRuleType::ByOrder, EmRuleType::ByMatch}) {
            // The record takes over the workbook; the test does not release it, the reset has to.
            stRecord.ruleFileBooks[emRuleType] = createXlsBook();
            stRecord.ruleFileLibTypes[emRuleType] = EmExcelLibType::Book;
            stRecord.ruleFilePaths[emRuleType] = "/tmp/rules.xls";
        }
        stRecord.ruleFileNameIndex.insert("a", {1, 1});
    }
    f.widget<QPushButton>("btnSettingReset")->click();
    // The insert page was chosen above; the reset goes back to the custom one.
    QVERIFY(f.widget<QPushButton>("btnRenameSettingCustom")->isChecked());
    QVERIFY(f.widget<QTextEdit>("editBaseNameNew")->toPlainText().isEmpty());
    QCOMPARE(f.widget<QSpinBox>("spinSeqNumStart")->value(), 1);
    const CRecordLock lock(stRecord);
    // Both workbooks released (the sanitizers see a leak or a double free).
    QVERIFY(stRecord.ruleFileBooks.isEmpty());
    QVERIFY(stRecord.ruleFilePaths.isEmpty());
    QVERIFY(stRecord.ruleFileNameIndex.isEmpty());
}

void TestContextMenuTask::resetInCreateType()
{
    CWindowFixture f;
    f.widget<QPushButton>("btnPageCreateFile")->click();
    // The business type is set directly as well, so the reset below finds the create-file task as
    // the current one.
    operParamStore().businessType = BusinessCreateFile;
    f.widget<QPushButton>("btnCreateFileSettingCustom")->click();
    f.widget<QSpinBox>("spinCreateFileNum")->setValue(5);
    f.widget<QLineEdit>("editCreateFileOutputFileName")->setText("report");
    CreateOperParam &stRecord = createFileParam();
    {
        const CRecordLock lock(stRecord);
        stRecord.createTemplates.insert(EmCreateType::Word, "/tmp/template.docx");
        // Replaces the default "txt", so that the reset has something to restore.
        stRecord.createExtensions.insert(EmCreateType::Txt, "log");
    }
    f.widget<QPushButton>("btnSettingReset")->click();
    QVERIFY(f.widget<QPushButton>("btnCreateFileSettingImport")->isChecked());
    QCOMPARE(f.widget<QSpinBox>("spinCreateFileNum")->value(), 1);
    QCOMPARE(f.widget<QLineEdit>("editCreateFileOutputFileName")->text(), CFramelessWindow::tr("new file"));
    const CRecordLock lock(stRecord);
    QVERIFY(stRecord.createTemplates.isEmpty());
    // The extensions are filled with their defaults, not just cleared: value() on an emptied map
    // would give an empty string.
    QCOMPARE(stRecord.createExtensions.value(EmCreateType::Txt), QString("txt"));
    QCOMPARE(stRecord.createExtensions.value(EmCreateType::Word), QString("docx"));
    QCOMPARE(stRecord.createDir, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
}

namespace {
// Hidden tooltips are passed over; null means that none is on show.
myToolTips *shownTip(QWidget *lpWindow)
{
    for (myToolTips *lpTip : lpWindow->findChildren<myToolTips *>()) {
        if (lpTip->isVisible())
            return lpTip;
    }
    return nullptr;
}

// The window's hover timer, the one running with the tooltip's delay.
QTimer *hoverTimer(QWidget *lpWindow)
{
    QTimer *lpFound = nullptr;
    // Only timers directly below the window count; those of widgets inside it may run with the
    // same interval.
    for (QTimer *lpTimer : lpWindow->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly)) {
        if (lpTimer->isActive() && lpTimer->interval() == 2000) {
            // With two candidates the right one cannot be told, so null is returned and the
            // caller's check fails.
            if (lpFound)
                return nullptr;
            lpFound = lpTimer;
        }
    }
    return lpFound;
}
}

void TestContextMenuTask::cellToolTipForCutTextOnly()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    operParamStore().businessType = BusinessRenameFile;
    CQFileRowStore *lpModel = f.window()->currentFileModel();
    CQFileTableView *lpView = f.window()->currentFileView();
    // 30 x 10 characters and the 4 of ".txt" make 304, more than the 256 a tooltip shows.
    const QString szLong = QString("long-name-").repeated(30) + ".txt";
    for (const QString &szName : {QString("a.txt"), szLong}) {
        QVector<RowStoreRows::CTestCell> stRow;
        for (int i = 0; i < FileTableLayout::columnCount(BusinessRenameFile); ++i)
            stRow.append(RowStoreRows::CTestCell(i == FileTableLayout::Rename::OldName ? szName : QString()));
        RowStoreRows::appendRow(*lpModel, stRow);
    }
    // The table's page of the file list, as adding files would show it.
    auto *lpStack = f.widget<QStackedWidget>("divFileList");
    // Climbs from the table to the ancestor lying directly in the stack, because setCurrentWidget
    // accepts only the stack's own pages. Null means that the table is not in the stack.
    QWidget *lpPage = lpView;
    while (lpPage && lpPage->parentWidget() != lpStack)
        lpPage = lpPage->parentWidget();
    QVERIFY(lpPage);
    lpStack->setCurrentWidget(lpPage);
    myToolTips *lpPopup = nullptr;
    QTRY_VERIFY(lpView->isVisible());
    for (const int nRow : {0, 1}) {
        const QModelIndex stIndex = lpView->model()->index(nRow, FileTableLayout::Rename::OldName);
        const QRect stCell = lpView->visualRect(stIndex);
        QVERIFY(stCell.isValid());
        QCursor::setPos(lpView->viewport()->mapToGlobal(stCell.center()));
        // The move goes through the window system, so the new position is awaited before the hover
        // is reported.
        QTRY_COMPARE(QCursor::pos(), lpView->viewport()->mapToGlobal(stCell.center()));
        // Called directly, so the test does not depend on the view noticing the mouse.
        f.window()->onFileViewEntered(stIndex);
        // The tooltip comes with the hover timer's first timeout, 2000 ms on.
        QTimer *lpHover = hoverTimer(f.window());
        QVERIFY(lpHover);
        // The row is told by its text, so the order of the rows does not matter.
        if (lpView->model()->index(nRow, 0).data().toString() == "a.txt") {
            // A cell that fits: that first timeout stops the timer and shows nothing.
            QTRY_VERIFY_WITH_TIMEOUT(!lpHover->isActive(), 20000);
            QVERIFY(!shownTip(f.window()));
            continue;
        }
        QTRY_VERIFY_WITH_TIMEOUT((lpPopup = shownTip(f.window())), 20000);
        const QString szShown = lpPopup->findChild<QLabel *>()->text();
        QVERIFY(szShown.contains('\n'));
        // Without its line breaks the tooltip holds the first 256 of the 304 characters.
        QCOMPARE(QString(szShown).remove('\n'), szLong.left(256));
        const QString szShots = QStringLiteral(VELMO_BIN_DIR) + "/../screenshots/window";
        QDir().mkpath(szShots);
        // Joins the tooltip with the pixel under the cursor and adds a margin, so the picture
        // shows where the one stands to the other.
        const QRect stArea = lpPopup->frameGeometry().united(QRect(QCursor::pos(), QSize(1, 1))).adjusted(-40, -20, 40, 40);
        QGuiApplication::primaryScreen()->grabWindow(0, stArea.x(), stArea.y(), stArea.width(), stArea.height())
            .save(szShots + "/cell_tooltip.png");
    }
}

QTEST_MAIN(TestContextMenuTask)
#include "tst_contextmenutask_gui.moc"
