#pragma once

#include "SingletonCls.h"

#include <QObject>

// Queue of start-up steps; filled in with the application shell.
class CQEventStartUpMgr : public QObject, public ShareCode::SingletonCls<CQEventStartUpMgr>
{
    Q_OBJECT

public:
    explicit CQEventStartUpMgr(QObject *parent = nullptr);
    ~CQEventStartUpMgr() override;
};
