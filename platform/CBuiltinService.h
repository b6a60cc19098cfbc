#pragma once

#include "CServiceEvents.h"
#include "CServicePaths.h"
#include "IServiceExport.h"

#include <QHash>

// The program's own service component. It answers from local data: the data
// folder is the folder of the configuration file it is given, and "service.ini"
// there holds the server configuration and the page addresses. No update is ever
// offered (server version "000"), statistics and adverts are off unless
// configured, and it never reaches the network.
class CBuiltinService : public IServiceExport,
                        public IServiceWebService,
                        public IServiceServerConfig,
                        public IServiceProductInfo,
                        public IServiceUserInfo
{
public:
    static const char *const kLocalVersion;

    // IServiceExport
    void release() override;
    void setParentWindow(quintptr nWindowId) override;
    void setConfigFile(const QString &strPath) override;
    void init(const QString &strCode1, const QString &strCode2, const QString &strCode3,
              const QString &strAppSecret, const QString &strBaseUrl) override;
    IServicePathProvider *pathProvider() override { return &m_paths; }
    IServiceWebService *webService() override { return this; }
    IServiceServerConfig *serverConfig() override { return this; }
    IServiceProductInfo *productInfo() override { return this; }
    IServiceUserInfo *userInfo() override { return this; }
    IServiceEventReporter *eventReporter() override { return &m_events; }
    void setWebManagerUrl(const QString &strUrl, int nReserved) override;

    // IServiceWebService
    int fetchContext(int nReserved) override;
    QString pageUrl(const QString &strJson, const QString &strPagePath, const QString &strBaseUrl) override;
    void openPage(const QString &strDisplayName, const QString &strPageId, int nReserved, const QString &strBaseUrl) override;
    void setClientType(const QString &strType) override;
    QString aboutUsUrl(const QString &strTheme) override;
    QString signedUrl(const QString &strJson, const QString &strPagePath, const QString &strBaseUrl, const QString &strAccessKey) override;
    QString systemInfo() override;

    // IServiceServerConfig
    QString serverVersion() override;
    QString productPageUrl() override;
    void setProductPageUrl(const QString &strUrl) override;
    bool advertsEnabled() override;
    QString statisticsSwitch() override;
    QString value(const QString &strKey) override;
    bool fetch(int nContext) override;

    // IServiceProductInfo
    QString localVersion() override;
    QString versionInfo() override;
    QString machineCode() override;

    // IServiceUserInfo
    QString userId() override;

private:
    QString configured(const QString &strKey, const QString &strDefault = QString()) const;
    QString address(const QString &strKey) const;

    CServicePaths m_paths;
    CServiceEvents m_events;
    QString m_strDataFolder;
    QString m_strProductPageUrl;
    QHash<QString, QString> m_stServer; // the fetched configuration
};
