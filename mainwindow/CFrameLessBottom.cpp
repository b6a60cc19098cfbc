#include "CFrameLessBottom.h"

#include "CBLLAppUpdate.h"
#include "CBuiltinService.h"
#include "CFramelessWindow.h"
#include "CQAdvMgr.h"
#include "CQServiceMgr.h"
#include "ProductName.h"
#include "WebPagePolicy.h"
#include "ui_CFramelessWindow.h"

CFrameLessBottom::CFrameLessBottom(QObject *parent)
    : QObject(parent)
    , m_lpAdvMgr(new CQAdvMgr(this))
{
}

void CFrameLessBottom::setup(Ui_CFramelessWindow *lpUi)
{
    m_lpUi = lpUi;
    lpUi->labVersion->setText(QStringLiteral("版本：v%1").arg(QLatin1String(CBuiltinService::kLocalVersion)));
    connect(lpUi->btnOfficeWeb, &QPushButton::clicked, this, &CFrameLessBottom::sltOfficeWeb);
    connect(lpUi->btnOnlineKeFu, &QPushButton::clicked, this, &CFrameLessBottom::sltOnlineKeFu);
    connect(lpUi->btnUpDate, &QPushButton::clicked, this, &CFrameLessBottom::sltAppUpdate);
}

bool CFrameLessBottom::showAdvert()
{
    if (!m_lpUi)
        return false;
    m_lpUi->ad_mask->show();
    return m_lpAdvMgr->initAdvView(m_lpUi->webAdv);
}

void CFrameLessBottom::sltOfficeWeb()
{
    if (!m_lpUi)
        return;
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    if (!lpServices)
        return;
    IServiceServerConfig *lpConfig = lpServices->serverConfig();
    QString szUrl = lpConfig ? lpConfig->productPageUrl() : QString();
    if (szUrl.isEmpty())
        szUrl = lpServices->settings().strProductPageUrl;
    // Whatever the service hands over, only a web address reaches the desktop.
    // Without one the advert view stays as it was: shown, the empty view
    // would stand in the bar as a white block for the rest of the session.
    if (!openWebAddress(szUrl)) {
        emit sigNoAddress();
        return;
    }
    m_lpUi->webAdv->show();
}

void CFrameLessBottom::sltOnlineKeFu()
{
    const CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceWebService *lpWeb = lpServices ? lpServices->webService() : nullptr;
    if (!lpWeb)
        return;
    // The service opens its support page only when one is configured.
    if (configuredAddress(CQServiceMgr::kProductId, QLatin1String(kSupportAddressKey)).isEmpty())
        emit sigNoAddress();
    else
        lpWeb->openPage(productDisplayName(), QStringLiteral("pc_button"), 0, lpServices->settings().strServiceBaseUrl);
}

void CFrameLessBottom::sltAppUpdate()
{
    if (!m_lpUi)
        return;
    CBLLAppUpdate stUpdate;
    stUpdate.setQueryServer(true);
    if (stUpdate.checkUpdate(true)) {
        if (CFramelessWindow *lpWindow = CFramelessWindow::instance())
            lpWindow->closeWindow();
    }
}
