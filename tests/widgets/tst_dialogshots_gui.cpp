/*
 * Builds each dialog, panel and tooltip with its texts, shows it and checks its size and, where
 * the row names one, a button and its label. dialogs_data() gives each row a function that makes
 * the widget, and dialogs() calls it, waits until the window is exposed, lets shoot() save a
 * picture if a folder is set, and then compares. Fonts and translations are installed once in
 * initTestCase(), before any widget exists, because the expected labels are the translated ones.
 */
#include "AppLocale.h"
#include "CQDlgCommonSetting.h"
#include "CQDlgDeleteTip.h"
#include "CQDlgFail.h"
#include "CQDlgSelectExcelSheet.h"
#include "CQDlgSuccess.h"
#include "CQDlgTarvLyInviteComment.h"
#include "CQDlgTipSimple.h"
#include "CQDlgUpdateNotice.h"
#include "myToolTips.h"
#include "support/FakeCompositing.h"

#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QtTest>

// Each dialog built with its translated texts, shown on a real X server at the
// size of its form. With VELMO_SHOTS_DIR set, a picture of each is written there
// (over a grey backdrop, as over the shaded window) for a look by eye.
class TestDialogShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();

private:
    void shoot(QWidget *lpWidget, const QString &szName);
    // The forms at their sizes with a shadow margin, as a compositing manager shows them.
    CFakeCompositing m_compositing{true};
};

using Maker = std::function<QWidget *()>;
// Lets a std::function be the type of a test data column and be read back with QFETCH.
Q_DECLARE_METATYPE(Maker)

void TestDialogShots::initTestCase()
{
    installFontSubstitutions();
    // Fewer than two translators stops the run here, rather than as wrong labels in row after row.
    QVERIFY(installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations")) >= 2);
}

void TestDialogShots::dialogs_data()
{
    // A function rather than a widget, because the whole table is filled before the first row
    // runs: each widget is made only when its row is tested.
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("button");
    // An empty label means that only the button's presence and visibility are checked; an empty
    // button name skips the button checks altogether.
    QTest::addColumn<QString>("buttonText");

    QTest::newRow("tip") << Maker([] {
        auto *lpTip = new CQDlgTipSimple;
        lpTip->setTitle(QString::fromUtf8("提示"));
        lpTip->setText(QString::fromUtf8("确定要关闭客户端吗？"));
        return lpTip;
    }) << QSize(344, 228) << "btnOK" << QString::fromUtf8("确定");
    QTest::newRow("tip single") << Maker([] {
        auto *lpTip = new CQDlgTipSimple;
        lpTip->setTitle(QString::fromUtf8("提示"));
        lpTip->setText(QString::fromUtf8("已为您过滤3个无法添加或已存在于列表中的文件"));
        // In this form the visible button is btnOK_2, not the btnOK of the row above.
        lpTip->setSingleButton();
        return lpTip;
    }) << QSize(344, 228) << "btnOK_2" << QString::fromUtf8("确定");
    QTest::newRow("update notice") << Maker([] { return new CQDlgUpdateNotice; }) << QSize(344, 228) << "btnOK_2"
                                   << QString::fromUtf8("重新打开");
    QTest::newRow("clear list") << Maker([] { return new CQDlgDeleteTip; }) << QSize(284, 114) << "btnOK" << QString();
    QTest::newRow("common settings") << Maker([] {
        auto *lpDialog = new CQDlgCommonSetting;
        lpDialog->setAutoRename(true);
        lpDialog->setContextMenuItem(true);
        lpDialog->setAutoCreateDir(true);
        return lpDialog;
    }) << QSize(424, 328) << "btnOk" << QString::fromUtf8("确定");
    QTest::newRow("success") << Maker([] {
        auto *lpDialog = new CQDlgSuccess;
        lpDialog->setShadowImage(":/theme_default/imgs/index/bg_extract_file_name_success.png");
        lpDialog->setTitle(QString::fromUtf8("提取成功"));
        lpDialog->setContent(QString::fromUtf8("成功7个，失败3个"));
        return lpDialog;
    }) << QSize(424, 288) << "btnOpenFolder" << QString::fromUtf8("打开导出文件夹");
    QTest::newRow("fail") << Maker([] {
        auto *lpDialog = new CQDlgFail;
        lpDialog->setShadowImage(":/theme_default/imgs/index/bg_create_file_fail.png");
        lpDialog->setTitle(QString::fromUtf8("创建失败"));
        return lpDialog;
    }) << QSize(424, 288) << "btnRight" << QString::fromUtf8("联系客服");
    QTest::newRow("fail after a stop") << Maker([] {
        auto *lpDialog = new CQDlgFail;
        lpDialog->setShadowImage(":/theme_default/imgs/index/bg_extract_file_name_fail.png");
        lpDialog->setTitle(QString::fromUtf8("提取失败"));
        lpDialog->setContent(QString::fromUtf8("已停止：共 10 个，已完成 4 个，其余保持原样"));
        return lpDialog;
    }) << QSize(424, 288) << "btnRight" << QString::fromUtf8("联系客服");
    QTest::newRow("sheet chooser") << Maker([] {
        // One name is far longer than the others; the dialog must keep its 411 by 370 all the
        // same.
        QStringList names{"Sheet1", QString::fromUtf8("二零二六年第四季度各部门员工文件批量重命名对照表格最终版本"), "Sheet3",
                          QString::fromUtf8("名单"), "Sheet5"};
        return new CQDlgSelectExcelSheet(names);
    }) << QSize(411, 370) << "btnRight" << QString::fromUtf8("确定");
    QTest::newRow("rating panel") << Maker([] {
        auto *lpPanel = new CQDlgTarvLyInviteComment;
        lpPanel->setName(QString::fromUtf8("Velmo文件批量重命名"));
        // Takes its size from its own hint, so the 448 by 98 of this row tests that hint.
        lpPanel->resize(lpPanel->sizeHint());
        return lpPanel;
    }) << QSize(448, 98) << "btnClose" << QString();
    QTest::newRow("tooltip") << Maker([] {
        auto *lpTip = new myToolTips;
        lpTip->setText(QString::fromUtf8("支持拖拽文件到此处"));
        return lpTip;
    }) << QSize(202, 91) << QString() << QString();
}

void TestDialogShots::dialogs()
{
    QFETCH(Maker, make);
    QFETCH(QSize, size);
    QFETCH(QString, button);
    QFETCH(QString, buttonText);
    // Owns the widget, which is therefore deleted even when a failed check returns early.
    std::unique_ptr<QWidget> lpWidget(make());
    lpWidget->show();
    // The size and the picture are taken only once the window is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(lpWidget.get()));
    // Comes before the checks, so that a dialog of the wrong size still leaves a picture to look
    // at. The row's name becomes the file name: "tip single" gives tip_single.png.
    shoot(lpWidget.get(), QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'));
    QCOMPARE(lpWidget->size(), size);
    if (!button.isEmpty()) {
        auto *lpButton = lpWidget->findChild<QPushButton *>(button);
        // findChild() returns null when no push button has that name, so this must come before the
        // button is used.
        QVERIFY(lpButton);
        QVERIFY(lpButton->isVisible());
        if (!buttonText.isEmpty())
            QCOMPARE(lpButton->text(), buttonText);
    }
}

void TestDialogShots::shoot(QWidget *lpWidget, const QString &szName)
{
    const QString szDir = qEnvironmentVariable("VELMO_SHOTS_DIR");
    if (szDir.isEmpty())
        return;
    // The result is not looked at here: if the folder cannot be made, the save below fails and
    // reports it.
    QDir().mkpath(szDir);
    const QPixmap shot = lpWidget->grab();
    // Leaves a border of 20 pixels on each side: a shot of 344 by 228 gets a canvas of 384 by 268
    // and is drawn at (20, 20).
    QImage canvas(shot.size() + QSize(40, 40), QImage::Format_ARGB32);
    canvas.fill(QColor(120, 120, 120));
    QPainter painter(&canvas);
    painter.drawPixmap(20, 20, shot);
    // Painting has to be finished before the image is saved.
    painter.end();
    // On failure this returns from shoot() only: the row is marked as failed, but dialogs() goes
    // on with its own checks.
    QVERIFY(canvas.save(QDir(szDir).filePath(szName + ".png")));
}

QTEST_MAIN(TestDialogShots)
#include "tst_dialogshots_gui.moc"
