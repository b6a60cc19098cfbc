/*
 * Moves the rule widgets of a real main window and checks two directions: what the window's
 * collect functions store in the per-type records of operParamStore(), and what its refresh
 * functions then show. init() puts the shared window, the tables and the rules back before a row.
 * A test then calls select() for a type and setting, changes widgets or writes straight to a
 * record, and either collects and reads the record or calls refresh() and reads the widgets. The
 * records live outside the window, so what a row leaves in them stays until init() or cleanup()
 * clears it. The last test swaps in a second, translated window, so the order of the slots
 * matters.
 */
#include "AppLocale.h"
#include "CFileTable.h"
#include "NewName.h"
#include "OperParamStore.h"
#include "RuleFile.h"
#include "support/FormTestSupport.h"
#include "support/SheetFixtures.h"
#include "support/WindowFixture.h"
#include "support/WorkerTestSupport.h"
#include "support/BusinessTypeRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextEdit>
#include <QtTest>
#include <functional>

// The rule panels of the real window: what the collectors write into the
// records, and what the operation bar and the settings panel show for a
// business type, a setting type, the listed rows and a loaded rule file.
class TestWindowRulePanels : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the slots in the order they are declared here. initTestCase() and
    // cleanupTestCase() frame the whole run, init() and cleanup() frame a single data row, and a
    // slot ending in _data fills the table for the slot of the same name without that ending.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();
    void visibility_data();
    void visibility();
    void nameRule_data();
    void nameRule();
    void numberPositionBound_data();
    void numberPositionBound();
    void extensionRule_data();
    void extensionRule();
    void conversions_data();
    void conversions();
    void numberingKinds_data();
    void numberingKinds();
    void timesAndExport();
    void importedCreationCount();
    void spinBoxRange();
    void ruleFileStatus_data();
    void ruleFileStatus();
    void outputFolderLabels_data();
    void outputFolderLabels();
    void numberOnlyMode_data();
    void numberOnlyMode();
    void sectionGeometry_data();
    void sectionGeometry();
    // Has to stay the last test slot: the window texts are Chinese from here on, and a later test
    // that compares texts such as "Start renaming" would fail.
    void panelShots();

private:
    CFramelessWindow *window() const { return m_fixture->window(); }
    // The lookup goes by a name given as a string, so a widget renamed in the form is noticed when
    // the test runs, not by the compiler.
    template <typename T> T *widget(const char *szName) const { return m_fixture->requiredWidget<T>(szName); }
    // Makes emBusinessType current with the setting button nSetting checked (0: none).
    void select(EmBusinessType emBusinessType, int nSetting);
    void refresh();
    // Lists nRows files of a fresh folder in the table of emBusinessType.
    void listRows(EmBusinessType emBusinessType, int nRows);
    // Loads a one-column workbook of nRows names as the record's rule file of emRuleType.
    void loadRuleFile(OperParam &stRec, EmRuleType emRuleType, int nRows);

    // Owns the window for the whole run; panelShots() replaces it with a second one.
    std::unique_ptr<CWindowFixture> m_fixture;
    // Replaced by init() for a row. Letting go of the old QTemporaryDir deletes its folder with
    // the files in it, so no path may be carried over from one row to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

using PanelSetup = std::function<void(TestWindowRulePanels *)>;
// Columns go through Qt's meta-type system, so the function type must be declared to it before
// addColumn<PanelSetup>() and QFETCH can carry a lambda in a data row.
Q_DECLARE_METATYPE(PanelSetup)

namespace {
// Indexed by the code of the business type. Codes start at 1, so entry 0 is a null filler; code 3,
// for example, is file times and picks btnPageChangeFileAttr. The order must follow the codes.
const char *const kPageButtons[] = {nullptr,
                                    "btnPageFileRename",
                                    "btnPageDirRename",
                                    "btnPageChangeFileAttr",
                                    "btnPageChangeDirAttr",
                                    "btnPageExtractFileName",
                                    "btnPageExtractDirName",
                                    "btnPageCreateFile"};
// Indexed by the setting number of the data rows: 1 custom, 2 insert, 3 replace, 4 delete, 5
// import. 0 means no setting, and select() skips the lookup for it.
const char *const kRenameSettings[] = {nullptr,
                                       "btnRenameSettingCustom",
                                       "btnRenameSettingInsert",
                                       "btnRenameSettingReplace",
                                       "btnRenameSettingDelete",
                                       "btnRenameSettingImport"};

// Every rule of a record back to nothing, with names of 5 units (pinyin 12) listed.
void resetRules(OperParam &rec)
{
    // Held until the function returns, so all the assignments below happen under the one lock.
    const CRecordLock stLock(rec);
    rec.ruleFlags = RuleFlags();
    rec.name = NamePartRules();
    // Must follow the assignment of fresh NamePartRules, which would overwrite it.
    rec.name.numCurrent = kNoNumber;
    rec.ext = NamePartRules();
    // Planted without listing a file. The expected values in nameRule_data() and
    // numberPositionBound_data() are worked out from 5 and 12, so changing either number means
    // recalculating those rows.
    rec.longestNameLength = 5;
    rec.longestPinyinLength = 12;
}

// The widgets the operation bar and the sections always decide on.
const char *const kDecided[] = {
    "divSettingType",       "divEditBaseName",   "divBaseNameConvert", "divSeqNumSetting",  "divFileAttrSetting",
    "divExtNameSetting",    "divImportRuleFile", "divSwapBaseName",    "divExtractContent", "divCreateFileParam",
    "btnRenameTip",         "btnAddFile",        "btnAddDir",          "btnUndo",           "btnClearFileList",
    "divFileInfoListBottom"};
}

void TestWindowRulePanels::initTestCase()
{
    FormTest::watchForProblems();
    // One window for every row: init() puts it back as built.
    m_fixture = std::make_unique<CWindowFixture>();
}

// The window goes back first, then the tables and records of the types in kBusinessTypes, because
// a row may have filled a record other than the one it started with; timesAndExport(), for
// instance, writes two. select() comes last, so that a row starts on rename files with a custom
// name over cleared data.
void TestWindowRulePanels::init()
{
    m_fixture->reset();
    m_dir = std::make_unique<QTemporaryDir>();
    for (const EmBusinessType nType : kBusinessTypes) {
        WorkerTestSupport::resetTable(*operParamStore().table(nType));
        resetRules(*operParamStore().param(nType));
    }
    select(BusinessRenameFile, 1);
}

// Rule files are opened into the record and not into the window, so resetting the window would not
// release them. Qt Test calls this after a failed row too, which covers tests that return early
// from a QCOMPARE.
void TestWindowRulePanels::cleanup()
{
    // The three types for which select() can choose the import setting.
    for (EmBusinessType nType : {BusinessRenameFile, BusinessRenameDir, BusinessCreateFile})
        WorkerTestSupport::releaseRuleFiles(*operParamStore().param(nType));
}

void TestWindowRulePanels::cleanupTestCase()
{
    // After a full run this is the window built by panelShots(), not the one from initTestCase().
    m_fixture.reset();
}

// Checks the page button and also writes the type into the store, since setChecked() emits
// toggled() but not clicked(). The tests therefore don't depend on how the page buttons are
// connected. nSetting is ignored for types without setting buttons, which lets extensionRule() and
// outputFolderLabels() pass 1 for any type.
void TestWindowRulePanels::select(EmBusinessType emBusinessType, int nSetting)
{
    widget<QPushButton>(kPageButtons[codeOf(emBusinessType)])->setChecked(true);
    operParamStore().businessType = emBusinessType;
    if (nSetting && (emBusinessType == BusinessRenameFile || emBusinessType == BusinessRenameDir))
        widget<QPushButton>(kRenameSettings[nSetting])->setChecked(true);
    // Creation has two setting buttons, so 1 means custom and any other non-zero number means
    // import. The data rows use 5, the number import has for the rename types.
    if (nSetting && emBusinessType == BusinessCreateFile)
        widget<QPushButton>(nSetting == 1 ? "btnCreateFileSettingCustom" : "btnCreateFileSettingImport")
            ->setChecked(true);
}

// To be called after writing to a record or a table directly, as listRows() and loadRuleFile() do,
// and before reading a widget that depends on it.
void TestWindowRulePanels::refresh()
{
    window()->refreshOperationBar();
    window()->refreshPanels();
}

void TestWindowRulePanels::listRows(EmBusinessType emBusinessType, int nRows)
{
    // The creation table has as many rows as the panel asks for.
    if (emBusinessType == BusinessCreateFile) {
        widget<QSpinBox>("spinCreateFileNum")->setValue(nRows);
        return;
    }
    // The index keeps the paths apart: f0.txt, f1.txt and so on. Folder types get the same paths,
    // since the tests look at how many rows are listed, not at what kind of entry they are.
    for (int i = 0; i < nRows; ++i) {
        const QString szPath = m_dir->filePath(QStringLiteral("f%1.txt").arg(i));
        WorkerTestSupport::listEntry(*operParamStore().table(emBusinessType), szPath, QStringLiteral("n"));
    }
}

void TestWindowRulePanels::loadRuleFile(OperParam &stRec, EmRuleType emRuleType, int nRows)
{
    // A row has two cells, so nRows 2 gives old0, new0 and old1, new1.
    QVector<QStringList> stRows;
    for (int i = 0; i < nRows; ++i)
        stRows.append({QStringLiteral("old%1").arg(i), QStringLiteral("new%1").arg(i)});
    // The code of the rule type is part of the file name, so workbooks for both rule types can lie
    // in the same folder.
    const QString szPath = m_dir->filePath(QStringLiteral("rules%1.xlsx").arg(codeOf(emRuleType)));
    // On failure QVERIFY returns from this helper, not from the test that called it. The row is
    // marked as failed, but the caller goes on running.
    QVERIFY(SheetFixtures::writeXlsx(szPath, {SheetFixtures::rows(QStringLiteral("Sheet1"), stRows)}));
    // Receives the parser's messages and is dropped on return. The error lists that the panel
    // shows are filled by the tests themselves through ruleCheckModel().
    QStandardItemModel stErrors;
    QVERIFY(parseRuleFileSync(szPath, QString(), emRuleType, &stErrors, &stRec));
    stRec.ruleFileType = emRuleType;
}

// The shown column must name all the widgets of kDecided that are expected to be visible, since
// visibility() compares whole lists. Anything outside kDecided goes into extras.
void TestWindowRulePanels::visibility_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("extras"); // type-specific widgets: name=1 shown, name=0 hidden
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("start");

    // This piece ends with a space and szBar begins with one, so the two can be joined to other
    // names without running together. Doubled spaces would do no harm, because visibility() skips
    // empty parts.
    const QString szRenameSections = "divSettingType divEditBaseName divBaseNameConvert ";
    const QString szBar = " btnRenameTip btnUndo btnClearFileList";
    // Without rows the tip, undo and clear buttons and the bottom strip of the list are hidden,
    // and the list area shows the drop page instead of the table.
    QTest::newRow("rename files, custom, empty")
        << 1 << 1 << 0 << szRenameSections + "divSeqNumSetting divExtNameSetting btnAddFile btnAddDir"
        << ""
        << "pageDragFile"
        << "Start renaming";
    QTest::newRow("rename files, custom, rows")
        << 1 << 1 << 3
        << szRenameSections + "divSeqNumSetting divExtNameSetting btnAddFile btnAddDir divFileInfoListBottom" + szBar
        << ""
        << "pageRenameFileView"
        << "Start renaming";
    QTest::newRow("rename files, insert")
        << 1 << 2 << 3
        << szRenameSections + "divSeqNumSetting divExtNameSetting btnAddFile btnAddDir divFileInfoListBottom" + szBar
        << ""
        << "pageRenameFileView"
        << "Start renaming";
    // Replacing has no numbering section; divSwapBaseName appears in this setting alone.
    QTest::newRow("rename files, replace")
        << 1 << 3 << 3
        << szRenameSections + "divExtNameSetting divSwapBaseName btnAddFile btnAddDir divFileInfoListBottom" + szBar
        << ""
        << "pageRenameFileView"
        << "Start renaming";
    QTest::newRow("rename files, delete")
        << 1 << 4 << 3 << szRenameSections + "divExtNameSetting btnAddFile btnAddDir divFileInfoListBottom" + szBar
        << ""
        << "pageRenameFileView"
        << "Start renaming";
    // The imported file supplies the names, so the sections for the name, the conversion, the
    // numbering and the extension are all gone, and the rule type switch appears instead.
    QTest::newRow("rename files, import")
        << 1 << 5 << 3 << "divSettingType divImportRuleFile btnAddFile btnAddDir divFileInfoListBottom" + szBar
        << "divRuleTypeSwitch=1"
        << "pageRenameFileView"
        << "Start renaming";
    // Folders have no extension section and no button for adding files, and they have a drop page
    // of their own.
    QTest::newRow("rename folders, custom, empty") << 2 << 1 << 0 << szRenameSections + "divSeqNumSetting btnAddDir"
                                                   << ""
                                                   << "pageDragDir"
                                                   << "Start renaming";
    QTest::newRow("rename folders, replace")
        << 2 << 3 << 2 << szRenameSections + "divSwapBaseName btnAddDir divFileInfoListBottom" + szBar << ""
        << "pageRenameDirView"
        << "Start renaming";
    QTest::newRow("file times, empty") << 3 << 0 << 0 << "divFileAttrSetting btnAddFile btnAddDir"
                                       << ""
                                       << "pageDragFile"
                                       << "Start modifying";
    // The tip, undo and clear buttons come with the rows here as well, but divFileInfoListBottom
    // belongs to renaming and stays hidden.
    QTest::newRow("folder times, rows") << 4 << 0 << 2 << "divFileAttrSetting btnAddDir" + szBar << ""
                                        << "pageChangeDirAttr"
                                        << "Start modifying";
    // Extraction shows the clear button but neither undo nor the tip, even with rows listed.
    QTest::newRow("extract file names, rows")
        << 5 << 0 << 2 << "divExtractContent btnAddFile btnAddDir btnClearFileList"
        << "divExtractExtName=1 divExtractFileNameParam=1 divRuleTypeSwitch=0"
        << "pageExtractFileNameView"
        << "Start extracting";
    QTest::newRow("extract folder names, empty") << 6 << 0 << 0 << "divExtractContent btnAddDir"
                                                 << "divExtractExtName=0 divExtractFileNameParam=1"
                                                 << "pageDragDir"
                                                 << "Start extracting";
    // The rows come from the count box and not from added files, so neither the add buttons nor
    // the clear button show, although 3 rows are listed.
    QTest::newRow("create, custom, rows") << 7 << 1 << 3 << "divSettingType divSeqNumSetting divCreateFileParam"
                                          << "divCreateFileNum=1 divCreateFileOutputFileName=1 divRuleTypeSwitch=0"
                                          << "pageCreateFileView"
                                          << "Start Generation";
    // With no rule file loaded there is nothing to create. The count box is hidden because an
    // import takes the count from the rule file, as importedCreationCount() checks.
    QTest::newRow("create, import, empty") << 7 << 5 << 0 << "divSettingType divImportRuleFile divCreateFileParam"
                                           << "divCreateFileNum=0 divCreateFileOutputFileName=0"
                                           << "pageEmptyInfo"
                                           << "Start Generation";
}

// The type is selected before the rows are listed, and refresh() runs after both, so the bar and
// the panels are judged with the final type and row count.
void TestWindowRulePanels::visibility()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, setting);
    QFETCH(int, rows);
    QFETCH(QString, shown);
    QFETCH(QString, extras);
    QFETCH(QString, page);
    QFETCH(QString, start);

    select(type, setting);
    listRows(type, rows);
    refresh();

    QStringList stShown;
    // isHidden() tells the widget's own state. isVisible() would also ask for visible parents and
    // be false for everything in a window that has not been shown.
    for (const char *szName : kDecided) {
        if (!widget<QWidget>(szName)->isHidden())
            stShown.append(QString::fromLatin1(szName));
    }
    QStringList stExpected = shown.split(' ', Qt::SkipEmptyParts);
    // Sorting both lists frees the data rows from the order of kDecided. Comparing them whole
    // catches a widget that shows by mistake as well as one that fails to show.
    stShown.sort();
    stExpected.sort();
    QCOMPARE(stShown, stExpected);
    for (const QString &szExtra : extras.split(' ', Qt::SkipEmptyParts)) {
        const QStringList stPair = szExtra.split('=');
        // For "divRuleTypeSwitch=0" the right side is false, so the widget has to be hidden; "=1"
        // asks for the opposite.
        QCOMPARE(!widget<QWidget>(qPrintable(stPair.at(0)))->isHidden(), stPair.at(1) == "1");
    }
    QCOMPARE(widget<QStackedWidget>("divFileList")->currentWidget()->objectName(), page);
    auto *lpStart = widget<QPushButton>("btnStartOperation");
    QCOMPARE(lpStart->text(), start);
    // The row count decides both the start button and the counter: 0 rows must leave the button
    // disabled and the label at "0".
    QCOMPARE(lpStart->isEnabled(), rows > 0);
    QCOMPARE(widget<QLabel>("labelFileCount")->text(), QString::number(rows));
    // Nothing to undo yet: the undo button may show, never usable.
    QVERIFY(!widget<QPushButton>("btnUndo")->isEnabled());
}

// The flags column is the raw value of ruleFlags: 0x1 appears with a name rule and 0x2 with
// numbering. A rule that is off has flags 0 and kind 0, and the new name equals the old one.
void TestWindowRulePanels::nameRule_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<PanelSetup>("setup");
    QTest::addColumn<int>("flags");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<int>("posIndex");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("newName"); // of "ab12中文x!.txt" under the collected rules

    // Builds a setup for deletion by hand. The inner lambda captures by value because nameRule()
    // runs it long after the parameters of this call are gone.
    auto deleteBy = [](bool blByPosition, int nOffset, int nCount) {
        return [=](TestWindowRulePanels *t) {
            auto *lpCombo = t->widget<QComboBox>("comboBaseNameDeleteTypeSwitch");
            // The deletion by position or by text is the last entry of the combo box, so it is
            // found by the count instead of a fixed index.
            lpCombo->setCurrentIndex(lpCombo->count() - 1);
            t->widget<QRadioButton>(blByPosition ? "radioBaseNameDeleteByPos" : "radioBaseNameDeleteBySearch")
                ->setChecked(true);
            t->widget<QSpinBox>("spinBaseNameDeleteOffset")->setValue(nOffset);
            t->widget<QSpinBox>("spinBaseNameDeleteNum")->setValue(nCount);
        };
    };
    // An empty text makes no name rule, hence kind 0 and the numbering flag alone. The first
    // number, 1, goes in front of the unchanged name.
    QTest::newRow("empty custom name with numbering keeps the name and numbers it")
        << 1 << PanelSetup([](TestWindowRulePanels *t) { t->widget<QCheckBox>("checkSeqNum")->setChecked(true); })
        << 0x2 << 0 << "" << 0 << 0 << "1ab12中文x!.txt";
    QTest::newRow("custom name") << 1 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkSeqNum")->setChecked(false);
        t->widget<QTextEdit>("editBaseNameNew")->setPlainText(QStringLiteral("新名"));
    }) << 0x1 << 2 << "" << 0 << 0
                                 << "新名.txt";
    // An empty replacement doesn't work as a deletion: the rule is dropped and the search text is
    // not stored either.
    QTest::newRow("replace with an empty replacement is off") << 3 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QLineEdit>("editBaseNameSearch")->setText("ab");
        t->widget<QLineEdit>("editBaseNameReplace")->clear();
    }) << 0 << 0 << "" << 0 << 0 << "ab12中文x!.txt";
    // The numbering box is checked, yet the flags are 0x1 and not 0x3, in line with the numbering
    // section being hidden for this setting.
    QTest::newRow("replace drops numbering") << 3 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkSeqNum")->setChecked(true);
        t->widget<QLineEdit>("editBaseNameSearch")->setText("ab");
        t->widget<QLineEdit>("editBaseNameReplace")->setText("Z");
    }) << 0x1 << 4 << "ab" << 0 << 0 << "Z12中文x!.txt";
    // Offset 5 equals the longest length of 5, so nothing lies behind it: the count becomes 0 and
    // the rule is off. The offset itself is still recorded.
    QTest::newRow("delete by position from the end of the longest name is off")
        << 4 << PanelSetup(deleteBy(true, 5, 3)) << 0 << 0 << "" << 5 << 0 << "ab12中文x!.txt";
    // The longest name has 5 units, so from offset 1 at most 5 - 1 = 4 can go, and 10 is cut to 4.
    // Taking 4 units from "ab12中文x!" after the "a" removes "b12中" and leaves "a文x!".
    QTest::newRow("delete by position clamps the count")
        << 4 << PanelSetup(deleteBy(true, 1, 10)) << 0x1 << 6 << "" << 1 << 4 << "a文x!.txt";
    // The capture by value takes a copy of deleteBy, which this lambda needs when it runs after
    // nameRule_data() has returned. The search text is set afterwards, once the combo box and the
    // radio button point to deletion by text.
    QTest::newRow("delete a given text") << 4 << PanelSetup([=](TestWindowRulePanels *t) {
        deleteBy(false, 0, 0)(t);
        t->widget<QTextEdit>("editBaseNameDeleteSearch")->setPlainText(QStringLiteral("中文"));
    }) << 0x1 << 7 << "中文" << 0 << 0 << "ab12x!.txt";
    // The fixed entries of the combo box are stored as a pattern in findText, with kind 8 instead
    // of the 7 used for a typed text.
    QTest::newRow("delete Chinese characters keeps letters and digits") << 4 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QComboBox>("comboBaseNameDeleteTypeSwitch")->setCurrentIndex(1);
    }) << 0x1 << 8 << "[\\x4e00-\\x9fa5]" << 0 << 0 << "ab12x!.txt";
    // The pattern takes out what is neither a letter, a digit nor in the Chinese range, so of
    // "ab12中文x!" just the "!" goes.
    QTest::newRow("delete special characters") << 4 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QComboBox>("comboBaseNameDeleteTypeSwitch")->setCurrentIndex(3);
    }) << 0x1 << 8 << "[^A-Za-z0-9\\x4e00-\\x9fa5]"
                                               << 0 << 0 << "ab12中文x.txt";
    // Offset 9 is cut to the longest length of 5. The tested name has 8 units, so the "-" lands
    // after "ab12中" and not at the end of that name.
    QTest::newRow("insert beyond the longest name goes to its end") << 2 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkSeqNum")->setChecked(false);
        t->widget<QTextEdit>("editBaseNameInsertInsert")->setPlainText("-");
        t->widget<QRadioButton>("radioBaseNameInsertPosCustom")->setChecked(true);
        t->widget<QSpinBox>("spinBaseNameInsertOffset")->setValue(9);
    }) << 0x1 << 1 << "" << 5 << 0 << "ab12中-文x!.txt";
    // Numbering is checked here too, but the import setting ignores it, so the flags stay 0.
    QTest::newRow("import without a rule file is off")
        << 5 << PanelSetup([](TestWindowRulePanels *t) { t->widget<QCheckBox>("checkSeqNum")->setChecked(true); }) << 0
        << 0 << "" << 0 << 0 << "ab12中文x!.txt";
}

// Checks the rule twice: field by field as collected, then by its effect through computeNewName().
// The extension is not collected, which is why ".txt" survives in each expected name.
void TestWindowRulePanels::nameRule()
{
    QFETCH(int, setting);
    QFETCH(PanelSetup, setup);
    QFETCH(int, flags);
    QFETCH(int, kind);
    QFETCH(QString, findText);
    QFETCH(int, posIndex);
    QFETCH(int, count);
    QFETCH(QString, newName);

    select(BusinessRenameFile, setting);
    setup(this);
    window()->collectBaseNameParams();

    OperParam &rec = renameFileParam();
    QCOMPARE(int(rec.ruleFlags), flags);
    QCOMPARE(codeOf(rec.name.ruleKind), kind);
    QCOMPARE(rec.name.findText, findText);
    QCOMPARE(rec.name.posIndex, posIndex);
    QCOMPARE(rec.name.count, count);
    // A path is enough to compute a name; the file is not created.
    FileInfo stInfo;
    stInfo.setNames(m_dir->filePath(QStringLiteral("ab12中文x!.txt")));
    QCOMPARE(computeNewName(&rec, stInfo).name, newName);
}

// The limit is the length the new name can reach before the number goes in, counted in the pinyin
// form when that conversion is on.
void TestWindowRulePanels::numberPositionBound_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("pinyin");
    QTest::addColumn<int>("limit");

    // Names of 5 units are listed, their longest pinyin form has 12.
    QTest::newRow("no name rule") << 1 << "" << false << 5;
    QTest::newRow("no name rule, pinyin counts the pinyin form") << 1 << "" << true << 12;
    // The new name replaces the listed ones, so its own 3 units count and the longest name does
    // not.
    QTest::newRow("new name") << 1 << "中文名" << false << 3;
    // "中文" becomes "zhongwen", 8 letters.
    QTest::newRow("new name in pinyin") << 1 << "中文" << true << 8;
    // The inserted text is added to the listed name: 2 + 5 = 7.
    QTest::newRow("insert adds the longest name") << 2 << "ab" << false << 7;
    // Both parts count in pinyin: "zhong" has 5 letters, and 5 + 12 = 17.
    QTest::newRow("insert in pinyin") << 2 << "中" << true << 17;
}

// Follows the bound in both directions: first from the widgets into the record, then from the
// record back into the spin box.
void TestWindowRulePanels::numberPositionBound()
{
    QFETCH(int, setting);
    QFETCH(QString, text);
    QFETCH(bool, pinyin);
    QFETCH(int, limit);

    select(BusinessRenameFile, setting);
    widget<QTextEdit>(setting == 1 ? "editBaseNameNew" : "editBaseNameInsertInsert")->setPlainText(text);
    widget<QComboBox>("comboBaseNamePinyinSwitch")->setCurrentIndex(pinyin ? 1 : 0);
    widget<QCheckBox>("checkSeqNum")->setChecked(true);
    widget<QRadioButton>("radioSeqNumPosCustom")->setChecked(true);
    auto *lpOffset = widget<QSpinBox>("spinSeqNumPosOffset");
    // A bound left from longer names than those listed now.
    lpOffset->setProperty("max", 1000);
    // Above the largest limit in the data, 17, so a correct result can't come from the typed value
    // itself.
    lpOffset->setValue(50);
    // The conversion is collected first, so the record already holds the pinyin choice when the
    // bound for the number position is worked out.
    window()->collectConvertParams();
    window()->collectBaseNameParams();

    OperParam &rec = renameFileParam();
    QCOMPARE(rec.name.numIndexMax, limit);
    // The typed 50 is stored as the limit itself, for example 7 for an inserted "ab".
    QCOMPARE(rec.name.numIndex, limit);
    QCOMPARE(rec.name.numPos, EmNumPos::AtIndex);
    // Carries the bound to the spin box as the dynamic properties "min" and "max", which are
    // separate from QSpinBox's own minimum() and maximum(), and pulls the shown value down with
    // it.
    window()->updateSpinBoxLimits();
    QCOMPARE(lpOffset->property("max").toInt(), limit);
    QCOMPARE(lpOffset->property("min").toInt(), 0);
    QCOMPARE(lpOffset->value(), limit);
}

// An extKind of 0 means that no extension rule may result. The newName column is compared for
// renaming alone, so the extraction rows leave it empty.
void TestWindowRulePanels::extensionRule_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<PanelSetup>("setup");
    QTest::addColumn<int>("extKind");
    QTest::addColumn<QString>("newName"); // of "a.txt"

    QTest::newRow("new extension") << 1 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkExtName")->setChecked(true);
        t->widget<QRadioButton>("radioExtNameCustom")->setChecked(true);
        t->widget<QLineEdit>("editExtNameNew")->setText("md");
    }) << 2 << "a.md";
    // The setup fills in the search text and leaves the replacement box as it is in the reset
    // window.
    QTest::newRow("extension replace without a replacement is off") << 1 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkExtName")->setChecked(true);
        t->widget<QRadioButton>("radioExtNameReplace")->setChecked(true);
        t->widget<QLineEdit>("editExtNameSearch")->setText("t");
    }) << 0 << "a.txt";
    // The new extension is typed in, but the unchecked box must win over it.
    QTest::newRow("unchecked") << 1 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QLineEdit>("editExtNameNew")->setText("md");
        t->widget<QCheckBox>("checkExtName")->setChecked(false);
    }) << 0 << "a.txt";
    QTest::newRow("file names are extracted with their extension") << 5 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkExtractExtName")->setChecked(true);
    }) << 10 << "";
    // Same box and same state as in the row before; the business type alone turns the rule off.
    QTest::newRow("folder names ignore the extension box") << 6 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QCheckBox>("checkExtractExtName")->setChecked(true);
    }) << 0 << "";
}

void TestWindowRulePanels::extensionRule()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(PanelSetup, setup);
    QFETCH(int, extKind);
    QFETCH(QString, newName);

    select(type, 1);
    // Otherwise a number could end up in the names compared below.
    widget<QCheckBox>("checkSeqNum")->setChecked(false);
    setup(this);
    OperParam &rec = *operParamStore().param(type);
    if (type == BusinessRenameFile) {
        // Both parts of the name are collected before computeNewName() is asked, since it builds
        // the result from the whole record.
        window()->collectBaseNameParams();
        window()->collectExtNameParams();
        FileInfo stInfo;
        stInfo.setNames(m_dir->filePath(QStringLiteral("a.txt")));
        QCOMPARE(computeNewName(&rec, stInfo).name, newName);
    } else {
        window()->collectExtractParams();
        QCOMPARE(rec.name.ruleKind, EmRuleKind::Extraction);
    }
    // Flag and kind have to agree: the flag must be set exactly when a kind is expected, so a kind
    // left over without its flag fails, and so does the reverse.
    QCOMPARE(rec.ruleFlags.testFlag(EmRuleFlag::ExtRule), extKind != 0);
    QCOMPARE(codeOf(rec.ext.ruleKind), extKind);
}

// The case codes don't follow the combo box: its entries 1 to 5 give 2, 4, 6, 5 and 1. In options,
// 0x1 stands for a case change, 0x2 for a Chinese conversion and 0x4 for the swap.
void TestWindowRulePanels::conversions_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("wordCase");
    QTest::addColumn<int>("simTra");
    QTest::addColumn<int>("pinyin");
    QTest::addColumn<int>("options");
    QTest::addColumn<int>("caseMode");
    QTest::addColumn<int>("chineseMode");
    QTest::addColumn<QString>("separator");

    // The separator box holds "--" in every row.
    QTest::newRow("nothing") << 1 << 0 << 0 << 0 << 0 << 0 << 0 << "";
    QTest::newRow("first letter upper") << 1 << 1 << 0 << 0 << 0x1 << 2 << 0 << "";
    QTest::newRow("first letter lower") << 1 << 2 << 0 << 0 << 0x1 << 4 << 0 << "";
    QTest::newRow("all upper") << 1 << 3 << 0 << 0 << 0x1 << 6 << 0 << "";
    QTest::newRow("all lower") << 1 << 4 << 0 << 0 << 0x1 << 5 << 0 << "";
    QTest::newRow("words upper, traditional") << 2 << 5 << 1 << 0 << 0x3 << 1 << 0x1 << "";
    // Entry 2 of the simplified/traditional box and the pinyin box combine to 0x6 in chineseMode,
    // while options needs just the one bit 0x2 for both.
    QTest::newRow("simplified and pinyin") << 4 << 0 << 2 << 1 << 0x2 << 0 << 0x6 << "";
    // Replacing is the one setting here that takes the separator over; the other rows expect it
    // empty although the box is filled.
    QTest::newRow("replace swaps around the separator") << 3 << 0 << 0 << 0 << 0x4 << 0 << 0 << "--";
    // Case, Chinese form and pinyin are all chosen, yet nothing of it may reach the record.
    QTest::newRow("an imported name is never converted") << 5 << 3 << 1 << 1 << 0 << 0 << 0 << "";
}

void TestWindowRulePanels::conversions()
{
    QFETCH(int, setting);
    QFETCH(int, wordCase);
    QFETCH(int, simTra);
    QFETCH(int, pinyin);
    QFETCH(int, options);
    QFETCH(int, caseMode);
    QFETCH(int, chineseMode);
    QFETCH(QString, separator);

    select(BusinessRenameFile, setting);
    widget<QComboBox>("comboBaseNameWordCaseSwitch")->setCurrentIndex(wordCase);
    widget<QComboBox>("comboBaseNameSimTraSwitch")->setCurrentIndex(simTra);
    widget<QComboBox>("comboBaseNamePinyinSwitch")->setCurrentIndex(pinyin);
    widget<QLineEdit>("editBaseNameSeparator")->setText("--");
    window()->collectConvertParams();

    const OperParam &rec = renameFileParam();
    QCOMPARE(int(rec.name.options), options);
    QCOMPARE(codeOf(rec.name.caseMode), caseMode);
    QCOMPARE(int(rec.name.chineseMode), chineseMode);
    QCOMPARE(rec.name.separator, separator);
}

// The fields after numType depend on the kind: start, step and width for decimal and letters,
// width and random type for random text, date source and date format for dates.
void TestWindowRulePanels::numberingKinds_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("radio");
    QTest::addColumn<PanelSetup>("setup");
    QTest::addColumn<QString>("expected"); // numType start step width random dateSource dateFormat

    QTest::newRow("decimal") << 1 << "radioSeqNumTypeNumber" << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QSpinBox>("spinSeqNumStart")->setValue(7);
        t->widget<QSpinBox>("spinSeqNumStep")->setValue(-2);
        t->widget<QSpinBox>("spinSeqNumDigit")->setValue(3);
    }) << "1 7 -2 3";
    // Letters have a start box and a step box of their own. The width is 0, as there is no padding
    // to collect for them.
    QTest::newRow("letters") << 1 << "radioSeqNumTypeAlphabet" << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QSpinBox>("spinSeqNumStartAlphabet")->setValue(4);
        t->widget<QSpinBox>("spinSeqNumStepAlphabet")->setValue(2);
    }) << "2 4 2 0";
    // The random type is a code and not the combo index: entry 2 gives 1 here, and entry 0 gives 2
    // in the next row.
    QTest::newRow("random letters and digits")
        << 1 << "radioSeqNumTypeRandomStr" << PanelSetup([](TestWindowRulePanels *t) {
               t->widget<QComboBox>("comboSeqNumRandomStrType")->setCurrentIndex(2);
               t->widget<QSpinBox>("spinSeqNumRandomStrDigit")->setValue(6);
           })
        << "3 6 1";
    QTest::newRow("random digits") << 2 << "radioSeqNumTypeRandomStr" << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QComboBox>("comboSeqNumRandomStrType")->setCurrentIndex(0);
        t->widget<QSpinBox>("spinSeqNumRandomStrDigit")->setValue(4);
    }) << "3 4 2";
    // Entry 2 of the date combo becomes source 3, while the style index 5 is stored unchanged.
    QTest::newRow("modification date") << 1 << "radioSeqNumTypeDateTime" << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QComboBox>("comboRenameFileSeqNumDateTimeType")->setCurrentIndex(2);
        t->widget<QComboBox>("comboSeqNumDateTimeStyle")->setCurrentIndex(5);
    }) << "4 3 5";
    // The rename combo stands at entry 2, which would give source 3 as in the row before. The
    // expected 1 shows that creation does not read it.
    QTest::newRow("creation takes its own date combo")
        << 7 << "radioSeqNumTypeDateTime" << PanelSetup([](TestWindowRulePanels *t) {
               t->widget<QComboBox>("comboRenameFileSeqNumDateTimeType")->setCurrentIndex(2);
               t->widget<QComboBox>("comboSeqNumDateTimeStyle")->setCurrentIndex(6);
           })
        << "4 1 6";
}

void TestWindowRulePanels::numberingKinds()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, radio);
    QFETCH(PanelSetup, setup);
    QFETCH(QString, expected);

    select(type, 1);
    widget<QCheckBox>("checkSeqNum")->setChecked(true);
    // Number-only is what makes the expected placement Replace.
    widget<QCheckBox>("checkSeqNumOnly")->setChecked(true);
    widget<QRadioButton>(qPrintable(radio))->setChecked(true);
    setup(this);
    window()->collectBaseNameParams();

    const OperParam &rec = *operParamStore().param(type);
    const NamePartRules &stName = rec.name;
    QVERIFY(rec.ruleFlags.testFlag(EmRuleFlag::NameNumbering));
    QCOMPARE(stName.numPlacement, EmNumPlacement::Replace);
    QString szActual = QString::number(codeOf(stName.numType));
    // Writes just the fields that matter for the kind, in the order of the expected column. Dates
    // go through the default branch, and so would a new kind until it gets a case of its own.
    switch (stName.numType) {
    case EmNumType::Decimal:
    case EmNumType::Letters:
        szActual += QString(" %1 %2 %3").arg(stName.numStart).arg(stName.numStep).arg(stName.numWidth);
        break;
    case EmNumType::Random:
        szActual += QString(" %1 %2").arg(stName.numWidth).arg(codeOf(stName.numRandomType));
        break;
    default:
        szActual += QString(" %1 %2").arg(codeOf(rec.numDateSource)).arg(stName.numDateFormat);
        break;
    }
    QCOMPARE(szActual, expected);
}

// Two collectors that share the Times flag and timeAttrFlags: for file times they say which times
// to set, for extraction which times to export.
void TestWindowRulePanels::timesAndExport()
{
    select(BusinessFileTime, 0);
    const QDateTime stCreated(QDate(2001, 2, 3), QTime(4, 5, 6));
    widget<QCheckBox>("checkFileAttrCreateTime")->setChecked(true);
    // With this box off, the flag must be absent and modifiedTime must stay invalid instead of
    // picking up the time shown in its editor.
    widget<QCheckBox>("checkFileAttrModificationTime")->setChecked(false);
    widget<QDateTimeEdit>("editFileAttrCreateTime")->setDateTime(stCreated);
    window()->collectFileAttrParams();
    const OperParam &stTimes = fileTimeAttrParam();
    QVERIFY(stTimes.ruleFlags.testFlag(EmRuleFlag::Times));
    QCOMPARE(stTimes.timeAttrFlags, TimeAttrs(EmTimeAttr::Created));
    QCOMPARE(stTimes.createdTime, stCreated);
    QVERIFY(!stTimes.modifiedTime.isValid());

    select(BusinessExtractDir, 0);
    widget<QCheckBox>("checkExtractFilePath")->setChecked(true);
    widget<QCheckBox>("checkExtractFileModificationTime")->setChecked(true);
    widget<QLineEdit>("editExtractOutputFileName")->setText("names");
    const struct
    {
        int index;
        const char *ext;
        EmExportFormat format;
    } stFormats[] = {
        {0, "xlsx", EmExportFormat::Excel}, {1, "docx", EmExportFormat::Word}, {2, "txt", EmExportFormat::Text}};
    // The same record is collected three times, so a pass also proves that the extension and
    // format of the previous one are overwritten.
    for (const auto &stFormat : stFormats) {
        widget<QComboBox>("comboExtractOutputFileFormat")->setCurrentIndex(stFormat.index);
        window()->collectExtractParams();
        const ExtractOperParam &rec = extractDirNameParam();
        QCOMPARE(rec.exportExt, QString::fromLatin1(stFormat.ext));
        QCOMPARE(rec.exportFormat, stFormat.format);
        QCOMPARE(rec.exportName, QStringLiteral("names"));
        // An exact comparison: a flag too many fails just as one too few does.
        QCOMPARE(rec.ruleFlags, EmRuleFlag::NameRule | EmRuleFlag::ExportPath | EmRuleFlag::Times);
        QCOMPARE(rec.timeAttrFlags, TimeAttrs(EmTimeAttr::Modified));
    }
}

void TestWindowRulePanels::importedCreationCount()
{
    select(BusinessCreateFile, 5);
    CreateOperParam &rec = createFileParam();
    // Rows are put into the record directly, without a workbook. 12000 lies above the creation
    // limit, so the count has to stop at 9999.
    rec.ruleFileRows[EmRuleType::ByOrder] = QVector<bool>(12000, true);
    window()->collectBaseNameParams();
    QCOMPARE(rec.createCount, 9999);
    QCOMPARE(rec.name.ruleKind, EmRuleKind::Imported);
    QVERIFY(!rec.ruleFlags.testFlag(EmRuleFlag::NameNumbering));

    // The entry for the rule type stays in place with an empty list. That must count as 0 files
    // and switch all rules off, not leave the earlier 9999 behind.
    rec.ruleFileRows[EmRuleType::ByOrder].clear();
    window()->collectBaseNameParams();
    QCOMPARE(rec.createCount, 0);
    QCOMPARE(rec.ruleFlags, RuleFlags());

    // The create type follows the combo box whatever type is current.
    select(BusinessRenameFile, 1);
    widget<QComboBox>("comboCreateFileType")->setCurrentIndex(4);
    window()->collectCreateFileParams();
    QCOMPARE(rec.createType, EmCreateType::Pdf);
}

// The bounds belong to the allowed range: 3 passes for -3 to 3, while 4 is refused and the box is
// set to 3, and -4 sets it to -3.
void TestWindowRulePanels::spinBoxRange()
{
    auto *lpSpin = widget<QSpinBox>("spinSeqNumStep");
    lpSpin->setProperty("min", -3);
    lpSpin->setProperty("max", 3);
    QVERIFY(window()->checkSpinBoxRange(lpSpin, 3));
    QVERIFY(!window()->checkSpinBoxRange(lpSpin, 4));
    QCOMPARE(lpSpin->value(), 3);
    QVERIFY(!window()->checkSpinBoxRange(lpSpin, -4));
    QCOMPARE(lpSpin->value(), -3);
    // A bound that is no number falls back to the spin box's own range.
    lpSpin->setProperty("min", "low");
    // The pair tests the exact edge of the fallback: the spin box's own minimum passes and one
    // below it is refused.
    QVERIFY(window()->checkSpinBoxRange(lpSpin, lpSpin->minimum()));
    QVERIFY(!window()->checkSpinBoxRange(lpSpin, lpSpin->minimum() - 1));
    // Without a spin box there is nothing to check, and the value is accepted.
    QVERIFY(window()->checkSpinBoxRange(nullptr, 12));
}

// ruleType is 0 for rules by order and 1 for rules by match. The block is 40 high with a message
// alone, 306 with one line above the error list, and 326 when a second line comes on top. Both 0
// and -1 in checkHeight mean that it is hidden.
void TestWindowRulePanels::ruleFileStatus_data()
{
    QTest::addColumn<int>("setting");
    QTest::addColumn<int>("ruleType");
    QTest::addColumn<int>("rows"); // -1: the workbook did not open
    QTest::addColumn<int>("unmatched");
    QTest::addColumn<int>("errors");
    QTest::addColumn<QString>("firstLine");
    QTest::addColumn<QString>("secondLine");
    QTest::addColumn<bool>("listShown");
    QTest::addColumn<int>("checkHeight"); // 0: the block is hidden

    QTest::newRow("match, 3 unmatched") << 5 << 1 << 4 << 3 << 0 << "匹配完成，3个文件名匹配失败！"
                                        << "" << false << 40;
    // With errors as well, the sentence is split: the unmatched count takes the first line and the
    // hint about the table contents moves to the second.
    QTest::newRow("match, 3 unmatched and errors") << 5 << 1 << 4 << 3 << 2 << "3个文件名匹配失败！"
                                                   << "且表格内容存在以下问题" << true << 326;
    QTest::newRow("match, errors only") << 5 << 1 << 4 << 0 << 2 << "匹配完成，请检查表格内容以下问题"
                                        << "" << true << 306;
    QTest::newRow("order, errors") << 5 << 0 << 4 << 0 << 1 << "导入完成，请检查表格内容以下问题"
                                   << "" << true << 306;
    // Rows, no errors and nothing unmatched: no message, so the whole block goes.
    QTest::newRow("all well") << 5 << 0 << 4 << 0 << 0 << ""
                              << "" << false << 0;
    QTest::newRow("workbook did not open") << 5 << 0 << -1 << 0 << 0 << "导入失败，请重试"
                                           << "" << false << 40;
    QTest::newRow("no rows") << 5 << 0 << 0 << 0 << 0 << "表格内容为空，请检查表格是否有误"
                             << "" << false << 40;
    // The addition binds tighter than the stream operator, so the column gets the limit plus one,
    // the smallest count that is too many.
    QTest::newRow("over the row limit") << 5 << 0 << kRuleFileMaxRows + 1 << 0 << 0
                                        << "最多支持12580888行数据，请分次导入"
                                        << "" << false << 40;
    QTest::newRow("over the row limit with errors")
        << 5 << 0 << kRuleFileMaxRows + 1 << 0 << 1 << "导入完成，请检查表格内容以下问题"
        << "最多支持12580888行数据，请分次导入" << true << 326;
    // The file with its errors is still loaded, but the block belongs to the import setting and
    // must not show here.
    QTest::newRow("switched back to custom") << 1 << 1 << 4 << 3 << 2 << ""
                                             << "" << false << -1;
}

// Starts from a workbook that loads properly and then edits the record into the state of the row,
// so that failed, empty and oversized files need no workbook of their own.
void TestWindowRulePanels::ruleFileStatus()
{
    QFETCH(int, setting);
    QFETCH(int, ruleType);
    QFETCH(int, rows);
    QFETCH(int, unmatched);
    QFETCH(int, errors);
    QFETCH(QString, firstLine);
    QFETCH(QString, secondLine);
    QFETCH(bool, listShown);
    QFETCH(int, checkHeight);

    OperParam &rec = renameFileParam();
    const auto emRuleType = fromCode<EmRuleType>(ruleType);
    loadRuleFile(rec, emRuleType, 4);
    if (rows < 0) {
        // The book has to be released while the map still holds it; after remove(), value() would
        // return a default instead. The path is kept, which is why the file name is still expected
        // at the end.
        releaseExcelBook(rec.ruleFileBooks.value(emRuleType), rec.ruleFileLibTypes.value(emRuleType));
        rec.ruleFileBooks.remove(emRuleType);
        rec.ruleFileRows.remove(emRuleType);
    } else {
        // Fakes the row count by the length of the list.
        rec.ruleFileRows[emRuleType] = QVector<bool>(rows, true);
    }
    select(BusinessRenameFile, setting);
    widget<QComboBox>("comboRuleTypeSwicth")->setCurrentIndex(ruleType);
    // After the panel's own preview, which lists what is unmatched among the rows.
    for (int i = 0; i < unmatched; ++i)
        rec.unmatchedPaths.insert(QStringLiteral("/x/%1").arg(i));
    QStandardItemModel *lpErrors = window()->ruleCheckModel(BusinessRenameFile, ruleType);
    QVERIFY(lpErrors);
    // Drops what the preview may have reported, so that the list holds exactly the errors of this
    // row.
    lpErrors->removeRows(0, lpErrors->rowCount());
    for (int i = 0; i < errors; ++i)
        lpErrors->appendRow(new QStandardItem(QStringLiteral("row %1").arg(i)));
    // Checked for the custom setting too: the current model depends on the business type and the
    // rule type, not on the import button being checked.
    QCOMPARE(window()->currentRuleCheckModel(), lpErrors);
    refresh();

    QCOMPARE(widget<QLabel>("labelRuleFileCheckStatusMsg")->text(), firstLine);
    QCOMPARE(widget<QLabel>("labelRuleFileCheckStatusMsg_2")->text(), secondLine);
    QCOMPARE(widget<QLabel>("labelRuleFileCheckStatusMsg")->isHidden(), firstLine.isEmpty());
    QCOMPARE(widget<QLabel>("labelRuleFileCheckStatusMsg_2")->isHidden(), secondLine.isEmpty());
    QCOMPARE(widget<QWidget>("divRuleFileCheck")->isHidden(), checkHeight <= 0);
    QCOMPARE(!widget<QWidget>("divRuleFileCheckList")->isHidden(), listShown);
    if (checkHeight > 0)
        QCOMPARE(widget<QWidget>("divRuleFileCheck")->height(), checkHeight);
    // The icon tells the causes apart: not opened, empty, or a problem with the contents, which
    // includes too many rows. Rows with a hidden block and some rule rows skip this check.
    const QString szIcon = widget<QLabel>("labelRuleFileCheckStatusIcon")->styleSheet();
    if (rows < 0)
        QVERIFY(szIcon.contains("icon_rule_error_open.png"));
    else if (rows == 0)
        QVERIFY(szIcon.contains("icon_rule_error_empty.png"));
    else if (checkHeight > 0)
        QVERIFY(szIcon.contains("icon_rule_error_content.png"));
    // The rule file stays in the record and its name is shown.
    QCOMPARE(widget<QStackedWidget>("divSelectRuleFile")->currentWidget()->objectName(),
             QStringLiteral("pageChangeRuleFile"));
    // The tool tip carries the full path.
    QCOMPARE(widget<QLabel>("labelCurrentRuleFilePath")->toolTip(),
             QDir::toNativeSeparators(rec.ruleFilePaths.value(emRuleType)));
}

// One row for a label and state; subFolder is the store's autoCreateDir switch.
void TestWindowRulePanels::outputFolderLabels_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("subFolder");

    QTest::newRow("export folder") << 5 << "labelExtractFileNameOutputDir" << false;
    QTest::newRow("export folder with the sub-folder") << 5 << "labelExtractFileNameOutputDir" << true;
    QTest::newRow("creation folder with the sub-folder") << 7 << "labelCreateFileOutputDir" << true;
    QTest::newRow("rename output folder") << 1 << "labelSaveToDir" << false;
}

void TestWindowRulePanels::outputFolderLabels()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, label);
    QFETCH(bool, subFolder);

    // All three records get the same folder, so one expected path serves whichever label the row
    // names. The folder itself is not created.
    const QString szFolder = m_dir->filePath(QStringLiteral("out"));
    extractFileNameParam().exportDir = szFolder;
    createFileParam().createDir = szFolder;
    renameFileParam().saveToDir = szFolder;
    operParamStore().autoCreateDir = subFolder;
    select(type, 1);
    refresh();
    // Put back before the first comparison can leave the function, because the switch sits in the
    // shared store and init() does not reset it.
    operParamStore().autoCreateDir = false;

    auto *lpLabel = widget<QLabel>(qPrintable(label));
    const QString szExpected = subFolder ? szFolder + QStringLiteral("/Tolvane") : szFolder;
    QCOMPARE(lpLabel->toolTip(), QDir::toNativeSeparators(szExpected));
    // The text is merely required to be there; the full path is compared through the tool tip.
    QVERIFY(!lpLabel->text().isEmpty());

    // A folder nobody chose stays an empty label.
    extractFileNameParam().exportDir.clear();
    createFileParam().createDir.clear();
    renameFileParam().saveToDir.clear();
    // A second refresh on the same window proves that the old path is cleared, not just absent
    // from the start.
    refresh();
    QCOMPARE(lpLabel->toolTip(), QString());
}

// The name is locked when numbering and number-only are both on and the setting uses numbering at
// all. One of the two boxes alone is not enough.
void TestWindowRulePanels::numberOnlyMode_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("setting");
    QTest::addColumn<bool>("numbering");
    QTest::addColumn<bool>("numberOnly");
    QTest::addColumn<bool>("nameLocked");

    QTest::newRow("custom name, number only") << 1 << 1 << true << true << true;
    QTest::newRow("insert, number only") << 1 << 2 << true << true << true;
    // Replacing has no numbering, so a number-only box left checked from another setting must not
    // lock its fields.
    QTest::newRow("replace keeps the name rule") << 1 << 3 << true << true << false;
    QTest::newRow("number only without numbering") << 1 << 1 << false << true << false;
    QTest::newRow("creation, number only") << 7 << 1 << true << true << true;
}

void TestWindowRulePanels::numberOnlyMode()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, setting);
    QFETCH(bool, numbering);
    QFETCH(bool, numberOnly);
    QFETCH(bool, nameLocked);

    select(type, setting);
    widget<QCheckBox>("checkSeqNum")->setChecked(numbering);
    widget<QCheckBox>("checkSeqNumOnly")->setChecked(numberOnly);
    refresh();
    QCOMPARE(widget<QWidget>("divEditBaseName")->isEnabled(), !nameLocked);
    // The output name of the creation panel is locked along with the name editor, whichever type
    // is current.
    QCOMPARE(widget<QWidget>("divCreateFileOutputFileName")->isEnabled(), !nameLocked);
    // The text colour goes with the lock: grey when locked, dark otherwise.
    QCOMPARE(widget<QTextEdit>("editBaseNameNew")->styleSheet().endsWith(nameLocked ? "#C2C2C2" : "#222222"), true);
    // Numbering itself stays usable, its position included.
    QCOMPARE(widget<QWidget>("divSeqNumPos")->isEnabled(), numbering);
    QCOMPARE(widget<QWidget>("checkSeqNumOnly")->isEnabled(), numbering);
}

// Positions add up from top to bottom. In the first row the name section ends at 165 and the next
// starts at 181, and so on to 669 + 131 = 800. In all rows the contents end 12 below the last
// section, here at 812.
void TestWindowRulePanels::sectionGeometry_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("setting");
    QTest::addColumn<PanelSetup>("setup");
    QTest::addColumn<QString>("sections"); // name:y+height, top to bottom
    QTest::addColumn<int>("contentsHeight");

    // A real, empty lambda is needed: sectionGeometry() calls the setup unconditionally, and a
    // default-constructed std::function would throw.
    const PanelSetup stNone = [](TestWindowRulePanels *) {};
    QTest::newRow("rename files, custom")
        << 1 << 1 << stNone
        << "divEditBaseName:0+165 divBaseNameConvert:181+155 divSeqNumSetting:351+298 divExtNameSetting:669+131" << 812;
    // The position fields add 99 to the name section (165 to 264) and the second extension field
    // adds 51 (131 to 182), together the 150 between 812 and 962. Switching to letters leaves the
    // numbering section at 298.
    QTest::newRow("rename files, insert at a position, letters, replaced extension")
        << 1 << 2 << PanelSetup([](TestWindowRulePanels *t) {
               t->widget<QRadioButton>("radioBaseNameInsertPosCustom")->setChecked(true);
               t->widget<QRadioButton>("radioSeqNumPosCustom")->setChecked(true);
               t->widget<QRadioButton>("radioSeqNumTypeAlphabet")->setChecked(true);
               t->widget<QRadioButton>("radioExtNameReplace")->setChecked(true);
           })
        << "divEditBaseName:0+264 divBaseNameConvert:280+155 divSeqNumSetting:450+298 divExtNameSetting:768+182" << 962;
    // Folders have no extension, so that section is folded to height 0 and adds nothing: 394 + 0 +
    // 12 = 406.
    QTest::newRow("rename folders, replace")
        << 2 << 3 << stNone
        << "divEditBaseName:0+112 divBaseNameConvert:128+155 divSwapBaseName:299+95 divExtNameSetting:394+0" << 406;
    QTest::newRow("rename files, delete by position") << 1 << 4 << PanelSetup([](TestWindowRulePanels *t) {
        t->widget<QRadioButton>("radioBaseNameDeleteByPos")->setChecked(true);
    }) << "divEditBaseName:0+187 divBaseNameConvert:203+155 divExtNameSetting:373+131"
                                                      << 516;
    // The open sample makes the import section 578 high. The check block below it has height 0,
    // because no file is loaded and there is nothing to report.
    QTest::newRow("rename files, import with the match sample open")
        << 1 << 5 << PanelSetup([](TestWindowRulePanels *t) {
               t->widget<QComboBox>("comboRuleTypeSwicth")->setCurrentIndex(1);
               t->widget<QPushButton>("btnImportRuleFileTip")->setChecked(true);
           })
        << "divImportRuleFile:0+578 divRuleFileCheck:578+0" << 590;
    QTest::newRow("file times") << 3 << 0 << stNone << "divFileAttrSetting:0+150" << 162;
    QTest::newRow("extract folder names")
        << 6 << 0 << stNone << "divExtractContent:0+144 divExtractFileNameParam:164+171" << 347;
    // Written into the record directly; resetRules() does not touch createType, so the two
    // creation rows both set their own.
    QTest::newRow("create folders, custom")
        << 7 << 1 << PanelSetup([](TestWindowRulePanels *) { createFileParam().createType = EmCreateType::Folder; })
        << "divCreateFileParam:0+213 divSeqNumSetting:228+298" << 538;
    QTest::newRow("create Word files by import, no template")
        << 7 << 5 << PanelSetup([](TestWindowRulePanels *) { createFileParam().createType = EmCreateType::Word; })
        << "divCreateFileParam:0+192 divImportRuleFile:212+100 divRuleFileCheck:312+0" << 324;
}

// The setup runs between select() and refresh(), so the sections are laid out for its choices.
void TestWindowRulePanels::sectionGeometry()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(int, setting);
    QFETCH(PanelSetup, setup);
    QFETCH(QString, sections);
    QFETCH(int, contentsHeight);

    select(type, setting);
    setup(this);
    refresh();
    // Splits at single spaces without skipping empty parts, so the data must not contain doubled
    // ones.
    for (const QString &szSection : sections.split(' ')) {
        const QStringList stParts = szSection.split(QRegularExpression("[:+]"));
        const QRect stGeometry = widget<QWidget>(qPrintable(stParts.at(0)))->geometry();
        // The text is rebuilt from the real geometry and compared whole, so a failure prints the
        // actual position and height in the form needed for the data row.
        QCOMPARE(QString("%1:%2+%3").arg(stParts.at(0)).arg(stGeometry.y()).arg(stGeometry.height()), szSection);
        QCOMPARE(stGeometry.x(), 0);
        QCOMPARE(stGeometry.width(), 348);
    }
    QCOMPARE(widget<QWidget>("scrollAreaWidgetContents")->height(), contentsHeight);
}

// Pictures of the panels for a few business and setting types, in Chinese,
// in build/screenshots/panels/ or VELMO_SHOTS_DIR. Runs last: the translators
// stay installed.
void TestWindowRulePanels::panelShots()
{
    // Has to come before the new window, so that its texts are translated while it is being built.
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) > 0);
    // The new window is complete before the old one is destroyed, so for a moment both exist.
    // init() has set up the old one, but the records and tables it cleared serve this one too.
    m_fixture = std::make_unique<CWindowFixture>();
    const QString szDir = qEnvironmentVariableIsEmpty("VELMO_SHOTS_DIR")
                              ? QStringLiteral(VELMO_BIN_DIR "/../screenshots/panels")
                              : qEnvironmentVariable("VELMO_SHOTS_DIR");
    QVERIFY(QDir().mkpath(szDir));
    QVERIFY(m_fixture->showAt());
    const struct
    {
        EmBusinessType type;
        int setting;
        int rows;
        const char *file;
    } stShots[] = {{BusinessRenameFile, 1, 3, "rename_custom.png"},  {BusinessRenameFile, 3, 3, "rename_replace.png"},
                   {BusinessRenameFile, 4, 0, "rename_delete.png"},  {BusinessRenameFile, 5, 3, "rename_import.png"},
                   {BusinessFileTime, 0, 2, "file_times.png"},       {BusinessExtractFile, 0, 2, "extract_files.png"},
                   {BusinessCreateFile, 1, 3, "create_custom.png"},  {BusinessCreateFile, 5, 0, "create_import.png"}};
    // init() does not run between the shots, so nothing here resets the tables: the delete picture
    // asks for 0 further files after two pictures that listed 3 each.
    for (const auto &stShot : stShots) {
        select(stShot.type, stShot.setting);
        listRows(stShot.type, stShot.rows);
        // The import picture needs a loaded file, an unmatched path and an error row, so that the
        // check block has something to show.
        if (stShot.type == BusinessRenameFile && stShot.setting == 5) {
            loadRuleFile(renameFileParam(), EmRuleType::ByMatch, 4);
            renameFileParam().unmatchedPaths.insert(QStringLiteral("/x/1"));
            widget<QComboBox>("comboRuleTypeSwicth")->setCurrentIndex(1);
            window()
                ->ruleCheckModel(BusinessRenameFile, 1)
                ->appendRow(new QStandardItem(QStringLiteral("第3行：新文件名为空")));
        }
        if (stShot.type == BusinessRenameFile && stShot.setting == 4)
            widget<QRadioButton>("radioBaseNameDeleteByPos")->setChecked(true);
        // What the rule slots do on each change: collect, then refresh.
        window()->collectBaseNameParams();
        window()->collectCreateFileParams();
        refresh();
        // Gives the event loop time for pending layout and paint events before the window is
        // grabbed.
        QTest::qWait(50);
        QVERIFY(window()->grab().save(QDir(szDir).filePath(QString::fromLatin1(stShot.file))));
    }
}

// The class is declared in a .cpp file, so the moc output has to be included below for its slots
// to be known to Qt Test.
VELMO_FORM_TEST_MAIN(TestWindowRulePanels)
#include "tst_windowrulepanels_gui.moc"
