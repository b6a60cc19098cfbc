/*
 * Downloads a picture, keeps the decoded image and paints it stretched over the widget. Setting an
 * address drops the old picture and sends a request tagged with the current generation. The
 * finished reply either brings the image or, on a network error, starts the single-shot timer that
 * sends the request again.
 */
#include "CQUIUrlImage.h"

#include <QImage>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>

namespace {
const char *const kGenerationProperty = "urlImageGeneration";
}

CQUIUrlImage::CQUIUrlImage(QWidget *parent)
    : QWidget(parent)
{
    connect(&m_manager, &QNetworkAccessManager::finished, this, &CQUIUrlImage::onReplyFinished);
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &CQUIUrlImage::request);
}

CQUIUrlImage::~CQUIUrlImage()
{
    // Replies still in flight die with the manager; none may reach this half-destroyed widget.
    m_manager.disconnect(this);
    delete m_lpImage;
}

QImage CQUIUrlImage::image() const
{
    return m_lpImage ? *m_lpImage : QImage();
}

int CQUIUrlImage::retryPauseMs(int nRetry, int nFirstMs, int nMaxMs)
{
    // Doubles once per retry after the first: with 1000 and 60000, retry 3 waits 4000 ms, and
    // retry 7 reaches 64000 and is cut to 60000. Doubling stops once the ceiling is reached, so a
    // large nRetry cannot overflow.
    qint64 nPause = qMax(1, nFirstMs);
    for (int i = 1; i < nRetry && nPause < nMaxMs; ++i)
        nPause *= 2;
    return int(qMin<qint64>(nPause, nMaxMs));
}

void CQUIUrlImage::setRetryPauses(int nFirstMs, int nMaxMs)
{
    m_nFirstPauseMs = nFirstMs;
    m_nMaxPauseMs = nMaxMs;
}

void CQUIUrlImage::setUrlImg(const QString &szUrl)
{
    delete m_lpImage;
    m_lpImage = nullptr;
    m_szUrl = szUrl;
    update();

    ++m_nGeneration;
    m_nRetries = 0;
    // A retry pending for the old address would otherwise fire later and fetch the new one a
    // second time.
    m_retryTimer.stop();
    request();
}

void CQUIUrlImage::request()
{
    QNetworkRequest req(QUrl(m_szUrl, QUrl::TolerantMode));
    // A fresh connection each attempt, so a broken one is never reused.
    m_manager.clearConnectionCache();
    m_manager.clearAccessCache();
    QNetworkReply *lpReply = m_manager.get(req);
    lpReply->setProperty(kGenerationProperty, m_nGeneration);
}

void CQUIUrlImage::scheduleRetry()
{
    ++m_nRetries;
    m_retryTimer.start(retryPauseMs(m_nRetries, m_nFirstPauseMs, m_nMaxPauseMs));
}

void CQUIUrlImage::onReplyFinished(QNetworkReply *reply)
{
    // The reply is the sender of the signal being handled, so its deletion waits for the event
    // loop.
    reply->deleteLater();
    if (reply->property(kGenerationProperty).toULongLong() != m_nGeneration)
        return;

    if (reply->error() != QNetworkReply::NoError) {
        // A count of -1 retries without end, a positive one is used up by one per failure, and 0
        // gives up.
        if (m_nTryCount == -1) {
            scheduleRetry();
        } else if (m_nTryCount > 0) {
            --m_nTryCount;
            scheduleRetry();
        }
    } else {
        const QByteArray data = reply->readAll();
        if (data.isEmpty())
            return;
        auto *lpImage = new QImage;
        // Data that cannot be decoded leaves no image and is not retried, since the download
        // itself succeeded.
        if (!lpImage->loadFromData(data)) {
            delete lpImage;
            lpImage = nullptr;
        }
        delete m_lpImage;
        m_lpImage = lpImage;
    }
    update();
}

void CQUIUrlImage::mouseReleaseEvent(QMouseEvent *event)
{
    emit clicked();
    QWidget::mouseReleaseEvent(event);
}

void CQUIUrlImage::paintEvent(QPaintEvent *)
{
    if (!m_lpImage)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBackgroundMode(Qt::TransparentMode);
    if (m_blCircle) {
        QPainterPath path;
        path.addEllipse(QRectF(rect()));
        painter.setClipPath(path);
    }
    // Scaled to device pixels to stay sharp: at ratio 2 a 40x40 widget gets an 80x80 image, drawn
    // into its 40x40 logical rectangle.
    const qreal ratio = devicePixelRatioF();
    const QImage scaled = m_lpImage->scaled(int(width() * ratio), int(height() * ratio), Qt::IgnoreAspectRatio,
                                            Qt::SmoothTransformation);
    painter.drawImage(rect(), scaled);
}
