#pragma once

#include "SingletonCls.h"

#include <QMap>
#include <QObject>
#include <QString>

// Process-wide bag of web-page parameters, from which the feedback page's
// address is built. One instance, owned by the service root.
class CQJSPageParams : public QObject, public ShareCode::SingletonCls<CQJSPageParams>
{
    Q_OBJECT

public:
    explicit CQJSPageParams(QObject *parent = nullptr);
    ~CQJSPageParams() override;

    void insert(const QString &szKey, const QString &szValue);
    // Empty when the key is absent.
    QString value(const QString &szKey) const;
    // True when the key was there.
    bool remove(const QString &szKey);
    void clear();
    // One compact JSON object of every key (ascending) with its value as a string.
    QString toJson() const;

private:
    QMap<QString, QString> m_params;
};
