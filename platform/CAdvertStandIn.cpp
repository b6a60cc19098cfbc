/*
 * Turns an advert click into a checked browser launch and a JSON status, which a short-lived
 * thread hands to the callback. At most one such thread exists at a time, as a new report, release
 * and the destructor join the previous one first. The mutex guards the callback pointer and the
 * user id.
 */
#include "CAdvertStandIn.h"

#include "ServiceSettings.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUrl>

namespace {
QString fromAdvertText(const char16_t *lpText)
{
    return lpText ? QString::fromUtf16(lpText) : QString();
}
} // namespace

CAdvertStandIn::~CAdvertStandIn()
{
    waitForReport();
}

void CAdvertStandIn::advertClick(const char16_t *lpType, const char16_t *lpUrl, const char16_t *)
{
    const QUrl stUrl(fromAdvertText(lpUrl), QUrl::TolerantMode);
    // The page names the address; only web addresses go to the desktop's browser.
    const bool blOpened = isHttpUrl(stUrl) && QDesktopServices::openUrl(stUrl);
    const QJsonObject stStatus{{QStringLiteral("state"), blOpened ? QStringLiteral("opened") : QStringLiteral("refused")},
                               {QStringLiteral("type"), fromAdvertText(lpType)}};
    report(QString::fromUtf8(QJsonDocument(stStatus).toJson(QJsonDocument::Compact)));
}

void CAdvertStandIn::setCallback(IBLLAdvertiseMgrInterface *lpCallback)
{
    QMutexLocker lock(&m_mutex);
    m_lpCallback = lpCallback;
}

void CAdvertStandIn::setUserId(const char16_t *lpUserId)
{
    QMutexLocker lock(&m_mutex);
    m_szUserId = fromAdvertText(lpUserId);
}

void CAdvertStandIn::release()
{
    // Joined before the lock is taken: the reporter needs the same mutex, so waiting while holding
    // it would deadlock.
    waitForReport();
    QMutexLocker lock(&m_mutex);
    m_lpCallback = nullptr;
    m_szUserId.clear();
}

QString CAdvertStandIn::userId() const
{
    QMutexLocker lock(&m_mutex);
    return m_szUserId;
}

void CAdvertStandIn::report(const QString &szStatus)
{
    waitForReport();
    m_reporter = std::thread([this, szStatus] {
        // Held during the callback too, so setCallback returns only once a running callback is
        // over.
        QMutexLocker lock(&m_mutex);
        if (m_lpCallback)
            m_lpCallback->onAdvertStatus(advertText(szStatus));
    });
}

void CAdvertStandIn::waitForReport()
{
    if (m_reporter.joinable())
        m_reporter.join();
}
