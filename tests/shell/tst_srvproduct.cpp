/*
 * Checks what CQSrvProduct promises about its lifetime: seven managers can be reached through
 * their static instance() while it exists, and none afterwards. Each test builds its own product
 * on the stack, so one that left an instance behind would disturb the next. The remaining test
 * goes through the service manager to the rating interface and checks the object found there.
 */
#include "CBLLUIShadowMgr.h"
#include "CQDialogExMgr.h"
#include "CQEventStartUpMgr.h"
#include "CQEventTarvMgr.h"
#include "CQJSPageParams.h"
#include "CQServiceMgr.h"
#include "CQSrvProduct.h"
#include "CQThemeMgr.h"
#include "ITarvLYExport.h"
#include "CTarvLYStandIn.h"

#include <QtTest>

// The service root publishes its managers while it lives and takes them all
// down again; the shade manager goes before the registry it listens to.
class TestSrvProduct : public QObject
{
    Q_OBJECT

private slots:
    void lifetime();
    void ratingStandInRecords();
    void teardownOrder();
};

void TestSrvProduct::lifetime()
{
    QVERIFY(!CQSrvProduct::instance());
    {
        // Scoped so that the product is gone before the null checks below.
        CQSrvProduct product;
        QCOMPARE(CQSrvProduct::instance(), &product);
        QVERIFY(CQDialogExMgr::instance());
        QVERIFY(CQThemeMgr::instance());
        QVERIFY(CQServiceMgr::instance());
        QVERIFY(CQEventStartUpMgr::instance());
        QVERIFY(CQEventTarvMgr::instance());
        QVERIFY(CQJSPageParams::instance());
        QCOMPARE(product.shadowMgr(), CBLLUIShadowMgr::instance());
        QCOMPARE(product.serviceMgr(), CQServiceMgr::instance());
        // Parentage differs on purpose of the check: dialogs and shade hang under the product, the
        // event manager has no parent.
        QCOMPARE(CQDialogExMgr::instance()->parent(), &product);
        QCOMPARE(CBLLUIShadowMgr::instance()->parent(), &product);
        QVERIFY(!CQEventTarvMgr::instance()->parent());
        QVERIFY(CQThemeMgr::instance()->currentTheme().isEmpty());
    }
    QVERIFY(!CQSrvProduct::instance());
    QVERIFY(!CQDialogExMgr::instance());
    QVERIFY(!CQThemeMgr::instance());
    QVERIFY(!CQServiceMgr::instance());
    QVERIFY(!CQEventStartUpMgr::instance());
    QVERIFY(!CQEventTarvMgr::instance());
    QVERIFY(!CQJSPageParams::instance());
    QVERIFY(!CBLLUIShadowMgr::instance());
}

void TestSrvProduct::ratingStandInRecords()
{
    CQSrvProduct product;
    ITarvLYExport *lpExport = product.serviceMgr()->ratingExport();
    QVERIFY(lpExport && lpExport->channel());
    lpExport->channel()->submitRating(4);
    lpExport->channel()->submitRating(5);
    // No loader is installed by this test, and the export is then expected to be a CTarvLYStandIn;
    // the cast gives null for another type.
    auto *lpStandIn = dynamic_cast<CTarvLYStandIn *>(lpExport);
    QVERIFY(lpStandIn);
    // Ratings are kept in the order they were submitted.
    QCOMPARE(lpStandIn->ratings(), QList<int>({4, 5}));
}

void TestSrvProduct::teardownOrder()
{
    // Members go in the reverse order of their making: the shade manager first
    // (it listens to the dialog registry), the registry last.
    QStringList order;
    {
        CQSrvProduct product;
        const QList<QPair<QObject *, QString>> members{
            {CQDialogExMgr::instance(), "dialogs"}, {CQThemeMgr::instance(), "theme"},
            {CQServiceMgr::instance(), "services"}, {CQEventStartUpMgr::instance(), "startup"},
            {CQEventTarvMgr::instance(), "events"}, {CQJSPageParams::instance(), "pages"},
            {CBLLUIShadowMgr::instance(), "shade"}};
        // destroyed is emitted from the QObject destructor, so the names arrive in the order of
        // deletion. The name is captured by value because members, declared after product, is gone
        // before product is torn down; order is declared outside the block and may be captured by
        // reference.
        for (const auto &member : members)
            connect(member.first, &QObject::destroyed, this, [&order, name = member.second] { order << name; });
    }
    QCOMPARE(order, QStringList({"shade", "pages", "events", "startup", "services", "theme", "dialogs"}));
}

QTEST_MAIN(TestSrvProduct)
#include "tst_srvproduct.moc"
