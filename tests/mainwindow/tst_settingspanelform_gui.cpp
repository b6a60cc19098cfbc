// The workbench column and the settings panel of the main window's form: the
// stacks and the buttons they start with, the value ranges, the combo boxes and
// their popups, where the sections stand, and the sizes of their images.
// Fails on every message that shows a sheet that does not parse or a property
// its class lacks.

#include "CQComboBox.h"
#include "CQComboBoxListView.h"
#include "support/FormTestSupport.h"
#include "ui_CFramelessWindow.h"

#include <QAbstractButton>
#include <QDateTimeEdit>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Finds a descendant at any depth by class and object name. A child with the right name but
// another class also gives null, so callers test the result before they use it. The warning names
// the class and the object, which a failed QVERIFY on the pointer alone would not tell.
template <typename T>
T *formChild(CFormHost &host, const QString &szName)
{
    T *lpChild = host.findChild<T *>(szName);
    if (!lpChild)
        qWarning("no %s named %s", T::staticMetaObject.className(), qPrintable(szName));
    return lpChild;
}

// Shows the pages of every stack that holds lpWidget and scrolls the settings
// panel so that lpWidget stands near the top of its viewport.
void bringForward(Ui_CFramelessWindow *ui, QWidget *lpWidget)
{
    // Climbs from the widget to its top-level window, so nested stacks are each switched on the
    // way and no hidden page is left between the widget and the window.
    for (QWidget *lpChild = lpWidget; lpChild->parentWidget(); lpChild = lpChild->parentWidget()) {
        // A stack's pages are its direct children, so when the parent is a stack, the child
        // reached at this step is the page to show.
        if (auto *lpStack = qobject_cast<QStackedWidget *>(lpChild->parentWidget()))
            lpStack->setCurrentWidget(lpChild);
    }
    // mapTo() needs a real ancestor, so a widget outside the scrolled contents only gets its pages
    // shown.
    if (ui->scrollAreaWidgetContents->isAncestorOf(lpWidget)) {
        // Measured against the contents, not the viewport, so the result does not depend on how
        // far the panel is scrolled now.
        const int y = lpWidget->mapTo(ui->scrollAreaWidgetContents, QPoint(0, 0)).y();
        // Leaves 60 pixels above the widget in view. The scroll bar clamps the value: a widget at
        // y = 20 asks for -40 and ends at the top.
        ui->scrollAreaSetting->verticalScrollBar()->setValue(y - 60);
    }
    // Lets pending layout and scroll events run, so that clicks and position checks right after
    // this call meet the new arrangement.
    QCoreApplication::processEvents();
}

// Gives each shown form the same size before its first show, so pixel figures are comparable
// between tests. A failed QVERIFY in here returns from this helper only: the failure is recorded,
// but the calling test goes on.
void showHost(CFormHost &host)
{
    host.move(0, 0);
    host.resize(1304, 820);
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
}

} // namespace

// Qt Test runs init() and cleanup() around each data row, so problem messages count against the
// row that raised them. Tests that click, scroll, switch pages or open popups build a form of
// their own; the shared forms serve rows that only read, and must stay unchanged or later rows
// would see the difference.
class TestSettingsPanelForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stackPages_data();
    void stackPages();
    void checkedButtons();
    void settingTypeButtonsStandAlone();
    void spinBoxes_data();
    void spinBoxes();
    void comboBoxes_data();
    void comboBoxes();
    void dateTimeEdits_data();
    void dateTimeEdits();
    void dynamicProperties();
    void sectionGeometry_data();
    void sectionGeometry();
    void panelPlacement();
    void workbenchColumn();
    void comboPopups_data();
    void comboPopups();
    void imageSizes_data();
    void imageSizes();
    void cleanupTestCase();

private:
    // Forms as set-up leaves them, for the rows that only read them: one
    // never shown, one shown.
    CFormHost &pristineHost();
    CFormHost &shownHost();
    std::unique_ptr<CFormHost> m_lpPristine;
    std::unique_ptr<CFormHost> m_lpShown;
};

// Runs before any form is built, so messages raised while a form sets itself up are watched for as
// well.
void TestSettingsPanelForm::initTestCase()
{
    FormTest::watchForProblems();
}

// Builds the form on first use and keeps it for later rows. Since init() has cleared the list by
// then, problems met while building it are charged to the first row that asks for it.
CFormHost &TestSettingsPanelForm::pristineHost()
{
    if (!m_lpPristine)
        m_lpPristine = std::make_unique<CFormHost>();
    return *m_lpPristine;
}

// Keeps a second form instead of showing the pristine one, because a first show activates layouts
// and could change the sizes that other rows read from the form never shown.
CFormHost &TestSettingsPanelForm::shownHost()
{
    if (!m_lpShown) {
        m_lpShown = std::make_unique<CFormHost>();
        showHost(*m_lpShown);
    }
    return *m_lpShown;
}

// Widgets have to be destroyed while the application object still lives. This slot runs inside the
// test run, so the forms do not depend on when the test object itself is destroyed.
void TestSettingsPanelForm::cleanupTestCase()
{
    m_lpShown.reset();
    m_lpPristine.reset();
}

// Empties the list before each row, so one row's messages do not fail the next.
void TestSettingsPanelForm::init()
{
    FormTest::problems().clear();
}

// A failed check in this slot fails the row that has just run, even if its own comparisons passed.
// The joined messages become the failure text.
void TestSettingsPanelForm::cleanup()
{
    QVERIFY2(FormTest::problems().isEmpty(), qPrintable(FormTest::problems().join('\n')));
}

// Each row gives a stack, its pages in index order and the index it starts on. That index comes
// from the form alone and need not agree with the checked button.
void TestSettingsPanelForm::stackPages_data()
{
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QStringList>("pages");
    QTest::addColumn<int>("current");
    QTest::newRow("setting-type switcher") << "divSettingTypeSwitch"
                                           << QStringList{"pageRenameSettingType", "pageCreateFileSettingType"} << 0;
    QTest::newRow("settings panel") << "divSetting" << QStringList{"pageSetting", "pageTest"} << 0;
    // The offset page although the checked position is "start".
    QTest::newRow("numbering offset") << "divSeqNumOffset" << QStringList{"pageSeqNumPosNull", "pageSeqNumPosOffset"}
                                      << 1;
    // The date-time page although the checked type is "number".
    QTest::newRow("numbering parameters")
        << "divSeqNumParam"
        << QStringList{"pageSeqNumParamNumber", "pageSeqNumParamAlphabet", "pageSeqNumParamRandomStr",
                       "pageSeqNumParamDateTime"}
        << 3;
    QTest::newRow("numbering time source")
        << "divSeqNumDateTimeType"
        << QStringList{"pageRenameFileSeqNumDateTimeType", "pageCreateFileSeqNumDateTimeType"} << 0;
    // The replace page although the checked way is "custom".
    QTest::newRow("extension") << "divExtNameParam" << QStringList{"pageExtNameParamCustom", "pageExtNameParamReplace"}
                               << 1;
    // Index 3 is the insert page, although checkedButtons() expects btnRenameSettingCustom to be
    // the checked setting type.
    QTest::newRow("base name") << "divEditBaseName"
                               << QStringList{"pageEditBaseNameCustom", "pageEditBaseNameReplace",
                                              "pageEditBaseNameDelete", "pageEditBaseNameInsert"}
                               << 3;
    // The position page although the checked way is "by search".
    QTest::newRow("delete parameters") << "divBaseNameDeleteParam"
                                       << QStringList{"pageBaseNameDeleteParamSearch", "pageBaseNameDeleteParamPos"}
                                       << 1;
    QTest::newRow("rule file") << "divSelectRuleFile" << QStringList{"pageSelectRuleFile", "pageChangeRuleFile"} << 1;
    QTest::newRow("rule-file check lists")
        << "divRuleFileCheckListSwitch"
        << QStringList{"pageRenameFileRuleFileCheckList_0", "pageRenameFileRuleFileCheckList_1",
                       "pageRenameDirRuleFileCheckList_0", "pageRenameDirRuleFileCheckLis_1",
                       "pageCreateFileRuleFileCheckList"}
        << 0;
}

// Compares the whole list of page names, so a page that is added, dropped, renamed or moved fails
// here, even when the starting index still holds.
void TestSettingsPanelForm::stackPages()
{
    QFETCH(QString, stack);
    QFETCH(QStringList, pages);
    QFETCH(int, current);
    CFormHost &host = pristineHost();
    auto *lpStack = formChild<QStackedWidget>(host, stack);
    QVERIFY(lpStack);
    QStringList stNames;
    // Collects the names by index, because the order of the pages is part of what the row states.
    for (int i = 0; i < lpStack->count(); ++i)
        stNames << lpStack->widget(i)->objectName();
    QCOMPARE(stNames, pages);
    QCOMPARE(lpStack->currentIndex(), current);
}

// Gathers the checked buttons under the workbench and compares the complete set. A button that
// newly starts checked therefore fails the test just as one that no longer does.
void TestSettingsPanelForm::checkedButtons()
{
    CFormHost host;
    QStringList stChecked;
    // findChildren() descends into hidden stack pages too, so this also covers buttons the user
    // cannot see at the start.
    for (QAbstractButton *lpButton : host.ui()->divWorkbench->findChildren<QAbstractButton *>()) {
        if (lpButton->isChecked())
            stChecked << lpButton->objectName();
    }
    // Both lists are sorted because findChildren() follows the object tree, whose order means
    // nothing here.
    stChecked.sort();
    QStringList stExpected = {"btnRenameSettingCustom",      "btnCreateFileSettingImport",   "radioSeqNumPosBegin",
                              "radioSeqNumTypeNumber",       "radioExtNameCustom",           "radioBaseNameInsertPosStart",
                              "radioBaseNameDeleteBySearch"};
    stExpected.sort();
    QCOMPARE(stChecked, stExpected);
}

void TestSettingsPanelForm::settingTypeButtonsStandAlone()
{
    // The form groups nothing: the window makes the setting types exclusive.
    CFormHost host;
    // The clicks below need buttons that are visible and laid out, so this test cannot use a
    // hidden form.
    showHost(host);
    Ui_CFramelessWindow *ui = host.ui();
    for (QPushButton *lpButton : {ui->btnRenameSettingCustom, ui->btnRenameSettingInsert, ui->btnRenameSettingReplace,
                                  ui->btnRenameSettingDelete, ui->btnRenameSettingImport,
                                  ui->btnCreateFileSettingImport, ui->btnCreateFileSettingCustom}) {
        // Checkable, without auto-exclusion and without a group: a click then toggles this one
        // button and leaves its neighbours alone, as the clicks below show.
        QVERIFY(lpButton->isCheckable());
        QVERIFY(!lpButton->autoExclusive());
        QVERIFY(!lpButton->group());
    }
    // After this click two setting types are checked at once: insert by the click, custom from the
    // start.
    QTest::mouseClick(ui->btnRenameSettingInsert, Qt::LeftButton);
    QVERIFY(ui->btnRenameSettingInsert->isChecked());
    QVERIFY(ui->btnRenameSettingCustom->isChecked());
    // A second click on a checked button clears it. In an exclusive set the button would have
    // stayed checked.
    QTest::mouseClick(ui->btnRenameSettingCustom, Qt::LeftButton);
    QVERIFY(!ui->btnRenameSettingCustom->isChecked());
    // The date-time type lies alone in its row: checking it leaves "number" checked.
    bringForward(ui, ui->radioSeqNumTypeDateTime);
    // A radio button reacts only on its indicator and label. The default click goes to the
    // widget's centre, which can lie beyond a short label; (9, 9) aims near the top left corner
    // instead.
    QTest::mouseClick(ui->radioSeqNumTypeDateTime, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
    QVERIFY(ui->radioSeqNumTypeDateTime->isChecked());
    // Auto-exclusion works only among radio buttons with the same parent widget, so these two can
    // be checked together.
    QVERIFY(ui->radioSeqNumTypeNumber->isChecked());
    // Siblings exclude each other.
    bringForward(ui, ui->radioBaseNameInsertPosCustom);
    // These two share a parent, so Qt's default auto-exclusion clears the start position when the
    // custom one is checked.
    QTest::mouseClick(ui->radioBaseNameInsertPosCustom, Qt::LeftButton, Qt::NoModifier, QPoint(9, 9));
    QVERIFY(ui->radioBaseNameInsertPosCustom->isChecked());
    QVERIFY(!ui->radioBaseNameInsertPosStart->isChecked());
}

// Each row holds the range, the starting value and the fixed size of one spin box. The offsets and
// the delete count stop at 0; the other boxes accept negative numbers down to -999999999.
void TestSettingsPanelForm::spinBoxes_data()
{
    QTest::addColumn<QString>("spin");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("value");
    QTest::addColumn<QSize>("size");
    // Nine digits fit a 32-bit int, and so does the negated value used as the lower bound.
    const int nMax = 999999999;
    QTest::newRow("numbering offset") << "spinSeqNumPosOffset" << 0 << nMax << 0 << QSize(63, 32);
    QTest::newRow("number start") << "spinSeqNumStart" << -nMax << nMax << 1 << QSize(63, 32);
    QTest::newRow("number step") << "spinSeqNumStep" << -nMax << nMax << 1 << QSize(63, 32);
    QTest::newRow("number width") << "spinSeqNumDigit" << -nMax << nMax << 1 << QSize(63, 32);
    QTest::newRow("letter start") << "spinSeqNumStartAlphabet" << -nMax << nMax << 1 << QSize(63, 32);
    QTest::newRow("letter step") << "spinSeqNumStepAlphabet" << -nMax << nMax << 1 << QSize(63, 32);
    QTest::newRow("random length") << "spinSeqNumRandomStrDigit" << -nMax << nMax << 1 << QSize(63, 32);
    QTest::newRow("insert offset") << "spinBaseNameInsertOffset" << 0 << nMax << 0 << QSize(63, 32);
    // The two delete boxes are 31 high, one pixel less than the others, and the creation count is
    // 69 wide instead of 63. That is why the size is a column and not a constant.
    QTest::newRow("delete offset") << "spinBaseNameDeleteOffset" << 0 << nMax << 0 << QSize(63, 31);
    QTest::newRow("delete count") << "spinBaseNameDeleteNum" << 0 << nMax << 0 << QSize(63, 31);
    QTest::newRow("creation count") << "spinCreateFileNum" << -nMax << nMax << 1 << QSize(69, 32);
}

// Reads the boxes from the form never shown, so the values are those of set-up.
void TestSettingsPanelForm::spinBoxes()
{
    QFETCH(QString, spin);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, value);
    QFETCH(QSize, size);
    CFormHost &host = pristineHost();
    auto *lpSpin = formChild<QSpinBox>(host, spin);
    QVERIFY(lpSpin);
    QCOMPARE(lpSpin->minimum(), minimum);
    QCOMPARE(lpSpin->maximum(), maximum);
    QCOMPARE(lpSpin->value(), value);
    // Minimum and maximum size are both compared with the same value: together they fix the box,
    // and a layout can neither stretch nor shrink it.
    QCOMPARE(lpSpin->minimumSize(), size);
    QCOMPARE(lpSpin->maximumSize(), size);
    QCOMPARE(lpSpin->cursor().shape(), Qt::PointingHandCursor);
}

// The items are listed in index order, and comboBoxes() compares both their texts and their order.
// The size is the box's maximum, not a fixed size.
void TestSettingsPanelForm::comboBoxes_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QSize>("size");
    QTest::newRow("save mode") << "comboSaveAsTypeSwitch" << QStringList{"覆盖原文件", "移动至", "另存至"}
                               << QSize(160, 32);
    QTest::newRow("random rule") << "comboSeqNumRandomStrType"
                                 << QStringList{"Pure digital", "Pure letter", "Digital and letters"} << QSize(161, 32);
    QTest::newRow("rename time source")
        << "comboRenameFileSeqNumDateTimeType"
        << QStringList{"Current time", "File create time", "File modification time"} << QSize(161, 32);
    QTest::newRow("creation time source") << "comboCreateFileSeqNumDateTimeType" << QStringList{"Current time"}
                                          << QSize(161, 32);
    QTest::newRow("date style") << "comboSeqNumDateTimeStyle"
                                << QStringList{"2000-01-01", "2000年1月1日", "20000101", "2000-01-01 16'00'00",
                                               "2000-01-01-16-00-00", "2000年1月1日 16时00分00秒", "20000101160000"}
                                << QSize(234, 32);
    QTest::newRow("delete type") << "comboBaseNameDeleteTypeSwitch"
                                 << QStringList{"All letter", "All Chinese characters", "All Numbers",
                                                "All special characters", "Delete specified characters"}
                                 << QSize(161, 32);
    QTest::newRow("delete direction") << "comboBaseNameDeletePosSwitch" << QStringList{"the first", "the last"}
                                      << QSize(98, 32);
    QTest::newRow("rule type") << "comboRuleTypeSwicth" << QStringList{"按顺序重命名", "自动匹配重命名"}
                               << QSize(206, 32);
    QTest::newRow("creation type") << "comboCreateFileType"
                                   << QStringList{"Folder", "Word", "Excel", "PPT", "PDF", "TXT note", "Other"}
                                   << QSize(218, 32);
    QTest::newRow("case") << "comboBaseNameWordCaseSwitch"
                          << QStringList{"none", "First letter uppercase", "First letter lowercase", "All uppercase",
                                         "All lowercase", "First letter of word uppercase"}
                          << QSize(161, 32);
    QTest::newRow("simplified/traditional")
        << "comboBaseNameSimTraSwitch"
        << QStringList{"none", "Simplified to Traditional", "Traditional to Simplified"} << QSize(161, 32);
    QTest::newRow("pinyin") << "comboBaseNamePinyinSwitch" << QStringList{"none", "Chinese to Pinyin"}
                            << QSize(161, 32);
    QTest::newRow("export format") << "comboExtractOutputFileFormat" << QStringList{"xlsx", "docx", "txt"}
                                   << QSize(218, 32);
}

// Checks the box, its list view and its items on the form never shown; comboPopups() covers what
// happens when the list opens.
void TestSettingsPanelForm::comboBoxes()
{
    QFETCH(QString, combo);
    QFETCH(QStringList, items);
    QFETCH(QSize, size);
    CFormHost &host = pristineHost();
    auto *lpCombo = formChild<CQComboBox>(host, combo);
    QVERIFY(lpCombo);
    // The popup test casts the view to this class as well, so a box left with Qt's standard view
    // fails here first.
    QVERIFY(qobject_cast<CQComboBoxListView *>(lpCombo->view()));
    QStringList stTexts;
    for (int i = 0; i < lpCombo->count(); ++i) {
        stTexts << lpCombo->itemText(i);
        // The items carry no user data, so code can tell them apart only by index or text.
        // Inserting or reordering an item shifts the indexes behind it.
        QVERIFY(!lpCombo->itemData(i).isValid());
    }
    QCOMPARE(stTexts, items);
    // Every box starts on its first item.
    QCOMPARE(lpCombo->currentIndex(), 0);
    // Only the maximum is checked: unlike the spin boxes, a combo box may have a smaller minimum.
    QCOMPARE(lpCombo->maximumSize(), size);
    QCOMPARE(lpCombo->cursor().shape(), Qt::PointingHandCursor);
    // The form has thirteen combo boxes, all of the program's class.
    QCOMPARE(host.findChildren<QComboBox *>().size(), 13);
    // findChildren() also matches derived classes, so the count above would include a plain
    // QComboBox and this one would not. Equal counts leave no room for one. A new combo box
    // changes both numbers and needs a row in the data of comboBoxes() and comboPopups().
    QCOMPARE(host.findChildren<CQComboBox *>().size(), 13);
}

void TestSettingsPanelForm::dateTimeEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::newRow("creation") << "editFileAttrCreateTime";
    QTest::newRow("modification") << "editFileAttrModificationTime";
}

// Checks the value and the text separately, since the text depends on the display format as well
// as on the stored time.
void TestSettingsPanelForm::dateTimeEdits()
{
    QFETCH(QString, edit);
    CFormHost &host = pristineHost();
    auto *lpEdit = formChild<QDateTimeEdit>(host, edit);
    QVERIFY(lpEdit);
    QCOMPARE(lpEdit->dateTime(), QDateTime(QDate(2022, 9, 26), QTime(17, 11, 38)));
    // The expected QDateTime is built without a time zone and is therefore local time too, so both
    // sides of the comparison above mean the same moment.
    QCOMPARE(lpEdit->timeSpec(), Qt::LocalTime);
    QCOMPARE(lpEdit->displayFormat(), QStringLiteral("yyyy.MM.dd HH:mm:ss"));
    // Traces the format: MM gives the month 09, mm the minutes 11, and HH the hour 17 on the
    // 24-hour clock. Swapping MM and mm would show here.
    QCOMPARE(lpEdit->text(), QStringLiteral("2022.09.26 17:11:38"));
    QVERIFY(lpEdit->calendarPopup());
    QCOMPARE(lpEdit->buttonSymbols(), QAbstractSpinBox::NoButtons);
    // With this mode, input that is not valid falls back to the last valid value instead of being
    // moved to the nearest one.
    QCOMPARE(lpEdit->correctionMode(), QAbstractSpinBox::CorrectToPreviousValue);
    // This form was never shown, so the size is what set-up leaves, before a first show lays the
    // form out.
    QCOMPARE(lpEdit->size(), QSize(218, 35));
}

// QLabel has neither property of its own, so both are dynamic properties attached to the object.
// For a name that was never set, property() returns an invalid variant, which would not match the
// 32767 expected here.
void TestSettingsPanelForm::dynamicProperties()
{
    CFormHost host;
    QLabel *lpTemplate = host.ui()->labelCreateFileOutputTemplateFile;
    QCOMPARE(lpTemplate->property("maxLength"), QVariant(32767));
    QCOMPARE(lpTemplate->property("placeholderText"), QVariant(QString()));
    // The edits that take names stop at the form's maximum length.
    for (QLineEdit *lpEdit : {host.ui()->editExtNameNew, host.ui()->editExtNameSearch, host.ui()->editExtNameReplace,
                              host.ui()->editBaseNameReplace, host.ui()->editCreateFileOutputFileName,
                              host.ui()->editBaseNameSeparator, host.ui()->editExtractOutputFileName})
        QCOMPARE(lpEdit->maxLength(), 32767);
}

// The rectangles are relative to the scrolled contents and the rows do not follow the order on
// screen. Sorted by their top edge, the sections do not overlap: the base name ends at 251 and the
// conversion starts at 260. The lowest ends at 3000 + 329 = 3329.
void TestSettingsPanelForm::sectionGeometry_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QRect>("geometry");
    QTest::newRow("numbering") << "divSeqNumSetting" << QRect(0, 775, 373, 402);
    QTest::newRow("extension") << "divExtNameSetting" << QRect(0, 540, 341, 182);
    QTest::newRow("base name") << "divEditBaseName" << QRect(0, 0, 369, 251);
    QTest::newRow("file times") << "divFileAttrSetting" << QRect(0, 1310, 341, 166);
    QTest::newRow("rule-file import") << "divImportRuleFile" << QRect(0, 1500, 341, 486);
    QTest::newRow("create file") << "divCreateFileParam" << QRect(10, 2650, 341, 298);
    QTest::newRow("rule-file check") << "divRuleFileCheck" << QRect(0, 3000, 348, 329);
    QTest::newRow("conversion") << "divBaseNameConvert" << QRect(0, 260, 341, 151);
    QTest::newRow("swap") << "divSwapBaseName" << QRect(0, 435, 341, 95);
    QTest::newRow("export target") << "divExtractFileNameParam" << QRect(0, 2270, 341, 171);
    QTest::newRow("export content") << "divExtractContent" << QRect(0, 2070, 341, 193);
}

// All rows read one shown form. geometry() is relative to the parent widget, so the scroll
// position has no influence on it.
void TestSettingsPanelForm::sectionGeometry()
{
    QFETCH(QString, section);
    QFETCH(QRect, geometry);
    CFormHost &host = shownHost();
    QWidget *lpSection = formChild<QWidget>(host, section);
    QVERIFY(lpSection);
    // Placed by geometry alone: the content widget has no layout to move it.
    QCOMPARE(lpSection->parentWidget(), host.ui()->scrollAreaWidgetContents);
    QVERIFY(!host.ui()->scrollAreaWidgetContents->layout());
    QCOMPARE(lpSection->geometry(), geometry);
    // isVisible() needs each ancestor to be shown, the current stack page included. It stays true
    // for a section that is merely scrolled out of the viewport.
    QVERIFY(lpSection->isVisible());
}

// Takes its measurements from a form of its own, because bringForward() near the end switches
// pages and scrolls.
void TestSettingsPanelForm::panelPlacement()
{
    CFormHost host;
    showHost(host);
    Ui_CFramelessWindow *ui = host.ui();
    QWidget *lpContents = ui->scrollAreaWidgetContents;
    QCOMPARE(ui->scrollAreaSetting->widget(), lpContents);
    QCOMPARE(lpContents->height(), 6000);
    // The contents take their width from the viewport, so there is nothing to scroll sideways and
    // the horizontal bar stays hidden.
    QCOMPARE(lpContents->width(), ui->scrollAreaSetting->viewport()->width());
    QVERIFY(ui->scrollAreaSetting->verticalScrollBar()->isVisible());
    QVERIFY(!ui->scrollAreaSetting->horizontalScrollBar()->isVisible());
    QCOMPARE(ui->scrollAreaSetting->verticalScrollBar()->width(), 8);
    QCOMPARE(ui->scrollAreaSetting->verticalScrollBar()->value(), 0);
    // The file-time edits line up: 17 + 86 + 8 in from the section's edge.
    QCOMPARE(ui->editFileAttrCreateTime->mapTo(ui->divFileAttrSetting, QPoint(0, 0)).x(), 111);
    QCOMPARE(ui->editFileAttrModificationTime->mapTo(ui->divFileAttrSetting, QPoint(0, 0)).x(), 111);
    // The rule-type row starts 15 below the import section's top; its divider takes no room.
    QCOMPARE(ui->lineImportRuleFile->height(), 0);
    QCOMPARE(ui->comboRuleTypeSwicth->mapTo(ui->divImportRuleFile, QPoint(0, 0)).y(), 15);
    // The rule-file check section leaves its right margin to the style.
    int nLeft = -1, nTop = -1, nRight = -1, nBottom = -1;
    // The -1 start values are no margins a form would set, so a side that was not filled in would
    // be noticed.
    ui->verticalLayout_56->getContentsMargins(&nLeft, &nTop, &nRight, &nBottom);
    QCOMPARE(QList<int>({nLeft, nTop, nBottom}), QList<int>({0, 0, 0}));
    // A layout margin that was not set is read from the parent widget's style. The same metric is
    // asked for the same widget here, so the check holds whatever number the style gives.
    QCOMPARE(nRight, ui->divRuleFileCheck->style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr,
                                                                   ui->divRuleFileCheck));
    // The date-time radio starts under the "number" radio of the row above.
    bringForward(ui, ui->radioSeqNumTypeDateTime);
    // Both positions are taken relative to the common row container, so scrolling by
    // bringForward() does not shift them. The call is needed first because a hidden page may not
    // have been laid out yet.
    QCOMPARE(ui->radioSeqNumTypeDateTime->mapTo(ui->divSeqNumTypeSwitch, QPoint(0, 0)).x(),
             ui->radioSeqNumTypeNumber->mapTo(ui->divSeqNumTypeSwitch, QPoint(0, 0)).x());
}

// Adds up the column from top to bottom in its own coordinates, then switches to the second set of
// setting types and measures that page too.
void TestSettingsPanelForm::workbenchColumn()
{
    CFormHost host;
    showHost(host);
    Ui_CFramelessWindow *ui = host.ui();
    QCOMPARE(ui->divWorkbench->width(), 348);
    // Gives a widget's rectangle in the column's coordinates however deeply it is nested;
    // geometry() would be relative to its direct parent.
    auto inWorkbench = [ui](QWidget *lpWidget) {
        return QRect(lpWidget->mapTo(ui->divWorkbench, QPoint(0, 0)), lpWidget->size());
    };
    QCOMPARE(inWorkbench(ui->labelOperationAreaTitle), QRect(17, 20, 64, 26));
    // The button starts after the left margin of 17, the title's width of 64 and a gap of 10,
    // which makes x = 91.
    QCOMPARE(inWorkbench(ui->btnSettingReset), QRect(17 + 64 + 10, 20, 26, 26));
    QCOMPARE(ui->divSettingTypeSwitch->height(), 44);
    // The five buttons take 5 * 68 = 340 of the column's 348 pixels.
    for (QPushButton *lpButton : {ui->btnRenameSettingCustom, ui->btnRenameSettingInsert, ui->btnRenameSettingReplace,
                                  ui->btnRenameSettingDelete, ui->btnRenameSettingImport})
        QCOMPARE(lpButton->width(), 68);
    // The panel fills the column under the switcher, with 20 to spare at the foot.
    const QRect stPanel = inWorkbench(ui->divSetting);
    // Title top 20, title height 26, gap 15, switcher height 44 and gap 8 put the panel at y =
    // 113.
    QCOMPARE(stPanel.top(), 20 + 26 + 15 + 44 + 8);
    // QRect::bottom() is top + height - 1, so 1 is added to get the real lower edge.
    QCOMPARE(stPanel.bottom() + 1, ui->divWorkbench->height() - 20);
    ui->divSettingTypeSwitch->setCurrentIndex(1);
    // The page just switched to gets its layout from the event loop, so its sizes are read only
    // after the events have run.
    QCoreApplication::processEvents();
    QCOMPARE(ui->divCreateFileSettingType->size(), QSize(348, 44));
    QVERIFY(ui->btnCreateFileSettingImport->width() >= 68);
    // The two buttons share 345 pixels, an odd number that cannot be split evenly, so their sum is
    // compared and not each width.
    QCOMPARE(ui->btnCreateFileSettingImport->width() + ui->btnCreateFileSettingCustom->width(), 348 - 3);
}

// Only the save mode opens upwards. The other rows expect the list below the box.
void TestSettingsPanelForm::comboPopups_data()
{
    QTest::addColumn<QString>("combo");
    QTest::addColumn<bool>("opensUpwards");
    QTest::addColumn<int>("listWidth"); // 0: no width of the panel's sheet
    QTest::newRow("save mode") << "comboSaveAsTypeSwitch" << true << 0;
    QTest::newRow("random rule") << "comboSeqNumRandomStrType" << false << 153;
    QTest::newRow("rename time source") << "comboRenameFileSeqNumDateTimeType" << false << 153;
    QTest::newRow("creation time source") << "comboCreateFileSeqNumDateTimeType" << false << 153;
    // Its own sheet's item width (200px) is no integer, so neither width applies.
    QTest::newRow("date style") << "comboSeqNumDateTimeStyle" << false << 0;
    QTest::newRow("delete type") << "comboBaseNameDeleteTypeSwitch" << false << 153;
    QTest::newRow("delete direction") << "comboBaseNameDeletePosSwitch" << false << 153;
    QTest::newRow("rule type") << "comboRuleTypeSwicth" << false << 0;
    QTest::newRow("creation type") << "comboCreateFileType" << false << 153;
    QTest::newRow("case") << "comboBaseNameWordCaseSwitch" << false << 153;
    QTest::newRow("simplified/traditional") << "comboBaseNameSimTraSwitch" << false << 153;
    QTest::newRow("pinyin") << "comboBaseNamePinyinSwitch" << false << 153;
    QTest::newRow("export format") << "comboExtractOutputFileFormat" << false << 153;
}

// Opens the same popup twice, first with the gap of 4 and then with none, and reads the gap from
// the difference of the two positions. Each row has its own form, since the test changes the
// spacing and the scroll position.
void TestSettingsPanelForm::comboPopups()
{
    QFETCH(QString, combo);
    QFETCH(bool, opensUpwards);
    QFETCH(int, listWidth);
    CFormHost host;
    showHost(host);
    auto *lpCombo = formChild<CQComboBox>(host, combo);
    QVERIFY(lpCombo);
    // The box must be on a shown page and inside the viewport before its popup can be placed
    // against it.
    bringForward(host.ui(), lpCombo);
    QVERIFY(lpCombo->isVisible());
    lpCombo->showPopup();
    auto *lpList = qobject_cast<CQComboBoxListView *>(lpCombo->view());
    QVERIFY(lpList);
    // The list lives in a separate top-level popup window. That window, not the list, is what gets
    // placed on the screen.
    QWidget *lpPopup = lpList->window();
    QVERIFY(QTest::qWaitForWindowExposed(lpPopup));
    QCOMPARE(lpCombo->spacingBetweenBoxAndListView(), 4);
    QVERIFY(!lpCombo->effectEnabled());
    QCOMPARE(lpList->visualRect(lpCombo->model()->index(0, 0)).height(), 28);
    // A width of 0 in the row skips this check, as no fixed width is expected there.
    if (listWidth)
        QCOMPARE(lpList->width(), listWidth);
    // The popup is a window of its own with screen coordinates, so the box is mapped to the screen
    // before the two are compared.
    const QRect stBox(lpCombo->mapToGlobal(QPoint(0, 0)), lpCombo->size());
    const QRect stPopup = lpPopup->geometry();
    if (opensUpwards)
        QVERIFY(stPopup.bottom() < stBox.top());
    // The gap the sheet sets, in the opening direction: against the same popup without it.
    lpCombo->hidePopup();
    // The list is closed before the change and opened again after it, so that it is placed afresh
    // without a gap.
    lpCombo->setSpacingBetweenBoxAndListView(0);
    lpCombo->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(lpPopup));
    // Upwards, the gap lifts the popup: a top of 500 with it becomes 504 without, a difference of
    // 4. Downwards, the gap pushes it down: 304 becomes 300, a difference of -4.
    QCOMPARE(lpPopup->geometry().top() - stPopup.top(), opensUpwards ? 4 : -4);
    // Closes the popup before the form that owns it is destroyed at the end of the row.
    lpCombo->hidePopup();
}

// For example, 1264 x 152 is four times 316 x 38, and 72 x 72 is four times 18 x 18. An image
// replaced at another scale fails its row.
void TestSettingsPanelForm::imageSizes_data()
{
    QTest::addColumn<QString>("image");
    QTest::addColumn<QSize>("size");
    const QString szIndex = QStringLiteral(":/theme_default/imgs/index/");
    // Four times the widgets that show them.
    for (int i = 0; i < 4; ++i)
        QTest::addRow("import %d", i) << szIndex + QStringLiteral("btn_import_rule_file-%1.png").arg(i)
                                      << QSize(1264, 152);
    for (int i = 0; i < 3; ++i)
        QTest::addRow("reset rule file %d", i) << szIndex + QStringLiteral("btn_rule_file_reset-%1.png").arg(i)
                                               << QSize(80, 80);
    QTest::newRow("tip icon") << szIndex + "label_import_rule_file_tip_icon.png" << QSize(72, 72);
    QTest::newRow("rule file icon") << szIndex + "ic_rule_file.png" << QSize(72, 72);
    QTest::newRow("warning icon") << szIndex + "icon_rule_error_content.png" << QSize(72, 72);
    // The sample fills its widget's width and its row's height.
    QTest::newRow("sample") << szIndex + "bg_rule_file_sample-0.png" << QSize(328, 358);
}

// An image that is absent or cannot be decoded loads as a null QImage of size 0 x 0, so it fails
// the comparison too.
void TestSettingsPanelForm::imageSizes()
{
    QFETCH(QString, image);
    QFETCH(QSize, size);
    QCOMPARE(QImage(image).size(), size);
}

VELMO_FORM_TEST_MAIN(TestSettingsPanelForm)
#include "tst_settingspanelform_gui.moc"
