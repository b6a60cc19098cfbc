#include "CBLLAppMenu.h"
#include "CQComboBox.h"
#include "CQDlgCommonSetting.h"
#include "CQDlgTipSimple.h"
#include "CircleProgressDialog.h"
#include "support/FakeCompositing.h"
#include "support/Shots.h"

#include <QAbstractItemView>
#include <QGraphicsEffect>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Dialogs, the menu, the busy ring and combo popups with and without a compositing manager:
// with one, a translucent margin holds each frame's shadow; without one that
// margin would show black, so the frames are opaque and keep none. Pictures of
// the screen go to build/screenshots/frames/ (or VELMO_SHOTS_DIR).
class TestTranslucentFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void dialogs_data();
    void dialogs();
    void menuMargin_data();
    void menuMargin();
    void busyRing_data();
    void busyRing();
    void comboPopup_data();
    void comboPopup();

private:
    void shoot(QWidget *lpWidget, const QString &szFile);
    QString m_szDir;
};

using Maker = std::function<QDialog *()>;
Q_DECLARE_METATYPE(Maker)

void TestTranslucentFrames::initTestCase()
{
    m_szDir = shotsDir(QStringLiteral("frames"));
}

// The screen where the widget is, with a light backdrop around it as a light
// desktop would have: what the X server shows, not what Qt painted.
void TestTranslucentFrames::shoot(QWidget *lpWidget, const QString &szFile)
{
    const QImage stShot = shownScreen(lpWidget->frameGeometry().adjusted(-20, -20, 20, 20));
    QVERIFY(!stShot.isNull());
    QVERIFY(stShot.save(QDir(m_szDir).filePath(szFile)));
}

void TestTranslucentFrames::dialogs_data()
{
    QTest::addColumn<Maker>("make");
    QTest::addColumn<QString>("card");
    QTest::addColumn<bool>("compositing");
    const Maker tip([] {
        auto *lpTip = new CQDlgTipSimple;
        lpTip->setTitle(QString::fromUtf8("提示"));
        lpTip->setText(QString::fromUtf8("确定要关闭客户端吗？"));
        return lpTip;
    });
    const Maker settings([] { return new CQDlgCommonSetting; });
    QTest::newRow("tip, compositing") << tip << "uiFrame" << true;
    QTest::newRow("tip, none") << tip << "uiFrame" << false;
    QTest::newRow("settings, compositing") << settings << "ui_shadow" << true;
    QTest::newRow("settings, none") << settings << "ui_shadow" << false;
}

void TestTranslucentFrames::dialogs()
{
    QFETCH(Maker, make);
    QFETCH(QString, card);
    QFETCH(bool, compositing);
    CFakeCompositing stCompositing(compositing);
    QWidget backdrop;
    backdrop.setStyleSheet(QStringLiteral("background: #F4F5F8;"));
    backdrop.setGeometry(100, 100, 700, 600);
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    std::unique_ptr<QDialog> lpDialog(make());
    lpDialog->move(200, 200);
    lpDialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(lpDialog.get()));
    auto *lpCard = lpDialog->findChild<QWidget *>(card);
    QVERIFY(lpCard);
    shoot(lpDialog.get(), QStringLiteral("%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(", ", "_")));
    QCOMPARE(lpDialog->testAttribute(Qt::WA_TranslucentBackground), compositing);
    QCOMPARE(lpCard->graphicsEffect() != nullptr, compositing);
    if (compositing) {
        QVERIFY(lpCard->geometry() != lpDialog->rect());
    } else {
        // The card is the whole dialog: nothing around it to show black.
        QTRY_COMPARE(lpCard->geometry(), lpDialog->rect());
    }
}

void TestTranslucentFrames::menuMargin_data()
{
    QTest::addColumn<bool>("compositing");
    QTest::newRow("compositing") << true;
    QTest::newRow("none") << false;
}

// The visible menu lies ten pixels left of the button's edge, its margin or none around it.
void TestTranslucentFrames::menuMargin()
{
    QFETCH(bool, compositing);
    CFakeCompositing stCompositing(compositing);
    QWidget window;
    window.setGeometry(300, 200, 400, 300);
    auto *lpButton = new QPushButton(&window);
    lpButton->setGeometry(200, 20, 30, 30);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenu menu;
    const QPoint stButton = lpButton->mapToGlobal(QPoint(0, 0));
    const int nMargin = compositing ? 20 : 0;
    QCOMPARE(CBLLAppMenu::menuPoint(lpButton, &menu), QPoint(stButton.x() - nMargin - 10, stButton.y() + 30 - nMargin));
}

void TestTranslucentFrames::busyRing_data()
{
    menuMargin_data();
}

void TestTranslucentFrames::busyRing()
{
    QFETCH(bool, compositing);
    CFakeCompositing stCompositing(compositing);
    CircleProgressDialog ring;
    QCOMPARE(ring.testAttribute(Qt::WA_TranslucentBackground), compositing);
    ring.setMaximum(100);
    ring.setValue(40);
    ring.setGeometry(300, 300, 58, 58);
    ring.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ring));
    shoot(&ring, QStringLiteral("busy_ring_%1.png").arg(compositing ? "compositing" : "none"));
}

void TestTranslucentFrames::comboPopup_data()
{
    menuMargin_data();
}

// The open popup is its rounded dark list and nothing more: on the screen its
// rows, not what lay there before; no panel of the popup window at the corners,
// which are clear with a compositor and light without.
void TestTranslucentFrames::comboPopup()
{
    QFETCH(bool, compositing);
    CFakeCompositing stCompositing(compositing);
    QWidget backdrop;
    backdrop.setObjectName(QStringLiteral("backdrop"));
    backdrop.setStyleSheet(QStringLiteral("#backdrop { background: #F4F5F8; }"
                                          "QComboBox QListView { padding: 2px; border: 2px solid #EEEDF1;"
                                          " border-radius: 4px; background-color: #4B4B4B; color: #FFFFFF; }"));
    backdrop.setGeometry(100, 100, 400, 400);
    auto *lpCombo = new CQComboBox(&backdrop);
    lpCombo->setGeometry(40, 40, 200, 30);
    lpCombo->addItems({QString::fromUtf8("无"), QString::fromUtf8("首字母大写"), QString::fromUtf8("全部大写"),
                       QString::fromUtf8("全部小写")});
    backdrop.show();
    QVERIFY(QTest::qWaitForWindowExposed(&backdrop));
    lpCombo->showPopup();
    QWidget *lpPopup = lpCombo->view()->window();
    QVERIFY(QTest::qWaitForWindowExposed(lpPopup));
    shoot(lpPopup, QStringLiteral("combo_popup_%1.png").arg(compositing ? "compositing" : "none"));
    QCOMPARE(lpPopup->testAttribute(Qt::WA_TranslucentBackground), compositing);
    const QImage stShown = shownScreen(lpPopup->geometry());
    QVERIFY(!stShown.isNull());
    QAbstractItemView *lpList = lpCombo->view();
    for (int nRow = 1; nRow < lpCombo->count(); ++nRow) {
        const QRect stRow = lpList->visualRect(lpCombo->model()->index(nRow, 0));
        const QPoint stAt = lpList->viewport()->mapTo(lpPopup, QPoint(stRow.right() - 2, stRow.center().y()));
        QVERIFY2(stShown.pixelColor(stAt).lightness() < 128, qPrintable(stShown.pixelColor(stAt).name()));
    }
    const QImage stPainted = lpPopup->grab().toImage();
    const QColor stCorner = stPainted.pixelColor(0, 0);
    if (compositing)
        QVERIFY2(stCorner.alpha() == 0, qPrintable(stCorner.name(QColor::HexArgb)));
    else
        QVERIFY2(stCorner.lightness() > 200, qPrintable(stCorner.name()));
    lpCombo->hidePopup();
}

QTEST_MAIN(TestTranslucentFrames)
#include "tst_translucentframes_gui.moc"
