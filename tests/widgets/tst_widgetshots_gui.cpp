/*
 * Shows the toolkit's dialogs with sample content and writes a picture of each to one folder. The
 * setup loads fonts and translations and creates the folder before any dialog exists; each test
 * then fills a dialog, shows it, waits until it is exposed and passes it to save(). A failure
 * there means that nothing could be drawn or written, not that the picture looks wrong.
 */
#include "AppLocale.h"
#include "CBLLUIShadowMgr.h"
#include "CFramelessWindow.h"
#include "CQDlgDiskCheck.h"
#include "CQSrvProduct.h"
#include "CQToast.h"
#include "CircleProgressDialog.h"
#include "ProgressDialog.h"
#include "support/FakeCompositing.h"

#include <QDir>
#include <QtTest>

// Renders each toolkit dialog on a real X server into build/screenshots/ for a
// look by eye; only checks that something was drawn, never pixels.
class TestWidgetShots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void diskCheckForms_data();
    void diskCheckForms();
    void progress();
    void toasts();
    void shadeOverWindow();

private:
    // Writes the widget as a PNG under the given name, replacing an earlier picture. A failed
    // check leaves only this helper: the test is marked as failed, but its remaining lines still
    // run.
    void save(QWidget *lpWidget, const QString &szName);
    QString m_szDir;
    // The forms at their sizes with a shadow margin, as a compositing manager shows them.
    CFakeCompositing m_compositing{true};
};

void TestWidgetShots::initTestCase()
{
    // Fonts and translations come first, because widgets take up their texts and fonts as they are
    // built.
    installFontSubstitutions();
    installTranslators(qApp, QStringLiteral(VELMO_BIN_DIR "/translations"));
    m_szDir = QStringLiteral(VELMO_BIN_DIR "/../screenshots");
    QDir().mkpath(m_szDir);
}

void TestWidgetShots::save(QWidget *lpWidget, const QString &szName)
{
    // Paints the widget and its children into a pixmap, so windows lying over it on the screen do
    // not get into the picture.
    const QPixmap pixmap = lpWidget->grab();
    QVERIFY(!pixmap.isNull());
    QVERIFY(pixmap.save(m_szDir + QLatin1Char('/') + szName + QStringLiteral(".png")));
}

void TestWidgetShots::diskCheckForms_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("right");
    // The row name is also the file name, here diskcheck_form1.png, so names must be unique and
    // fit for a file.
    QTest::newRow("diskcheck_form1") << "输出目录剩余空间不足，继续处理可能导致部分任务失败，推荐导出至/home/user/Velmo批量重命名软件"
                                     << "继续处理" << "更换到推荐目录";
    QTest::newRow("diskcheck_form2") << "当前路径无法创建，推荐导出至/data/Velmo批量重命名软件" << "取消" << "更换到推荐目录";
    QTest::newRow("diskcheck_form3") << "输出目录剩余空间不足，继续处理可能导致部分任务失败" << "继续处理" << "取消处理";
}

void TestWidgetShots::diskCheckForms()
{
    QFETCH(QString, text);
    QFETCH(QString, left);
    QFETCH(QString, right);
    CQDlgDiskCheck dialog;
    dialog.setTitle(QStringLiteral("提示"));
    dialog.setText(text);
    dialog.setLeftButtonText(left);
    dialog.setRightButtonText(right);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The size is the same for each row, whatever the length of the text.
    QCOMPARE(dialog.size(), QSize(384, 227));
    save(&dialog, QString::fromLatin1(QTest::currentDataTag()));
}

void TestWidgetShots::progress()
{
    ProgressDialog bar;
    bar.setValue(37);
    bar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&bar));
    save(&bar, QStringLiteral("progress_bar"));

    CircleProgressDialog ring;
    ring.setMaximum(100);
    // A quarter of the maximum, so the ring should be seen filled to 25 of 100.
    ring.setValue(25);
    ring.resize(58, 58);
    ring.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ring));
    save(&ring, QStringLiteral("progress_circle"));
}

void TestWidgetShots::toasts()
{
    // The first round shows one message in the normal style, the second two messages in the
    // warning style.
    for (bool blWarning : {false, true}) {
        auto *lpToast = new CQToast;
        if (blWarning)
            lpToast->setWarningStyle();
        lpToast->addMessage(blWarning ? QStringLiteral("部分文件重命名失败") : QStringLiteral("重命名成功"));
        if (blWarning)
            lpToast->addMessage(QStringLiteral("请查看执行状态"));
        lpToast->showToast(60000, false);
        QVERIFY(QTest::qWaitForWindowExposed(lpToast));
        save(lpToast, blWarning ? QStringLiteral("toast_warning") : QStringLiteral("toast_success"));
        lpToast->close();
    }
}

void TestWidgetShots::shadeOverWindow()
{
    // Declared first so that it is destroyed last, after the window and the dialog that use it.
    // The dialog likewise goes before its parent window, which therefore does not delete it a
    // second time.
    CQSrvProduct product;
    CFramelessWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    CQDlgDiskCheck dialog(&window);
    dialog.show();
    // Showing a dialog that has a parent window is what brings up the shade.
    QVERIFY(product.shadowMgr()->shade());
    QTest::qWait(50);
    save(&window, QStringLiteral("shade_over_window"));
    dialog.close();
}

QTEST_MAIN(TestWidgetShots)
#include "tst_widgetshots_gui.moc"
