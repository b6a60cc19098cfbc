#pragma once

#include "IServiceExport.h"
#include "ITarvLYExport.h"
#include "ServiceSettings.h"
#include "SingletonCls.h"

#include <QObject>

// Bridge to the maker's two components, the service component and the rating
// component: loads both when built (a missing one ends the program with -1),
// initialises them once the main window exists, hands out their interfaces and
// unloads them, rating component first, when destroyed.
class CQServiceMgr : public QObject, public ShareCode::SingletonCls<CQServiceMgr>
{
    Q_OBJECT

public:
    // The name under which the components keep this product's per-user files.
    static const QString kProductId;

    explicit CQServiceMgr(QObject *parent = nullptr);
    ~CQServiceMgr() override;

    // Each call asks the component anew; null when it is not loaded.
    IServiceExport *serviceExport() const;
    ITarvLYExport *ratingExport() const;
    IServicePathProvider *pathProvider() const;
    IServiceWebService *webService() const;
    IServiceServerConfig *serverConfig() const;
    IServiceProductInfo *productInfo() const;
    IServiceUserInfo *userInfo() const;
    IServiceEventReporter *eventReporter() const;
    // The installation's settings read at construction.
    const CServiceSettings &settings() const { return m_stSettings; }

    // Called once each, in this order, after the main window's native window exists.
    bool initServices(quintptr nMainWindowId);
    bool initStatistics();

private:
    [[noreturn]] static void failLoad(const QString &strBaseName);

    CServiceSettings m_stSettings;
    QString m_strConfigFile;
    quintptr m_nServiceModule = 0;
    GetServiceExportFn m_pfnGetServiceExport = nullptr;
    quintptr m_nRatingModule = 0;
    GetTarvLYExportFn m_pfnGetExport = nullptr;
    FreeTarvLYExportFn m_pfnFreeExport = nullptr;
};
