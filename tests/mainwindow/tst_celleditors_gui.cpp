/*
 * Drives the file-name editor and the date-time editor with simulated keys and focus changes and
 * checks the arguments of their end-of-edit signals. Each test puts its editor on a shown, active
 * host widget, loads a value with the position it belongs to, and then types, steps or moves the
 * focus away. A finished edit has to be reported once, with the text or time, the position given
 * at loading and a flag telling whether the value changed. The name filter is checked by inserting
 * text at a known cursor position and comparing what remains.
 */
#include "CQFileNameEdit.h"
#include "CQFileTimeEdit.h"

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

// The two in-cell editors on their own: what they show, what the name filter
// lets through, and how each reports the end of an edit.
class TestCellEditors : public QObject
{
    Q_OBJECT

private slots:
    void nameShown_data();
    void nameShown();
    void nameFilter_data();
    void nameFilter();
    void eachEditorKeepsItsOwnText();
    void nameEditEnds_data();
    void nameEditEnds();
    void focusLossEndsOnce();
    void timeEditEnds_data();
    void timeEditEnds();
};

namespace {
// An editor in a shown host, so that focus and keys behave as in a table cell.
struct Host
{
    // The tests declare their Host before the editors, so the editors are destroyed first and this
    // parent never deletes a child that lives on the stack.
    QWidget widget;
    Host()
    {
        widget.resize(300, 60);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        // Keyboard focus is given only inside the active window; without this the waits for
        // hasFocus() could run out.
        QApplication::setActiveWindow(&widget);
    }
};

// Finds the inner field by its object name. The callers use the result unchecked, so the name in
// the editor and the one here have to stay the same.
QLineEdit *lineEdit(CQFileNameEdit &edit)
{
    return edit.findChild<QLineEdit *>("editBaseName");
}
}

void TestCellEditors::nameShown_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("isDir");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("label");
    QTest::newRow("file") << "report" << "txt" << false << "report" << ".txt";
    QTest::newRow("file without extension") << "README" << "" << false << "README" << "";
    // A folder has no extension to protect: base "a" and suffix "b" are joined to "a.b" in the
    // field and the label stays empty, while the file row keeps "report" and ".txt" apart.
    QTest::newRow("folder with a dot is edited whole") << "a" << "b" << true << "a.b" << "";
    QTest::newRow("folder") << "photos" << "" << true << "photos" << "";
}

void TestCellEditors::nameShown()
{
    QFETCH(QString, base);
    QFETCH(QString, suffix);
    QFETCH(bool, isDir);
    Host host;
    CQFileNameEdit edit(&host.widget);
    edit.show();
    edit.setData(base, suffix, 4, isDir);
    QTEST(edit.text(), "text");
    QTEST(edit.findChild<QLabel *>("labelExtName")->text(), "label");
    // The whole text is selected after loading, so the first typed character replaces the old
    // name. nameEditEnds relies on this: typing "new" over "old" gives "new", not "oldnew".
    QCOMPARE(lineEdit(edit)->selectedText(), edit.text());
    QTRY_VERIFY(lineEdit(edit)->hasFocus());
    QCOMPARE(edit.editRow(), 4);
    // The outer widget refuses the focus for itself; the line edit inside holds it.
    QCOMPARE(edit.focusPolicy(), Qt::NoFocus);
    // This is QLineEdit's own default limit, so a long name is not cut by the editor.
    QCOMPARE(lineEdit(edit)->maxLength(), 32767);
}

void TestCellEditors::nameFilter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("refused");
    QTest::newRow("slash") << "/" << "ab" << true;
    QTest::newRow("colon") << ":" << "ab" << true;
    QTest::newRow("question mark") << "?" << "ab" << true;
    // Typed between "a" and "b", "CON " gives "aCON b": the filter looks at characters and does
    // not judge reserved names.
    QTest::newRow("reserved name and blank pass") << "CON " << "aCON b" << false;
    QTest::newRow("Chinese") << "文件" << "a文件b" << false;
}

void TestCellEditors::nameFilter()
{
    QFETCH(QString, typed);
    Host host;
    CQFileNameEdit edit(&host.widget);
    // Moved off the host's corner so that the position in the signal can be told from the host's
    // own origin.
    edit.move(10, 5);
    edit.show();
    edit.setData("ab", "txt", 0, false);
    QSignalSpy illegal(&edit, &CQFileNameEdit::enterIllegalName);
    // Setting the cursor also drops the selection made by setData; otherwise insert() would
    // replace "ab" instead of going between its letters.
    lineEdit(edit)->setCursorPosition(1);
    lineEdit(edit)->insert(typed);
    QTEST(edit.text(), "text");
    QFETCH(bool, refused);
    if (refused) {
        // The cursor stays where it was, and the tip is placed at the editor.
        QCOMPARE(lineEdit(edit)->cursorPosition(), 1);
        QCOMPARE(illegal.count(), 1);
        QCOMPARE(illegal.at(0).at(0).toPoint(), host.widget.mapToGlobal(QPoint(10, 5)));
    } else {
        QCOMPARE(illegal.count(), 0);
    }
}

void TestCellEditors::eachEditorKeepsItsOwnText()
{
    Host host;
    CQFileNameEdit first(&host.widget);
    first.setData("first", "txt", 0, false);
    // A name as it may stand on disk here, holding characters the filter refuses.
    CQFileNameEdit second(&host.widget);
    // Both spies stand before setData, so a loading that went through the filter or ended an edit
    // would be counted too.
    QSignalSpy illegal(&second, &CQFileNameEdit::enterIllegalName);
    QSignalSpy finished(&second, &CQFileNameEdit::editFinished);
    second.setData("a:b", "txt", 1, false);
    QCOMPARE(second.text(), QStringLiteral("a:b"));
    QCOMPARE(illegal.count(), 0);
    // A refused key gives back this editor's text, never another row's.
    QTest::keyClicks(lineEdit(second), "|");
    QCOMPARE(second.text(), QStringLiteral("a:b"));
    QTest::keyClick(lineEdit(second), Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
    // The refused key left the text as loaded, so the changed flag is false.
    QCOMPARE(finished.at(0), (QVariantList{QStringLiteral("a:b"), 1, false}));
}

void TestCellEditors::nameEditEnds_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("changed");
    QTest::newRow("Escape keeps the typed text") << int(Qt::Key_Escape) << "new" << true;
    QTest::newRow("Return") << int(Qt::Key_Return) << "new" << true;
    QTest::newRow("keypad Enter without change") << int(Qt::Key_Enter) << "" << false;
}

void TestCellEditors::nameEditEnds()
{
    QFETCH(int, key);
    QFETCH(QString, typed);
    Host host;
    CQFileNameEdit edit(&host.widget);
    edit.show();
    edit.setData("old", "txt", 7, false);
    // Created after loading, so only what the keys cause is counted.
    QSignalSpy finished(&edit, &CQFileNameEdit::editFinished);
    if (!typed.isEmpty())
        QTest::keyClicks(lineEdit(edit), typed);
    QTest::keyClick(lineEdit(edit), Qt::Key(key));
    QCOMPARE(finished.count(), 1);
    // Without typed text the loaded "old" has to come back, with the flag false.
    const QString szExpected = typed.isEmpty() ? QStringLiteral("old") : typed;
    QFETCH(bool, changed);
    QCOMPARE(finished.at(0), (QVariantList{szExpected, 7, changed}));
}

// Moving the focus to another widget ends the edit just as a key does, and the edit then counts as
// over.
void TestCellEditors::focusLossEndsOnce()
{
    Host host;
    // Owned by the host. It has to be shown before it can take the focus.
    auto *lpOther = new QLineEdit(&host.widget);
    CQFileNameEdit edit(&host.widget);
    edit.show();
    lpOther->show();
    edit.setData("old", "", 2, true);
    // The editor must hold the focus first, or there would be no loss to report.
    QTRY_VERIFY(lineEdit(edit)->hasFocus());
    QSignalSpy finished(&edit, &CQFileNameEdit::editFinished);
    lpOther->setFocus();
    QTRY_COMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0), (QVariantList{QStringLiteral("old"), 2, false}));
    // The key that follows a loss of focus reports nothing more.
    QTest::keyClick(lineEdit(edit), Qt::Key_Return);
    QCOMPARE(finished.count(), 1);
}

void TestCellEditors::timeEditEnds_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("stepUp");
    QTest::addColumn<bool>("changed");
    // The display format ends at seconds, so the 456 milliseconds cannot be seen in the field; an
    // untouched time must still be reported as unchanged.
    const QDateTime stTime(QDate(2024, 3, 5), QTime(10, 20, 30, 456));
    QTest::newRow("Return without change") << stTime << int(Qt::Key_Return) << false << false;
    QTest::newRow("Escape after a change") << stTime << int(Qt::Key_Escape) << true << true;
    // An entry without a time: the edit's own value is the start.
    QTest::newRow("no time, Enter") << QDateTime() << int(Qt::Key_Enter) << false << false;
}

void TestCellEditors::timeEditEnds()
{
    QFETCH(QDateTime, start);
    QFETCH(int, key);
    Host host;
    CQFileTimeEdit edit(&host.widget);
    edit.show();
    // The 3 and the 2 have to come back as the second and third arguments of editFinished.
    edit.setDateTime(start, 3, 2);
    QDateTimeEdit *lpEdit = edit.dateTimeEdit();
    QTRY_VERIFY(lpEdit->hasFocus());
    QCOMPARE(lpEdit->displayFormat(), QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    // The year is the current section, so one press of Up below turns 2024 into 2025.
    QCOMPARE(lpEdit->currentSection(), QDateTimeEdit::YearSection);
    QSignalSpy finished(&edit, &CQFileTimeEdit::editFinished);
    QFETCH(bool, stepUp);
    if (stepUp)
        QTest::keyClick(lpEdit, Qt::Key_Up);
    QTest::keyClick(lpEdit, Qt::Key(key));
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(1).toInt(), 3);
    QCOMPARE(finished.at(0).at(2).toInt(), 2);
    QTEST(finished.at(0).at(3).toBool(), "changed");
    if (stepUp)
        QCOMPARE(finished.at(0).at(0).toDateTime().date().year(), 2025);
}

QTEST_MAIN(TestCellEditors)
#include "tst_celleditors_gui.moc"
