/*
 * Builds one main window, never shows it, and compares its widget tree with tables written down
 * here. Each data function turns its table into one row per widget, stack or combo box, so a
 * failure names the very item that differs. The test functions only read the window, which is why
 * all rows can share the fixture made in initTestCase(). A change to the window's form that
 * renames a widget, moves a page or adds a combo item needs the matching change in these tables.
 */
#include "CQComboBox.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"

#include <QStackedWidget>
#include <QtTest>

// Every widget the main window reaches by name is on the real window, with
// the class the window expects, and the stacks and lists have the pages and
// items the window counts on.
class TestWindowContract : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void objectNames_data();
    void objectNames();
    void stackPages_data();
    void stackPages();
    void comboItems_data();
    void comboItems();

private:
    // Held by pointer so that the window's life is set by initTestCase() and cleanupTestCase(),
    // and not by the construction and destruction of the test object.
    std::unique_ptr<CWindowFixture> m_fixture;
};

void TestWindowContract::initTestCase()
{
    FormTest::watchForProblems();
    // Built once for the whole run. There are well over a hundred rows, and since none of them
    // changes the window, a new one for each would only cost time.
    m_fixture = std::make_unique<CWindowFixture>();
}

void TestWindowContract::cleanupTestCase()
{
    // Destroys the window while the test run is still going, before the test object itself goes
    // away.
    m_fixture.reset();
}

void TestWindowContract::objectNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    // Each group is a class name followed by the object names that must have that class. The class
    // is a minimum: a widget of a derived class passes too, so the QWidget group accepts any
    // widget and mainly proves that the name exists. A class belongs here by the name its
    // meta-object reports. The object names are compared letter for letter, so a spelling changed
    // only here makes its row find nothing.
    const QList<QPair<const char *, QStringList>> stNames = {
        {"QWidget",
         {"uiFrame", "uiMain", "divMainBody", "divSettingType", "divChangeSaveToDir", "divChangeExtractOutputDir",
          "divChangeCreateFileOutputDir", "divCreateFileTemplateFile", "divCreateFileTemplateFileEmptyTip",
          "scrollAreaWidgetContents", "divSeqNumPos", "divSeqNumPosSwitch", "divSeqNumTypeSwitch",
          "divExtNameTypeSwitch", "divBaseNameSpecialDelete", "divBaseNameInsertPosParam", "divSwapBaseName",
          "divRuleTypeSwitch", "divRuleFileSampleTip", "divRuleFileSampleTipContent", "divRuleFileSampleTipImage",
          "divCurrentRuleFilePath", "divRuleFileCheck", "divRuleFileCheckList", "divCreateFileParam",
          "divCreateFileOutputFileName", "divCreateFileNum", "divExtractFileNameParam", "divExtractContent",
          "divExtractExtName", "uiBottom", "uiWebLayout", "ad_mask"}},
        {"CQUIWindowDragger", {"uiTitleBar"}},
        {"QLabel",
         {"appIcon", "appName", "labelFileCount", "labelSaveToDir", "labelExtractFileNameOutputDir",
          "labelCreateFileOutputDir", "labelSaveToDir_2", "labelExtractFileNameOutputDir_2",
          "labelCreateFileOutputDir_2", "labelCreateFileOutputTemplateFile", "labelBaseNameDeleteOrder",
          "labelCurrentRuleFilePath", "labelRuleFileCheckStatusIcon", "labelRuleFileCheckStatusMsg",
          "labelRuleFileCheckStatusMsg_2", "labVersion"}},
        {"QPushButton",
         {"btnAppMenu", "btnMini", "btnMax", "btnClose", "btnPageFileRename", "btnPageDirRename",
          "btnPageChangeFileAttr", "btnPageChangeDirAttr", "btnPageExtractFileName", "btnPageExtractDirName",
          "btnPageCreateFile", "btnRenameSettingCustom", "btnRenameSettingInsert", "btnRenameSettingReplace",
          "btnRenameSettingDelete", "btnRenameSettingImport", "btnCreateFileSettingCustom",
          "btnCreateFileSettingImport", "btnRenameTip", "btnAddFile", "btnAddDir", "btnDragFile", "btnDragDir",
          "btnStartOperation", "btnUndo", "btnClearFileList", "btnSettingReset", "btnOpenSaveToDir",
          "btnOpenExtractOutputDir", "btnOpenCreateFileOutputDir", "btnChangeCreateFileTemplateFile",
          "btnSwapBaseNameTip", "btnImportRuleFileTip", "btnSelectRuleFile", "btnRuleFileReset", "btnChangeRuleFile",
          "btnOpenRuleFileDir", "btnExtractNameTip", "btnOfficeWeb", "btnOnlineKeFu", "btnUpDate"}},
        {"QStackedWidget",
         {"divSettingTypeSwitch", "divFileList", "divSetting", "divSeqNumOffset", "divSeqNumParam",
          "divSeqNumDateTimeType", "divExtNameParam", "divEditBaseName", "divBaseNameDeleteParam", "divSelectRuleFile",
          "divRuleFileCheckListSwitch"}},
        {"CQFileTableView",
         {"renameFileView", "renameDirView", "changeFileAttrView", "changeDirAttrView", "extractFileNameView",
          "extractDirNameView", "createFileView"}},
        {"QScrollArea", {"divFileInfoListBottom", "scrollAreaSetting"}},
        {"CQComboBox",
         {"comboSaveAsTypeSwitch", "comboSeqNumRandomStrType", "comboRenameFileSeqNumDateTimeType",
          "comboCreateFileSeqNumDateTimeType", "comboSeqNumDateTimeStyle", "comboBaseNameDeleteTypeSwitch",
          "comboBaseNameDeletePosSwitch", "comboBaseNameWordCaseSwitch", "comboBaseNameSimTraSwitch",
          "comboBaseNamePinyinSwitch", "comboRuleTypeSwicth", "comboCreateFileType", "comboExtractOutputFileFormat"}},
        {"QFrame",
         {"divWorkbench", "divSeqNumSetting", "divExtNameSetting", "divBaseNameConvert", "divFileAttrSetting",
          "divImportRuleFile", "lineImportRuleFile"}},
        {"QCheckBox",
         {"checkSeqNum", "checkSeqNumOnly", "checkExtName", "checkFileAttrCreateTime", "checkFileAttrModificationTime",
          "checkExtractExtName", "checkExtractFilePath", "checkExtractFileCreateTime",
          "checkExtractFileModificationTime"}},
        {"QRadioButton",
         {"radioSeqNumPosBegin", "radioSeqNumPosEnd", "radioSeqNumPosCustom", "radioSeqNumTypeNumber",
          "radioSeqNumTypeAlphabet", "radioSeqNumTypeRandomStr", "radioSeqNumTypeDateTime", "radioExtNameCustom",
          "radioExtNameReplace", "radioBaseNameDeleteBySearch", "radioBaseNameDeleteByPos",
          "radioBaseNameInsertPosStart", "radioBaseNameInsertPosEnd", "radioBaseNameInsertPosCustom"}},
        {"QSpinBox",
         {"spinSeqNumPosOffset", "spinSeqNumStart", "spinSeqNumStep", "spinSeqNumDigit", "spinSeqNumStartAlphabet",
          "spinSeqNumStepAlphabet", "spinSeqNumRandomStrDigit", "spinBaseNameDeleteOffset", "spinBaseNameDeleteNum",
          "spinBaseNameInsertOffset", "spinCreateFileNum"}},
        {"QLineEdit",
         {"editExtNameNew", "editExtNameSearch", "editExtNameReplace", "editBaseNameSearch", "editBaseNameReplace",
          "editBaseNameSeparator", "editCreateFileOutputFileName", "editExtractOutputFileName"}},
        {"QTextEdit", {"editBaseNameNew", "editBaseNameInsertInsert", "editBaseNameDeleteSearch"}},
        {"QDateTimeEdit", {"editFileAttrCreateTime", "editFileAttrModificationTime"}},
        {"QListView",
         {"renameFileRuleFileCheckView_0", "renameFileRuleFileCheckView_1", "renameDirRuleFileCheckView_0",
          "renameDirRuleFileCheckView_1", "createFileRuleFileCheckView"}},
        {"QUIWebEngineView", {"webAdv"}},
    };
    // Flattens the groups into one row per widget, titled with the widget's own name. The
    // QScrollArea group, for example, gives the two rows divFileInfoListBottom and
    // scrollAreaSetting. newRow() copies the title, so the temporary made by qPrintable() need not
    // outlive the statement.
    for (const auto &stGroup : stNames) {
        for (const QString &szName : stGroup.second)
            QTest::newRow(qPrintable(szName)) << szName << QString::fromLatin1(stGroup.first);
    }
}

void TestWindowContract::objectNames()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    // Dialogs the window parents (the progress dialog) have names of their own.
    QList<QWidget *> stFound = m_fixture->window()->findChildren<QWidget *>(name);
    // findChildren() searches the whole object tree, including dialogs whose parent is the window.
    // A widget inside such a dialog reports the dialog as its window(), so it is dropped here and
    // cannot be taken for a second match.
    stFound.erase(std::remove_if(stFound.begin(), stFound.end(),
                                 [this](QWidget *lpWidget) { return lpWidget->window() != m_fixture->window(); }),
                  stFound.end());
    // None means the widget is missing. More than one is just as bad, because a search by name
    // would return only one of them and leave the other untouched. Stopping here also keeps
    // first() below from being called on an empty list.
    QCOMPARE(stFound.size(), 1);
    // inherits() walks up the chain of base classes, which is what lets derived classes pass. On
    // failure the message gives the class actually found.
    QVERIFY2(stFound.first()->inherits(qPrintable(className)), stFound.first()->metaObject()->className());
}

void TestWindowContract::stackPages_data()
{
    QTest::addColumn<QString>("name");
    // The pages in index order. The order counts as much as the names, since code that selects a
    // page by number shows the wrong one after a move.
    QTest::addColumn<QStringList>("pages");
    // Three pages without a table come first, so the table pages begin at index 3 with
    // pageRenameFileView. The tests for adding files rely on this when they expect index 0 before
    // and 3 after the first rows arrive.
    QTest::newRow("file list") << "divFileList"
                               << QStringList{"pageDragFile",          "pageDragDir",          "pageEmptyInfo",
                                              "pageRenameFileView",    "pageRenameDirView",    "pageChangeFileAttr",
                                              "pageChangeDirAttr",     "pageExtractFileNameView",
                                              "pageExtractDirNameView", "pageCreateFileView"};
    QTest::newRow("setting types") << "divSettingTypeSwitch"
                                   << QStringList{"pageRenameSettingType", "pageCreateFileSettingType"};
    QTest::newRow("numbering offset") << "divSeqNumOffset" << QStringList{"pageSeqNumPosNull", "pageSeqNumPosOffset"};
    // One page for each kind of numbering, so the position of a page stands for the kind: 0 for
    // numbers, 1 for letters, 2 for random strings and 3 for date and time.
    QTest::newRow("numbering kinds") << "divSeqNumParam"
                                     << QStringList{"pageSeqNumParamNumber", "pageSeqNumParamAlphabet",
                                                    "pageSeqNumParamRandomStr", "pageSeqNumParamDateTime"};
    QTest::newRow("extension") << "divExtNameParam" << QStringList{"pageExtNameParamCustom", "pageExtNameParamReplace"};
    QTest::newRow("deletion") << "divBaseNameDeleteParam"
                              << QStringList{"pageBaseNameDeleteParamSearch", "pageBaseNameDeleteParamPos"};
    QTest::newRow("rule file") << "divSelectRuleFile" << QStringList{"pageSelectRuleFile", "pageChangeRuleFile"};
    // Object names are compared exactly, so pageRenameDirRuleFileCheckLis_1 is written here just
    // as the window has it. The pages run through both lists for files, then both for folders,
    // then the one for creation.
    QTest::newRow("rule-file errors")
        << "divRuleFileCheckListSwitch"
        << QStringList{"pageRenameFileRuleFileCheckList_0", "pageRenameFileRuleFileCheckList_1",
                       "pageRenameDirRuleFileCheckList_0", "pageRenameDirRuleFileCheckLis_1",
                       "pageCreateFileRuleFileCheckList"};
}

void TestWindowContract::stackPages()
{
    QFETCH(QString, name);
    QFETCH(QStringList, pages);
    auto *lpStack = m_fixture->widget<QStackedWidget>(name);
    // A failed check returns from the function, so a stack that is missing or of another class
    // ends the row here and is not dereferenced below.
    QVERIFY(lpStack);
    // Comparing the counts first catches an extra page at the end, which the loop would not
    // notice. It also keeps widget(i) from returning null for an index past the last page.
    QCOMPARE(lpStack->count(), pages.size());
    // A page inserted in the middle is reported at the first index where the names no longer
    // agree.
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(lpStack->widget(i)->objectName(), pages.at(i));
}

void TestWindowContract::comboItems_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("items");
    // Only the number of items is held here, not their texts or order. It bounds the indexes that
    // can be selected: comboRuleTypeSwicth has 2 items, so 0 and 1 are valid, and setting index 2
    // would select nothing. The two date and time type lists differ on purpose in this table, with
    // 3 items for renaming and 1 for creating files.
    const QList<QPair<const char *, int>> stCounts = {
        {"comboSaveAsTypeSwitch", 3},          {"comboSeqNumRandomStrType", 3},
        {"comboRenameFileSeqNumDateTimeType", 3}, {"comboCreateFileSeqNumDateTimeType", 1},
        {"comboSeqNumDateTimeStyle", 7},       {"comboBaseNameDeleteTypeSwitch", 5},
        {"comboBaseNameDeletePosSwitch", 2},   {"comboBaseNameWordCaseSwitch", 6},
        {"comboBaseNameSimTraSwitch", 3},      {"comboBaseNamePinyinSwitch", 2},
        {"comboRuleTypeSwicth", 2},            {"comboCreateFileType", 7},
        {"comboExtractOutputFileFormat", 3}};
    // The name serves as the row's title and also as its first column, so a failing row says which
    // combo box has the wrong count.
    for (const auto &stCount : stCounts)
        QTest::newRow(stCount.first) << QString::fromLatin1(stCount.first) << stCount.second;
}

void TestWindowContract::comboItems()
{
    QFETCH(QString, name);
    QFETCH(int, items);
    // Asks for a CQComboBox and not just a QComboBox, so a plain combo box under the right name
    // fails the check below as well.
    auto *lpCombo = m_fixture->widget<CQComboBox>(name);
    QVERIFY(lpCombo);
    QCOMPARE(lpCombo->count(), items);
}

VELMO_FORM_TEST_MAIN(TestWindowContract)
#include "tst_windowcontract_gui.moc"
