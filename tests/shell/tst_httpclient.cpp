/*
 * Checks URL escaping, form building and blocking GET and POST transfers. One in-process server is
 * shared by the transfer tests and has to listen before the first of them, which initTestCase sees
 * to. Such a test prepares an answer for a path, builds a client on the server's URL and hands it
 * to runAway, then compares what the client reports with the raw request the server recorded. The
 * coding tests call the functions directly and need no server.
 */
#include "CCurlHttpPost.h"
#include "support/LocalHttpServer.h"
#include "StringConversion.h"
#include "UrlCoding.h"

#include <QtTest>
#include <QTcpServer>

#include <chrono>
#include <future>

// The HTTP client against a responder on 127.0.0.1, and the URL coding table.
// Transfers block their thread, so they run on a thread of their own while this one
// serves the responder.
class TestHttpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void urlCoding_data();
    void urlCoding();
    void formIsSortedAndEncodedOnRequest();
    void errorPageIsACompletedTransfer();
    void secondRunReusesHandleAndStartsClean();
    void postSendsWholeBody();
    void timeoutAndRefusedConnectionFail();

private:
    template <typename Client>
    bool runAway(Client &client)
    {
        // std::launch::async is needed: a deferred run would leave wait_for reporting deferred for
        // good, and the loop would never end. Calling get() at once would stop this thread's event
        // loop, and the server could not answer. The client can be captured by reference because
        // this function returns only after the run has ended.
        std::future<bool> result = std::async(std::launch::async, [&client] { return client.run(); });
        while (result.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return result.get();
    }

    // Tests use different paths, so one test's answers and recorded requests do not mix with
    // another's.
    LocalHttpServer m_server;
};

void TestHttpClient::initTestCase()
{
    QVERIFY(m_server.listen());
}

void TestHttpClient::urlCoding_data()
{
    QTest::addColumn<QString>("function");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("url mode keeps path and query") << "url" << QByteArray("/a/b?x=1&y=2") << QByteArray("/a/b?x=1&y=2");
    QTest::newRow("blank and plus") << "url" << QByteArray("a b+c") << QByteArray("a%20b%2Bc");
    QTest::newRow("existing escape kept") << "url" << QByteArray("%41x") << QByteArray("%41x");
    QTest::newRow("lone percent escaped") << "url" << QByteArray("5%") << QByteArray("5%25");
    QTest::newRow("strict escapes slash and equals") << "strict" << QByteArray("a/b=c&d") << QByteArray("a%2Fb%3Dc%26d");
    // The explicit length 4 keeps the final zero byte, which would otherwise end the literal after
    // three bytes.
    QTest::newRow("high bytes and zero") << "strict" << QByteArray("\xE4\xB8\xAD\0", 4) << QByteArray("%E4%B8%AD%00");
    QTest::newRow("decode keeps letter and slash") << "decode" << QByteArray("%41%2F") << QByteArray("%41%2F");
    // A plus that comes out of %2B stays a plus; only the literal one turns into a blank.
    QTest::newRow("decode blank and plus") << "decode" << QByteArray("%20%2B+") << QByteArray(" + ");
    QTest::newRow("decode broken escape") << "decode" << QByteArray("%4") << QByteArray("%4");
    // Here a literal plus counts as a blank and becomes %20, while the escaped plus stays %2B.
    QTest::newRow("encodeUrl plus forms") << "encodeUrl" << QByteArray("a%2Bb+c") << QByteArray("a%2Bb%20c");
    // "中" in GBK is D6 D0; it leaves as UTF-8 E4 B8 AD.
    QTest::newRow("encodeUrl GBK to UTF-8") << "encodeUrl" << QByteArray("/\xD6\xD0") << QByteArray("/%E4%B8%AD");
}

void TestHttpClient::urlCoding()
{
    QFETCH(QString, function);
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    // The conversion goes by size, so a zero byte inside the input reaches the encoder.
    const std::string strIn = input.toStdString();
    std::string strOut;
    if (function == "url")
        strOut = urlEncode(strIn, true);
    else if (function == "strict")
        strOut = urlEncode(strIn, false);
    else if (function == "decode")
        strOut = urlDecode(strIn);
    else
        strOut = encodeUrl(strIn, true);
    QCOMPARE(QByteArray::fromStdString(strOut), expected);
}

void TestHttpClient::formIsSortedAndEncodedOnRequest()
{
    // The map orders by key, so a comes out first although b is listed first.
    const std::map<std::string, std::string> items{{"b", "x&y=z"}, {"a", "1 2"}};
    QCOMPARE(QByteArray::fromStdString(buildForm(items, false)), QByteArray("a=1 2&b=x&y=z"));
    QCOMPARE(QByteArray::fromStdString(buildForm(items, true)), QByteArray("a=1%202&b=x%26y%3Dz"));
}

void TestHttpClient::errorPageIsACompletedTransfer()
{
    m_server.setResponse("/missing", 404, "not here", "text/plain");
    CCurlHttpBase client(m_server.url("/missing").toStdString(), std::string(), 2000, 5000, false);
    // True means an answer arrived, whatever its status; the 404 is read separately.
    QVERIFY(runAway(client));
    QCOMPARE(client.httpStatus(), 404L);
    QCOMPARE(QByteArray(client.responseText()), QByteArray("not here"));
    QVERIFY(client.isDone());
    const QByteArray request = m_server.lastRequest("/missing");
    QVERIFY(request.startsWith("GET /missing "));
    // The line breaks on both sides make this match one whole header line.
    QVERIFY(request.contains("\r\nConnection: keep-alive\r\n"));
    QVERIFY(request.contains("\r\nCache-Control: no-cache\r\n"));
}

void TestHttpClient::secondRunReusesHandleAndStartsClean()
{
    m_server.setResponse("/one", 200, "first");
    m_server.setResponse("/two", 200, "second");
    CCurlHttpBase client(m_server.url("/one").toStdString(), std::string(), 2000, 5000, false);
    QVERIFY(runAway(client));
    client.setOverrideUrl(m_server.url("/two").toStdString());
    QVERIFY(runAway(client));
    // Text left over from the first run would show here as "firstsecond".
    QCOMPARE(QByteArray(client.responseText()), QByteArray("second"));
    QCOMPARE(m_server.requestCount("/two"), 1);
    // The default headers are not added twice.
    QCOMPARE(m_server.lastRequest("/two").count("Cache-Control"), 1);
    QVERIFY(QString::fromStdWString(client.errorText()).isEmpty());
}

void TestHttpClient::postSendsWholeBody()
{
    m_server.setResponse("/post", 200, "ok");
    CCurlHttpPost post(m_server.url("/post").toStdString(), std::string(), 2000, 5000, false);
    // Seven bytes: three, the zero, three. Without the length the string would end at "a=1".
    const std::string strBody("a=1\0b=2", 7);
    post.setPostFields(strBody);
    QVERIFY(runAway(post));
    const QByteArray request = m_server.lastRequest("/post");
    QVERIFY(request.startsWith("POST /post "));
    // Eleven is the four bytes that end the headers plus the seven of the body, so nothing may
    // follow the body.
    QVERIFY(request.endsWith(QByteArray("\r\n\r\na=1\0b=2", 11)));
}

void TestHttpClient::timeoutAndRefusedConnectionFail()
{
    m_server.setHeld("/slow", true);
    // The limit of 300 replaces the 5000 used elsewhere, so the held answer makes the run fail
    // soon.
    CCurlHttpBase slow(m_server.url("/slow").toStdString(), std::string(), 2000, 300, false);
    QVERIFY(!runAway(slow));
    QVERIFY(slow.lastResult() != 0);
    QVERIFY(!QString::fromStdWString(slow.errorText()).isEmpty());
    m_server.release("/slow");

    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    // Port 0 let the system pick a free port. It is read before close(), after which serverPort()
    // would give 0 and connections to the port are refused.
    const quint16 nPort = closed.serverPort();
    closed.close();
    CCurlHttpBase refused("http://127.0.0.1:" + std::to_string(nPort) + "/", std::string(), 2000, 5000, false);
    QVERIFY(!runAway(refused));
    QVERIFY(!refused.isDone());
    QVERIFY(!QString::fromStdWString(refused.errorText()).isEmpty());
}

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
