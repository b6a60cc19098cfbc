/*
 * Checks the rules for web addresses, the quoting of text for scripts and the parameters sent to
 * the feedback page, as plain function calls. The first two are tables in which each row gives an
 * input and the exact result. The last two work on the parameter bag reached through
 * CQJSPageParams::instance(): one checks the bag alone, the other what the feedback bridge adds to
 * it and how the bag ends up in the address.
 */
#include "CQJSFeedBack.h"
#include "CQJSPageParams.h"
#include "CQSrvProduct.h"
#include "CQThemeMgr.h"
#include "WebPagePolicy.h"

#include <QTemporaryDir>
#include <QUrlQuery>
#include <QtTest>

#include <memory>

// Where the program's web views may go, the script literal handed to a page,
// and the page-parameter bag with the feedback address built from it. No
// browser engine is started here.
class TestWebPolicy : public QObject
{
    Q_OBJECT

private slots:
    void navigation_data();
    void navigation();
    void jsStringLiteral_data();
    void jsStringLiteral();
    void pageParams();
    void feedbackAddress();
};

// Each row is judged twice: "verdict" is whether the view may go to the target, "allowedPage"
// whether the target counts as one of the program's own pages. "link" tells whether the user
// clicked a link.
void TestWebPolicy::navigation_data()
{
    QTest::addColumn<QString>("home");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("link");
    QTest::addColumn<int>("verdict");
    QTest::addColumn<bool>("allowedPage");
    const int accept = int(EmNavigation::Accept);
    const int external = int(EmNavigation::OpenExternally);
    const int block = int(EmNavigation::Block);
    const QString web = "https://svc.example/about?x=1";
    const QString bundled = "qrc:/web/about.html?theme=t";
    // The two answers differ here: a view may go to the blank page, but it does not count as an
    // allowed page.
    QTest::newRow("blank first page") << "" << "about:blank" << false << accept << false;
    QTest::newRow("home itself") << web << web << false << accept << true;
    // Scheme and host are compared without regard to case, and 443 is the default port of https,
    // so this is the same origin as the home address.
    QTest::newRow("same origin, other path") << web << "HTTPS://SVC.example:443/other" << true << accept << true;
    // A port other than the default makes another origin even on the same host.
    QTest::newRow("other port") << web << "https://svc.example:8443/" << false << block << false;
    // Leaving the origin is possible only by a link, and then in the outside browser; the same
    // kind of move without a click is blocked, as two rows further down.
    QTest::newRow("other scheme, same host") << web << "http://svc.example/" << true << external << false;
    QTest::newRow("other site by link") << web << "https://elsewhere.example/" << true << external << false;
    QTest::newRow("other site otherwise") << web << "https://elsewhere.example/" << false << block << false;
    // A click does not help here: only web addresses are handed to the outside, not files, scripts
    // or unknown schemes.
    QTest::newRow("file by link") << web << "file:///etc/passwd" << true << block << false;
    QTest::newRow("script scheme") << web << "javascript:alert(1)" << true << block << false;
    QTest::newRow("unknown scheme") << web << "foo:bar" << true << block << false;
    QTest::newRow("bundled beside bundled") << bundled << "qrc:/web/feedback.html" << true << accept << true;
    QTest::newRow("resource outside the pages") << bundled << "qrc:/theme_default/imgs/logo.png" << false << block << false;
    // As text the path begins with /web/, but it resolves to /theme_default/x, so comparing the
    // beginning alone would let it through.
    QTest::newRow("climbing out of the pages") << bundled << "qrc:/web/../theme_default/x" << false << block << false;
    // Bundled pages are reachable only from a bundled home, not from a web page.
    QTest::newRow("bundled from a web home") << web << "qrc:/web/about.html" << true << block << false;
    // Refused although home and target are equal: a match counts only for the kinds of home that
    // are supported.
    QTest::newRow("file home allows nothing") << "file:///tmp/a.html" << "file:///tmp/a.html" << false << block << false;
    QTest::newRow("no home") << "" << "https://svc.example/" << false << block << false;
}

void TestWebPolicy::navigation()
{
    QFETCH(QString, home);
    QFETCH(QString, target);
    QFETCH(bool, link);
    QFETCH(int, verdict);
    QFETCH(bool, allowedPage);
    // The last argument says whether the main frame is navigating; with false, the check below
    // expects a block where the main frame would open the address outside.
    QCOMPARE(int(judgeNavigation(QUrl(home), QUrl(target), link, true)), verdict);
    QCOMPARE(isAllowedPage(QUrl(home), QUrl(target)), allowedPage);
    // A frame inside the page never sends the user elsewhere.
    if (verdict == int(EmNavigation::OpenExternally))
        QCOMPARE(judgeNavigation(QUrl(home), QUrl(target), link, false), EmNavigation::Block);
}

void TestWebPolicy::jsStringLiteral_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("literal");
    QTest::newRow("plain") << "ok" << "\"ok\"";
    QTest::newRow("quotes") << "it's \"x\"" << "\"it's \\\"x\\\"\"";
    QTest::newRow("backslash") << "a\\b" << "\"a\\\\b\"";
    QTest::newRow("line breaks") << "a\r\nb\tc" << "\"a\\r\\nb\\tc\"";
    // Joined from single characters, because a zero character inside a C string literal would end
    // the text there.
    QTest::newRow("controls") << QString("a") + QChar(0) + QChar(0x1B) << "\"a\\u0000\\u001b\"";
    // These two count as line ends in older JavaScript and would break a literal if left as they
    // are.
    QTest::newRow("line separators") << QString(QChar(0x2028)) + QChar(0x2029) << "\"\\u2028\\u2029\"";
    // Text outside ASCII is written per UTF-16 unit, so the emoji U+1F600 becomes the pair d83d
    // and de00.
    QTest::newRow("chinese and surrogates") << QString::fromUtf8("完成😀") << "\"\\u5b8c\\u6210\\ud83d\\ude00\"";
    // The single quote stays as it is: the literal is enclosed in double quotes, which it cannot
    // end.
    QTest::newRow("closing script") << "');alert(1);('" << "\"');alert(1);('\"";
}

void TestWebPolicy::jsStringLiteral()
{
    QFETCH(QString, text);
    QFETCH(QString, literal);
    // The leading :: is needed, since inside the class the plain name means this test slot.
    QCOMPARE(::jsStringLiteral(text), literal);
}

void TestWebPolicy::pageParams()
{
    CQJSPageParams params;
    // Constructing a bag makes it the one that instance() returns.
    QCOMPARE(CQJSPageParams::instance(), &params);
    QCOMPARE(params.toJson(), QStringLiteral("{}"));
    params.insert("b", "2");
    params.insert("a", QString::fromUtf8("中\"文"));
    // A second insert replaces the value, and the JSON lists keys in sorted order, not in the
    // order of insertion.
    params.insert("b", "3");
    QCOMPARE(params.toJson(), QString::fromUtf8("{\"a\":\"中\\\"文\",\"b\":\"3\"}"));
    QCOMPARE(params.value("b"), QStringLiteral("3"));
    QVERIFY(params.value("none").isEmpty());
    QVERIFY(params.remove("a"));
    QVERIFY(!params.remove("a"));
    params.clear();
    QCOMPARE(params.toJson(), QStringLiteral("{}"));
}

void TestWebPolicy::feedbackAddress()
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    CQSrvProduct product;
    CQThemeMgr::instance()->setTheme(QString());
    CQJSPageParams::instance()->insert("c_extra", "x");
    CQJSFeedBack bridge;
    QCOMPARE(bridge.channelObjectName(), QStringLiteral("tarvPay"));
    QVERIFY(!bridge.showTitleBar());
    // The first call fills the bag while the theme is empty. The second, after the change to
    // "dark", must replace that entry, so the address follows the theme current at the time of the
    // call.
    bridge.url();
    CQThemeMgr::instance()->setTheme("dark");
    const QUrl stUrl(bridge.url());
    // Empty session id and theme; keys another caller left stay in order.
    const QString szJson = "{\"c_extra\":\"x\",\"dev\":\"qt\",\"session_id\":\"isNothing\",\"theme\":\"dark\",\"u_id\":\"\"}";
    QCOMPARE(CQJSPageParams::instance()->toJson(), szJson);
    // No feedback service configured: the bundled page gets the bag.
    QCOMPARE(stUrl.adjusted(QUrl::RemoveQuery), QUrl("qrc:/web/feedback.html"));
    // The JSON is percent-encoded inside the address, so it has to be fully decoded before it can
    // be compared.
    QCOMPARE(QUrlQuery(stUrl).queryItemValue("params", QUrl::FullyDecoded), szJson);
}

QTEST_MAIN(TestWebPolicy)
#include "tst_webpolicy.moc"
