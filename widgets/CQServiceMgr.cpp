/*
 * Loads two component libraries and reaches their objects through the functions they export. The
 * constructor obtains both exports or ends the program; initServices() then configures the
 * components and fetches the server configuration, which initStatistics() reads afterwards. The
 * getters cache no interface pointers but go through the resolved function on each call. The
 * destructor lets each component clean up before its library is unloaded.
 */
#include "CQServiceMgr.h"

#include "ComponentLoader.h"
#include "MissingComponent.h"

#include <QFileInfo>

// Static objects in other source files cannot count on this being built before them.
const QString CQServiceMgr::kProductId = QString::fromLatin1(kProductDataId);

namespace {
// Identification codes handed to both components, always in this order.
const QString kCode1 = QStringLiteral("511");
const QString kCode2 = QStringLiteral("099");
const QString kCode3 = QStringLiteral("132");
const QString kClientType = QStringLiteral("qt");
const QString kEventProductCode = QStringLiteral("132511000");
}

CQServiceMgr::CQServiceMgr(QObject *parent)
    : QObject(parent)
    , m_stSettings(CServiceSettings::load(kProductId))
{
    // A component counts as missing when it cannot be loaded, lacks its export,
    // or its export yields no interface: every caller expects one.
    IComponentLoader *lpLoader = componentLoader();
    const QString strServiceFile = m_stSettings.strServiceComponentFile;
    m_nServiceModule = lpLoader->load(strServiceFile);
    if (m_nServiceModule)
        m_pfnGetServiceExport = resolveComponentExport<GetServiceExportFn>(m_nServiceModule, "getServiceExport");
    // failLoad() does not return, so the rating component is tried only after the service
    // component has answered. The message names the file without its last suffix: a.b.so is
    // reported as a.b.
    if (!m_pfnGetServiceExport || !m_pfnGetServiceExport())
        failLoad(QFileInfo(strServiceFile).completeBaseName());

    m_nRatingModule = lpLoader->load(QString::fromLatin1(kRatingComponentFile));
    if (m_nRatingModule) {
        m_pfnGetExport = resolveComponentExport<GetTarvLYExportFn>(m_nRatingModule, "GetExport");
        m_pfnFreeExport = resolveComponentExport<FreeTarvLYExportFn>(m_nRatingModule, "FreeExport");
    }
    if (!m_pfnGetExport || !m_pfnGetExport())
        failLoad(QStringLiteral("TarvLY"));
}

CQServiceMgr::~CQServiceMgr()
{
    IComponentLoader *lpLoader = componentLoader();
    if (m_nRatingModule) {
        // The account is released first, while the export that leads to it still exists.
        // FreeExport follows, and the unload comes last because the code of both calls lives in
        // the library.
        if (ITarvLYExport *lpRating = ratingExport()) {
            if (ITarvLYAccount *lpAccount = lpRating->account())
                lpAccount->release();
        }
        if (m_pfnFreeExport)
            m_pfnFreeExport();
        lpLoader->unload(m_nRatingModule);
        m_nRatingModule = 0;
        // With the pointers cleared, ratingExport() gives null from here on instead of calling
        // into an unloaded library.
        m_pfnGetExport = nullptr;
        m_pfnFreeExport = nullptr;
    }
    if (m_nServiceModule) {
        // This component is ended through its interface, as no separate free function is resolved
        // for it. The release must come before the unload.
        if (IServiceExport *lpService = serviceExport())
            lpService->release();
        lpLoader->unload(m_nServiceModule);
        m_nServiceModule = 0;
        m_pfnGetServiceExport = nullptr;
    }
}

void CQServiceMgr::failLoad(const QString &strBaseName)
{
    endForMissingComponent(QStringLiteral("Tip"), QStringLiteral("can't load ") + strBaseName, -1);
}

IServiceExport *CQServiceMgr::serviceExport() const
{
    return m_pfnGetServiceExport ? m_pfnGetServiceExport() : nullptr;
}

ITarvLYExport *CQServiceMgr::ratingExport() const
{
    return m_pfnGetExport ? m_pfnGetExport() : nullptr;
}

IServicePathProvider *CQServiceMgr::pathProvider() const
{
    // The constructor has made sure of an export, so this and the getters below go straight
    // through it. They are not for use once the destructor has cleared the function pointer.
    return serviceExport()->pathProvider();
}

IServiceWebService *CQServiceMgr::webService() const
{
    return serviceExport()->webService();
}

IServiceServerConfig *CQServiceMgr::serverConfig() const
{
    return serviceExport()->serverConfig();
}

IServiceProductInfo *CQServiceMgr::productInfo() const
{
    return serviceExport()->productInfo();
}

IServiceUserInfo *CQServiceMgr::userInfo() const
{
    return serviceExport()->userInfo();
}

IServiceEventReporter *CQServiceMgr::eventReporter() const
{
    return serviceExport()->eventReporter();
}

bool CQServiceMgr::initServices(quintptr nMainWindowId)
{
    const CServiceSettings &s = m_stSettings;
    // The path is needed before either setConfigFile() call, since both components are given the
    // same file.
    m_strConfigFile = pathProvider()->path(kProductId, QStringLiteral("config.ini"));
    serviceExport()->setParentWindow(nMainWindowId);

    ITarvLYExport *lpRating = ratingExport();
    lpRating->setConfigFile(m_strConfigFile);
    // Both components get the same three codes, secret and base address here and below; a change
    // to one call belongs in the other too.
    lpRating->init(kCode1, kCode2, kCode3, s.strAppSecret, s.strServiceBaseUrl);
    lpRating->setCredentials(s.strAppId, s.strAppKey, s.strRsaPrivateKey);
    lpRating->setClientType(kClientType);
    lpRating->account()->setParentWindow(nMainWindowId);

    IServiceExport *lpService = serviceExport();
    lpService->setConfigFile(m_strConfigFile);
    lpService->init(kCode1, kCode2, kCode3, s.strAppSecret, s.strServiceBaseUrl);
    lpService->setWebManagerUrl(s.strWebManagerUrl, 0);

    webService()->setClientType(kClientType);
    serverConfig()->setProductPageUrl(s.strProductPageUrl);
    // The fetch comes last, when the client type and the product page address are already set. Its
    // result is the result of the whole method.
    return serverConfig()->fetch(webService()->fetchContext(0));
}

bool CQServiceMgr::initStatistics()
{
    // Only the exact text 1 starts event reporting; an empty answer or 0 skips it. The channel
    // below is set and true returned either way.
    if (serverConfig()->statisticsSwitch() == QLatin1String("1")) {
        eventReporter()->setProductCode(kEventProductCode);
        eventReporter()->setAppSecret(m_stSettings.strAppSecret);
        eventReporter()->start();
        eventReporter()->setMode(0);
    }
    IServiceServerConfig *lpConfig = serverConfig();
    const QString strStoreCode = lpConfig->value(QStringLiteral("Vandrel_STC"));
    const QString strChannelCode = lpConfig->value(QStringLiteral("Vandrel_CC"));
    const QString strDeveloperId = lpConfig->value(QStringLiteral("Vandrel_DevID"));
    // The codes go in as developer, channel, store, the reverse of the order in which they are
    // read above.
    ratingExport()->channel()->setChannel(kProductId, strDeveloperId, strChannelCode, strStoreCode);
    return true;
}
