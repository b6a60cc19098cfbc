#pragma once

#include <QString>
#include <QtGlobal>

// The rating component's account interface, as the program uses it.
class ITarvLYAccount
{
public:
    virtual ~ITarvLYAccount() = default;
    virtual void setParentWindow(quintptr nWindowId) = 0;
    virtual void release() = 0;
};

// The rating component's channel, as the program uses it.
class ITarvLYChannel
{
public:
    virtual ~ITarvLYChannel() = default;
    virtual void setChannel(const QString &strProductId, const QString &strDeveloperId,
                            const QString &strChannelCode, const QString &strStoreCode) = 0;
    // Number of stars lit when the user clicked the rating invitation (1..5).
    virtual void submitRating(int nStars) = 0;
};

// The rating component's export.
class ITarvLYExport
{
public:
    virtual ~ITarvLYExport() = default;
    virtual void setConfigFile(const QString &strPath) = 0;
    virtual void init(const QString &strCode1, const QString &strCode2, const QString &strCode3,
                      const QString &strAppSecret, const QString &strBaseUrl) = 0;
    virtual void setCredentials(const QString &strAppId, const QString &strAppKey, const QString &strRsaPrivateKey) = 0;
    virtual void setClientType(const QString &strType) = 0;
    virtual ITarvLYAccount *account() = 0;
    virtual ITarvLYChannel *channel() = 0;
};

// The rating component's exports, "GetExport" and "FreeExport".
using GetTarvLYExportFn = ITarvLYExport *(*)();
using FreeTarvLYExportFn = void (*)();
