#pragma once

#include "SingletonCls.h"

#include <QObject>

// Parameter bag of the web pages; filled in with the web-page dialog.
class CQJSPageParams : public QObject, public ShareCode::SingletonCls<CQJSPageParams>
{
    Q_OBJECT

public:
    explicit CQJSPageParams(QObject *parent = nullptr);
    ~CQJSPageParams() override;
};
