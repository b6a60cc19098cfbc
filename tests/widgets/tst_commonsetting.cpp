/*
 * Drives the common settings dialog as a user would and checks what its check boxes, buttons and
 * title do. Widgets are looked up by object name with findChild(), so renaming one in the dialog
 * breaks these tests. Each test function and data row builds its own dialog, so no state carries
 * over. Results are read from the finished(int) signal through a spy attached before the closing
 * action.
 */
#include "CQDlgCommonSetting.h"
#include "support/DialogActions.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

class TestCommonSetting : public QObject
{
    Q_OBJECT

private slots:
    void settersAndGetters_data();
    void settersAndGetters();
    void contextMenuBoxIsInverted();
    void onlyTheBoxToggles_data();
    void onlyTheBoxToggles();
    void results_data();
    void results();
    void dragOnlyByTitleWithLeftButton_data();
    void dragOnlyByTitleWithLeftButton();
};

void TestCommonSetting::settersAndGetters_data()
{
    QTest::addColumn<bool>("value");
    QTest::newRow("on") << true;
    QTest::newRow("off") << false;
}

void TestCommonSetting::settersAndGetters()
{
    QFETCH(bool, value);
    CQDlgCommonSetting dialog;
    dialog.setAutoRename(value);
    dialog.setEnterRename(value);
    dialog.setSaveOperParam(value);
    dialog.setContextMenuItem(value);
    dialog.setAutoCreateDir(value);
    // The boxes are read directly before the getters are, so a setter and a getter that are wrong
    // in the same way cannot cancel out.
    QCOMPARE(dialog.findChild<QCheckBox *>("checkSolveNameClash")->isChecked(), value);
    QCOMPARE(dialog.findChild<QCheckBox *>("checkEnterRename")->isChecked(), value);
    QCOMPARE(dialog.findChild<QCheckBox *>("checkSaveOperParam")->isChecked(), value);
    QCOMPARE(dialog.findChild<QCheckBox *>("checkAutoCreateDir")->isChecked(), value);
    // This box hides the item while the setter speaks of having it, so setContextMenuItem(true)
    // must leave it unchecked.
    QCOMPARE(dialog.findChild<QCheckBox *>("checkHideContextMenuItem")->isChecked(), !value);
    QCOMPARE(dialog.isAutoRename(), value);
    QCOMPARE(dialog.isEnterRename(), value);
    QCOMPARE(dialog.isSaveOperParam(), value);
    QCOMPARE(dialog.isContextMenuItem(), value);
    QCOMPARE(dialog.isAutoCreateDir(), value);
}

void TestCommonSetting::contextMenuBoxIsInverted()
{
    CQDlgCommonSetting dialog;
    dialog.setContextMenuItem(true);
    auto *lpHide = dialog.findChild<QCheckBox *>("checkHideContextMenuItem");
    QVERIFY(!lpHide->isChecked());
    dialog.show();
    QTest::mouseClick(lpHide, Qt::LeftButton);
    QVERIFY(lpHide->isChecked());
    QSignalSpy finished(&dialog, &QDialog::finished);
    QTest::mouseClick(dialog.findChild<QPushButton *>("btnOk"), Qt::LeftButton);
    // finished(int) carries the dialog's result as its single argument; 1 is QDialog::Accepted.
    QCOMPARE(finished.first().first().toInt(), 1);
    QVERIFY(!dialog.isContextMenuItem());
}

void TestCommonSetting::onlyTheBoxToggles_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("label");
    QTest::newRow("name clash") << "checkSolveNameClash" << "label_4";
    QTest::newRow("enter") << "checkEnterRename" << "label_3";
    QTest::newRow("keep") << "checkSaveOperParam" << "label_2";
    QTest::newRow("context menu") << "checkHideContextMenuItem" << "label_5";
    QTest::newRow("sub-folder") << "checkAutoCreateDir" << "label";
}

void TestCommonSetting::onlyTheBoxToggles()
{
    QFETCH(QString, box);
    QFETCH(QString, label);
    CQDlgCommonSetting dialog;
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *lpBox = dialog.findChild<QCheckBox *>(box);
    // mouseClick() without a position hits the widget's centre. A 20 by 20 box without text has no
    // caption area that could take a click as well.
    QCOMPARE(lpBox->size(), QSize(20, 20));
    QVERIFY(lpBox->text().isEmpty());
    QVERIFY(!lpBox->isChecked());
    QTest::mouseClick(dialog.findChild<QLabel *>(label), Qt::LeftButton);
    QVERIFY(!lpBox->isChecked());
    QTest::mouseClick(lpBox, Qt::LeftButton);
    QVERIFY(lpBox->isChecked());
}

void TestCommonSetting::results_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("result");
    // 1 is QDialog::Accepted and 0 QDialog::Rejected; the three ways out besides btnOk must
    // reject.
    QTest::newRow("confirm") << "btnOk" << 1;
    QTest::newRow("cancel") << "btnCancel" << 0;
    QTest::newRow("close button") << "btnClose" << 0;
    QTest::newRow("Esc") << "Esc" << 0;
}

void TestCommonSetting::results()
{
    QFETCH(QString, action);
    QFETCH(int, result);
    CQDlgCommonSetting dialog;
    QCOMPARE(dialog.size(), QSize(424, 328));
    QSignalSpy finished(&dialog, &QDialog::finished);
    dialog.show();
    answerDialog(&dialog, action);
    // Exactly one emission: a button that both rejected and closed the dialog must not report
    // twice.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.first().first().toInt(), result);
    QVERIFY(!dialog.isVisible());
}

void TestCommonSetting::dragOnlyByTitleWithLeftButton_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("button");
    QTest::addColumn<bool>("moves");
    QTest::newRow("title, left") << "labelTitle" << int(Qt::LeftButton) << true;
    QTest::newRow("title, right") << "labelTitle" << int(Qt::RightButton) << false;
    QTest::newRow("row label") << "label_3" << int(Qt::LeftButton) << false;
    QTest::newRow("button bar") << "divButtonBar" << int(Qt::LeftButton) << false;
}

void TestCommonSetting::dragOnlyByTitleWithLeftButton()
{
    QFETCH(QString, where);
    QFETCH(int, button);
    QFETCH(bool, moves);
    CQDlgCommonSetting dialog;
    dialog.move(300, 300);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // Read back once the window is exposed, since a window manager may place it elsewhere than at
    // 300, 300.
    const QPoint start = dialog.pos();
    QWidget *lpWidget = dialog.findChild<QWidget *>(where);
    const Qt::MouseButton emButton = Qt::MouseButton(button);
    const QPoint to = QPoint(3, 3) + QPoint(12, -7);
    pressAndDrag(lpWidget, emButton, QPoint(3, 3), QPoint(12, -7));
    // From a start of (300, 300) a left drag by the title must end at (312, 293); the other rows
    // must stay at the start.
    QCOMPARE(dialog.pos(), moves ? start + QPoint(12, -7) : start);
    // A release names its button but no longer lists it among those held, hence Qt::NoButton as
    // the buttons argument.
    QMouseEvent release(QEvent::MouseButtonRelease, to, lpWidget->mapToGlobal(to), emButton, Qt::NoButton, {});
    QApplication::sendEvent(lpWidget, &release);
    // After the release a move with the button held again does nothing.
    const QPoint later = to + QPoint(50, 50);
    // A move has no causing button, so the held one goes in the buttons argument. The point lies
    // 50 pixels further each way, so a drag still in progress would shift the dialog.
    QMouseEvent stray(QEvent::MouseMove, later, lpWidget->mapToGlobal(later), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(lpWidget, &stray);
    QCOMPARE(dialog.pos(), moves ? start + QPoint(12, -7) : start);
}

QTEST_MAIN(TestCommonSetting)
#include "tst_commonsetting.moc"
