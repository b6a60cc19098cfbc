#pragma once

#include "SingletonCls.h"

#include <QObject>

class CBLLUIShadowMgr;
class CQDialogExMgr;
class CQEventStartUpMgr;
class CQEventTarvMgr;
class CQJSPageParams;
class CQServiceMgr;
class CQThemeMgr;

// Service root: owns the process-wide managers. Built by the entry point before
// the main window and destroyed after it.
class CQSrvProduct : public QObject, public ShareCode::SingletonCls<CQSrvProduct>
{
    Q_OBJECT

public:
    explicit CQSrvProduct(QObject *parent = nullptr);
    ~CQSrvProduct() override;

    CQServiceMgr *serviceMgr() const { return m_lpServiceMgr; }
    CBLLUIShadowMgr *shadowMgr() const { return m_lpShadowMgr; }

private:
    // Built in this order and destroyed in reverse: the shade manager connects
    // to the dialog registry, so the registry must outlive it.
    CQDialogExMgr *m_lpDialogMgr = nullptr;
    CQThemeMgr *m_lpThemeMgr = nullptr;
    CQServiceMgr *m_lpServiceMgr = nullptr;
    CQEventStartUpMgr *m_lpStartUpMgr = nullptr;
    CQEventTarvMgr *m_lpEventMgr = nullptr;
    CQJSPageParams *m_lpPageParams = nullptr;
    CBLLUIShadowMgr *m_lpShadowMgr = nullptr;
};
