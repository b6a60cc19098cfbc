#include "CBLLAppMenu.h"
#include "CQDlgCommonSetting.h"
#include "CQDlgTipSimple.h"
#include "CircleProgressDialog.h"
#include "support/FakeCompositing.h"
#include "support/Shots.h"

#include <QGraphicsEffect>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

// Dialogs, the menu and the busy ring with and without a compositing manager:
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

QTEST_MAIN(TestTranslucentFrames)
#include "tst_translucentframes_gui.moc"
