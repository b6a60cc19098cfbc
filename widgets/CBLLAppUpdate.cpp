#include "CBLLAppUpdate.h"

#include "CQServiceMgr.h"

bool CBLLAppUpdate::isLatestVersion() const
{
    CQServiceMgr *lpServices = CQServiceMgr::instance();
    IServiceServerConfig *lpServer = lpServices ? lpServices->serverConfig() : nullptr;
    IServiceProductInfo *lpProduct = lpServices ? lpServices->productInfo() : nullptr;
    if (!lpServer || !lpProduct)
        return true;
    // Versions compare as texts, unit by unit ("000" is below any real version).
    return !(lpServer->serverVersion() > lpProduct->localVersion());
}
