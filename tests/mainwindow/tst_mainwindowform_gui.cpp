// The main window's form, built by uic from CFramelessWindow.ui, on a host that
// records the slots it connects. Fails on every message that shows a sheet that
// does not parse, a property its class lacks or a slot without its signal.

#include "CFramelessWindow.h"
#include "CQComboBox.h"
#include "CQComboBoxListView.h"
#include "CQFileTableHeaderView.h"
#include "CQFileTableView.h"
#include "CQUIWindowDragger.h"
#include "support/FormTestSupport.h"
#include "QUIWebEngineView.h"
#include "ui_CFramelessWindow.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QStandardPaths>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWheelEvent>
#include <QWindow>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QMimeData>
#include <QStandardItemModel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QtTest>

namespace {

// One text the form sets, in the order it sets them. A null key is an empty
// text set without a lookup.
struct FormText
{
    // The name "CFramelessWindow" means the host itself, and other names mean its descendants;
    // formObject resolves both. An object appears once for each text it has, so btnMini has a
    // toolTip row and a text row.
    const char *object;
    const char *property; // "item:N" is the text of combo-box item N
    // The text as written in the form, in UTF-8. It is the lookup key for the translation and also
    // what the form shows when no translator is installed, so three tests read it.
    const char *key;
    // Null when the key needs no second string to tell it apart. "X" has two meanings here, with
    // "第" in one row and "个" in another.
    const char *disambiguation;
};

// The order of the rows counts: lookupsInOrder compares the rows that have a key, one after the
// other, with the lookups made while the form is built. A text added to the form needs a row at
// the same place in the sequence, even if its key already occurs elsewhere. Rows with a null key
// are left out there, but textsWithoutTranslation still expects their text to be empty.
const FormText kFormTexts[] = {
    // frame and title bar
    {"CFramelessWindow", "windowTitle", "Tolvane", nullptr},
    {"appIcon", "text", nullptr, nullptr},
    {"appName", "text", "Tolvane", nullptr},
    {"btnAppMenu", "toolTip", "菜单", nullptr},
    {"btnAppMenu", "text", nullptr, nullptr},
    {"btnMini", "toolTip", "tipMinimize", nullptr},
    {"btnMini", "text", nullptr, nullptr},
    {"btnMax", "toolTip", "tipMaximize", nullptr},
    {"btnMax", "text", nullptr, nullptr},
    {"btnClose", "toolTip", "tipClose", nullptr},
    {"btnClose", "text", nullptr, nullptr},
    // business-type switcher
    {"btnPageFileRename", "text", "rename file", nullptr},
    {"btnPageDirRename", "text", "rename folder", nullptr},
    {"btnPageChangeFileAttr", "text", "file datetime attributes", nullptr},
    {"btnPageChangeDirAttr", "text", "folder datetime attributes", nullptr},
    {"btnPageExtractFileName", "text", "extract file name", nullptr},
    {"btnPageExtractDirName", "text", "extract folder name", nullptr},
    {"btnPageCreateFile", "text", "create file", nullptr},
    // file list header and toolbar
    {"label_8", "text", "file", nullptr},
    {"labelFileCount", "text", "0", nullptr},
    {"btnRenameTip", "text", nullptr, nullptr},
    {"btnAddFile", "toolTip", "add files", nullptr},
    {"btnAddFile", "text", nullptr, nullptr},
    {"btnAddDir", "toolTip", "add folders", nullptr},
    {"btnAddDir", "text", nullptr, nullptr},
    {"btnStartOperation", "text", "Start renaming", nullptr},
    {"btnUndo", "toolTip", "undo", nullptr},
    {"btnUndo", "text", nullptr, nullptr},
    {"btnClearFileList", "text", nullptr, nullptr},
    // file list pages
    {"btnDragFile", "text", "点击添加 / 拖拽文件到此区域", nullptr},
    {"btnDragDir", "text", "点击添加 / 拖拽文件夹到此区域", nullptr},
    {"label_15", "text", "No file information currently～", nullptr},
    // save-as bar
    {"label_56", "text", "保存方式", nullptr},
    {"comboSaveAsTypeSwitch", "item:0", "覆盖原文件", nullptr},
    {"comboSaveAsTypeSwitch", "item:1", "移动至", nullptr},
    {"comboSaveAsTypeSwitch", "item:2", "另存至", nullptr},
    {"labelSaveToDir", "text", nullptr, nullptr},
    {"labelSaveToDir_2", "toolTip", "修改输出目录", nullptr},
    {"labelSaveToDir_2", "text", nullptr, nullptr},
    {"btnOpenSaveToDir", "toolTip", "open directory", nullptr},
    {"btnOpenSaveToDir", "text", nullptr, nullptr},
    // workbench header and setting-type switcher
    {"labelOperationAreaTitle", "text", "workbench", nullptr},
    {"btnSettingReset", "toolTip", "reset setting", nullptr},
    {"btnSettingReset", "text", nullptr, nullptr},
    {"btnRenameSettingCustom", "text", "custom", nullptr},
    {"btnRenameSettingInsert", "text", "insert", nullptr},
    {"btnRenameSettingReplace", "text", "replace", nullptr},
    {"btnRenameSettingDelete", "text", "delete", nullptr},
    {"btnRenameSettingImport", "text", "import", nullptr},
    {"btnCreateFileSettingImport", "text", "create by import", nullptr},
    {"btnCreateFileSettingCustom", "text", "custom create", nullptr},
    // settings panel: numbering head
    {"checkSeqNum", "text", "Number setting", nullptr},
    {"checkSeqNumOnly", "text", "Use number only", nullptr},
    {"label_16", "text", "position", nullptr},
    {"radioSeqNumPosBegin", "text", "start", nullptr},
    {"radioSeqNumPosEnd", "text", "end", nullptr},
    {"radioSeqNumPosCustom", "text", "custom", nullptr},
    {"label_20", "text", "Insert from", nullptr},
    {"label_21", "text", "th character", nullptr},
    {"label_19", "text", "type", nullptr},
    {"radioSeqNumTypeNumber", "text", "number", nullptr},
    {"radioSeqNumTypeAlphabet", "text", "letter", nullptr},
    {"radioSeqNumTypeRandomStr", "text", "random string", nullptr},
    {"radioSeqNumTypeDateTime", "text", "time", nullptr},
    // numbering parameter pages
    {"label_18", "toolTip", nullptr, nullptr},
    {"label_18", "text", "start", "起始"},
    {"label_37", "text", "increment", nullptr},
    {"label_17", "text", "digit", nullptr},
    {"label_40", "text", "start", "起始"},
    {"label_41", "text", "increment", nullptr},
    {"label_6", "text", "random rule", nullptr},
    {"comboSeqNumRandomStrType", "item:0", "Pure digital", nullptr},
    {"comboSeqNumRandomStrType", "item:1", "Pure letter", nullptr},
    {"comboSeqNumRandomStrType", "item:2", "Digital and letters", nullptr},
    {"label_34", "text", "number of characters", nullptr},
    {"label_38", "text", "time type", nullptr},
    {"comboRenameFileSeqNumDateTimeType", "item:0", "Current time", nullptr},
    {"comboRenameFileSeqNumDateTimeType", "item:1", "File create time", nullptr},
    {"comboRenameFileSeqNumDateTimeType", "item:2", "File modification time", nullptr},
    {"comboCreateFileSeqNumDateTimeType", "item:0", "Current time", nullptr},
    {"label_39", "text", "style", nullptr},
    {"comboSeqNumDateTimeStyle", "item:0", "2000-01-01", nullptr},
    {"comboSeqNumDateTimeStyle", "item:1", "2000年1月1日", nullptr},
    {"comboSeqNumDateTimeStyle", "item:2", "20000101", nullptr},
    {"comboSeqNumDateTimeStyle", "item:3", "2000-01-01 16'00'00", nullptr},
    {"comboSeqNumDateTimeStyle", "item:4", "2000-01-01-16-00-00", nullptr},
    {"comboSeqNumDateTimeStyle", "item:5", "2000年1月1日 16时00分00秒", nullptr},
    {"comboSeqNumDateTimeStyle", "item:6", "20000101160000", nullptr},
    // extension
    {"checkExtName", "text", "Extension name", nullptr},
    {"label_9", "text", "type", nullptr},
    {"radioExtNameCustom", "text", "custom", nullptr},
    {"radioExtNameReplace", "text", "replace", nullptr},
    {"label_10", "text", "New extension name", nullptr},
    {"editExtNameNew", "placeholderText", "Please enter a new extension", nullptr},
    {"label_11", "text", "Find", nullptr},
    {"editExtNameSearch", "placeholderText", "Please enter the search content", nullptr},
    {"label_12", "text", "Replace", nullptr},
    {"editExtNameReplace", "placeholderText", "Please enter the replacement content", nullptr},
    // base-name pages: custom, replace
    {"label_2", "text", "New file name", nullptr},
    {"editBaseNameNew", "placeholderText", "Please enter the new file name", nullptr},
    {"label_25", "text", "Find", nullptr},
    {"editBaseNameSearch", "placeholderText", "Please enter the search content", nullptr},
    {"label_26", "text", "Replace", nullptr},
    {"editBaseNameReplace", "placeholderText", "Please enter a replacement", nullptr},
    // base-name page: delete
    {"label_7", "text", "Delete type", nullptr},
    {"comboBaseNameDeleteTypeSwitch", "item:0", "All letter", nullptr},
    {"comboBaseNameDeleteTypeSwitch", "item:1", "All Chinese characters", nullptr},
    {"comboBaseNameDeleteTypeSwitch", "item:2", "All Numbers", nullptr},
    {"comboBaseNameDeleteTypeSwitch", "item:3", "All special characters", nullptr},
    {"comboBaseNameDeleteTypeSwitch", "item:4", "Delete specified characters", nullptr},
    {"label_32", "text", "Delete by", nullptr},
    {"radioBaseNameDeleteBySearch", "text", "Specify", nullptr},
    {"radioBaseNameDeleteByPos", "text", "Specify location", nullptr},
    {"label_29", "text", "Delete content", nullptr},
    {"editBaseNameDeleteSearch", "placeholderText", "Please enter the content to be deleted", nullptr},
    {"label_33", "text", "From", nullptr},
    {"comboBaseNameDeletePosSwitch", "item:0", "the first", nullptr},
    {"comboBaseNameDeletePosSwitch", "item:1", "the last", nullptr},
    {"label_14", "text", "X", "第"},
    {"labelBaseNameDeleteOrder", "text", "个字符向右删除", nullptr},
    {"label_35", "text", "Delete", nullptr},
    {"label_36", "text", "characters", nullptr},
    // base-name page: insert
    {"label_30", "text", "Position", nullptr},
    {"radioBaseNameInsertPosStart", "text", "start", nullptr},
    {"radioBaseNameInsertPosEnd", "text", "end", nullptr},
    {"radioBaseNameInsertPosCustom", "text", "custom", nullptr},
    {"label_13", "text", "Insert from", nullptr},
    {"label_28", "text", "th character", nullptr},
    {"label_24", "text", "Insert content", nullptr},
    {"editBaseNameInsertInsert", "placeholderText", "Please enter the inserted content", nullptr},
    // file times
    {"label_4", "text", "Change Time Attribute", nullptr},
    {"checkFileAttrCreateTime", "text", "Creation time", nullptr},
    {"editFileAttrCreateTime", "displayFormat", "yyyy.MM.dd HH:mm:ss", nullptr},
    {"checkFileAttrModificationTime", "text", "Modification time", nullptr},
    {"editFileAttrModificationTime", "displayFormat", "yyyy.MM.dd HH:mm:ss", nullptr},
    // rule-file import
    {"label_57", "text", "重命名方式", nullptr},
    {"comboRuleTypeSwicth", "item:0", "按顺序重命名", nullptr},
    {"comboRuleTypeSwicth", "item:1", "自动匹配重命名", nullptr},
    {"label_3", "text", "import file name", nullptr},
    {"labelImportRuleFileTipIcon", "text", nullptr, nullptr},
    {"btnImportRuleFileTip", "text", "查看顺序重命名表格填写示例", nullptr},
    {"btnSelectRuleFile", "text", "click to import excel file", nullptr},
    {"label_5", "text", nullptr, nullptr},
    {"labelCurrentRuleFilePath", "text", nullptr, nullptr},
    {"btnRuleFileReset", "text", nullptr, nullptr},
    {"btnChangeRuleFile", "text", "change table", nullptr},
    {"btnOpenRuleFileDir", "toolTip", "open directory", nullptr},
    {"btnOpenRuleFileDir", "text", nullptr, nullptr},
    // create file
    {"label_45", "text", "File type", nullptr},
    {"comboCreateFileType", "item:0", "Folder", nullptr},
    {"comboCreateFileType", "item:1", "Word", nullptr},
    {"comboCreateFileType", "item:2", "Excel", nullptr},
    {"comboCreateFileType", "item:3", "PPT", nullptr},
    {"comboCreateFileType", "item:4", "PDF", nullptr},
    {"comboCreateFileType", "item:5", "TXT note", nullptr},
    {"comboCreateFileType", "item:6", "Other", nullptr},
    {"label_47", "text", "Create name", nullptr},
    {"editCreateFileOutputFileName", "placeholderText", "Please enter the name of output file", nullptr},
    {"label_44", "text", "File template", nullptr},
    {"labelCreateFileOutputTemplateFile", "text", "Click to import template file", nullptr},
    {"labelCreateFileOutputTemplateFile", "placeholderText", nullptr, nullptr},
    {"btnChangeCreateFileTemplateFile", "toolTip", nullptr, nullptr},
    {"btnChangeCreateFileTemplateFile", "text", "更换", nullptr},
    {"label_49", "text", nullptr, nullptr},
    {"label_50", "text", "未导入模板，生成的文件内容将为空", nullptr},
    {"label_46", "text", "Create dir", nullptr},
    {"labelCreateFileOutputDir", "text", nullptr, nullptr},
    {"labelCreateFileOutputDir_2", "toolTip", "修改创建目录", nullptr},
    {"labelCreateFileOutputDir_2", "text", nullptr, nullptr},
    {"btnOpenCreateFileOutputDir", "toolTip", "open directory", nullptr},
    {"btnOpenCreateFileOutputDir", "text", nullptr, nullptr},
    {"label_43", "text", "Create num", "起始"},
    {"label_48", "text", "X", "个"},
    // rule-file check
    {"labelRuleFileCheckStatusIcon", "text", nullptr, nullptr},
    {"labelRuleFileCheckStatusMsg", "text", nullptr, nullptr},
    {"labelRuleFileCheckStatusMsg_2", "text", nullptr, nullptr},
    // name conversion and swap
    {"label_42", "text", "Case switching", nullptr},
    {"comboBaseNameWordCaseSwitch", "item:0", "none", nullptr},
    {"comboBaseNameWordCaseSwitch", "item:1", "First letter uppercase", nullptr},
    {"comboBaseNameWordCaseSwitch", "item:2", "First letter lowercase", nullptr},
    {"comboBaseNameWordCaseSwitch", "item:3", "All uppercase", nullptr},
    {"comboBaseNameWordCaseSwitch", "item:4", "All lowercase", nullptr},
    {"comboBaseNameWordCaseSwitch", "item:5", "First letter of word uppercase", nullptr},
    {"label_51", "text", "Simplified and Traditional switching", nullptr},
    {"comboBaseNameSimTraSwitch", "item:0", "none", nullptr},
    {"comboBaseNameSimTraSwitch", "item:1", "Simplified to Traditional", nullptr},
    {"comboBaseNameSimTraSwitch", "item:2", "Traditional to Simplified", nullptr},
    {"label_52", "text", "Chinese to Pinyin", nullptr},
    {"comboBaseNamePinyinSwitch", "item:0", "none", nullptr},
    {"comboBaseNamePinyinSwitch", "item:1", "Chinese to Pinyin", nullptr},
    {"label_54", "text", "Swap position by separator", nullptr},
    {"btnSwapBaseNameTip", "text", nullptr, nullptr},
    {"label_53", "text", "Separator", nullptr},
    {"editBaseNameSeparator", "placeholderText", "Please enter the separator", nullptr},
    // extraction
    {"label_23", "text", "Export name", nullptr},
    {"editExtractOutputFileName", "placeholderText", "Please enter the name of export file", nullptr},
    {"label_31", "text", "Export format", nullptr},
    {"comboExtractOutputFileFormat", "item:0", "xlsx", nullptr},
    {"comboExtractOutputFileFormat", "item:1", "docx", nullptr},
    {"comboExtractOutputFileFormat", "item:2", "txt", nullptr},
    {"label_27", "text", "Export dir", nullptr},
    {"labelExtractFileNameOutputDir", "text", nullptr, nullptr},
    {"labelExtractFileNameOutputDir_2", "toolTip", "修改输出目录", nullptr},
    {"labelExtractFileNameOutputDir_2", "text", nullptr, nullptr},
    {"btnOpenExtractOutputDir", "toolTip", "open directory", nullptr},
    {"btnOpenExtractOutputDir", "text", nullptr, nullptr},
    {"label_55", "text", "Extract content", nullptr},
    {"btnExtractNameTip", "text", nullptr, nullptr},
    {"checkExtractExtName", "text", "Include extension name", nullptr},
    {"checkExtractFilePath", "text", "Extract file path", nullptr},
    {"checkExtractFileCreateTime", "text", "Extract file create time", nullptr},
    {"checkExtractFileModificationTime", "text", "Extract file modification time", nullptr},
    // bottom bar
    {"btnOfficeWeb", "text", "OfficeWeb", nullptr},
    {"btnOnlineKeFu", "text", "OnLineKeFu", nullptr},
    {"labVersion", "text", "版本：v5.0.5", nullptr},
};

// The slots the form connects by name, in the window's order.
const QStringList kAutoConnectedSlots = {
    "on_btnMini_clicked()",
    "on_btnMax_clicked()",
    "on_btnClose_clicked()",
    "on_uiTitleBar_doubleClicked()",
    "on_editExtNameNew_textChanged(QString)",
    "on_editExtNameSearch_textChanged(QString)",
    "on_editExtNameReplace_textChanged(QString)",
    "on_editCreateFileOutputFileName_textChanged(QString)",
    "on_editExtractOutputFileName_textChanged(QString)",
    "on_editBaseNameSeparator_textChanged(QString)",
    "on_editFileAttrCreateTime_dateTimeChanged(QDateTime)",
    "on_editFileAttrModificationTime_dateTimeChanged(QDateTime)",
    "on_editBaseNameSearch_textChanged(QString)",
    "on_editBaseNameReplace_textChanged(QString)",
};

// Folds key and disambiguation into one string, so two lists of lookups can be compared as plain
// string lists. "start" with "起始" becomes "start (起始)", while "increment" with none stays as it
// is. A null pointer from the table turns into an empty QByteArray, so null and "" count alike.
QString lookupText(const QByteArray &key, const QByteArray &disambiguation)
{
    return disambiguation.isEmpty() ? QString::fromUtf8(key)
                                    : QString::fromUtf8(key) + " (" + QString::fromUtf8(disambiguation) + ")";
}

// findChild searches descendants but not the object it is called on, hence the separate test for
// the host's own name. Returns null when nothing matches, and callers check that. The name
// "CFramelessWindow" resolves only on a host that was not given a name of its own.
QObject *formObject(CFormHost &host, const char *szName)
{
    if (host.objectName() == QLatin1String(szName))
        return &host;
    return host.findChild<QObject *>(QLatin1String(szName));
}

// For "item:3", mid(5) drops the five characters of "item:" and leaves 3, the index of the item.
// Such a row must name a combo box, as the result of the cast is used straight away. Other names
// are read through the property system, which covers text, toolTip, placeholderText, displayFormat
// and windowTitle alike.
QString textOf(QObject *lpObject, const QByteArray &property)
{
    if (property.startsWith("item:"))
        return qobject_cast<QComboBox *>(lpObject)->itemText(property.mid(5).toInt());
    return lpObject->property(property).toString();
}

// True as soon as one character lies in the block of CJK ideographs, U+4E00 to U+9FFF. Full-width
// punctuation lies outside it, so "No file information currently～" still counts as a key that
// needs a translation, while "2000年1月1日" does not.
bool hasChinese(const QString &szText)
{
    for (const QChar ch : szText) {
        if (ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FFF)
            return true;
    }
    return false;
}

// VELMO_BIN_DIR has to expand to a string literal, as it is joined at compile time with the
// literal after it.
QString translationsDir()
{
    return QStringLiteral(VELMO_BIN_DIR "/translations");
}

// The size is set twice because a window manager may choose another one when it first maps the
// window. The second call asks for the wanted size again once the window is exposed, and
// processing events lets the layouts settle before a test reads positions.
void showAt(QWidget &widget, const QSize &stSize)
{
    widget.resize(stSize);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    widget.resize(stSize);
    QCoreApplication::processEvents();
}

} // namespace

// Qt Test runs the private slots in the order they are declared, with init before and cleanup
// after each test function and each of its data rows. A function whose name ends in _data fills
// the table for the test of the same name. Tests that change a form build one of their own; the
// exceptions are the two hosts kept as members, which spare the many data rows a new form each.
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everySheetApplies();
    void lookupsInOrder();
    void textsWithoutTranslation();
    void translationCoversEveryKey();
    void autoConnection_data();
    void autoConnection();
    void windowDeclaresTheFormSlots();
    void namedHostKeepsItsName();
    void initialState_data();
    void initialState();
    void promotedClasses();
    void comboSheetReachesItsProperties();
    void saveAsComboOpensUpwards();
    void geometry_data();
    void geometry();
    void fileTableIgnoresOutsideDrags();
    void everySheetImageExists();
    void imageSizes_data();
    void imageSizes();
    void statesLookDifferent_data();
    void statesLookDifferent();
    void sheetsPaint();
    void webViewProfileFolder_data();
    void webViewProfileFolder();
    void webViewProfile();
    void webViewOffTheRecordOutsideOwnFolder();
    void webViewSwallowsCtrlWheel_data();
    void webViewSwallowsCtrlWheel();
    void cleanupTestCase();

private:
    // One form as set-up leaves it, for the tests that only read it.
    CFormHost &pristineHost();
    // Built by the first call of pristineHost and kept until cleanupTestCase. A test that changed
    // it would alter what the later rows see.
    std::unique_ptr<CFormHost> m_lpPristine;
    // Built and shown by the first row of autoConnection, then reused by the other rows, which is
    // why each row clears the recorded calls first.
    std::unique_ptr<CFormHost> m_lpSlotHost;
};

// Has to run before any form is built, since a message that comes before the watching starts would
// not reach the list that cleanup examines.
void TestMainWindowForm::initTestCase()
{
    FormTest::watchForProblems();
}

// Built on first use rather than in initTestCase, so messages from building it fall between init
// and cleanup of a test and make that test fail.
CFormHost &TestMainWindowForm::pristineHost()
{
    if (!m_lpPristine)
        m_lpPristine = std::make_unique<CFormHost>();
    return *m_lpPristine;
}

// Widgets must be destroyed while the application object still exists. Releasing both hosts here
// makes that independent of when the test object itself goes.
void TestMainWindowForm::cleanupTestCase()
{
    m_lpSlotHost.reset();
    m_lpPristine.reset();
}

// Starts each test and each data row with an empty list, so a message is charged to the one that
// caused it.
void TestMainWindowForm::init()
{
    FormTest::problems().clear();
}

// A failure here counts against the test or row that just ran, so the tests need no check of their
// own for messages. A test that provokes one on purpose must empty the list before it returns, as
// everySheetApplies does.
void TestMainWindowForm::cleanup()
{
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
}

// First provokes a message to prove that the watching works, then polishes the whole form and
// leaves the verdict to cleanup. Without the first half, an empty list could also mean that nobody
// was listening.
void TestMainWindowForm::everySheetApplies()
{
    // The handler sees what a wrong sheet or property name makes...
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not parse stylesheet"));
    QWidget probe;
    // The closing brace is left out on purpose, which makes the sheet unparsable.
    probe.setStyleSheet(QStringLiteral("QWidget{color: red;"));
    // A sheet set on a widget that was never shown is parsed when the widget is polished.
    // ensurePolished brings that about without a window.
    probe.ensurePolished();
    QCOMPARE(FormTest::problems().size(), 1);
    // The provoked message has done its work; left in the list, it would make cleanup fail the
    // test.
    FormTest::problems().clear();
    // ...and every widget of the form, shown or on a hidden page, has its sheet applied.
    CFormHost host;
    // Polishing normally happens when a widget is first shown, so widgets on pages that stay
    // hidden would keep their mistakes to themselves. The call does nothing for a widget that is
    // already polished.
    for (QWidget *lpWidget : host.findChildren<QWidget *>())
        lpWidget->ensurePolished();
    // The popup lists take the combo-box rules of the sheets too.
    for (QComboBox *lpCombo : host.findChildren<QComboBox *>())
        lpCombo->view()->ensurePolished();
}

// Records the lookups made while a host is built and compares them with the table. Comparing whole
// lists catches a missing lookup, an extra one, a changed disambiguation and a swapped order; a
// key used by several widgets has to turn up once for each.
void TestMainWindowForm::lookupsInOrder()
{
    CRecordingTranslator recorder;
    // Installing a translator makes Qt send a language change, which itself causes lookups. That
    // is why the list is emptied next, before the form is built.
    QCoreApplication::installTranslator(&recorder);
    recorder.lookups.clear(); // the application's own lookup on a language change
    CFormHost host;
    // Taken out before the checks, because a failed check returns from the function at once and
    // would otherwise do so with the translator still installed.
    QCoreApplication::removeTranslator(&recorder);

    QStringList stSeen;
    for (const FormLookup &lookup : recorder.lookups) {
        // Qt's own widgets translate their own texts (the date-time editors'
        // under the program's zh_CN locale); our classes' names never begin with Q.
        if (lookup.context.startsWith('Q'))
            continue;
        QCOMPARE(lookup.context, QByteArray("CFramelessWindow"));
        // -1 is what a lookup without a plural count passes on; a text with a count would arrive
        // here with its number.
        QCOMPARE(lookup.n, -1);
        stSeen << lookupText(lookup.key, lookup.disambiguation);
    }
    // Built from the same table in the same way, without the rows that have a null key, as those
    // texts are set without asking a translator.
    QStringList stExpected;
    for (const FormText &text : kFormTexts) {
        if (text.key)
            stExpected << lookupText(text.key, text.disambiguation);
    }
    QCOMPARE(stSeen, stExpected);
}

// Relies on no translator being installed: the lookup then returns the key itself, so what each
// widget shows can be compared with the table directly. This ties every key to its widget, which
// the order of the lookups alone does not show.
void TestMainWindowForm::textsWithoutTranslation()
{
    CFormHost host;
    for (const FormText &text : kFormTexts) {
        QObject *lpObject = formObject(host, text.object);
        QVERIFY2(lpObject, text.object);
        // A null key becomes an empty QString, which equals any other empty text, so these rows
        // check that the widget shows nothing.
        const QString szExpected = text.key ? QString::fromUtf8(text.key) : QString();
        QVERIFY2(textOf(lpObject, text.property) == szExpected, (QByteArray(text.object) + "." + text.property).constData());
    }
}

// Asks the loaded translation directly and does not install it, so other tests go on seeing the
// untranslated keys. translate returns an empty string for a key it does not know, and that is
// what fails here.
void TestMainWindowForm::translationCoversEveryKey()
{
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), translationsDir()));
    for (const FormText &text : kFormTexts) {
        // A key that is already Chinese may stay without an entry, since the key itself is then
        // shown and reads correctly. "菜单" is skipped for this reason, while "tipMinimize" must
        // have a translation.
        if (!text.key || hasChinese(QString::fromUtf8(text.key)))
            continue;
        const QString szChinese = translator.translate("CFramelessWindow", text.key, text.disambiguation);
        QVERIFY2(!szChinese.isEmpty(), text.key);
    }
    // The product name is also the name of the sub-folder the runs create.
    const QString szFolder = translator.translate("CFramelessWindow", "Tolvane");
    // A name made of blanks alone would not be empty, so it is trimmed before the test.
    QVERIFY(!szFolder.trimmed().isEmpty());
    // Windows drops a dot or a space at the end of a folder name, so the folder on disk would not
    // carry the name the program asked for.
    QVERIFY(!szFolder.endsWith('.') && !szFolder.endsWith(' '));
    // The nine characters Windows does not allow in a file or folder name. The slash and the
    // backslash would also split the name into several folders.
    for (const QChar ch : QStringLiteral("\\/:*?\"<>|"))
        QVERIFY2(!szFolder.contains(ch), qPrintable(szFolder));
}

// Each row names a widget, what is done to it, the slot expected to run and the argument that slot
// should receive. The slot is written without its parameter list, unlike in kAutoConnectedSlots.
// An invalid QVariant stands for a slot without an argument.
void TestMainWindowForm::autoConnection_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QVariant>("argument");
    QTest::newRow("minimise") << "btnMini" << "click" << "on_btnMini_clicked" << QVariant();
    QTest::newRow("maximise") << "btnMax" << "click" << "on_btnMax_clicked" << QVariant();
    QTest::newRow("close") << "btnClose" << "click" << "on_btnClose_clicked" << QVariant();
    QTest::newRow("title bar") << "uiTitleBar" << "double-click" << "on_uiTitleBar_doubleClicked" << QVariant();
    // The value expected after one press of the Up key. The key steps the section of the editor
    // that is current, here the year, which comes first in the display format; the form therefore
    // has to start with the same day and time one year earlier.
    const QDateTime stNextYear(QDate(2023, 9, 26), QTime(17, 11, 38));
    // Text rows type a single character, because textChanged is emitted for each one. Two
    // characters would make two calls, and autoConnection expects exactly one.
    QTest::newRow("new extension") << "editExtNameNew" << "type" << "on_editExtNameNew_textChanged" << QVariant("a");
    QTest::newRow("extension search") << "editExtNameSearch" << "type" << "on_editExtNameSearch_textChanged"
                                      << QVariant("b");
    QTest::newRow("extension replacement") << "editExtNameReplace" << "type" << "on_editExtNameReplace_textChanged"
                                           << QVariant("c");
    QTest::newRow("creation name") << "editCreateFileOutputFileName" << "type"
                                   << "on_editCreateFileOutputFileName_textChanged" << QVariant("d");
    QTest::newRow("export name") << "editExtractOutputFileName" << "type" << "on_editExtractOutputFileName_textChanged"
                                 << QVariant("e");
    QTest::newRow("separator") << "editBaseNameSeparator" << "type" << "on_editBaseNameSeparator_textChanged"
                               << QVariant("-");
    QTest::newRow("creation time") << "editFileAttrCreateTime" << "step up"
                                   << "on_editFileAttrCreateTime_dateTimeChanged" << QVariant(stNextYear);
    QTest::newRow("modification time") << "editFileAttrModificationTime" << "step up"
                                       << "on_editFileAttrModificationTime_dateTimeChanged" << QVariant(stNextYear);
    QTest::newRow("name search") << "editBaseNameSearch" << "type" << "on_editBaseNameSearch_textChanged"
                                 << QVariant("f");
    QTest::newRow("name replacement") << "editBaseNameReplace" << "type" << "on_editBaseNameReplace_textChanged"
                                      << QVariant("g");
}

// Brings the widget of the row to the front, acts on it as a user would and looks at the calls the
// host recorded. Going through real input shows that the signal, the connection made by name and
// the argument all fit together.
void TestMainWindowForm::autoConnection()
{
    QFETCH(QString, object);
    QFETCH(QString, action);
    QFETCH(QString, slot);
    QFETCH(QVariant, argument);
    // One shown form serves every row: each row reaches a widget of its own.
    const bool blFresh = !m_lpSlotHost;
    // Remembered before the host is made, because the pointer can no longer tell the first row
    // from the others afterwards.
    if (blFresh)
        m_lpSlotHost = std::make_unique<CFormHost>();
    CFormHost &host = *m_lpSlotHost;
    // Set-up reaches no slot: the connections are made last.
    if (blFresh) {
        QVERIFY(host.calls.isEmpty());
        showAt(host, QSize(1304, 820));
    }
    // Removes what earlier rows left behind, so that the count below covers this row alone.
    host.calls.clear();
    QWidget *lpWidget = host.findChild<QWidget *>(object);
    QVERIFY(lpWidget);
    // The form starts some stacks on other pages: show the pages that hold the widget.
    for (QWidget *lpChild = lpWidget; lpChild->parentWidget(); lpChild = lpChild->parentWidget()) {
        // setCurrentWidget needs the page itself, a direct child of the stack. The loop therefore
        // climbs one parent at a time and hands over the child it came from. Stacks nested in one
        // another are all switched, up to the window.
        if (auto *lpStack = qobject_cast<QStackedWidget *>(lpChild->parentWidget()))
            lpStack->setCurrentWidget(lpChild);
    }
    // Switching pages must not trigger a slot by itself, or the call could not be credited to the
    // action that follows.
    QVERIFY(host.calls.isEmpty());
    if (action == "click") {
        QTest::mouseClick(lpWidget, Qt::LeftButton);
    } else if (action == "double-click") {
        // The point is at half the height of the bar, which is 40 pixels high and 1284 wide at the
        // size chosen above.
        QTest::mouseDClick(lpWidget, Qt::LeftButton, Qt::NoModifier, QPoint(400, 20));
    } else if (action == "type") {
        // Focus is given first so that the editor takes the keys as it would from a user.
        lpWidget->setFocus();
        QTest::keyClicks(lpWidget, argument.toString());
    } else if (action == "step up") {
        lpWidget->setFocus();
        QTest::keyClick(lpWidget, Qt::Key_Up);
    } else {
        QFAIL("unknown action");
    }
    // Exactly one call: none means the slot was never connected, and two would mean it was
    // connected twice.
    QCOMPARE(host.calls.size(), 1);
    QCOMPARE(host.calls.first().slot, slot);
    // Rows with an invalid argument check the slot alone.
    if (argument.isValid())
        QCOMPARE(host.calls.first().argument, argument);
}

void TestMainWindowForm::windowDeclaresTheFormSlots()
{
    // Both classes must declare the same slots in the same order. This is what lets the tests on
    // CFormHost speak for the real window: a slot added to one and not to the other fails here,
    // before autoConnection could give a false picture.
    QCOMPARE(autoConnectedSlots(CFramelessWindow::staticMetaObject), kAutoConnectedSlots);
    QCOMPARE(autoConnectedSlots(CFormHost::staticMetaObject), kAutoConnectedSlots);
    // The window itself builds the form without a message about its slots.
    CFramelessWindow window;
    // Messages from building the window end up in the same list, so cleanup makes the verdict on
    // its slots. The name shows that the form has set itself up on this object.
    QCOMPARE(window.objectName(), QStringLiteral("CFramelessWindow"));
}

// The code uic generates sets the object name only while it is empty. A host named beforehand
// keeps its name, so anything that looks for the form's own name must use an unnamed host.
void TestMainWindowForm::namedHostKeepsItsName()
{
    CFormHost host(QStringLiteral("someWindow"));
    QCOMPARE(host.objectName(), QStringLiteral("someWindow"));
}

// Properties as the form leaves them before the window's own code acts. Values of enumerations and
// flags are written as int; initialState converts the actual value to match.
void TestMainWindowForm::initialState_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // The row is tagged "object.property", as in "btnMax.qstyle", which makes a failure readable
    // and keeps the tags apart.
    auto row = [](const char *szObject, const char *szProperty, const QVariant &expected) {
        QTest::addRow("%s.%s", szObject, szProperty) << QString::fromLatin1(szObject) << QByteArray(szProperty) << expected;
    };
    row("CFramelessWindow", "size", QSize(1304, 820));
    row("CFramelessWindow", "minimumSize", QSize(1020, 574));
    row("CFramelessWindow", "acceptDrops", true);
    row("uiFrame", "qstyle", QStringLiteral("normal"));
    row("btnMax", "qstyle", QStringLiteral("max"));
    row("btnUpDate", "text", QString());
    // Page 3 is the one that holds renameFileView, the first of the seven tables.
    row("divFileList", "currentIndex", 3);
    // Three pages come before the seven tables, which take pages 3 to 9. A page inserted ahead of
    // them would also shift the indexes that promotedClasses checks.
    row("divFileList", "count", 10);
    row("comboSaveAsTypeSwitch", "count", 3);
    row("comboSaveAsTypeSwitch", "currentIndex", 0);
    row("webAdv", "url", QUrl(QStringLiteral("about:blank")));
    row("webAdv", "focusPolicy", int(Qt::NoFocus));
    row("webAdv", "acceptDrops", false);
    row("divPageSwitch", "horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff));
    // The form neither checks one of these buttons nor makes them exclude each other, so keeping
    // exactly one checked is up to the code that uses the form.
    for (const char *szButton : {"btnPageFileRename", "btnPageDirRename", "btnPageChangeFileAttr", "btnPageChangeDirAttr",
                                 "btnPageExtractFileName", "btnPageExtractDirName", "btnPageCreateFile"}) {
        row(szButton, "checkable", true);
        row(szButton, "checked", false);
        row(szButton, "autoExclusive", false);
    }
    // The seven tables have to start out the same. A setting changed for one of them alone in the
    // form shows up here as a failing row for that table.
    for (const char *szTable : {"renameFileView", "renameDirView", "changeFileAttrView", "changeDirAttrView",
                                "extractFileNameView", "extractDirNameView", "createFileView"}) {
        row(szTable, "editTriggers", int(QAbstractItemView::NoEditTriggers));
        row(szTable, "focusPolicy", int(Qt::NoFocus));
        row(szTable, "contextMenuPolicy", int(Qt::NoContextMenu));
        row(szTable, "showDropIndicator", false);
        row(szTable, "dragEnabled", true);
        row(szTable, "dragDropMode", int(QAbstractItemView::DragDrop));
        row(szTable, "defaultDropAction", int(Qt::IgnoreAction));
        row(szTable, "selectionMode", int(QAbstractItemView::SingleSelection));
        row(szTable, "selectionBehavior", int(QAbstractItemView::SelectRows));
        row(szTable, "horizontalScrollBarPolicy", int(Qt::ScrollBarAlwaysOff));
        row(szTable, "textElideMode", int(Qt::ElideMiddle));
        row(szTable, "gridStyle", int(Qt::CustomDashLine));
        row(szTable, "sortingEnabled", true);
        row(szTable, "wordWrap", false);
        row(szTable, "mouseTracking", true);
    }
}

// Only reads from the shared form, which stays as it was built, so the rows can run in any order.
void TestMainWindowForm::initialState()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    QObject *lpObject = formObject(pristineHost(), object.toLatin1().constData());
    QVERIFY(lpObject);
    QVariant actual = lpObject->property(property.constData());
    // property() returns an invalid value for a name the object does not know. Checking this first
    // tells a misspelt property from a wrong value.
    QVERIFY2(actual.isValid(), property.constData());
    // An enumeration comes back under its own type, not as int, and two QVariants of different
    // types would not compare as intended. For focusPolicy the actual Qt::FocusPolicy becomes 0,
    // the number of Qt::NoFocus, as in the row. Sizes, strings and booleans are left alone.
    if (expected.userType() == QMetaType::Int && actual.userType() != QMetaType::Int)
        actual = actual.toInt(); // enumerations and flags compare by value
    QCOMPARE(actual, expected);
}

// Checks the objects that exist at run time, since a header declares a type while only the cast
// proves which class was created. It then ties each table to its page in the stack.
void TestMainWindowForm::promotedClasses()
{
    CFormHost host;
    Ui_CFramelessWindow *ui = host.ui();
    QVERIFY(qobject_cast<CQUIWindowDragger *>(ui->uiTitleBar));
    QVERIFY(qobject_cast<QUIWebEngineView *>(ui->webAdv));
    QVERIFY(qobject_cast<CQComboBoxListView *>(ui->comboSaveAsTypeSwitch->view()));
    // The order must follow the pages of the stack, because the loop derives the page from the
    // position in this list.
    const QList<CQFileTableView *> stTables = {ui->renameFileView, ui->renameDirView, ui->changeFileAttrView,
                                               ui->changeDirAttrView, ui->extractFileNameView, ui->extractDirNameView,
                                               ui->createFileView};
    for (int i = 0; i < stTables.size(); ++i) {
        CQFileTableView *lpTable = stTables.at(i);
        // The table of business type N is page N + 2 of the stack.
        QCOMPARE(lpTable->parentWidget(), ui->divFileList->widget(i + 3));
        // Until a mode and a model are set from outside, a table belongs to no business type and
        // shows nothing.
        QCOMPARE(lpTable->mode(), BusinessNone);
        QVERIFY(!lpTable->model());
        // horizontalHeader() is declared with the base class, so the cast is what shows that the
        // view has put its own header in place.
        auto *lpHeader = qobject_cast<CQFileTableHeaderView *>(lpTable->horizontalHeader());
        QVERIFY(lpHeader);
        QCOMPARE(lpHeader->parent(), lpTable);
        QVERIFY(lpHeader->sectionsClickable());
        // The form's sorting setting acts on the view's own header.
        QVERIFY(lpHeader->isSortIndicatorShown());
    }
}

// Sheets can set Qt properties, and they do so when a widget is polished. The values are therefore
// read only after ensurePolished; before that they would be the defaults of the class.
void TestMainWindowForm::comboSheetReachesItsProperties()
{
    CFormHost host;
    auto *lpCombo = qobject_cast<CQComboBox *>(host.ui()->comboSaveAsTypeSwitch);
    QVERIFY(lpCombo);
    lpCombo->ensurePolished();
    QCOMPARE(lpCombo->popUpDirection(), CQComboBox::PopUpDirection_Up);
    QCOMPARE(lpCombo->spacingBetweenBoxAndListView(), 4);
    QCOMPARE(lpCombo->effectEnabled(), false);

    auto *lpList = qobject_cast<CQComboBoxListView *>(lpCombo->view());
    // The list is a widget of its own and is polished separately; polishing the box does not reach
    // it.
    lpList->ensurePolished();
    QCOMPARE(lpList->itemHeight(), 28);
    QCOMPARE(lpList->itemBorderWidth(), 0);
    QCOMPARE(lpList->itemBorderRadius(), 3.0);
    QCOMPARE(lpList->selectionColor(), QColor("#FFFFFF"));
    QCOMPARE(lpList->selectionBackgroudColor(), QColor("#637CFF"));
    QCOMPARE(lpList->hoverColor(), QColor("#FFFFFF"));
    QCOMPARE(lpList->hoverBackgroudColor(), QColor("#616268"));
    QCOMPARE(lpList->itemTextAlignment(), Qt::Alignment(Qt::AlignVCenter));
    QCOMPARE(lpList->itemContentLeftPadding(), 6);
    QCOMPARE(lpList->itemContentRightPadding(), 6);
    QCOMPARE(lpList->itemTextElideMode(), Qt::ElideRight);
}

// Checks on screen what comboSheetReachesItsProperties reads as numbers: the direction, the gap of
// 4 and the row height of 28.
void TestMainWindowForm::saveAsComboOpensUpwards()
{
    CFormHost host;
    showAt(host, QSize(1304, 820));
    host.move(0, 0);
    CQComboBox *lpCombo = host.ui()->comboSaveAsTypeSwitch;
    lpCombo->showPopup();
    // The view sits inside a popup container, and window() gives that top-level widget, whose
    // frame is what the user sees.
    QWidget *lpPopup = lpCombo->view()->window();
    // Waits for the popup rather than testing once, since showing a window can take a few turns of
    // the event loop.
    QTRY_VERIFY(lpPopup->isVisible());
    // Above the box, 4 pixels away from it, rows 28 high.
    QCOMPARE(lpPopup->frameGeometry().bottom() + 1, lpCombo->mapToGlobal(QPoint(0, 0)).y() - 4);
    QCOMPARE(lpCombo->view()->visualRect(lpCombo->model()->index(0, 0)).height(), 28);
    // Closed before the host is destroyed, so no open popup is left holding the mouse.
    lpCombo->hidePopup();
}

void TestMainWindowForm::geometry_data()
{
    // Whether the switcher scrolls follows from the height: the middle part gets the window's
    // height less 100. At 820 that is 720, enough for the 620 pixels of content; at 574 it is 474,
    // so a scroll bar appears.
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("switcherScrolls");
    QTest::addColumn<bool>("folderFieldNarrowed");
    QTest::newRow("1304x820") << QSize(1304, 820) << false << false;
    // The switcher's content needs 620 pixels; the save-as row would need 525
    // with its output folder's field whole, and narrows that field instead.
    QTest::newRow("1020x574 minimum") << QSize(1020, 574) << true << true;
}

// Expected positions are worked out from the size of the row where they depend on it and are fixed
// numbers elsewhere, so the test shows which parts stretch and which keep their size.
void TestMainWindowForm::geometry()
{
    QFETCH(QSize, size);
    QFETCH(bool, switcherScrolls);
    QFETCH(bool, folderFieldNarrowed);
    CFormHost host;
    showAt(host, size);
    // Everything below is computed from the wanted size, so first make sure the window really got
    // it.
    QCOMPARE(host.size(), size);
    Ui_CFramelessWindow *ui = host.ui();

    // The frame has a margin of 10 on each side. At 1304 pixels the bar begins at 10 and is 1284
    // wide.
    QCOMPARE(ui->uiTitleBar->geometry(), QRect(10, 10, size.width() - 20, 40));
    // The bar is 40 high and ends 10 above the window's lower edge: at a height of 820 it runs
    // from 770 to 810.
    QCOMPARE(ui->uiBottom->geometry(), QRect(10, size.height() - 50, size.width() - 20, 40));
    // The 100 pixels are the two margins of 10 and the two bars of 40.
    QCOMPARE(ui->uiMain->height(), size.height() - 100);
    // Caption buttons side by side, the last 10 in from the frame's inner edge.
    const int nRight = size.width() - 10 - 10;
    // The point (30, 0) is just past the right edge of a button 30 wide, so the mapped x is that
    // edge in window coordinates. At a width of 1304 it is 1284 here, 1254 for btnMax, 1224 for
    // btnMini and 1194 for btnAppMenu.
    QCOMPARE(ui->btnClose->mapTo(&host, QPoint(30, 0)).x(), nRight);
    QCOMPARE(ui->btnMax->mapTo(&host, QPoint(30, 0)).x(), nRight - 30);
    QCOMPARE(ui->btnMini->mapTo(&host, QPoint(30, 0)).x(), nRight - 60);
    QCOMPARE(ui->btnAppMenu->mapTo(&host, QPoint(30, 0)).x(), nRight - 90);
    for (QWidget *lpButton : {ui->btnAppMenu, ui->btnMini, ui->btnMax, ui->btnClose})
        QCOMPARE(lpButton->size(), QSize(30, 30));

    QCOMPARE(ui->divPageSwitch->width(), 120);
    QCOMPARE(ui->btnPageFileRename->geometry(), QRect(0, 24, 120, 68));
    // Below the first button: 24 above it, its height of 68 and a gap of 20 give a y of 112.
    QCOMPARE(ui->btnPageDirRename->geometry(), QRect(0, 24 + 68 + 20, 120, 68));
    QCOMPARE(ui->divPageSwitch->verticalScrollBar()->isVisible(), switcherScrolls);
    // The policy set in the form keeps this bar off at both sizes, even where the vertical one
    // appears.
    QVERIFY(!ui->divPageSwitch->horizontalScrollBar()->isVisible());

    QCOMPARE(ui->btnStartOperation->size(), QSize(110, 44));
    QCOMPARE(ui->btnRenameTip->size(), QSize(18, 18));
    QCOMPARE(ui->divMainBodyOper_2->height(), 50);
    QVERIFY(ui->divFileInfoListTitle->height() >= 118);
    // The start button stands 24 in from the column's right edge.
    QCOMPARE(ui->btnStartOperation->mapTo(ui->divFileInfoList, QPoint(110, 0)).x(), ui->divFileInfoList->width() - 24);

    QCOMPARE(ui->divFileInfoListBottom->height(), 65);
    QCOMPARE(ui->comboSaveAsTypeSwitch->size(), QSize(160, 32));
    QCOMPARE(ui->labelSaveToDir->height(), 32);
    // In the narrow window the field gives up width but must keep at least 48 pixels. Its exact
    // width depends on what the rest of the row takes, so only the limits are checked.
    if (folderFieldNarrowed)
        QVERIFY(ui->labelSaveToDir->width() >= 48 && ui->labelSaveToDir->width() < 186);
    else
        QCOMPARE(ui->labelSaveToDir->width(), 186);
    QVERIFY(!ui->divFileInfoListBottom->horizontalScrollBar()->isVisible());

    QCOMPARE(ui->divWorkbench->width(), 348);
    // The panel keeps its 348 pixels at both sizes and stays against the right side, with 10 for
    // the window's margin and 10 more inside the frame.
    QCOMPARE(ui->divWorkbench->mapTo(&host, QPoint(348, 0)).x(), size.width() - 10 - 10);
    QCOMPARE(ui->webAdv->geometry(), QRect(10, 0, 746, 40));
    // The same rectangle as webAdv, so the mask lies exactly over the web view; one must not be
    // moved without the other.
    QCOMPARE(ui->ad_mask->geometry(), QRect(10, 0, 746, 40));
    QCOMPARE(ui->btnOfficeWeb->size(), QSize(75, 20));
    QCOMPARE(ui->btnUpDate->width(), 16);
}

// Gives the table rows and a selection, so that it is in a state where it could take part in a
// drag, and then sends it a drag it did not start.
void TestMainWindowForm::fileTableIgnoresOutsideDrags()
{
    CFormHost host;
    CQFileTableView *lpTable = host.ui()->renameFileView;
    QStandardItemModel model(3, 2);
    lpTable->setModel(&model);
    lpTable->selectRow(1);
    // Files dragged in from elsewhere: not the view's own drag, so the window gets them.
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt"))});
    // The event keeps only a pointer to the MIME data, which must therefore outlive it.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Accepted beforehand, so the check below passes only if the view itself turns the event down.
    enter.setAccepted(true);
    // In a scrolling view, drag events arrive at the viewport and are passed on to the view from
    // there, so the test sends this one the same way.
    QCoreApplication::sendEvent(lpTable->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
}

void TestMainWindowForm::everySheetImageExists()
{
    CFormHost host;
    // Captures the path between the parentheses, with or without double quotes and blanks around
    // it: url(:/a.png) and url( ":/a.png" ) both give ":/a.png".
    static const QRegularExpression kUrl(QStringLiteral("url\\(\\s*\"?([^\")]+)\"?\\s*\\)"));
    QSet<QString> stImages;
    for (QWidget *lpWidget : host.findChildren<QWidget *>()) {
        QRegularExpressionMatchIterator it = kUrl.globalMatch(lpWidget->styleSheet());
        while (it.hasNext()) {
            const QString szPath = it.next().captured(1).trimmed();
            // Paths that begin with ":/" are looked up in the compiled-in resources, so a file
            // left out of them fails here with the widget's name.
            QVERIFY2(QFile::exists(szPath), qPrintable(lpWidget->objectName() + ": " + szPath));
            stImages.insert(szPath);
        }
    }
    // The images the form's sheets name.
    QCOMPARE(stImages.size(), 103);
}

// Many of the sizes follow from the widgets. A caption strip of 30 by 120 is four states of 30 by
// 30, the size of the button. The page images of 480 by 272 are four times the 120 by 68 of their
// buttons, and those of btn_rename_tip are twice its 18 by 18.
void TestMainWindowForm::imageSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QString kImgs = QStringLiteral(":/theme_default/imgs/");
    QTest::newRow("frame shadow") << kImgs + "global/bg_web.png" << QSize(340, 178);
    QTest::newRow("logo") << kImgs + "logo.png" << QSize(29, 29);
    for (const char *szCaption : {"btn_menu", "btn_min1", "btn_max1", "btn_restore1", "btn_close1"})
        QTest::newRow(szCaption) << kImgs + "caption/" + szCaption + ".png" << QSize(30, 120);
    QTest::newRow("officeweb") << kImgs + "bottom/officeweb.png" << QSize(75, 80);
    QTest::newRow("btn_kefu") << kImgs + "bottom/btn_kefu.png" << QSize(75, 80);
    QTest::newRow("update") << kImgs + "bottom/update.png" << QSize(16, 64);
    for (const char *szPage : {"file_rename", "dir_rename", "change_file_attr", "change_dir_attr", "extract_file_name",
                               "extract_dir_name", "create_file"}) {
        for (int i = 0; i < 4; ++i)
            QTest::addRow("btn_page_%s-%d", szPage, i)
                << kImgs + QStringLiteral("index/btn_page_%1-%2.png").arg(szPage).arg(i) << QSize(480, 272);
    }
    for (int i = 0; i < 4; ++i) {
        QTest::addRow("btn_rename_tip-%d", i) << kImgs + QStringLiteral("index/btn_rename_tip-%1.png").arg(i) << QSize(36, 36);
        QTest::addRow("btn_change_import_rule_file-%d", i)
            << kImgs + QStringLiteral("index/btn_change_import_rule_file-%1.png").arg(i) << QSize(112, 128);
    }
    for (const char *szState : {"normal", "hover", "selected", "disabled"}) {
        QTest::addRow("ic_adddocs_%s", szState) << kImgs + QStringLiteral("index/ic_adddocs_%1.png").arg(szState) << QSize(44, 44);
        QTest::addRow("ic_adddoc_%s", szState) << kImgs + QStringLiteral("index/ic_adddoc_%1.png").arg(szState) << QSize(44, 44);
        QTest::addRow("ic_back_%s", szState) << kImgs + QStringLiteral("index/ic_back_%1.png").arg(szState) << QSize(152, 152);
        QTest::addRow("btn_empty_%s", szState) << kImgs + QStringLiteral("index/btn_empty_%1.png").arg(szState) << QSize(352, 152);
    }
    for (int i = 0; i < 3; ++i)
        QTest::addRow("combo-down-arrow-%d", i) << kImgs + QStringLiteral("index/combo-down-arrow-%1.png").arg(i) << QSize(44, 26);
    QTest::newRow("btn_select_file-0") << kImgs + "index/btn_select_file-0.png" << QSize(40, 40);
    QTest::newRow("bg_empty_info") << kImgs + "index/bg_empty_info.png" << QSize(1120, 942);
}

void TestMainWindowForm::imageSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    // A missing or unreadable file gives a null image, not an error, so this is tested before the
    // size.
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

namespace {

// Share of pixels in which two images of one size differ clearly.
double differingShare(const QImage &a, const QImage &b)
{
    // One common format first, so that a difference in how the files are stored does not count as
    // a difference in colour.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int nDiffer = 0;
    for (int j = 0; j < x.height(); ++j) {
        for (int i = 0; i < x.width(); ++i) {
            const QRgb p = x.pixel(i, j);
            const QRgb q = y.pixel(i, j);
            // The largest difference among red, green, blue and alpha. Between (99, 124, 255) and
            // (242, 243, 245) the differences are 143, 119 and 10, so 143 counts and the pixel
            // differs. Small shifts of up to 40 are ignored.
            const int d = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                               qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (d > 40)
                ++nDiffer;
        }
    }
    // A value from 0 to 1. The conversion to double comes before the division, which would
    // otherwise be done in integers and give 0 for almost any pair.
    return double(nDiffer) / (x.width() * x.height());
}

} // namespace

// Builds one row per control, holding all its state images. Strips are cut into pieces here, while
// states kept in separate files are loaded one by one, so the test itself sees no difference.
void TestMainWindowForm::statesLookDifferent_data()
{
    QTest::addColumn<QList<QImage>>("states");
    const QString kImgs = QStringLiteral(":/theme_default/imgs/");
    // Strips: four equal states stacked, cut apart by the sheets' slices.
    for (const char *szStrip : {"caption/btn_menu", "caption/btn_min1", "caption/btn_max1", "caption/btn_restore1",
                                "caption/btn_close1", "bottom/officeweb", "bottom/btn_kefu", "bottom/update"}) {
        const QImage strip(kImgs + szStrip + ".png");
        // A strip of 120 pixels gives states of 30, cut out at 0, 30, 60 and 90.
        const int nState = strip.height() / 4;
        QList<QImage> states;
        for (int i = 0; i < 4; ++i)
            states << strip.copy(0, i * nState, strip.width(), nState);
        QTest::newRow(szStrip) << states;
    }
    // The %1 in the pattern is replaced by each state in turn, and the pattern itself serves as
    // the name of the row. The order of the states does not matter, since each is compared with
    // all the others.
    auto files = [&](const QString &szPattern, const QStringList &stStates) {
        QList<QImage> states;
        for (const QString &szState : stStates)
            states << QImage(kImgs + szPattern.arg(szState));
        QTest::newRow(qPrintable(szPattern)) << states;
    };
    const QStringList kNumbers = {"0", "1", "2", "3"};
    const QStringList kNames = {"normal", "hover", "selected", "disabled"};
    for (const char *szPage : {"file_rename", "dir_rename", "change_file_attr", "change_dir_attr", "extract_file_name",
                               "extract_dir_name", "create_file"})
        files(QStringLiteral("index/btn_page_") + szPage + "-%1.png", kNumbers);
    files(QStringLiteral("index/btn_rename_tip-%1.png"), kNumbers);
    files(QStringLiteral("index/btn_change_import_rule_file-%1.png"), kNumbers);
    files(QStringLiteral("index/combo-down-arrow-%1.png"), {"0", "1", "2"});
    for (const char *szStem : {"ic_adddocs", "ic_adddoc", "ic_back", "btn_empty"})
        files(QStringLiteral("index/") + szStem + "_%1.png", kNames);
    // The workbench and the settings panel.
    files(QStringLiteral("index/btn_setting_reset-%1.png"), kNumbers);
    files(QStringLiteral("index/btn_import_rule_file-%1.png"), kNumbers);
    files(QStringLiteral("index/btn_rule_file_reset-%1.png"), {"0", "1", "2"});
    // The empty string is a state too: it gives the file name without any suffix.
    files(QStringLiteral("index/dateTimeEditDownArrow%1.png"), {"-1", "", "-2"});
    files(QStringLiteral("list/stroke_up%1.png"), {"4", "2", "1", "3"});
    files(QStringLiteral("list/stroke_down%1.png"), {"2", "4", "3", "1"});
    files(QStringLiteral("list/checkbox_%1.png"),
          {"normal", "hover", "selected", "normal_disabled", "selected_disabled"});
    files(QStringLiteral("list/radio_%1.png"), {"normal", "hover", "selected", "normal_disabled", "selected_normal"});
}

// Compares every pair once, so four states make six comparisons. A state image copied over another
// by mistake is found this way, though both files exist and have the right size.
void TestMainWindowForm::statesLookDifferent()
{
    QFETCH(QList<QImage>, states);
    for (int i = 0; i < states.size(); ++i) {
        QVERIFY(!states.at(i).isNull());
        // The limit is half a percent of the pixels. For an image of 36 by 36, which has 1296, at
        // least 7 must differ clearly.
        for (int j = i + 1; j < states.size(); ++j)
            QVERIFY2(differingShare(states.at(i), states.at(j)) > 0.005, qPrintable(QStringLiteral("%1 and %2").arg(i).arg(j)));
    }
}

// Reads single pixels of the rendered form to show that the sheets really paint, which parsing
// without a message does not prove.
void TestMainWindowForm::sheetsPaint()
{
    CFormHost host;
    showAt(host, QSize(1304, 820));
    Ui_CFramelessWindow *ui = host.ui();
    // Under load the layout of the new size can settle after the first paint:
    // wait for the title bar's grey before reading the rest.
    QTRY_COMPARE(host.grab().toImage().pixelColor(ui->uiTitleBar->mapTo(&host, QPoint(500, 5))), QColor(242, 243, 245));
    // One picture serves the checks up to the frame's change of style. The later ones grab again,
    // since a picture does not follow the widget.
    const QImage window = host.grab().toImage();
    // The start button's accent blue beside its text.
    QCOMPARE(window.pixelColor(ui->btnStartOperation->mapTo(&host, QPoint(55, 4))), QColor(99, 124, 255));
    QCOMPARE(window.pixelColor(ui->uiBottom->mapTo(&host, QPoint(5, 20))), QColor(242, 243, 245));

    // The frame: a shadow at its edge while "normal", plain white while "max".
    const QPoint stEdge(5, 400);
    QVERIFY(window.pixelColor(stEdge) != QColor(Qt::white));
    // Changing a dynamic property does not make Qt match the sheet's selectors again. Taking the
    // style off and putting it back does, and update asks for the repaint. Without the two middle
    // calls the widget would keep its old look.
    auto restyle = [](QWidget *lpWidget, const char *szStyle) {
        lpWidget->setProperty("qstyle", QString::fromLatin1(szStyle));
        lpWidget->style()->unpolish(lpWidget);
        lpWidget->style()->polish(lpWidget);
        lpWidget->update();
    };
    restyle(ui->uiFrame, "max");
    QCOMPARE(host.grab().toImage().pixelColor(stEdge), QColor(Qt::white));

    // btnMax shows the maximise image, then the restore image, then neither.
    const QImage maxLook = ui->btnMax->grab().toImage();
    // The first picture had to be taken before this, while the button still had the "max" it
    // starts with.
    restyle(ui->btnMax, "restore");
    const QImage restoreLook = ui->btnMax->grab().toImage();
    restyle(ui->btnMax, "other");
    const QImage otherLook = ui->btnMax->grab().toImage();
    // One percent of the button's 900 pixels, so more than 9 must differ between any two of the
    // three looks.
    QVERIFY(differingShare(maxLook, restoreLook) > 0.01);
    QVERIFY(differingShare(maxLook, otherLook) > 0.01);
    QVERIFY(differingShare(restoreLook, otherLook) > 0.01);
}

namespace {

// A child of the web view that counts the wheel events reaching it.
class WheelCounter : public QWidget
{
public:
    using QWidget::QWidget;
    // Read by webViewSwallowsCtrlWheel after a single event, so it ends as 0 or 1.
    int nWheels = 0;

protected:
    void wheelEvent(QWheelEvent *event) override
    {
        ++nWheels;
        // An event left unaccepted would travel on to the parent, which here is the web view.
        event->accept();
    }
};

} // namespace

// The folder is the path with "config.ini" removed as text. The match is case-sensitive, so
// "Config.ini" stays, and it is not limited to the end: "/a/config.ini/b/config.ini" becomes
// "/a//b/", with the double slash kept.
void TestMainWindowForm::webViewProfileFolder_data()
{
    QTest::addColumn<QString>("configPath");
    QTest::addColumn<QString>("folder");
    QTest::newRow("data folder") << "/home/u/.local/share/TolvaneOne/config.ini" << "/home/u/.local/share/TolvaneOne/";
    QTest::newRow("other case kept") << "/data/Config.ini" << "/data/Config.ini";
    QTest::newRow("every occurrence") << "/a/config.ini/b/config.ini" << "/a//b/";
    QTest::newRow("empty") << "" << "";
}

void TestMainWindowForm::webViewProfileFolder()
{
    QFETCH(QString, configPath);
    QFETCH(QString, folder);
    QCOMPARE(QUIWebEngineView::profileFolderFromConfigPath(configPath), folder);
}

void TestMainWindowForm::webViewProfile()
{
    // Without a service root the application's data folder stands in.
    QUIWebEngineView view;
    QWebEngineProfile *lpProfile = view.page()->profile();
    // Worked out with the same Qt call at run time, because the location depends on the user and
    // on the application's name.
    const QString szFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/QtWebEngine";
    QCOMPARE(lpProfile->cachePath(), szFolder);
    // The stored data goes one level below the cache path, in "Default".
    QCOMPARE(lpProfile->persistentStoragePath(), szFolder + "/Default");
    // Forced persistence keeps session cookies on disk as well, which a policy of merely allowing
    // persistent ones would not.
    QCOMPARE(lpProfile->persistentCookiesPolicy(), QWebEngineProfile::ForcePersistentCookies);
    QCOMPARE(lpProfile->httpCacheType(), QWebEngineProfile::DiskHttpCache);
}

// A data folder open to others, with a link where the web profile goes: the
// link is not followed nor set aside there, and the pages keep nothing on disk.
void TestMainWindowForm::webViewOffTheRecordOutsideOwnFolder()
{
    // A home of its own, where the application's data folder is not made yet.
    QTemporaryDir stHome;
    QVERIFY(stHome.isValid());
    const QString szElsewhere = stHome.filePath("elsewhere");
    QVERIFY(QDir().mkpath(szElsewhere));
    const QByteArray szOldHome = qgetenv("HOME");
    // On Linux the data location is derived from HOME, so pointing HOME at the temporary folder
    // keeps the test away from the user's real data.
    qputenv("HOME", QFile::encodeName(stHome.path()));
    // Must come after the change of HOME, or it would name the real data folder.
    const QString szData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // The steps run from left to right and stop at the first that fails: make the folder, let
    // others read and enter it, then place the link. The result is kept rather than checked here,
    // as HOME still has to be put back.
    const bool blPlanted = QDir().mkpath(szData) && QFile::setPermissions(szData, QFile::ReadOwner | QFile::WriteOwner |
                                                                                   QFile::ExeOwner | QFile::ReadOther |
                                                                                   QFile::ExeOther) &&
                           QFile::link(szElsewhere, szData + "/QtWebEngine");
    bool blOffTheRecord = false;
    if (blPlanted) {
        // The view lives only in this block, so it is gone before HOME changes back and before the
        // target of the link is examined.
        QUIWebEngineView view;
        blOffTheRecord = view.page()->profile()->isOffTheRecord();
    }
    // Restored ahead of the checks, because a failed check leaves the function at once and the
    // tests after it would run with the temporary home.
    qputenv("HOME", szOldHome);
    QVERIFY(blPlanted);
    QVERIFY(blOffTheRecord);
    // Anything written through the link would have landed here.
    QVERIFY(QDir(szElsewhere).isEmpty());
}

// Only Control by itself is swallowed. With Shift held as well the event gets through, so the
// modifiers have to be compared as a whole and not tested for the Control bit.
void TestMainWindowForm::webViewSwallowsCtrlWheel_data()
{
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("reaches");
    QTest::newRow("plain") << int(Qt::NoModifier) << true;
    QTest::newRow("ctrl") << int(Qt::ControlModifier) << false;
    QTest::newRow("ctrl+shift") << int(Qt::ControlModifier | Qt::ShiftModifier) << true;
    QTest::newRow("shift") << int(Qt::ShiftModifier) << true;
}

// Puts a counting child into the view, sets the keyboard state, sends one wheel event to the child
// and checks whether the view's filter let it pass.
void TestMainWindowForm::webViewSwallowsCtrlWheel()
{
    QFETCH(int, modifiers);
    QFETCH(bool, reaches);
    QUIWebEngineView view;
    view.resize(300, 200);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The view owns the child and deletes it, so there is no delete here.
    auto *lpChild = new WheelCounter(&view);
    lpChild->ensurePolished(); // the view watches each child once it is polished
    // The filter reads the application's keyboard state, which the window system sets.
    QWindow *lpWindow = view.windowHandle();
    const Qt::KeyboardModifiers emModifiers(modifiers);
    // Control goes down first and Shift second, with the modifiers in force at that moment. For
    // "ctrl+shift" the second press therefore carries both.
    if (emModifiers & Qt::ControlModifier)
        QTest::keyPress(lpWindow, Qt::Key_Control, Qt::ControlModifier);
    if (emModifiers & Qt::ShiftModifier)
        QTest::keyPress(lpWindow, Qt::Key_Shift, emModifiers);
    // Makes sure that the simulated keys have changed the state the filter reads. Otherwise the
    // "ctrl" row would fail for a reason that has nothing to do with the filter.
    QCOMPARE(QGuiApplication::keyboardModifiers(), emModifiers);
    // An angle of 120 is one notch of an ordinary mouse wheel. The event carries the same
    // modifiers as the keyboard state, so the two do not contradict each other.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, emModifiers,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lpChild, &wheel);
    // The keys are let go in reverse order, each with the modifiers that remain held. This comes
    // before the final check, so that a failure there does not leave a key pressed for the next
    // row.
    if (emModifiers & Qt::ShiftModifier)
        QTest::keyRelease(lpWindow, Qt::Key_Shift, emModifiers & ~Qt::ShiftModifier);
    if (emModifiers & Qt::ControlModifier)
        QTest::keyRelease(lpWindow, Qt::Key_Control, Qt::NoModifier);
    QCOMPARE(lpChild->nWheels, reaches ? 1 : 0);
}

// The class carries Q_OBJECT in a source file, so moc's output is included at the end, after the
// class it refers to.
VELMO_FORM_TEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform_gui.moc"
