/*
 * Runs an image widget against a local HTTP server with prepared answers, and checks what it
 * requests, how often it retries, which image it keeps and how it paints and reacts to the mouse.
 * The one server serves the whole run, so initTestCase() must set the common answers first and
 * request counts carry over between tests. Tests that count requests therefore use a path of their
 * own or compare with a count taken beforehand.
 */
#include "CQUIUrlImage.h"
#include "support/LocalHttpServer.h"

#include <QBuffer>
#include <QImage>
#include <QNetworkProxy>
#include <QPainter>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Encodes an 8x8 image of a single colour in memory. PNG is lossless, so one pixel compared
// exactly tells which address an image came from.
QByteArray pngOf(const QColor &colour)
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
}

class TestUrlImage : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void retryPauseGrowsToCeiling_data();
    void retryPauseGrowsToCeiling();
    void failingDownloadIsTriedCountPlusOne_data();
    void failingDownloadIsTriedCountPlusOne();
    void unlimitedRetryKeepsTrying();
    void downloadedData_data();
    void downloadedData();
    void staleReplyIsIgnored();
    void newAddressDropsOldImageAtOnce();
    void circleClipsCorners_data();
    void circleClipsCorners();
    void anyButtonReleaseClicks_data();
    void anyButtonReleaseClicks();

private:
    LocalHttpServer m_server;
};

void TestUrlImage::initTestCase()
{
    // Requests must go straight to the local server, whatever proxy the system has set.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    QVERIFY(m_server.listen());
    m_server.setResponse("/fail", 500, "broken");
    m_server.setResponse("/red", 200, pngOf(Qt::red), "image/png");
    m_server.setResponse("/blue", 200, pngOf(Qt::blue), "image/png");
    m_server.setResponse("/text", 200, "this is not an image", "text/plain");
    m_server.setResponse("/empty", 200, QByteArray());
}

// The pause doubles from 1000 ms with each retry: the sixth is 1000 * 32 = 32000, and the seventh
// would be 64000 but is cut to 60000. Retry 5000 checks that the doubling does not overflow on the
// way to the ceiling.
void TestUrlImage::retryPauseGrowsToCeiling_data()
{
    QTest::addColumn<int>("retry");
    QTest::addColumn<int>("pause");
    QTest::newRow("first") << 1 << 1000;
    QTest::newRow("second") << 2 << 2000;
    QTest::newRow("third") << 3 << 4000;
    QTest::newRow("sixth") << 6 << 32000;
    QTest::newRow("seventh hits ceiling") << 7 << 60000;
    QTest::newRow("far beyond stays at ceiling") << 5000 << 60000;
}

void TestUrlImage::retryPauseGrowsToCeiling()
{
    QFETCH(int, retry);
    QFETCH(int, pause);
    QCOMPARE(CQUIUrlImage::retryPauseMs(retry), pause);
}

void TestUrlImage::failingDownloadIsTriedCountPlusOne_data()
{
    QTest::addColumn<int>("tryCount");
    QTest::newRow("no retry") << 0;
    QTest::newRow("two retries") << 2;
}

// The try count covers only the retries after the first request, so 2 gives three requests. Each
// retry uses one up, which leaves the count at 0.
void TestUrlImage::failingDownloadIsTriedCountPlusOne()
{
    QFETCH(int, tryCount);
    // A path for each row, so its request count starts at zero.
    const QString szPath = QStringLiteral("/fail?n=%1").arg(tryCount);
    m_server.setResponse(szPath, 500, "broken");

    CQUIUrlImage widget;
    // Pauses of a few milliseconds replace the default ones, which start at a full second.
    widget.setRetryPauses(5, 20);
    widget.setUrlTryCount(tryCount);
    widget.setUrlImg(m_server.url(szPath));
    QTRY_COMPARE(m_server.requestCount(szPath), tryCount + 1);
    // Well past the longest pause: no further attempt follows.
    QTest::qWait(300);
    QCOMPARE(m_server.requestCount(szPath), tryCount + 1);
    QCOMPARE(widget.urlTryCount(), 0);
    QVERIFY(!widget.hasImage());
}

void TestUrlImage::unlimitedRetryKeepsTrying()
{
    m_server.setResponse("/fail-forever", 500, "broken");
    CQUIUrlImage widget;
    // -1 is the default and means no limit; it is not counted down, as the check after six
    // requests shows.
    QCOMPARE(widget.urlTryCount(), -1);
    widget.setRetryPauses(2, 8);
    widget.setUrlImg(m_server.url("/fail-forever"));
    QTRY_VERIFY(m_server.requestCount("/fail-forever") >= 6);
    QCOMPARE(widget.urlTryCount(), -1);
    // A new address ends the retries of the old one.
    widget.setUrlImg(m_server.url("/red"));
    QTRY_VERIFY(widget.hasImage());
    // Taken once the new image is in; a retry still pending for the old address would raise it
    // during the wait.
    const int nAfter = m_server.requestCount("/fail-forever");
    QTest::qWait(100);
    QCOMPARE(m_server.requestCount("/fail-forever"), nAfter);
}

void TestUrlImage::downloadedData_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("hasImage");
    QTest::newRow("png") << "/red" << true;
    QTest::newRow("not an image") << "/text" << false;
}

void TestUrlImage::downloadedData()
{
    QFETCH(QString, path);
    QFETCH(bool, hasImage);
    CQUIUrlImage widget;
    // Starts from a loaded blue image, so the red pixel below can only come from the new address.
    widget.setUrlImg(m_server.url("/blue"));
    QTRY_VERIFY(widget.hasImage());
    // Other tests request the same paths, so only the increase counts.
    const int nBefore = m_server.requestCount(path);
    widget.setUrlImg(m_server.url(path));
    QTRY_COMPARE(m_server.requestCount(path), nBefore + 1);
    QTRY_COMPARE(widget.hasImage(), hasImage);
    if (hasImage)
        QCOMPARE(widget.image().pixelColor(0, 0), QColor(Qt::red));
    // A success is never retried.
    QTest::qWait(100);
    QCOMPARE(m_server.requestCount(path), nBefore + 1);
}

// A reply that arrives after the address has changed must not replace the newer image.
void TestUrlImage::staleReplyIsIgnored()
{
    m_server.setResponse("/slow-red", 200, pngOf(Qt::red), "image/png");
    m_server.setHeld("/slow-red", true);
    CQUIUrlImage widget;
    widget.setUrlImg(m_server.url("/slow-red"));
    // The request must have reached the server before the address changes; otherwise there would
    // be no late reply to ignore.
    QTRY_COMPARE(m_server.requestCount("/slow-red"), 1);
    widget.setUrlImg(m_server.url("/blue"));
    QTRY_VERIFY(widget.hasImage());
    // Sent only when blue is already showing; the wait then gives the late red answer time to
    // arrive.
    m_server.release("/slow-red");
    QTest::qWait(200);
    QCOMPARE(widget.image().pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(widget.urlImg(), m_server.url("/blue"));
}

void TestUrlImage::newAddressDropsOldImageAtOnce()
{
    m_server.setHeld("/held", true);
    CQUIUrlImage widget;
    widget.setUrlImg(m_server.url("/red"));
    QTRY_VERIFY(widget.hasImage());
    widget.setUrlImg(m_server.url("/held"));
    // Checked without running the event loop, so setUrlImg() itself must drop the image. The held
    // answer keeps a new one from taking its place.
    QVERIFY(!widget.hasImage());
}

void TestUrlImage::circleClipsCorners_data()
{
    QTest::addColumn<bool>("circle");
    QTest::newRow("circle") << true;
    QTest::newRow("square") << false;
}

void TestUrlImage::circleClipsCorners()
{
    QFETCH(bool, circle);
    CQUIUrlImage widget;
    widget.resize(40, 40);
    widget.setCircle(circle);
    widget.setUrlImg(m_server.url("/red"));
    QTRY_VERIFY(widget.hasImage());

    QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    // DrawChildren alone leaves out the window background, which would otherwise fill the corners
    // and hide the clipping.
    widget.render(&canvas, QPoint(), QRegion(), QWidget::DrawChildren);
    // The circle has radius 20 around the centre, and pixel (1, 1) lies about 26 away, so it stays
    // transparent. Unclipped, the 8x8 image is stretched over the whole widget and covers it.
    QCOMPARE(qAlpha(canvas.pixel(1, 1)), circle ? 0 : 255);
    QCOMPARE(QColor(canvas.pixel(20, 20)), QColor(Qt::red));
}

void TestUrlImage::anyButtonReleaseClicks_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("left") << int(Qt::LeftButton);
    QTest::newRow("right") << int(Qt::RightButton);
    QTest::newRow("middle") << int(Qt::MiddleButton);
}

void TestUrlImage::anyButtonReleaseClicks()
{
    QFETCH(int, button);
    CQUIUrlImage widget;
    widget.resize(20, 20);
    QSignalSpy spy(&widget, &CQUIUrlImage::clicked);
    // Only a release is sent, with no press before it: the release alone must emit clicked, once,
    // for each of the three buttons.
    QTest::mouseRelease(&widget, Qt::MouseButton(button), {}, QPoint(5, 5));
    QCOMPARE(spy.count(), 1);
}

QTEST_MAIN(TestUrlImage)
#include "tst_urlimage.moc"
