/*
 * Runs the real window through closing and reopening, and checks what the settings file, the
 * operation records and the context-menu marker hold afterwards. The fixture opens a window when
 * it is made; closeWindow() saves the settings and openWindow() reads them, so a test that plants
 * its own keys does so between the two. The operation records and the common switches are reached
 * through global functions and outlive a window, which is why some tests change or check them
 * while none is open. Work done by background threads is awaited with the QTRY macros.
 */
#include "CQDlgCommonSetting.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RuleFile.h"
#include "SettingsValues.h"
#include "platform/documents/CXlsxBook.h"
#include "platform/documents/ExcelBooks.h"
#include "support/FormTestSupport.h"
#include "support/SheetFixtures.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/BusinessTypeRows.h"
#include "support/WorkerTestSupport.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTextEdit>
#include <QtTest>

// The settings file of the real window across restarts, and the common
// settings dialog with the context-menu marker. The values read back one by
// one are in tst_settingsfile_gui.
class TestWindowSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Qt Test runs the slots in the order of declaration, so this one meets the global records
    // before another test has changed them.
    void firstStart();
    void roundTrip();
    void savedRuleFileIsRead();
    void restoredWorkbookGoesWithTheWindow();
    void restartListsAnew();
    void restoredNumberPositionNamesNewFiles();
    void restoredTemplate_data();
    void restoredTemplate();
    void reloadSwitchedOff();
    void markerAtStart_data();
    void markerAtStart();
    void commonSettingsAccepted();
    void commonSettingsCancelled();
    void subFolderSwitchRefreshes_data();
    void subFolderSwitchRefreshes();
    void savedAtQuit();
    void savedOverALinkNotThroughIt();
    void notSavedIntoAFolderNotPrivate();
    void killedSaveLeftoverGoesAtStart();
};

namespace {

// An .xlsx book that counts the books alive.
class CCountedBook : public CXlsxBook
{
public:
    CCountedBook() { ++alive; }
    ~CCountedBook() override { --alive; }
    // Shared by all instances, so a test can tell whether the books read for a window have been
    // freed without holding pointers to them.
    static int alive;
};
int CCountedBook::alive = 0;

// Opens the dialog through the window and finds it among the window's children. The list is in the
// order the children were added, so the last one is the newest even if an earlier dialog still
// awaits deletion. Gives null when there is none.
CQDlgCommonSetting *openCommonSettings(CWindowFixture &f)
{
    f.window()->showCommonSettingDialog();
    const QList<CQDlgCommonSetting *> stDialogs = f.window()->findChildren<CQDlgCommonSetting *>();
    return stDialogs.isEmpty() ? nullptr : stDialogs.last();
}
}

void TestWindowSettings::initTestCase()
{
    // Qt Test calls this slot once ahead of all the others, so the watch is in place for every
    // test.
    FormTest::watchForProblems();
}

void TestWindowSettings::firstStart()
{
    CWindowFixture f;
    // A first start writes no file by itself; the keys checked further down appear only through
    // closeWindow().
    QVERIFY(!QFile::exists(f.settingsFile()));
    const OperParamStore &stStore = operParamStore();
    QVERIFY(!stStore.enterRename);
    QVERIFY(stStore.saveOperParam && stStore.autoCreateDir && stStore.autoRename && stStore.contextMenuItem);
    // The marker is the reverse of the switch: the menu item is on by default, so no marker may
    // exist.
    QVERIFY(!QFile::exists(contextMenuMarkerPath(f.settingsFile())));
    QCOMPARE(stStore.businessType, BusinessRenameFile);
    // The records start from their defaults.
    const QString szDesktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QCOMPARE(renameFileParam().saveToDir, szDesktop);
    QCOMPARE(extractDirNameParam().exportDir, szDesktop);
    QCOMPARE(createFileParam().createDir, szDesktop);
    QCOMPARE(renameFileParam().ruleFlags, RuleFlags(EmRuleFlag::NameNumbering));
    QCOMPARE(renameFileParam().name.numCurrent, kNoNumber);
    QCOMPARE(extractFileNameParam().exportFormat, EmExportFormat::Excel);
    QCOMPARE(createFileParam().createType, EmCreateType::Folder);
    QCOMPARE(createFileParam().createExtensions.value(EmCreateType::Ppt), QStringLiteral("pptx"));
    QVERIFY(createFileParam().ruleFlags.testFlag(EmRuleFlag::NameRule));
    QCOMPARE(createFileParam().name.ruleKind, EmRuleKind::NewText);
    QCOMPARE(createFileParam().name.newText, QStringLiteral("new file"));

    // At the end every key is written: 5 common switches and 64 operation keys.
    f.closeWindow();
    QSettings stSettings(f.settingsFile(), QSettings::IniFormat);
    // An exact count, so a key added to or dropped from the saved set fails here until the number
    // is adjusted.
    QCOMPARE(stSettings.allKeys().size(), 69);
    QCOMPARE(stSettings.value("enterrename").toString(), QStringLiteral("0"));
    QCOMPARE(stSettings.value("contextmenuitem").toString(), QStringLiteral("1"));
    QCOMPARE(stSettings.value("lsetting").toInt(), 1);
    QCOMPARE(stSettings.value("createsetting").toInt(), 5);
    QCOMPARE(stSettings.value("num").toInt(), 1);
    QVERIFY(stSettings.contains("renamefilerulefile1selectedsheet"));
    QVERIFY(stSettings.contains("extracdirtoutdir"));
}

void TestWindowSettings::roundTrip()
{
    CWindowFixture f;
    const QString szFolder = f.home() + QStringLiteral("/输出 目录");
    // Clicking the page button also sets the business type, which is read back as BusinessFileTime
    // after the restart.
    f.widget<QAbstractButton>("btnPageChangeFileAttr")->click();
    f.widget<QAbstractButton>("btnRenameSettingDelete")->click();
    f.widget<QAbstractButton>("btnCreateFileSettingCustom")->click();
    f.widget<QTextEdit>("editBaseNameNew")->setPlainText(QStringLiteral("新名字"));
    f.widget<QComboBox>("comboBaseNameWordCaseSwitch")->setCurrentIndex(2);
    f.widget<QCheckBox>("checkSeqNum")->setChecked(false);
    f.widget<QCheckBox>("checkExtractFilePath")->setChecked(true);
    f.widget<QAbstractButton>("radioSeqNumPosEnd")->setChecked(true);
    f.widget<QAbstractButton>("radioExtNameReplace")->setChecked(true);
    f.widget<QAbstractButton>("radioBaseNameDeleteByPos")->setChecked(true);
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(42);
    f.widget<QSpinBox>("spinCreateFileNum")->setValue(12);
    // The literal %1 has to come back as typed, neither filled in as a placeholder nor changed by
    // the way the file encodes percent signs.
    f.widget<QLineEdit>("editExtNameSearch")->setText(QStringLiteral("a%1b"));
    f.widget<QLineEdit>("editExtractOutputFileName")->setText(QStringLiteral("名单"));
    {
        // The lock covers just the three writes and is released at the closing brace, ahead of the
        // save in closeWindow().
        const CRecordLock lock(renameDirParam());
        renameDirParam().saveAsType = EmSaveAsType::Copy;
        renameDirParam().saveToDir = szFolder;
        renameDirParam().ruleFileType = EmRuleType::ByMatch;
    }
    // Only the folder-name record gets this path. The file-name record must still show the desktop
    // at the end, which proves that the two export folders have keys of their own.
    extractDirNameParam().exportDir = szFolder + "/6";
    operParamStore().enterRename = true;
    operParamStore().contextMenuItem = false;

    f.closeWindow();
    // Whatever the records held at the start of the next run, the file brings them back.
    renameDirParam().saveAsType = EmSaveAsType::InPlace;
    renameDirParam().ruleFileType = EmRuleType::ByOrder;
    f.openWindow();

    QCOMPARE(operParamStore().businessType, BusinessFileTime);
    QVERIFY(f.widget<QAbstractButton>("btnPageChangeFileAttr")->isChecked());
    QVERIFY(f.widget<QAbstractButton>("btnRenameSettingDelete")->isChecked());
    QVERIFY(f.widget<QAbstractButton>("btnCreateFileSettingCustom")->isChecked());
    QCOMPARE(f.widget<QTextEdit>("editBaseNameNew")->toPlainText(), QStringLiteral("新名字"));
    QCOMPARE(f.widget<QComboBox>("comboBaseNameWordCaseSwitch")->currentIndex(), 2);
    QVERIFY(!f.widget<QCheckBox>("checkSeqNum")->isChecked());
    QVERIFY(f.widget<QCheckBox>("checkExtractFilePath")->isChecked());
    QVERIFY(f.widget<QAbstractButton>("radioSeqNumPosEnd")->isChecked());
    QVERIFY(f.widget<QAbstractButton>("radioExtNameReplace")->isChecked());
    QVERIFY(f.widget<QAbstractButton>("radioBaseNameDeleteByPos")->isChecked());
    QCOMPARE(f.widget<QSpinBox>("spinSeqNumStart")->value(), 42);
    QCOMPARE(f.widget<QSpinBox>("spinCreateFileNum")->value(), 12);
    QCOMPARE(f.widget<QLineEdit>("editExtNameSearch")->text(), QStringLiteral("a%1b"));
    QCOMPARE(f.widget<QLineEdit>("editExtractOutputFileName")->text(), QStringLiteral("名单"));
    QCOMPARE(renameDirParam().saveAsType, EmSaveAsType::Copy);
    QCOMPARE(renameDirParam().saveToDir, szFolder);
    QCOMPARE(renameDirParam().ruleFileType, EmRuleType::ByMatch);
    QCOMPARE(extractDirNameParam().exportDir, szFolder + "/6");
    QCOMPARE(extractFileNameParam().exportDir, QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    QVERIFY(operParamStore().enterRename);
    QVERIFY(!operParamStore().contextMenuItem);
    // Nobody made the marker by hand: switching the menu item off in the store was enough for it
    // to exist after the restart.
    QVERIFY(QFile::exists(contextMenuMarkerPath(f.settingsFile())));
}

void TestWindowSettings::savedRuleFileIsRead()
{
    CWindowFixture f;
    const QString szBook = f.home() + QStringLiteral("/规则.xlsx");
    // The sheets differ in length, one row against three, so the row count checked below shows
    // which sheet was read.
    QVERIFY(SheetFixtures::writeXlsx(szBook, {SheetFixtures::rows("first", {{"a"}}),
                                              SheetFixtures::rows("names", {{"x1"}, {"x2"}, {"x3"}})}));
    f.closeWindow();
    // Written while no window is open, since closing saves the settings and opening reads them.
    // The 0 at the end of the key stands for the ByOrder rule file.
    writeSettingsKeys(f.settingsFile(), {{"renamedirrulefile0", szBook}, {"renamedirrulefile0selectedsheet", "names"}});
    f.openWindow();
    OperParam &stRecord = renameDirParam();
    // Declared after the fixture and therefore destroyed before it: the record is no longer locked
    // when the fixture goes.
    const CRecordLock lock(stRecord);
    QCOMPARE(stRecord.ruleFilePaths.value(EmRuleType::ByOrder), szBook);
    QCOMPARE(stRecord.ruleFileSheets.value(EmRuleType::ByOrder), QStringLiteral("names"));
    QCOMPARE(stRecord.ruleFileRows.value(EmRuleType::ByOrder).size(), 3);
    QVERIFY(stRecord.ruleFileBooks.value(EmRuleType::ByOrder));
    // Only that one: the other rule files stay unread.
    QVERIFY(renameFileParam().ruleFilePaths.isEmpty());
}

void TestWindowSettings::restoredWorkbookGoesWithTheWindow()
{
    CWindowFixture f;
    const QString szBook = f.home() + QStringLiteral("/rules.xlsx");
    QVERIFY(SheetFixtures::writeXlsx(szBook, {SheetFixtures::rows("Sheet1", {{"x1"}, {"x2"}})}));
    f.closeWindow();
    writeSettingsKeys(f.settingsFile(), {{"renamefilerulefile0", szBook}, {"createrulefile0", szBook}});
    ExcelBooks::setXmlBookMaker([] { return new CCountedBook; });
    // The guard resets the maker however the test ends, also when a failed QVERIFY returns early.
    const auto stRealMaker = qScopeGuard([] { ExcelBooks::setXmlBookMaker(nullptr); });
    f.openWindow();
    // Both keys name the same workbook, but each record gets a book object of its own: two alive,
    // not one shared.
    QCOMPARE(CCountedBook::alive, 2);
    // A workbook read in place of a restored one frees it.
    QStandardItemModel stErrors;
    // Reads the workbook again into the creation record. The count must stay at 2: a third would
    // mean that the book held before was not freed.
    QVERIFY(parseRuleFileSync(szBook, QString(), EmRuleType::ByOrder, &stErrors, &createFileParam()));
    QCOMPARE(CCountedBook::alive, 2);

    f.closeWindow();
    QCOMPARE(CCountedBook::alive, 0);
    // The records outlive the window, so they must have dropped their books and rows when it
    // closed. Each lock ends with its turn of the loop, so the two records are not locked at once.
    OperParam *stRecords[] = {&renameFileParam(), &createFileParam()};
    for (OperParam *lpRecord : stRecords) {
        const CRecordLock lock(*lpRecord);
        QVERIFY(lpRecord->ruleFileBooks.isEmpty());
        QVERIFY(lpRecord->ruleFileRows.isEmpty());
    }
    // The next start reads them again.
    f.openWindow();
    QVERIFY(renameFileParam().ruleFileBooks.value(EmRuleType::ByOrder));
    QCOMPARE(renameFileParam().ruleFilePaths.value(EmRuleType::ByOrder), szBook);
}

void TestWindowSettings::restartListsAnew()
{
    CWindowFixture f;
    QTemporaryDir stDir;
    const QStringList stPaths = {stDir.filePath("a.txt"), stDir.filePath("b.txt"), stDir.filePath("c.txt")};
    for (const QString &szPath : stPaths)
        TestFiles::write(szPath, "x");
    // Lists the first two files only. The third is kept for the second window, where a count of 1
    // shows that the earlier entries did not come back.
    f.window()->addPaths(stPaths.mid(0, 2), false, false);
    QTRY_COMPARE(f.window()->fileModel(BusinessRenameFile)->rowCount(), 2);
    f.closeWindow();
    f.openWindow();
    // The entries went with the window that listed them.
    QVERIFY(renameFileParam().files.isEmpty());
    f.window()->addPaths(stPaths.mid(2), false, false);
    // The record and the table model are awaited one after the other, as the entry need not reach
    // both at the same moment.
    QTRY_COMPARE(WorkerTestSupport::listedCount(renameFileParam()), 1);
    QTRY_COMPARE(WorkerTestSupport::modelPaths(*f.window()->fileModel(BusinessRenameFile)), stPaths.mid(2));
}

void TestWindowSettings::restoredNumberPositionNamesNewFiles()
{
    CWindowFixture f;
    f.closeWindow();
    // That key alone: no other handler fired by the load collects the numbering.
    QVERIFY(QFile::remove(f.settingsFile()));
    // The value 2 selects the "end" radio button, so the first file, a.txt, must become a1.txt,
    // with the number between base name and extension.
    writeSettingsKeys(f.settingsFile(), {{"numpos", 2}});
    f.openWindow();
    QVERIFY(f.widget<QAbstractButton>("radioSeqNumPosEnd")->isChecked());
    QTemporaryDir stDir;
    const QStringList stPaths = {stDir.filePath("a.txt"), stDir.filePath("b.txt")};
    for (const QString &szPath : stPaths)
        TestFiles::write(szPath, "x");
    f.window()->addPaths(stPaths, false, false);
    // The restored position took effect: the number follows the name.
    QTRY_COMPARE(WorkerTestSupport::columnTexts(*f.window()->proxyModel(BusinessRenameFile),
                                                FileTableLayout::Rename::NewName),
                 (QStringList{"a1.txt", "b2.txt"}));
}

void TestWindowSettings::restoredTemplate_data()
{
    QTest::addColumn<int>("page");
    // The stored page decides when the creation page is first shown: during the load, or later by
    // a click. The template has to arrive either way.
    QTest::newRow("creation page restored") << int(BusinessCreateFile);
    QTest::newRow("creation page opened later") << int(BusinessRenameFile);
}

void TestWindowSettings::restoredTemplate()
{
    QFETCH(int, page);
    CWindowFixture f;
    const QString szTemplate = f.home() + QStringLiteral("/模板 文档.docx");
    TestFiles::write(szTemplate, "x");
    f.closeWindow();
    // Only the keys of the creation page; the template is read after the create
    // type, whose handler sets the record's create type. Index 1 of the
    // create-type combo is Word.
    QVERIFY(QFile::remove(f.settingsFile()));
    writeSettingsKeys(f.settingsFile(), {{"lsetting", page},
                                 {"createname", "报告"},
                                 {"createtype", 1},
                                 {"createtmp", szTemplate},
                                 {"createnum", 3},
                                 {"createsetting", 1}});
    f.openWindow();
    // Needed only in the second row, where the window came up on the renaming page.
    if (businessTypeOf(page) != BusinessCreateFile)
        f.widget<QAbstractButton>("btnPageCreateFile")->click();
    {
        CreateOperParam &stRecord = createFileParam();
        const CRecordLock lock(stRecord);
        QCOMPARE(stRecord.createType, EmCreateType::Word);
        QCOMPARE(stRecord.createTemplates.value(EmCreateType::Word), szTemplate);
        QCOMPARE(stRecord.createExtensions.value(EmCreateType::Word), QStringLiteral("docx"));
    }
    // The panel shows the template, and the rows to be made take its extension.
    QCOMPARE(f.widget<QLabel>("labelCreateFileOutputTemplateFile")->toolTip(), QDir::toNativeSeparators(szTemplate));
    const QStringList stNames =
        WorkerTestSupport::columnTexts(*f.window()->fileModel(BusinessCreateFile), FileTableLayout::Create::Name);
    QCOMPARE(stNames.size(), 3);
    // The count of 3 comes from the createnum key. The names are tested by their parts, which
    // leaves room for whatever else the rules put between "报告" and ".docx".
    for (const QString &szName : stNames)
        QVERIFY2(szName.contains(QStringLiteral("报告")) && szName.endsWith(QStringLiteral(".docx")),
                 qPrintable(szName));
}

void TestWindowSettings::reloadSwitchedOff()
{
    CWindowFixture f;
    f.closeWindow();
    // With saveoperparam at 0 the other three keys must be ignored: the start number stays 1
    // instead of 77, the name stays empty and page 5 is not opened. The switch itself is still
    // read.
    writeSettingsKeys(f.settingsFile(), {{"saveoperparam", "0"}, {"numstart", "77"}, {"namenew", "kept"}, {"lsetting", "5"}});
    f.openWindow();
    QVERIFY(!operParamStore().saveOperParam);
    QCOMPARE(f.widget<QSpinBox>("spinSeqNumStart")->value(), 1);
    QVERIFY(f.widget<QTextEdit>("editBaseNameNew")->toPlainText().isEmpty());
    QCOMPARE(operParamStore().businessType, BusinessRenameFile);
    // Still written at the end.
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(8);
    f.closeWindow();
    // Each check opens the file anew after the window has closed. The 8 replaces the planted 77,
    // so the switch stops the reading of the values, not their saving.
    QCOMPARE(QSettings(f.settingsFile(), QSettings::IniFormat).value("numstart").toInt(), 8);
    QCOMPARE(QSettings(f.settingsFile(), QSettings::IniFormat).value("saveoperparam").toInt(), 0);
}

void TestWindowSettings::markerAtStart_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("markerBefore");
    QTest::addColumn<bool>("markerAfter");
    // The marker must end up matching the stored switch whatever was there before. The remaining
    // combination, on with no marker, is what firstStart() sees.
    QTest::newRow("off: made") << "0" << false << true;
    QTest::newRow("off: kept") << "0" << true << true;
    QTest::newRow("on: deleted") << "1" << true << false;
}

void TestWindowSettings::markerAtStart()
{
    QFETCH(QString, stored);
    QFETCH(bool, markerBefore);
    QFETCH(bool, markerAfter);
    CWindowFixture f;
    f.closeWindow();
    writeSettingsKeys(f.settingsFile(), {{"contextmenuitem", stored}});
    const QString szMarker = contextMenuMarkerPath(f.settingsFile());
    // The windows opened so far may or may not have left a marker. Removing it first, with the
    // result ignored, gives each row a known start.
    QFile::remove(szMarker);
    if (markerBefore) {
        // Opening for writing creates an empty file; the object closes it at the end of the block,
        // before the window looks for it.
        QFile stMarker(szMarker);
        QVERIFY(stMarker.open(QIODevice::WriteOnly));
    }
    f.openWindow();
    QCOMPARE(QFile::exists(szMarker), markerAfter);
    // The marker says all by existing, so it must have no content, including one that was there
    // before the start.
    if (markerAfter)
        QCOMPARE(QFileInfo(szMarker).size(), 0);
}

void TestWindowSettings::commonSettingsAccepted()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    CQDlgCommonSetting *lpDialog = openCommonSettings(f);
    QVERIFY(lpDialog);
    QVERIFY(lpDialog->isVisible());
    // Since the dialog is not modal, the call that shows it returns and the test can go on to work
    // its boxes.
    QVERIFY(!lpDialog->isModal());
    QVERIFY(!lpDialog->findChild<QCheckBox *>("checkEnterRename")->isChecked());
    QVERIFY(lpDialog->findChild<QCheckBox *>("checkSolveNameClash")->isChecked());
    // This box is the reverse of the stored switch: checked means contextMenuItem is false.
    QVERIFY(!lpDialog->findChild<QCheckBox *>("checkHideContextMenuItem")->isChecked());
    lpDialog->findChild<QCheckBox *>("checkEnterRename")->setChecked(true);
    lpDialog->findChild<QCheckBox *>("checkSolveNameClash")->setChecked(false);
    lpDialog->findChild<QCheckBox *>("checkHideContextMenuItem")->setChecked(true);
    QPointer<CQDlgCommonSetting> lpGuard = lpDialog;
    lpDialog->findChild<QPushButton *>("btnOk")->click();
    QVERIFY(operParamStore().enterRename);
    QVERIFY(!operParamStore().autoRename);
    QVERIFY(!operParamStore().contextMenuItem);
    const QString szMarker = contextMenuMarkerPath(f.settingsFile());
    QVERIFY(QFile::exists(szMarker));
    // Written at once, not only when the window goes.
    QCOMPARE(QSettings(f.settingsFile(), QSettings::IniFormat).value("enterrename").toInt(), 1);
    // The dialog deletes itself some time after it closes, so the guarded pointer is awaited
    // rather than checked at once.
    QTRY_VERIFY(!lpGuard);

    // Accepting without a change still puts the marker back.
    QVERIFY(QFile::remove(szMarker));
    // The new dialog takes its boxes from the store, so the hide box is already checked. Pressing
    // OK must act on the marker even though no value differs.
    lpDialog = openCommonSettings(f);
    QVERIFY(lpDialog->findChild<QCheckBox *>("checkHideContextMenuItem")->isChecked());
    lpDialog->findChild<QPushButton *>("btnOk")->click();
    QVERIFY(QFile::exists(szMarker));
}

void TestWindowSettings::commonSettingsCancelled()
{
    CWindowFixture f;
    QVERIFY(f.showAt());
    CQDlgCommonSetting *lpDialog = openCommonSettings(f);
    QVERIFY(lpDialog);
    lpDialog->findChild<QCheckBox *>("checkSaveOperParam")->setChecked(false);
    lpDialog->findChild<QCheckBox *>("checkHideContextMenuItem")->setChecked(true);
    QPointer<CQDlgCommonSetting> lpGuard = lpDialog;
    // Cancel must discard both boxes: no store value changes, no marker appears and no settings
    // file is written, which on a first start would otherwise exist only after closing or OK.
    lpDialog->findChild<QPushButton *>("btnCancel")->click();
    QVERIFY(operParamStore().saveOperParam);
    QVERIFY(operParamStore().contextMenuItem);
    QVERIFY(!QFile::exists(contextMenuMarkerPath(f.settingsFile())));
    QVERIFY(!QFile::exists(f.settingsFile()));
    QTRY_VERIFY(!lpGuard);
}

void TestWindowSettings::subFolderSwitchRefreshes_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("refreshed");
    // Type 1 shows the target folder label and must update it; type 3 must leave the label as it
    // was, even though the switch itself is stored.
    QTest::newRow("rename files") << 1 << true;
    QTest::newRow("file times") << 3 << false;
}

void TestWindowSettings::subFolderSwitchRefreshes()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(bool, refreshed);
    CWindowFixture f;
    QVERIFY(f.showAt());
    auto *lpLabel = f.widget<QLabel>("labelSaveToDir");
    const QString szSubFolder = QDir::separator() + QStringLiteral("Tolvane");
    // The switch to create a sub-folder is on by default, so the tooltip starts out with the
    // sub-folder at its end.
    QVERIFY(lpLabel->toolTip().endsWith(szSubFolder));
    operParamStore().businessType = type;
    // The business type current when the dialog opened decides what is refreshed.
    CQDlgCommonSetting *lpDialog = openCommonSettings(f);
    // Changed behind the open dialog on purpose: if the type were looked up only on OK, the "file
    // times" row would refresh the label too and fail.
    operParamStore().businessType = BusinessRenameFile;
    lpDialog->findChild<QCheckBox *>("checkAutoCreateDir")->setChecked(false);
    lpDialog->findChild<QPushButton *>("btnOk")->click();
    QVERIFY(!operParamStore().autoCreateDir);
    // Refreshed means that the sub-folder has gone from the end of the tooltip.
    QCOMPARE(!lpLabel->toolTip().endsWith(szSubFolder), refreshed);
}

void TestWindowSettings::savedAtQuit()
{
    CWindowFixture f;
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(31);
    operParamStore().autoRename = false;
    // The signal is private to QCoreApplication and cannot be emitted from here, but it can be
    // invoked by name. The direct connection makes this call return only after the signal has been
    // sent, and the window is still open when the file is checked.
    QVERIFY(QMetaObject::invokeMethod(qApp, "aboutToQuit", Qt::DirectConnection));
    const QSettings stSettings(f.settingsFile(), QSettings::IniFormat);
    QCOMPARE(stSettings.value("numstart").toInt(), 31);
    QCOMPARE(stSettings.value("autorename").toInt(), 0);
}

namespace {
// An unreadable file gives a text of its own, so it cannot pass for an empty one in a comparison.
QByteArray contentOf(const QString &szFile)
{
    QFile file(szFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}
}

// A settings file that is a link (made by hand, or planted) is neither read
// nor written through: it is set aside, and the saved file takes its place;
// what the link pointed to stays as it was.
void TestWindowSettings::savedOverALinkNotThroughIt()
{
    CWindowFixture f;
    f.closeWindow();
    const QString szTarget = f.home() + QStringLiteral("/elsewhere.ini");
    // The two keys give away a read or write through the link: 5 would show up in the spin box,
    // and "theirs" would turn up in the saved file.
    writeSettingsKeys(szTarget, {{"numstart", "5"}, {"theirs", "kept"}});
    const QByteArray stTargetBefore = contentOf(szTarget);
    // QFile::link() does not replace an existing file, so the saved settings have to go first.
    QVERIFY(QFile::remove(f.settingsFile()));
    QVERIFY(QFile::link(szTarget, f.settingsFile()));
    f.openWindow();
    // Not read: the link is set aside, and the window starts from its defaults.
    QCOMPARE(f.widget<QSpinBox>("spinSeqNumStart")->value(), 1);
    const QString szFolder = QFileInfo(f.settingsFile()).absolutePath();
    const QStringList stAside = QDir(szFolder).entryList({"custom.ini.set-aside-*"}, QDir::AllEntries | QDir::System);
    QCOMPARE(stAside.size(), 1);
    // What was set aside is the link itself under a new name, still pointing to its target, not a
    // copy of the content.
    QCOMPARE(QFileInfo(szFolder + '/' + stAside[0]).symLinkTarget(), szTarget);
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(42);
    f.closeWindow();
    QCOMPARE(contentOf(szTarget), stTargetBefore);
    const QFileInfo stSaved(f.settingsFile());
    QVERIFY(!stSaved.isSymLink());
    QVERIFY(stSaved.isFile());
    const QSettings stSettings(f.settingsFile(), QSettings::IniFormat);
    QCOMPARE(stSettings.value("numstart").toInt(), 42);
    QVERIFY(!stSettings.contains("theirs"));
    // Neither the group nor others may hold a read or write permission on the saved file.
    QCOMPARE(stSaved.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
    // No staging file is left beside it.
    QCOMPARE(QDir(stSaved.absolutePath()).entryList({"custom.ini*"}, QDir::Files | QDir::Hidden | QDir::System),
             QStringList({"custom.ini", stAside[0]}));
}

// A save killed halfway leaves its new file beside the settings: the next
// start removes it, and reads the settings as they were.
void TestWindowSettings::killedSaveLeftoverGoesAtStart()
{
    CWindowFixture f;
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(7);
    f.closeWindow();
    const QString szLeft = f.settingsFile() + QStringLiteral(".new-k3x9");
    // The leftover holds 9 and the settings hold 7, so the spin box shows which of the two was
    // read.
    writeSettingsKeys(szLeft, {{"numstart", "9"}});
    QFile stLeft(szLeft);
    // Dated an hour back, the file stands for a save of an earlier run and not for one still going
    // on. QFile sets the time only on an open file.
    QVERIFY(stLeft.open(QIODevice::ReadWrite)
            && stLeft.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    // Closed before the window starts, because on Windows an open handle can keep the file from
    // being deleted.
    stLeft.close();
    // The updater's record is written the same way beside it.
    const QString szRecordLeft = QFileInfo(f.settingsFile()).absolutePath() + QStringLiteral("/TarvUp.args.new-p2q7");
    QVERIFY(QFile::copy(szLeft, szRecordLeft));
    QFile stRecordLeft(szRecordLeft);
    // The copy gets its date set as well, without relying on QFile::copy() to carry it over.
    QVERIFY(stRecordLeft.open(QIODevice::ReadWrite)
            && stRecordLeft.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
    stRecordLeft.close();
    f.openWindow();
    QCOMPARE(f.widget<QSpinBox>("spinSeqNumStart")->value(), 7);
    QVERIFY(!QFileInfo::exists(szLeft));
    QVERIFY(!QFileInfo::exists(szRecordLeft));
}

// When the data folder cannot be made the user's alone (here it is a link to
// a folder elsewhere), nothing is written into it and the log says why.
void TestWindowSettings::notSavedIntoAFolderNotPrivate()
{
    CWindowFixture f;
    f.closeWindow();
    const QString szData = QFileInfo(f.settingsFile()).absolutePath();
    const QString szElsewhere = f.home() + QStringLiteral("/shared");
    // The real folder moves away and a link takes its old path, so the window finds its settings
    // path valid but leading elsewhere.
    QVERIFY(QDir().rename(szData, szElsewhere));
    QVERIFY(QFile::link(szElsewhere, szData));
    const QByteArray stBefore = contentOf(szElsewhere + "/custom.ini");
    f.openWindow();
    f.widget<QSpinBox>("spinSeqNumStart")->setValue(43);
    // Each call accounts for one message, and one that never arrives fails the test. The identical
    // pair therefore demands the warning twice, and both calls have to stand before the close that
    // brings it.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings not saved: .* cannot be made a folder of this user alone$"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Settings not saved: .* cannot be made a folder of this user alone$"));
    f.closeWindow();
    QCOMPARE(contentOf(szElsewhere + "/custom.ini"), stBefore);
    // No staging file may have been left in the foreign folder either, so the list must hold
    // custom.ini alone.
    QCOMPARE(QDir(szElsewhere).entryList({"custom.ini*"}, QDir::Files | QDir::Hidden | QDir::System),
             QStringList{"custom.ini"});
    // Removes only the link, not the folder behind it. The folder then goes back to its own path
    // before the fixture is destroyed.
    QVERIFY(QFile::remove(szData));
    QVERIFY(QDir().rename(szElsewhere, szData));
}

VELMO_FORM_TEST_MAIN(TestWindowSettings)
#include "tst_windowsettings_gui.moc"
