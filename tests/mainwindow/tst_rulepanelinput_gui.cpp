/*
 * Operates the rule panels of the real window with keys, the clipboard and widget calls, then
 * checks the field, the rename record and the new-name column. One window serves the tests: init()
 * resets it, empties the table and makes a new folder. listFiles() puts files on disk and into the
 * table, and shownNewNames() reads the preview back in view order. Qt Test runs the slots as
 * declared, and screenshots() comes last because it replaces the shared window and leaves none
 * behind.
 */
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "myToolTips.h"
#include "support/FormTestSupport.h"
#include "support/Shots.h"
#include "support/TestFiles.h"
#include "support/WindowFixture.h"
#include "support/WorkerTestSupport.h"

#include <QClipboard>
#include <QDir>
#include <QScreen>
#include <QTranslator>
#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QtTest>

using namespace FileTableLayout;

// The rule panels on the real window: rule texts filtered as they are typed or
// pasted, and every accepted change reaching the record and the preview column.
class TestRulePanelInput : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();
    void textFilters_data();
    void textFilters();
    void typedNameReachesThePreview();
    void chineseClassKeepsLettersAndDigits();
    void numbersRestartOrKeep();
    void repeatedComboValueDoesNothing();
    // Has to stay the last test: it ends with m_fixture empty, and the init() of a later test
    // would use that pointer.
    void screenshots();

private:
    QStringList listFiles(const QStringList &stNames);
    QStringList shownNewNames() const;
    // Gives null while the window has no such child, which tipShown() counts as not shown.
    myToolTips *nameTip() const { return m_fixture->window()->findChild<myToolTips *>(); }
    bool tipShown() const { return nameTip() && nameTip()->isVisible(); }

    std::unique_ptr<CWindowFixture> m_fixture;
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// Text and cursor of a line edit or a text edit.
QString fieldText(QWidget *lpField)
{
    // The helpers accept a line edit or a text edit and nothing else: whatever is not a QLineEdit
    // is used as a QTextEdit without a further check.
    if (auto *lpLine = qobject_cast<QLineEdit *>(lpField))
        return lpLine->text();
    return qobject_cast<QTextEdit *>(lpField)->toPlainText();
}

int fieldCursor(QWidget *lpField)
{
    if (auto *lpLine = qobject_cast<QLineEdit *>(lpField))
        return lpLine->cursorPosition();
    return qobject_cast<QTextEdit *>(lpField)->textCursor().position();
}

void setFieldCursor(QWidget *lpField, int nPosition)
{
    if (auto *lpLine = qobject_cast<QLineEdit *>(lpField)) {
        lpLine->setCursorPosition(nPosition);
        return;
    }
    auto *lpEdit = qobject_cast<QTextEdit *>(lpField);
    // textCursor() returns a copy, so moving it has no effect on the field until setTextCursor()
    // hands it back.
    QTextCursor stCursor = lpEdit->textCursor();
    stCursor.setPosition(nPosition);
    lpEdit->setTextCursor(stCursor);
}
}

void TestRulePanelInput::initTestCase()
{
    // Called before the window is built, so that its construction is watched too.
    FormTest::watchForProblems();
    // One window for every row: init() puts it back as built.
    m_fixture = std::make_unique<CWindowFixture>();
}

void TestRulePanelInput::init()
{
    // The business type and the table are put right before the window is reset, so it comes back
    // on the file rename page with no rows.
    operParamStore().businessType = BusinessRenameFile;
    WorkerTestSupport::resetTable(*operParamStore().table(BusinessRenameFile));
    m_fixture->reset();
    // Assigning a new folder deletes the one of the previous data row.
    m_dir = std::make_unique<QTemporaryDir>();
    // Shown last and checked, since the tests set focus and send keys, which need a visible
    // window.
    QVERIFY(m_fixture->showAt());
}

void TestRulePanelInput::cleanupTestCase()
{
    // Destroys the window while the application object still exists; after screenshots() the
    // pointer is already empty and this does nothing.
    m_fixture.reset();
}

QStringList TestRulePanelInput::listFiles(const QStringList &stNames)
{
    QStringList stPaths;
    for (const QString &szName : stNames) {
        const QString szPath = m_dir->filePath(szName);
        TestFiles::write(szPath, "x");
        // The file's own name is listed as its new name, so the preview starts out unchanged and a
        // later difference comes from a rule.
        WorkerTestSupport::listEntry(*operParamStore().table(BusinessRenameFile), szPath, szName);
        stPaths.append(szPath);
    }
    return stPaths;
}

QStringList TestRulePanelInput::shownNewNames() const
{
    // Goes through the proxy model and not the row store, so the names come in the order the user
    // sees, also after rows were swapped.
    QSortFilterProxyModel *lpProxy = m_fixture->window()->proxyModel(BusinessRenameFile);
    QStringList stNames;
    for (int i = 0; i < lpProxy->rowCount(); ++i)
        stNames.append(lpProxy->index(i, Rename::NewName).data().toString());
    return stNames;
}

// A row fills either "typed" or "pasted", not both. "after" and "cursorAfter" describe the field
// once the filter has acted; for refused input they equal the state before.
void TestRulePanelInput::textFilters_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("cursor");
    QTest::addColumn<QString>("typed");  // typed key by key
    QTest::addColumn<QString>("pasted"); // pasted at once
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("cursorAfter");
    QTest::addColumn<bool>("tip");

    QTest::newRow("colon in an extension") << "editExtNameNew" << "ab" << 1 << ":" << "" << "ab" << 1 << true;
    QTest::newRow("question mark in the text to delete")
        << "editBaseNameDeleteSearch" << "xy" << 2 << "?" << "" << "xy" << 2 << true;
    // One bad character refuses the whole paste: "a/b" is not cut down to "ab".
    QTest::newRow("pasted slash in the custom name")
        << "editBaseNameNew" << "name" << 0 << "" << "a/b" << "name" << 0 << true;
    // The two keys are judged one by one: "f" brings the 29 characters to 30 and is kept, "g"
    // would be the 31st and is dropped.
    QTest::newRow("31st character of an extension search")
        << "editExtNameSearch" << QString(29, 'e') << 29 << "fg" << "" << QString(29, 'e') + "f" << 30 << false;
    // The field is full and the key lands in the middle: neither may the last character be pushed
    // out nor the cursor move from 3.
    QTest::newRow("31st character of an extension search, typed within")
        << "editExtNameSearch" << QString(30, 'e') << 3 << "g" << "" << QString(30, 'e') << 3 << false;
    QTest::newRow("line break pasted into the replacement")
        << "editBaseNameReplace" << "" << 0 << "" << "one\ntwo" << "one two" << 7 << false;
    // Cells copied from a sheet come tab-separated: they join with blanks, no tip.
    QTest::newRow("table pasted into the replacement")
        << "editBaseNameReplace" << "" << 0 << "" << "a\tb\nc\td" << "a b c d" << 7 << false;
    // Three characters joined by two blanks, hence the cursor at 5.
    QTest::newRow("table row pasted into the custom name")
        << "editBaseNameNew" << "" << 0 << "" << "一\t二\t三" << "一 二 三" << 5 << false;
    QTest::newRow("Enter in the custom name") << "editBaseNameNew" << "trip" << 4 << "\n" << "" << "trip " << 5 << false;
    // 231 is the longest text accepted here; the next row reaches 232 with the 2 characters
    // already present and 230 pasted, and is refused as a whole.
    QTest::newRow("231 characters to insert")
        << "editBaseNameInsertInsert" << "" << 0 << "" << QString(231, 'i') << QString(231, 'i') << 231 << false;
    QTest::newRow("232 characters to insert")
        << "editBaseNameInsertInsert" << "ab" << 1 << "" << QString(230, 'i') << "ab" << 1 << false;
    QTest::newRow("232 characters of a creation name")
        << "editCreateFileOutputFileName" << "" << 0 << "" << QString(232, 'c') << "" << 0 << false;
    // The text breaks two rules at once, 232 characters and a colon; the length decides, so no tip
    // about characters appears.
    QTest::newRow("232 characters with a colon: too long, no tip")
        << "editBaseNameNew" << "" << 0 << "" << QString(231, 'n') + ":" << "" << 0 << false;
    // The search field has a higher limit than the name fields: 1 character present and 260 pasted
    // make 261, which is refused.
    QTest::newRow("261 characters of a search text: too long for any name")
        << "editBaseNameSearch" << "s" << 1 << "" << QString(260, 's') << "s" << 1 << false;
}

void TestRulePanelInput::textFilters()
{
    QFETCH(QString, field);
    QFETCH(QString, before);
    QFETCH(int, cursor);
    QFETCH(QString, typed);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(int, cursorAfter);
    QFETCH(bool, tip);
    // Fetched as a plain QWidget because the rows name both line edits and text edits.
    auto *lpField = m_fixture->widget<QWidget>(field);
    QVERIFY(lpField);
    // The extension's fields take input while its rule is on.
    m_fixture->widget<QCheckBox>("checkExtName")->setChecked(field.startsWith("editExtName"));
    QVERIFY(lpField->isEnabled());
    lpField->setFocus();
    if (auto *lpLine = qobject_cast<QLineEdit *>(lpField))
        lpLine->setText(before);
    else
        qobject_cast<QTextEdit *>(lpField)->setPlainText(before);
    // Setting the text in code may pass through the filter too, so the starting state is confirmed
    // before the input is judged.
    QCOMPARE(fieldText(lpField), before);
    // Comes after the text, since setting a text moves the cursor.
    setFieldCursor(lpField, cursor);
    if (!typed.isEmpty()) {
        // One key at a time, so that the filter sees a separate change per character; a line break
        // is sent as the Return key.
        for (const QChar ch : typed) {
            if (ch == '\n')
                QTest::keyClick(lpField, Qt::Key_Return);
            else
                QTest::keyClicks(lpField, QString(ch));
        }
    } else {
        QGuiApplication::clipboard()->setText(pasted);
        QTest::keySequence(lpField, QKeySequence::Paste);
    }
    QCOMPARE(fieldText(lpField), after);
    QCOMPARE(fieldCursor(lpField), cursorAfter);
    QCOMPARE(tipShown(), tip);
    if (tip) {
        // Just above the field, closed after its time.
        QCOMPARE(nameTip()->size(), QSize(202, 69));
        // QRect::bottom() is the last pixel row inside the tip, so one more is the row below it,
        // which must be the field's top edge in screen coordinates.
        QCOMPARE(nameTip()->geometry().bottom() + 1, lpField->mapToGlobal(QPoint(0, 0)).y());
        QVERIFY(nameTip()->findChild<QLabel *>()->text().endsWith(QStringLiteral("\\/|\"*:?<>")));
        // For a text edit the test waits up to 4 seconds for the tip to close. For a line edit it
        // just looks for a running 2,000 ms timer that belongs directly to the window, which saves
        // the wait.
        if (qobject_cast<QTextEdit *>(lpField)) {
            QTRY_VERIFY_WITH_TIMEOUT(!tipShown(), 4000);
        } else {
            // The window's tip timer runs for the line edits.
            const QList<QTimer *> stTimers = m_fixture->window()->findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
            QVERIFY(std::any_of(stTimers.begin(), stTimers.end(),
                                [](QTimer *lpTimer) { return lpTimer->isActive() && lpTimer->interval() == 2000; }));
        }
    }
}

void TestRulePanelInput::typedNameReachesThePreview()
{
    listFiles({"a.txt", "b.jpg"});
    // Numbering is switched off so that the column shows the typed name alone.
    m_fixture->widget<QCheckBox>("checkSeqNum")->setChecked(false);
    auto *lpName = m_fixture->widget<QTextEdit>("editBaseNameNew");
    lpName->setFocus();
    QTest::keyClicks(lpName, "trip");
    // Both rows get the same base name but keep their own extensions, so they do not clash.
    QCOMPARE(shownNewNames(), (QStringList{"trip.txt", "trip.jpg"}));
    QCOMPARE(renameFileParam().name.newText, QStringLiteral("trip"));
    // A refused character leaves the rule and the column as they were.
    QTest::keyClicks(lpName, "*");
    QCOMPARE(lpName->toPlainText(), QStringLiteral("trip"));
    QCOMPARE(shownNewNames(), (QStringList{"trip.txt", "trip.jpg"}));
    // Enter becomes a blank that the name keeps.
    QTest::keyClick(lpName, Qt::Key_Return);
    QCOMPARE(shownNewNames(), (QStringList{"trip .txt", "trip .jpg"}));
    // An emptied name switches the rule off.
    lpName->clear();
    // With the field empty the rows show their old names again, not a bare ".txt".
    QCOMPARE(shownNewNames(), (QStringList{"a.txt", "b.jpg"}));
}

void TestRulePanelInput::chineseClassKeepsLettersAndDigits()
{
    listFiles({"ab12中文Z.txt", "报告_2024.doc"});
    m_fixture->widget<QPushButton>("btnRenameSettingDelete")->click();
    auto *lpType = m_fixture->widget<QComboBox>("comboBaseNameDeleteTypeSwitch");
    lpType->setCurrentIndex(1); // all Chinese characters
    // Just the base name is searched. The digits, the underscore and the letters stay, and so does
    // the extension.
    QCOMPARE(shownNewNames(), (QStringList{"ab12Z.txt", "_2024.doc"}));
    lpType->setCurrentIndex(0); // all letters
    // The choices do not add up: the Chinese characters are back and the letters gone. The second
    // name has letters in its extension alone, so it returns to its old form.
    QCOMPARE(shownNewNames(), (QStringList{"12中文.txt", "报告_2024.doc"}));
}

void TestRulePanelInput::numbersRestartOrKeep()
{
    listFiles({"a.txt", "b.txt", "c.txt"});
    // Off and then on: setChecked() signals nothing when the state stays the same, so a single
    // call might not start the numbering.
    m_fixture->widget<QCheckBox>("checkSeqNum")->setChecked(false);
    m_fixture->widget<QCheckBox>("checkSeqNum")->setChecked(true);
    QCOMPARE(shownNewNames(), (QStringList{"1a.txt", "2b.txt", "3c.txt"}));
    // A row dragged elsewhere is numbered in its new place.
    CFramelessWindow *lpWindow = m_fixture->window();
    // No real drag takes place, so the rows are swapped in the proxy and the window's drag handler
    // is called by hand, which renumbers them.
    QVERIFY(lpWindow->proxyModel(BusinessRenameFile)->swapRows(0, 2));
    lpWindow->onFileViewDragFinished(0, 2);
    QCOMPARE(shownNewNames(), (QStringList{"1c.txt", "2b.txt", "3a.txt"}));
    // The digits keep each row's number, a new start numbers afresh.
    QVERIFY(lpWindow->proxyModel(BusinessRenameFile)->swapRows(0, 2));
    // This second swap is not reported to the drag handler, so the rows keep their numbers: a has
    // 3, b has 2 and c has 1. Changing the digits pads these to 03, 02 and 01.
    m_fixture->widget<QSpinBox>("spinSeqNumDigit")->setValue(2);
    QCOMPARE(shownNewNames(), (QStringList{"03a.txt", "02b.txt", "01c.txt"}));
    // A new start value counts from the top of the view again, so a gets 05 even though it had 03.
    m_fixture->widget<QSpinBox>("spinSeqNumStart")->setValue(5);
    QCOMPARE(shownNewNames(), (QStringList{"05a.txt", "06b.txt", "07c.txt"}));
}

void TestRulePanelInput::repeatedComboValueDoesNothing()
{
    listFiles({"word.txt"});
    m_fixture->widget<QCheckBox>("checkSeqNum")->setChecked(false);
    auto *lpCase = m_fixture->widget<QComboBox>("comboBaseNameWordCaseSwitch");
    lpCase->setCurrentIndex(3); // all upper case
    QCOMPARE(shownNewNames(), QStringList{"WORD.txt"});
    // The same index again, as a settings load would set it: the slot does nothing.
    renameFileParam().name.caseMode = EmCaseMode::None;
    // A combo box does not signal an index it already has, so the slot is called directly. The
    // record was set to None beforehand as a marker: had the slot acted on index 3, the marker
    // would be gone.
    m_fixture->window()->wordCaseTypeChanged(3);
    QCOMPARE(renameFileParam().name.caseMode, EmCaseMode::None);
    QCOMPARE(shownNewNames(), QStringList{"WORD.txt"});
}

// Pictures of the window with a custom name typed and its preview, and of
// the tip over a refused character, in build/screenshots/window/ (or
// VELMO_SHOTS_DIR).
void TestRulePanelInput::screenshots()
{
    const QString szDir = shotsDir(QStringLiteral("window"));
    // The window as users see it, in Chinese.
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("app_zh_CN"), QStringLiteral(VELMO_BIN_DIR "/translations")));
    // Installed before the new window is built, so that its texts are looked up in Chinese from
    // the start.
    QCoreApplication::installTranslator(&translator);
    m_fixture = std::make_unique<CWindowFixture>();
    QVERIFY(m_fixture->showAt());
    listFiles({"IMG_0001.jpg", "IMG_0002.jpg", "会议记录.docx", "年度总结报告.pdf", "notes.txt", "旅行照片 (1).png"});
    m_fixture->widget<QCheckBox>("checkSeqNum")->setChecked(false);
    m_fixture->widget<QCheckBox>("checkSeqNum")->setChecked(true);
    // Moves the number behind the name: the typed text ending in "_" becomes "_1" for the first
    // row, followed by its own extension.
    m_fixture->widget<QRadioButton>("radioSeqNumPosEnd")->click();
    auto *lpName = m_fixture->widget<QTextEdit>("editBaseNameNew");
    lpName->setFocus();
    lpName->insertPlainText(QStringLiteral("夏天旅行_"));
    QCOMPARE(shownNewNames().first(), QStringLiteral("夏天旅行_1.jpg"));
    CFramelessWindow *lpWindow = m_fixture->window();
    lpWindow->refreshOperationBar();
    // Lets the event loop paint the pending changes before the picture is taken.
    QTest::qWait(100);
    QVERIFY(lpWindow->grab().save(szDir + "/preview_custom_name.png"));
    QTest::keyClicks(lpName, QStringLiteral(":"));
    QVERIFY(tipShown());
    QTest::qWait(100);
    // The tip is placed in screen coordinates as a window of its own, so grabbing the main window
    // would miss it; this takes the window's area from the screen instead.
    QVERIFY(lpWindow->screen()->grabWindow(0, lpWindow->x(), lpWindow->y(), lpWindow->width(), lpWindow->height())
                .save(szDir + "/rule_text_tip.png"));
    // The window goes before the translator, so that removing the translator has no window of this
    // test left to retranslate.
    m_fixture.reset();
    QCoreApplication::removeTranslator(&translator);
}

VELMO_FORM_TEST_MAIN(TestRulePanelInput)
#include "tst_rulepanelinput_gui.moc"
