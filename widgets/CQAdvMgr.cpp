#include "CQAdvMgr.h"

#include "CQJSAdv.h"
#include "CQServiceMgr.h"
#include "CQThemeMgr.h"
#include "QUIWebEngineView.h"
#include "WebPagePolicy.h"

#include <QWebChannel>
#include <QWebEnginePage>

namespace {
const QLatin1String kAdvertPagePath("/Index/Ad/newClientAd?");
const QLatin1String kChannelObject("tarvAdv");
} // namespace

CQAdvMgr::CQAdvMgr(QObject *parent)
    : QObject(parent)
{
}

CQAdvMgr::~CQAdvMgr()
{
    // The component lets go of the bridge before the bridge goes.
    m_loader.unload();
}

bool CQAdvMgr::initAdvView(QUIWebEngineView *lpView)
{
    m_lpView = lpView;
    // Every load is reported, the blank first page's included.
    connect(lpView, &QWebEngineView::loadFinished, this, &CQAdvMgr::sltLoadFinished, Qt::UniqueConnection);
    lpView->hide();
    const QUrl stUrl(advertPageUrl(), QUrl::TolerantMode);
    // Only a web address or one of the program's own pages is loaded.
    if (stUrl.isEmpty() || !isAllowedPage(stUrl, stUrl)) {
        emit sigAdvFinished(false);
        return true;
    }
    lpView->show();
    publishBridge();
    lpView->loadHome(stUrl);
    return true;
}

void CQAdvMgr::publishBridge()
{
    if (!m_lpBridge) {
        m_lpChannel = new QWebChannel(this);
        m_lpBridge = new CQJSAdv(this);
        m_lpBridge->setManager(this);
        connect(m_lpBridge, &CQJSAdv::sigInstallCallBack, this, &CQAdvMgr::sltInstallCallBack);
        if (IBLLAdvertiseMgr *lpAdvert = m_loader.advertiseMgr())
            lpAdvert->setCallback(m_lpBridge);
        m_lpChannel->registerObject(kChannelObject, m_lpBridge);
    }
    m_lpView->page()->setWebChannel(m_lpChannel);
}

QString CQAdvMgr::advertPageUrl()
{
    CQServiceMgr *lpServices = CQServiceMgr::instance();
    if (!lpServices || !lpServices->serviceExport() || !lpServices->serverConfig()->advertsEnabled())
        return QString();
    const CQThemeMgr *lpThemes = CQThemeMgr::instance();
    const QString szTheme = lpThemes ? lpThemes->currentTheme() : QString();
    const QString szJson = QStringLiteral("{\"theme\":%1,\"dev\":\"qt\"}").arg(jsStringLiteral(szTheme));
    return lpServices->webService()->pageUrl(szJson, kAdvertPagePath, lpServices->settings().strAdvertBaseUrl);
}

void CQAdvMgr::sltInstallCallBack(QString szStatus)
{
    // One string argument whatever the text holds; only the advert page hears it.
    if (m_lpView && m_lpView->showsAllowedPage())
        m_lpView->page()->runJavaScript(QStringLiteral("adStatus(%1)").arg(jsStringLiteral(szStatus)));
}

void CQAdvMgr::sltLoadFinished(bool blOK)
{
    emit sigAdvFinished(blOK);
}
