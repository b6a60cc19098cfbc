/*
 * Holds one string value per key and turns the whole set into the JSON text that goes into the
 * feedback page's address.
 */
#include "CQJSPageParams.h"

#include <QJsonDocument>
#include <QJsonObject>

CQJSPageParams::CQJSPageParams(QObject *parent)
    : QObject(parent)
{
}

CQJSPageParams::~CQJSPageParams() = default;

void CQJSPageParams::insert(const QString &szKey, const QString &szValue)
{
    // An existing key has its value replaced, so the bag can be refilled each time the address is
    // built.
    m_params.insert(szKey, szValue);
}

QString CQJSPageParams::value(const QString &szKey) const
{
    return m_params.value(szKey);
}

bool CQJSPageParams::remove(const QString &szKey)
{
    return m_params.remove(szKey) > 0;
}

void CQJSPageParams::clear()
{
    m_params.clear();
}

QString CQJSPageParams::toJson() const
{
    QJsonObject stObject;
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        stObject.insert(it.key(), it.value());
    // An empty bag gives {} and not an empty string.
    return QString::fromUtf8(QJsonDocument(stObject).toJson(QJsonDocument::Compact));
}
