/*
 * Passes the page's advert clicks to the advert component and sends the component's status texts
 * out as a signal.
 */
#include "CQJSAdv.h"

#include "CQAdvMgr.h"
#include "CQServiceMgr.h"
#include "QUIWebEngineView.h"

CQJSAdv::CQJSAdv(QObject *parent)
    : QObject(parent)
{
}

void CQJSAdv::onAdvertStatus(const char16_t *lpStatus)
{
    emit sigInstallCallBack(lpStatus ? QString::fromUtf16(lpStatus) : QString());
}

void CQJSAdv::sltAdvClick(QString szType, QString szUrl, QString szDes)
{
    if (!m_lpManager || !m_lpManager->view() || !m_lpManager->view()->showsAllowedPage())
        return;
    IBLLAdvertiseMgr *lpAdvert = m_lpManager->loader().advertiseMgr();
    if (!lpAdvert)
        return;
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    // userInfo() reaches through the service export, so that is tested first; without a user the
    // id is empty.
    IServiceUserInfo *lpUser = lpServices && lpServices->serviceExport() ? lpServices->userInfo() : nullptr;
    const QString szUserId = lpUser ? lpUser->userId() : QString();
    // The id is set again before each click, so the component has the current one when
    // advertClick() runs.
    lpAdvert->setUserId(advertText(szUserId));
    lpAdvert->advertClick(advertText(szType), advertText(szUrl), advertText(szDes));
}
