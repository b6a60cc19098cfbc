#pragma once

#include <QNetworkAccessManager>
#include <QTimer>
#include <QWidget>

class QImage;
class QNetworkReply;

// Shows an image downloaded from an address, optionally clipped to a circle.
// Failed downloads are retried after a pause that doubles up to a ceiling, so an
// unreachable address never turns into a busy loop.
class CQUIUrlImage : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString urlImg READ urlImg WRITE setUrlImg)
    Q_PROPERTY(int urlTryCount READ urlTryCount WRITE setUrlTryCount)
    Q_PROPERTY(bool circle READ circle WRITE setCircle)

public:
    static constexpr int kFirstRetryPauseMs = 1000;
    static constexpr int kMaxRetryPauseMs = 60000;

    explicit CQUIUrlImage(QWidget *parent = nullptr);
    ~CQUIUrlImage() override;

    QString urlImg() const { return m_szUrl; }
    void setUrlImg(const QString &szUrl);
    int urlTryCount() const { return m_nTryCount; }
    void setUrlTryCount(int nCount) { m_nTryCount = nCount; }
    bool circle() const { return m_blCircle; }
    void setCircle(bool blCircle) { m_blCircle = blCircle; }

    bool hasImage() const { return m_lpImage != nullptr; }
    QImage image() const;

    // Pause before retry number nRetry (1 for the first retry) with the given
    // first pause and ceiling.
    static int retryPauseMs(int nRetry, int nFirstMs = kFirstRetryPauseMs, int nMaxMs = kMaxRetryPauseMs);
    // Shorter pauses for tests; the defaults suit a real network.
    void setRetryPauses(int nFirstMs, int nMaxMs);

signals:
    void clicked();

public slots:
    void onReplyFinished(QNetworkReply *reply);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void request();
    void scheduleRetry();

    QNetworkAccessManager m_manager;
    QImage *m_lpImage = nullptr;
    QString m_szUrl;
    int m_nTryCount = -1;
    bool m_blCircle = true;

    // Each address change starts a new generation; replies of older ones are stale
    // and ignored when they arrive.
    quint64 m_nGeneration = 0;
    QTimer m_retryTimer;
    int m_nRetries = 0;
    int m_nFirstPauseMs = kFirstRetryPauseMs;
    int m_nMaxPauseMs = kMaxRetryPauseMs;
};
