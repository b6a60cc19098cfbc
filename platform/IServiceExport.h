#pragma once

#include <QString>
#include <QtGlobal>

// The service component's interfaces as the program uses them: per-user paths,
// the server configuration, product information, page addresses and the usage-event
// reporter. Texts are copied in and out.

class IServicePathProvider
{
public:
    virtual ~IServicePathProvider() = default;
    // Full path of a file or folder in the product's per-user data folder
    // ("config.ini", "custom.ini", "temp").
    virtual QString path(const QString &strProductId, const QString &strName) = 0;
};

class IServiceWebService
{
public:
    virtual ~IServiceWebService() = default;
    virtual int fetchContext(int nReserved) = 0;
    virtual QString pageUrl(const QString &strJson, const QString &strPagePath, const QString &strBaseUrl) = 0;
    virtual void openPage(const QString &strDisplayName, const QString &strPageId, int nReserved, const QString &strBaseUrl) = 0;
    virtual void setClientType(const QString &strType) = 0;
    virtual QString aboutUsUrl(const QString &strTheme) = 0;
    virtual QString signedUrl(const QString &strJson, const QString &strPagePath, const QString &strBaseUrl, const QString &strAccessKey) = 0;
    virtual QString systemInfo() = 0;
};

class IServiceServerConfig
{
public:
    virtual ~IServiceServerConfig() = default;
    // Newest version, "000" when none is offered.
    virtual QString serverVersion() = 0;
    virtual QString productPageUrl() = 0;
    virtual void setProductPageUrl(const QString &strUrl) = 0;
    virtual bool advertsEnabled() = 0;
    // "1" means on.
    virtual QString statisticsSwitch() = 0;
    virtual QString value(const QString &strKey) = 0;
    // Fills the configuration; blocks until done.
    virtual bool fetch(int nContext) = 0;
};

class IServiceProductInfo
{
public:
    virtual ~IServiceProductInfo() = default;
    virtual QString localVersion() = 0;
    virtual QString versionInfo() = 0;
    virtual QString machineCode() = 0;
};

class IServiceUserInfo
{
public:
    virtual ~IServiceUserInfo() = default;
    virtual QString userId() = 0;
};

class IServiceEventReporter
{
public:
    virtual ~IServiceEventReporter() = default;
    virtual void start() = 0;
    // Kind "1" or "2", the event as JSON text.
    virtual bool report(const char *lpKind, const QString &strJson) = 0;
    virtual QString sessionId() = 0;
    virtual void setAppSecret(const QString &strSecret) = 0;
    virtual void setProductCode(const QString &strCode) = 0;
    virtual void setMode(int nMode) = 0;
};

class IServiceExport
{
public:
    virtual ~IServiceExport() = default;
    virtual void release() = 0;
    virtual void setParentWindow(quintptr nWindowId) = 0;
    virtual void setConfigFile(const QString &strPath) = 0;
    virtual void init(const QString &strCode1, const QString &strCode2, const QString &strCode3,
                      const QString &strAppSecret, const QString &strBaseUrl) = 0;
    virtual IServicePathProvider *pathProvider() = 0;
    virtual IServiceWebService *webService() = 0;
    virtual IServiceServerConfig *serverConfig() = 0;
    virtual IServiceProductInfo *productInfo() = 0;
    virtual IServiceUserInfo *userInfo() = 0;
    virtual IServiceEventReporter *eventReporter() = 0;
    virtual void setWebManagerUrl(const QString &strUrl, int nReserved) = 0;
};

// The service component's one export, "getServiceExport".
using GetServiceExportFn = IServiceExport *(*)();
