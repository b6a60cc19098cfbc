/*
 * Appends usage events as JSON lines to a file in the data folder. Each line combines the caller's
 * event with the session, product code and mode held at that moment. One mutex guards these fields
 * and stays held during the write, so reports from several threads go out one after another.
 */
#include "CServiceEvents.h"

#include "PrivateFiles.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUuid>

void CServiceEvents::setDataFolder(const QString &strFolder)
{
    QMutexLocker lock(&m_mutex);
    m_strFolder = strFolder;
}

void CServiceEvents::start()
{
    QMutexLocker lock(&m_mutex);
    // A repeated start keeps the id, so the session stays the same for the object's whole life.
    if (m_strSession.isEmpty())
        m_strSession = QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool CServiceEvents::report(const char *lpKind, const QString &strJson)
{
    QMutexLocker lock(&m_mutex);
    // Events reported before both start() and setDataFolder() are dropped, not queued.
    if (m_strSession.isEmpty() || m_strFolder.isEmpty())
        return false;
    const QJsonDocument event = QJsonDocument::fromJson(strJson.toUtf8());
    QJsonObject line;
    line.insert(QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs));
    line.insert(QStringLiteral("session"), m_strSession);
    line.insert(QStringLiteral("product"), m_strProductCode);
    line.insert(QStringLiteral("mode"), m_nMode);
    line.insert(QStringLiteral("kind"), QString::fromLatin1(lpKind ? lpKind : ""));
    // An object is nested as JSON; anything else, malformed text included, is kept as a string:
    // {"a":1} stays an object, while [1] becomes "[1]".
    if (event.isObject())
        line.insert(QStringLiteral("event"), event.object());
    else
        line.insert(QStringLiteral("event"), strJson);
    // Written as the kept feedback is: never through a link or into another's file.
    const QString strFile = m_strFolder + QLatin1Char('/') + QLatin1String(kFileName);
    return appendToOwnFile(strFile, QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

QString CServiceEvents::sessionId()
{
    QMutexLocker lock(&m_mutex);
    return m_strSession;
}

void CServiceEvents::setAppSecret(const QString &)
{
    // Nothing is signed or sent, so the secret is not kept.
}

void CServiceEvents::setProductCode(const QString &strCode)
{
    QMutexLocker lock(&m_mutex);
    m_strProductCode = strCode;
}

void CServiceEvents::setMode(int nMode)
{
    QMutexLocker lock(&m_mutex);
    m_nMode = nMode;
}
