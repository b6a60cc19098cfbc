/*
 * Checks how the real main window is wired: which model each table and list shows, which ids the
 * buttons carry, and how tips and spin boxes behave. The window is built once in initTestCase()
 * and reset by init() before each test and each data row, so clicks made by one do not reach the
 * next. Each _data() function supplies the rows that the test of the same name fetches. Besides
 * the window, the tests share the global operParamStore(), which holds the current business type
 * and the tables behind the views.
 */
#include "CFileTable.h"
#include "CHelpTipBubble.h"
#include "CQFileTableItemDelegate.h"
#include "CQFileTableView.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "SpinBoxStyle.h"
#include "support/FormTestSupport.h"
#include "support/WindowFixture.h"
#include "support/BusinessTypeRows.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QDialog>
#include <QHeaderView>
#include <QHoverEvent>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

// The real window's file tables, error lists, button groups, help tips and
// spin-box styles as the set-up leaves them.
class TestWindowTables : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void fileTables_data();
    void fileTables();
    void errorLists();
    void buttonGroups_data();
    void buttonGroups();
    void groupSignals();
    void helpTips_data();
    void helpTips();
    void spinBoxStyles_data();
    void spinBoxStyles();
    void spinBoxBounds();
    void cleanupTestCase();

private:
    // Freed in cleanupTestCase(), so the window goes while the test run is still under way and not
    // with the test object.
    std::unique_ptr<CWindowFixture> m_fixture;
};

void TestWindowTables::initTestCase()
{
    // Comes before the window is built, so that its construction is watched as well.
    FormTest::watchForProblems();
    // One window for every row: init() puts it back as built.
    m_fixture = std::make_unique<CWindowFixture>();
}

void TestWindowTables::init()
{
    m_fixture->reset();
    // This value lives in the store, outside the window, and fileTables() overwrites it, so it is
    // put back for each row.
    operParamStore().businessType = BusinessRenameFile;
}

void TestWindowTables::cleanupTestCase()
{
    m_fixture.reset();
}

void TestWindowTables::fileTables_data()
{
    // fileTables() does not fetch this column by name; it gets its type from fetchBusinessType().
    // The digit that opens each row label is the same number.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("view");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<bool>("sorting");
    QTest::addColumn<bool>("drag");
    const QStringList stRename = {"Original file name", "New file name", "File location", "Execution status",
                                  "Operation"};
    const QStringList stTime = {"File name", "Create time", "Modification time", "Execution status", "Operation"};
    const QStringList stExtract = {"File name",         "File location",    "Create time",
                                   "Modification time", "Execution status", "Operation"};
    // Sorting is expected in the two time tables alone, and dragging everywhere but in the
    // creation table.
    QTest::newRow("1 rename files") << 1 << "renameFileView" << stRename << false << true;
    QTest::newRow("2 rename folders") << 2 << "renameDirView" << stRename << false << true;
    QTest::newRow("3 file times") << 3 << "changeFileAttrView" << stTime << true << true;
    QTest::newRow("4 folder times") << 4 << "changeDirAttrView" << stTime << true << true;
    QTest::newRow("5 extract file names") << 5 << "extractFileNameView" << stExtract << false << true;
    QTest::newRow("6 extract folder names") << 6 << "extractDirNameView" << stExtract << false << true;
    QTest::newRow("7 create files") << 7 << "createFileView"
                                    << QStringList{"File name", "File path", "Execution status", "Operation"} << false
                                    << false;
}

// Follows one table from the view through its proxy to the source model, then checks its columns,
// its look and whether the window picks it as the current one.
void TestWindowTables::fileTables()
{
    const EmBusinessType type = fetchBusinessType();
    QFETCH(QString, view);
    QFETCH(QStringList, headers);
    QFETCH(bool, sorting);
    QFETCH(bool, drag);
    CWindowFixture &f = *m_fixture;
    auto *lpView = f.widget<CQFileTableView>(view);
    QVERIFY(lpView);
    QCOMPARE(lpView->mode(), type);
    // The view shows the proxy of the store's table over the table's model.
    auto *lpProxy = f.window()->proxyModel(type);
    QVERIFY(lpProxy);
    QCOMPARE(lpView->model(), lpProxy);
    // The source model is reached by two routes, through the window and through the store. Both
    // must give the same object, or the view would show other rows than the store holds.
    QCOMPARE(lpProxy->sourceModel(), f.window()->fileModel(type));
    QCOMPARE(lpProxy->sourceModel(), operParamStore().table(type)->model());
    // With dynamic sorting off, a changed cell does not move its row by itself; the order changes
    // only on an explicit sort.
    QVERIFY(!lpProxy->dynamicSortFilter());
    // As the proxy's parent, the view owns it and deletes it along with itself.
    QCOMPARE(lpProxy->parent(), lpView);
    QVERIFY(qobject_cast<CQFileTableItemDelegate *>(lpView->itemDelegate()));

    QCOMPARE(lpProxy->columnCount(), headers.size());
    // The layout's own count must match the real model: 5 columns for renaming, 6 for extracting,
    // 4 for creating.
    QCOMPARE(FileTableLayout::columnCount(type), headers.size());
    // Compares the English captions in column order, so the test must run without another language
    // loaded.
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(lpProxy->headerData(c, Qt::Horizontal).toString(), headers.at(c));

    QCOMPARE(lpView->isSortingEnabled(), sorting);
    QCOMPARE(lpView->dragEnabled(), drag);
    QHeaderView *lpHeader = lpView->horizontalHeader();
    // The creation table is left out, so this test does not pin its sort indicator.
    if (type != BusinessCreateFile) {
        QCOMPARE(lpHeader->sortIndicatorSection(), 0);
        QCOMPARE(lpHeader->sortIndicatorOrder(), Qt::DescendingOrder);
    }
    QVERIFY(!lpView->showGrid());
    QVERIFY(lpView->verticalHeader()->isHidden());
    // The hidden vertical header still decides the row height, so this is the height of a table
    // row.
    QCOMPARE(lpView->verticalHeader()->defaultSectionSize(), 53);
    QCOMPARE(lpView->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(lpView->textElideMode(), Qt::ElideNone);
    QVERIFY(lpView->alternatingRowColors());
    // With rows 53 pixels tall, scrolling by item would jump a whole row at a time.
    QCOMPARE(lpView->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    QVERIFY(lpView->verticalScrollBar()->styleSheet().contains("QScrollBar"));
    QCOMPARE(lpHeader->minimumHeight(), 50);
    // Keeps a column from being dragged narrower than 72 pixels.
    QCOMPARE(lpHeader->minimumSectionSize(), 72);
    QCOMPARE(lpHeader->textElideMode(), Qt::ElideRight);
    QVERIFY(lpHeader->stretchLastSection());
    QCOMPARE(lpHeader->defaultAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
    QVERIFY(!lpHeader->highlightSections());

    // The current table follows the business type.
    operParamStore().businessType = type;
    QCOMPARE(f.window()->currentFileView(), lpView);
    QCOMPARE(f.window()->currentProxyModel(), lpProxy);
    QCOMPARE(f.widget<QStackedWidget>("divFileList")->currentIndex(), 0);
}

// Checks that each error list shows the very model that the store's table keeps for its rule type,
// comparing pointers and not contents.
void TestWindowTables::errorLists()
{
    CWindowFixture &f = *m_fixture;
    const struct {
        EmBusinessType nType;
        EmRuleType emRuleType;
        const char *szList;
    } stLists[] = {{BusinessRenameFile, EmRuleType::ByOrder, "renameFileRuleFileCheckView_0"},
                   {BusinessRenameFile, EmRuleType::ByMatch, "renameFileRuleFileCheckView_1"},
                   {BusinessRenameDir, EmRuleType::ByOrder, "renameDirRuleFileCheckView_0"},
                   {BusinessRenameDir, EmRuleType::ByMatch, "renameDirRuleFileCheckView_1"},
                   {BusinessCreateFile, EmRuleType::ByOrder, "createFileRuleFileCheckView"}};
    // A set keeps a repeated pointer once, so two lists sharing a model would bring the size below
    // 5.
    QSet<QAbstractItemModel *> stModels;
    for (const auto &stList : stLists) {
        auto *lpList = f.widget<QListView>(stList.szList);
        QVERIFY(lpList);
        QVERIFY(lpList->model());
        QCOMPARE(lpList->model(), operParamStore().table(stList.nType)->ruleCheckModel(stList.emRuleType));
        QVERIFY(!lpList->dragEnabled());
        stModels.insert(lpList->model());
    }
    QCOMPARE(stModels.size(), 5);
    // The creation table has one list for both rule types.
    QCOMPARE(operParamStore().table(BusinessCreateFile)->ruleCheckModel(EmRuleType::ByMatch),
             operParamStore().table(BusinessCreateFile)->ruleCheckModel(EmRuleType::ByOrder));
}

void TestWindowTables::buttonGroups_data()
{
    QTest::addColumn<QStringList>("buttons");
    // Runs parallel to the buttons column: the id at position i belongs to the button at position
    // i.
    QTest::addColumn<QList<int>>("ids");
    QTest::newRow("business type") << QStringList{"btnPageFileRename",      "btnPageDirRename",
                                                  "btnPageChangeFileAttr",  "btnPageChangeDirAttr",
                                                  "btnPageExtractFileName", "btnPageExtractDirName",
                                                  "btnPageCreateFile"}
                                   << QList<int>{1, 2, 3, 4, 5, 6, 7};
    QTest::newRow("setting type") << QStringList{"btnRenameSettingCustom", "btnRenameSettingInsert",
                                                 "btnRenameSettingReplace", "btnRenameSettingDelete",
                                                 "btnRenameSettingImport"}
                                  << QList<int>{1, 2, 3, 4, 5};
    // Import carries the same id in both setting groups.
    QTest::newRow("create setting") << QStringList{"btnCreateFileSettingCustom", "btnCreateFileSettingImport"}
                                    << QList<int>{1, 5};
    QTest::newRow("number position") << QStringList{"radioSeqNumPosBegin", "radioSeqNumPosEnd", "radioSeqNumPosCustom"}
                                     << QList<int>{1, 2, 3};
    QTest::newRow("number type") << QStringList{"radioSeqNumTypeNumber", "radioSeqNumTypeAlphabet",
                                                "radioSeqNumTypeRandomStr", "radioSeqNumTypeDateTime"}
                                 << QList<int>{1, 2, 3, 4};
    // Ids need not be consecutive or start at 1, so they cannot be derived from the position in
    // the row.
    QTest::newRow("extension") << QStringList{"radioExtNameCustom", "radioExtNameReplace"} << QList<int>{2, 4};
    QTest::newRow("insert position") << QStringList{"radioBaseNameInsertPosStart", "radioBaseNameInsertPosEnd",
                                                    "radioBaseNameInsertPosCustom"}
                                     << QList<int>{1, 2, 3};
    // The higher id comes first because the row follows the order of the buttons in their group,
    // which buttonGroups() checks too.
    QTest::newRow("delete way") << QStringList{"radioBaseNameDeleteBySearch", "radioBaseNameDeleteByPos"}
                                << QList<int>{7, 6};
}

// Finds the group through the row's first button, then requires every other button of the row to
// be in that same group.
void TestWindowTables::buttonGroups()
{
    QFETCH(QStringList, buttons);
    QFETCH(QList<int>, ids);
    CWindowFixture &f = *m_fixture;
    auto *lpFirst = f.widget<QAbstractButton>(buttons.first());
    QVERIFY(lpFirst);
    QButtonGroup *lpGroup = lpFirst->group();
    QVERIFY(lpGroup);
    QVERIFY(lpGroup->exclusive());
    // Equal sizes rule out an extra button in the group that the row does not name.
    QCOMPARE(lpGroup->buttons().size(), buttons.size());
    for (int i = 0; i < buttons.size(); ++i) {
        auto *lpButton = f.widget<QAbstractButton>(buttons.at(i));
        QCOMPARE(lpButton->group(), lpGroup);
        QCOMPARE(lpGroup->id(lpButton), ids.at(i));
        // buttons() lists them in the order they were added, so this pins that order. In the
        // delete way row, radioBaseNameDeleteBySearch with id 7 must come before
        // radioBaseNameDeleteByPos with id 6.
        QCOMPARE(lpGroup->buttons().at(i), lpButton);
    }
}

void TestWindowTables::groupSignals()
{
    CWindowFixture &f = *m_fixture;
    // Page switches go through the toggled pair, radio choices through clicks only.
    QButtonGroup *lpPages = f.widget<QAbstractButton>("btnPageFileRename")->group();
    // The spy must exist before the click, since it records only what is emitted afterwards.
    QSignalSpy toggled(lpPages, &QButtonGroup::idToggled);
    f.widget<QAbstractButton>("btnPageChangeFileAttr")->click();
    // One click in an exclusive group emits twice: the old button goes off first, then the new one
    // comes on. Starting from page 1 and clicking page 3 gives {1, false}, then {3, true}.
    QCOMPARE(toggled.size(), 2);
    QCOMPARE(toggled.at(0), QVariantList({1, false}));
    QCOMPARE(toggled.at(1), QVariantList({3, true}));
    QCOMPARE(lpPages->checkedId(), 3);

    // The tables keep the checked setting type for the jobs.
    QCOMPARE(operParamStore().table(BusinessRenameFile)->settingTypeId(), 1);
    // The creation table has its own setting group, where 5 is the import button, so it starts
    // with a different id from the renaming table.
    QCOMPARE(operParamStore().table(BusinessCreateFile)->settingTypeId(), 5);
    f.widget<QAbstractButton>("btnRenameSettingImport")->click();
    // Page 3 is checked at this point, yet the table of type 2 must hold the new id, so the click
    // has to reach tables other than the current one.
    QCOMPARE(operParamStore().table(BusinessRenameDir)->settingTypeId(), 5);
}

void TestWindowTables::helpTips_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("rename") << "btnRenameTip" << "bg_rename_help_tip.png" << QSize(283, 90)
                            << "During the renaming process, please do not occupy the file, otherwise the naming will "
                               "fail";
    QTest::newRow("swap") << "btnSwapBaseNameTip" << "bg_separator_help_tip.png" << QSize(283, 122)
                          << QStringLiteral("对分割符前后内容进行对调，如：原文件名“A--B”，输入分割符为“--”，则新文件名变更为“B--A”");
    QTest::newRow("extract") << "btnExtractNameTip" << "bg_extract_name_help_tip.png" << QSize(249, 67)
                             << QStringLiteral("勾选的内容将与文件名一并提取");
}

// Sends hover events to the button and checks that exactly one tip appears, with the right size,
// picture, text and place, and that it goes away again.
void TestWindowTables::helpTips()
{
    QFETCH(QString, button);
    QFETCH(QString, image);
    QFETCH(QSize, size);
    QFETCH(QString, text);
    CWindowFixture &f = *m_fixture;
    QVERIFY(f.showAt());
    auto *lpButton = f.widget<QWidget>(button);
    // Without this attribute Qt sends no hover events for a real mouse. The event sent by hand
    // below would arrive all the same and hide the fault.
    QVERIFY(lpButton->testAttribute(Qt::WA_Hover));
    // Counts as a tip any visible dialog directly under the window that contains a widget named
    // "frame". It searches afresh on each call, so it serves before, during and after the hover.
    const auto fnShownTips = [&f] {
        QList<QDialog *> stShown;
        for (QDialog *lpDialog : f.window()->findChildren<QDialog *>(QString(), Qt::FindDirectChildrenOnly)) {
            if (lpDialog->isVisible() && lpDialog->findChild<QWidget *>("frame"))
                stShown << lpDialog;
        }
        return stShown;
    };
    QVERIFY(fnShownTips().isEmpty());
    QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(-1, -1));
    // sendEvent() returns after the event has been handled, and nothing waits afterwards, so the
    // tip must be shown within the handler and not by a timer.
    QCoreApplication::sendEvent(lpButton, &enter);
    const QList<QDialog *> stShown = fnShownTips();
    QCOMPARE(stShown.size(), 1);
    QDialog *lpTip = stShown.first();
    QCOMPARE(lpTip->size(), size);
    auto *lpBubble = lpTip->findChild<CHelpTipBubble *>();
    QVERIFY(lpBubble);
    QCOMPARE(lpBubble->picture(), ":/theme_default/imgs/index/" + image);
    // The tip sits above its button, so the bubble must not point up.
    QVERIFY(!lpBubble->pointsUp());
    // The comparison above covers only the path; this makes sure that a picture is really stored
    // there.
    QVERIFY(QFile::exists(":/theme_default/imgs/index/" + image));
    QCOMPARE(lpTip->findChild<QLabel *>()->text(), text);
    QVERIFY(lpTip->findChild<QLabel *>()->wordWrap());
    // Above its button, centred on it.
    const QRect stButton(lpButton->mapToGlobal(QPoint(0, 0)), lpButton->size());
    // bottom() is the last row inside the rectangle, so a tip ending at 399 over a button starting
    // at 400 passes, and any overlap fails.
    QVERIFY(lpTip->geometry().bottom() < stButton.top());
    // Whole-pixel centres can differ by one when the widths are odd and even. A button 40 wide at
    // x 500 has its centre at 519, while a tip 283 wide placed at x 379 has it at 520.
    QVERIFY(qAbs(lpTip->geometry().center().x() - stButton.center().x()) <= 1);
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(2, 2));
    QCoreApplication::sendEvent(lpButton, &leave);
    QVERIFY(fnShownTips().isEmpty());
}

void TestWindowTables::spinBoxStyles_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("min");
    QTest::addColumn<int>("max");
    QTest::addColumn<QString>("file");
    // Here the value equals both bounds, so this case has to be decided before the tests for one
    // bound alone; otherwise the sheet for the minimum or maximum would be chosen.
    QTest::newRow("at both bounds") << 1 << 1 << 1 << "qss/QSpinBox.qss";
    QTest::newRow("between") << 5 << 0 << 999999 << "qss/QSpinBoxUnMinUnMax.qss";
    QTest::newRow("at max") << 999999 << 0 << 999999 << "qss/QSpinBoxMax.qss";
    QTest::newRow("at min") << 0 << 0 << 999999 << "qss/QSpinbox_min.qss";
    // Shows that the value is compared with the given minimum and not with 0.
    QTest::newRow("negative min") << -99 << -99 << 99 << "qss/QSpinbox_min.qss";
}

void TestWindowTables::spinBoxStyles()
{
    QFETCH(int, value);
    QFETCH(int, min);
    QFETCH(int, max);
    QFETCH(QString, file);
    QCOMPARE(spinBoxStyleFile(value, min, max), file);
    // Resource paths are case-sensitive, so the small b in QSpinbox_min.qss matters. Opening the
    // file proves that the returned name leads to a real sheet.
    QFile stSheet(":/theme_default/" + file);
    QVERIFY(stSheet.open(QIODevice::ReadOnly));
    QVERIFY(stSheet.readAll().contains("QSpinBox::up-button"));
}

// Checks where the logical bounds are taken from, and what happens when a property cannot be used.
void TestWindowTables::spinBoxBounds()
{
    CWindowFixture &f = *m_fixture;
    // The window's logical bounds come from the properties, a plain box's from its range.
    auto *lpStart = f.widget<QSpinBox>("spinSeqNumStart");
    QCOMPARE(spinBoxLogicalMin(*lpStart), 0);
    QCOMPARE(spinBoxLogicalMax(*lpStart), 999999);
    QSpinBox plain;
    plain.setRange(3, 7);
    QCOMPARE(spinBoxLogicalMin(plain), 3);
    QCOMPARE(spinBoxLogicalMax(plain), 7);
    // Text that is no number must be ignored in favour of the range's 7. Converting it blindly
    // would give 0, which is below the box's minimum of 3.
    plain.setProperty("max", QStringLiteral("not a number"));
    QCOMPARE(spinBoxLogicalMax(plain), 7);
}

VELMO_FORM_TEST_MAIN(TestWindowTables)
#include "tst_windowtables_gui.moc"
