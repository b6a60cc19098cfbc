#include "CQSrvProduct.h"

#include "CBLLUIShadowMgr.h"
#include "CQDialogExMgr.h"
#include "CQEventStartUpMgr.h"
#include "CQEventStartUpUpdate.h"
#include "CQEventTarvMgr.h"
#include "CQJSPageParams.h"
#include "CQServiceMgr.h"
#include "CQThemeMgr.h"
#include "FeedbackDelivery.h"
#include "FeedbackPost.h"

CQSrvProduct::CQSrvProduct(QObject *parent)
    : QObject(parent)
{
    m_lpDialogMgr = new CQDialogExMgr(this);
    m_lpThemeMgr = new CQThemeMgr(this);
    m_lpServiceMgr = new CQServiceMgr(this);
    // The two event managers take no parent: they are deleted here explicitly.
    m_lpStartUpMgr = new CQEventStartUpMgr();
    // The start-up chain: one step, the silent update check.
    m_lpStartUpMgr->appendEvent(new CQEventStartUpUpdate());
    m_lpEventMgr = new CQEventTarvMgr();
    m_lpPageParams = new CQJSPageParams(this);
    m_lpShadowMgr = new CBLLUIShadowMgr(this);
    setFeedbackPoster(&postFeedback);
}

CQSrvProduct::~CQSrvProduct()
{
    setFeedbackPoster(FeedbackPoster());
    delete m_lpShadowMgr;
    delete m_lpPageParams;
    delete m_lpEventMgr;
    delete m_lpStartUpMgr;
    delete m_lpServiceMgr;
    delete m_lpThemeMgr;
    delete m_lpDialogMgr;
}
