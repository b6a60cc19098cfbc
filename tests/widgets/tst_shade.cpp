/*
 * Checks when the shade over the main window appears, which area it covers and when it goes. Each
 * test gets a new product and a shown window from init(), and reads the shade through the
 * product's shadow manager. Some tests only open and close dialogs; others call the manager's
 * slots directly or destroy the window or a dialog while the shade is up.
 */
#include "CBLLUIShadowMgr.h"
#include "CFramelessWindow.h"
#include "CQDialogEx.h"
#include "CQDialogExMgr.h"
#include "CQSrvProduct.h"
#include "CQWidgetShadow.h"

#include <QTimer>
#include <QtTest>

#include <memory>

// The shade over the main window follows the shown-dialog registry.
class TestShade : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void execShowsAndRemoves();
    void oneShadeForTwoDialogs();
    void geometry_data();
    void geometry();
    void directPushAndPop();
    void windowDestroyedUnderShade();
    void dialogDestroyedWhileListed();

private:
    // Needs m_product, so it must not be called once a test has reset the product.
    CBLLUIShadowMgr *mgr() const { return m_product->shadowMgr(); }
    std::unique_ptr<CQSrvProduct> m_product;
    std::unique_ptr<CFramelessWindow> m_window;
};

void TestShade::init()
{
    m_product = std::make_unique<CQSrvProduct>();
    m_window = std::make_unique<CFramelessWindow>();
    m_window->setGeometry(50, 40, 1304, 820);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

// The window goes first, while the product and its manager still exist. Both resets do nothing
// when windowDestroyedUnderShade() has already emptied the pointers.
void TestShade::cleanup()
{
    m_window.reset();
    m_product.reset();
}

void TestShade::execShowsAndRemoves()
{
    CQDialogEx dialog(m_window.get());
    bool blShadeWhileShown = false;
    // The zero timer fires inside the event loop of exec(), when the dialog is up, and reject()
    // then lets exec() return.
    QTimer::singleShot(0, &dialog, [&] {
        blShadeWhileShown = mgr()->shade() && mgr()->shade()->isVisible();
        dialog.reject();
    });
    dialog.exec();
    QVERIFY(blShadeWhileShown);
    QVERIFY(!mgr()->shade());
    QVERIFY(m_window->findChildren<CQWidgetShadow *>().isEmpty());
}

void TestShade::oneShadeForTwoDialogs()
{
    CQDialogEx first(m_window.get());
    CQDialogEx second(m_window.get());
    first.show();
    CQWidgetShadow *lpShade = mgr()->shade();
    QVERIFY(lpShade);
    second.show();
    QCOMPARE(mgr()->shade(), lpShade);
    QCOMPARE(m_window->findChildren<CQWidgetShadow *>().size(), 1);
    first.close();
    // Closing one of two dialogs must keep the very same shade; only the last close removes it.
    QCOMPARE(mgr()->shade(), lpShade);
    second.close();
    QVERIFY(!mgr()->shade());
}

void TestShade::geometry_data()
{
    QTest::addColumn<bool>("maximised");
    QTest::newRow("normal") << false;
    QTest::newRow("maximised") << true;
}

void TestShade::geometry()
{
    QFETCH(bool, maximised);
    if (maximised) {
        m_window->on_uiTitleBar_doubleClicked();
        QTRY_VERIFY(m_window->isMaximized());
        QTRY_COMPARE(m_window->frameMargin(), 0);
    }
    CQDialogEx dialog(m_window.get());
    dialog.show();
    QVERIFY(mgr()->shade());
    // A normal window has a 10-pixel frame margin that stays unshaded: 1304 - 2 * 10 = 1284 and
    // 820 - 2 * 10 = 800. Maximised, the margin is 0 and the shade fills the window.
    const QRect stExpected = maximised ? m_window->rect() : QRect(10, 10, 1284, 800);
    QCOMPARE(mgr()->shade()->geometry(), stExpected);
    QCOMPARE(mgr()->shade()->parentWidget(), m_window.get());
    dialog.close();
}

void TestShade::directPushAndPop()
{
    mgr()->sltDlgPop(); // no shade: nothing happens
    QVERIFY(!mgr()->shade());
    mgr()->sltDlgPush();
    QVERIFY(mgr()->shade());
    mgr()->sltDlgPop();
    QVERIFY(!mgr()->shade());
}

void TestShade::windowDestroyedUnderShade()
{
    auto *lpDialog = new CQDialogEx(m_window.get());
    lpDialog->show();
    QVERIFY(mgr()->shade());
    m_window.reset(); // takes the dialog and the shade with it
    QVERIFY(!mgr()->shade());
    QCOMPARE(CQDialogExMgr::instance()->count(), 0);
    mgr()->sltDlgPush(); // no main window: no shade
    QVERIFY(!mgr()->shade());
    m_product.reset(); // the manager's destructor must not touch the gone shade
}

void TestShade::dialogDestroyedWhileListed()
{
    auto *lpDialog = new CQDialogEx(m_window.get());
    lpDialog->show();
    QVERIFY(mgr()->shade());
    // Deleted without close(), so the destructor path alone has to take the dialog off the list.
    delete lpDialog;
    QVERIFY(!mgr()->shade());
}

QTEST_MAIN(TestShade)
#include "tst_shade.moc"
