/*
 * Checks the dialog that lists worksheet names and lets the user choose one by radio button or by
 * its name. The tests build it from a list of names, find its parts by object name (the row number
 * is part of the name) and send it mouse presses or answers. What they read back is mainly
 * selectedIndex(), the result of exec() and the geometry of the rows. Some tests never show the
 * dialog, since events sent straight to a widget do not need it on screen.
 */
#include "CQDlgSelectExcelSheet.h"
#include "support/DialogActions.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {
// Row 1 is not ASCII, so the names are also checked as Unicode text.
const QStringList kFive{"Sheet1", QString::fromUtf8("名单"), "Sheet3", "Data", "Last"};

// Delivers a lone press straight to the widget, with no release after it and no need for the
// dialog to be visible. sendEvent() returns after the handler has run, so the caller can check the
// selection on the next line.
void sendPress(QWidget *lpWidget, Qt::MouseButton emButton, const QPoint &stPos)
{
    QMouseEvent press(QEvent::MouseButtonPress, stPos, lpWidget->mapToGlobal(stPos), emButton, emButton, {});
    QApplication::sendEvent(lpWidget, &press);
}
}

class TestSheetChooser : public QObject
{
    Q_OBJECT

private slots:
    void rowsAreNamedAndFirstIsChosen();
    void noNamesSelectsNothing();
    void clickOnNameChooses_data();
    void clickOnNameChooses();
    void results_data();
    void results();
    void longNamesAreElided_data();
    void longNamesAreElided();
    void manyRowsScroll();
    void dragOnlyByTitle_data();
    void dragOnlyByTitle();
    void hidingSignalsClosed();
};

void TestSheetChooser::rowsAreNamedAndFirstIsChosen()
{
    CQDlgSelectExcelSheet dialog(kFive);
    for (int i = 0; i < kFive.size(); ++i) {
        auto *lpRadio = dialog.findChild<QRadioButton *>(QString("radio%1").arg(i));
        QVERIFY(lpRadio);
        QCOMPARE(lpRadio->isChecked(), i == 0);
        QVERIFY(dialog.findChild<QWidget *>(QString("name_item%1").arg(i)));
        const auto labels = dialog.findChild<QWidget *>(QString("name_item%1").arg(i))->findChildren<QLabel *>();
        // A row may hold several labels, so it is enough that one of them carries the name.
        QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == kFive.at(i); }));
    }
    // Rows count from 0, so five names end at radio4.
    QVERIFY(!dialog.findChild<QRadioButton *>("radio5"));
    QCOMPARE(dialog.selectedIndex(), 0);
}

void TestSheetChooser::noNamesSelectsNothing()
{
    CQDlgSelectExcelSheet dialog({});
    // With no rows the index is -1, not 0; a caller must check it before using it to look up a
    // name.
    QCOMPARE(dialog.selectedIndex(), -1);
    QVERIFY(!dialog.findChild<QRadioButton *>("radio0"));
}

void TestSheetChooser::clickOnNameChooses_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("selected");
    QTest::newRow("left") << int(Qt::LeftButton) << 2;
    // The right button leaves the initial choice, row 0, in place.
    QTest::newRow("right") << int(Qt::RightButton) << 0;
}

void TestSheetChooser::clickOnNameChooses()
{
    QFETCH(int, button);
    QFETCH(int, selected);
    CQDlgSelectExcelSheet dialog(kFive);
    auto *lpItem = dialog.findChild<QWidget *>("name_item2");
    sendPress(lpItem, Qt::MouseButton(button), lpItem->rect().center());
    QCOMPARE(dialog.selectedIndex(), selected);
    QCOMPARE(dialog.findChild<QRadioButton *>(QString("radio%1").arg(selected))->isChecked(), true);
    // Choosing row 2 must also clear row 0, as the rows exclude each other. For the right button
    // the expected index is 0, and row 0 must still be checked.
    QCOMPARE(dialog.findChild<QRadioButton *>("radio0")->isChecked(), selected == 0);
}

void TestSheetChooser::results_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    QTest::newRow("confirm") << "btnRight" << 1;
    QTest::newRow("Enter") << "Enter" << 1;
    QTest::newRow("cancel") << "btnLeft" << 0;
    QTest::newRow("close button") << "btnClose" << 0;
    QTest::newRow("Esc") << "Esc" << 0;
}

void TestSheetChooser::results()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    CQDlgSelectExcelSheet dialog(kFive);
    // Queued before exec() so that it runs inside the dialog's own event loop. Row 3 is chosen
    // first and the dialog answered second, because the answer ends exec().
    QTimer::singleShot(0, &dialog, [&dialog, action] {
        QTest::mouseClick(dialog.findChild<QRadioButton *>("radio3"), Qt::LeftButton);
        answerDialog(&dialog, action);
    });
    QCOMPARE(dialog.exec(), result);
    // The index stays at 3 even when the dialog was cancelled. A caller must therefore go by the
    // result of exec(), not by the index, to know whether the user agreed.
    QCOMPARE(dialog.selectedIndex(), 3);
}

void TestSheetChooser::longNamesAreElided_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("latin") << QString("A very long worksheet name that will never fit in the row of the list");
    QTest::newRow("chinese") << QString::fromUtf8("二零二六年第四季度各部门员工文件批量重命名对照表格最终版本");
    QTest::newRow("short") << QString("Sheet1");
}

void TestSheetChooser::longNamesAreElided()
{
    QFETCH(QString, name);
    CQDlgSelectExcelSheet dialog({"first", name});
    // Measured with the dialog's own name font; another font would give other widths and cut the
    // text elsewhere.
    const QFontMetrics metrics(CQDlgSelectExcelSheet::nameFont());
    const QString szShown = CQDlgSelectExcelSheet::elidedName(name);
    QCOMPARE(szShown, metrics.elidedText(name, Qt::ElideRight, CQDlgSelectExcelSheet::kNameWidth));
    QVERIFY(metrics.horizontalAdvance(szShown) <= CQDlgSelectExcelSheet::kNameWidth);
    // Whether a name fits depends on the fonts of the machine, so it is measured here rather than
    // fixed in the data rows.
    const bool blFits = metrics.horizontalAdvance(name) <= CQDlgSelectExcelSheet::kNameWidth;
    QCOMPARE(szShown == name, blFits);
    // U+2026 is the single ellipsis character, and ElideRight puts it at the end.
    if (!blFits)
        QVERIFY(szShown.endsWith(QChar(0x2026)));

    const auto labels = dialog.findChild<QWidget *>("name_item1")->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.begin(), labels.end(), [&](QLabel *l) { return l->text() == szShown; }));
    auto *lpItem = dialog.findChild<QWidget *>("name_item1");
    // The cut text is only for display: a press near the corner of the row's name still chooses
    // the row, here index 1 after "first".
    sendPress(lpItem, Qt::LeftButton, QPoint(5, 5));
    QCOMPARE(dialog.selectedIndex(), 1);
}

void TestSheetChooser::manyRowsScroll()
{
    QStringList names;
    for (int i = 0; i < 12; ++i)
        names << QString("Sheet%1").arg(i + 1);
    CQDlgSelectExcelSheet dialog(names);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *lpList = dialog.findChild<QScrollArea *>("divSheetList");
    QCOMPARE(lpList->size(), QSize(337, 172));
    // The scroll range is known only once the layout has run, hence the wait.
    QTRY_VERIFY(lpList->verticalScrollBar()->maximum() > 0);
    for (int i = 0; i < 12; ++i) {
        QWidget *lpRow = dialog.findChild<QWidget *>(QString("radio%1").arg(i))->parentWidget();
        QCOMPARE(lpRow->height(), 38);
        // Rows are 38 high with 8 above the first and 8 between them, so row 1 starts at 54 and
        // row 11 at 514, far below the 172-pixel list.
        QCOMPARE(lpRow->y(), 8 + i * (38 + 8));
    }
}

void TestSheetChooser::dragOnlyByTitle_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("title, left") << "divTitle" << int(Qt::LeftButton) << true;
    QTest::newRow("title, right") << "divTitle" << int(Qt::RightButton) << false;
    QTest::newRow("hint text") << "label" << int(Qt::LeftButton) << false;
    QTest::newRow("list") << "name_item0" << int(Qt::LeftButton) << false;
}

void TestSheetChooser::dragOnlyByTitle()
{
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(bool, moves);
    CQDlgSelectExcelSheet dialog(kFive);
    dialog.move(200, 200);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read back after the window is exposed, as a window manager may not place it exactly at (200,
    // 200).
    const QPoint start = dialog.pos();
    QWidget *lpWidget = dialog.findChild<QWidget *>(where);
    pressAndDrag(lpWidget, Qt::MouseButton(button), QPoint(40, 6), QPoint(-25, 40));
    // The offset has a negative x and a positive y, so a swapped axis or a lost sign would show.
    // From (200, 200) the title drag ends at (175, 240).
    QCOMPARE(dialog.pos(), moves ? start + QPoint(-25, 40) : start);
}

void TestSheetChooser::hidingSignalsClosed()
{
    CQDlgSelectExcelSheet dialog(kFive);
    QSignalSpy closed(&dialog, &CQDlgSelectExcelSheet::sigClosed);
    dialog.show();
    // reject() hides the dialog without exec() having run, and the signal must still come exactly
    // once.
    dialog.reject();
    QCOMPARE(closed.count(), 1);
}

QTEST_MAIN(TestSheetChooser)
#include "tst_sheetchooser.moc"
