#pragma once

#include "SingletonCls.h"

#include <QObject>

// Queue of custom events; filled in with the application shell.
class CQEventTarvMgr : public QObject, public ShareCode::SingletonCls<CQEventTarvMgr>
{
    Q_OBJECT

public:
    explicit CQEventTarvMgr(QObject *parent = nullptr);
    ~CQEventTarvMgr() override;
};
