/*
 * Serves built-in components through the load, resolve and unload steps of a library loader.
 * load() turns a file name into a fixed handle and creates the component on its first load;
 * resolve() turns handle and export name into a function, and calling that gives the component.
 * The last matching unload() destroys it. g_mutex guards the component pointers and load counts,
 * while componentLoader() picks between this loader and an installed one.
 */
#include "ComponentLoader.h"

#include "CAdvertStandIn.h"
#include "CBuiltinService.h"
#include "CCrashCatcher.h"
#include "CTarvLYStandIn.h"

#include <QMutex>
#include <QMutexLocker>

#include <cstring>
#include <memory>

namespace {
// The built-in components, alive while loaded at least once (as a library's
// globals live while it is mapped).
std::unique_ptr<CBuiltinService> g_lpService;
std::unique_ptr<CTarvLYStandIn> g_lpRating;
std::unique_ptr<CAdvertStandIn> g_lpAdvert;
int g_nServiceLoads = 0;
int g_nRatingLoads = 0;
int g_nAdvertLoads = 0;
// Not recursive: components are created and destroyed with it held, so their constructors and
// destructors must not call load(), unload() or the locking getters here.
QMutex g_mutex;

// Handles start at 1 because 0 means that loading failed.
enum : quintptr { kServiceModule = 1, kRatingModule = 2, kCrashCatchModule = 3, kAdvertModule = 4 };

IServiceExport *getServiceExport()
{
    // The lock covers reading the pointer, not its later use: the result is null before the first
    // load and dangles after the last unload.
    QMutexLocker lock(&g_mutex);
    return g_lpService.get();
}

ITarvLYExport *getRatingExport()
{
    QMutexLocker lock(&g_mutex);
    return g_lpRating.get();
}

// Frees nothing, since the load count owns the component and unload() ends it.
void freeRatingExport()
{
}

CAdvertStandIn *advertStandIn()
{
    QMutexLocker lock(&g_mutex);
    return g_lpAdvert.get();
}

IBLLAdvertiseMgr *getAdvertiseMgr()
{
    // The conversion to the interface type happens here, where the full class is known, so callers
    // get a correctly adjusted pointer.
    return advertStandIn();
}

IBLLAdvertiseMgr2 *getAdvertiseMgr2()
{
    return advertStandIn();
}

void releaseAdvertiseMgr()
{
    // advertStandIn() has let go of the mutex by now, so release() runs without it. Nothing
    // happens when the component is not loaded.
    if (CAdvertStandIn *lpAdvert = advertStandIn())
        lpAdvert->release();
}

void releaseAdvertiseMgr2(IBLLAdvertiseMgr2 *)
{
}

// The crash catcher lives as long as the process: its handlers may fire at any time.
IBLLDumpCatchMgrExport *getDumpCatchExport()
{
    static CCrashCatcher catcher;
    return &catcher;
}

ComponentExport resolveAdvertExport(const char *lpExportName)
{
    static const struct
    {
        const char *lpName;
        ComponentExport pfnExport;
    } exports[] = {
        {"getBLLAdvertiseMgrDLL", reinterpret_cast<ComponentExport>(&getAdvertiseMgr)},
        {"getBLLAdvertiseMgrDLL2", reinterpret_cast<ComponentExport>(&getAdvertiseMgr2)},
        {"releaseBLLAdvertiseMgrDLL", &releaseAdvertiseMgr},
        {"releaseBLLAdvertiseMgrDLL2", reinterpret_cast<ComponentExport>(&releaseAdvertiseMgr2)},
    };
    // Names must match whole and in case, so the variants ending in 2 stay distinct.
    for (const auto &stExport : exports) {
        if (std::strcmp(lpExportName, stExport.lpName) == 0)
            return stExport.pfnExport;
    }
    return nullptr;
}

class CBuiltinLoader : public IComponentLoader
{
public:
    quintptr load(const QString &strFileName) override
    {
        QMutexLocker lock(&g_mutex);
        if (strFileName == QLatin1String(kBuiltinServiceFile)) {
            // Two loads bring the count to 2 but create one object; the first unload leaves 1 and
            // keeps it, the second destroys it.
            if (g_nServiceLoads++ == 0)
                g_lpService = std::make_unique<CBuiltinService>();
            return kServiceModule;
        }
        if (strFileName == QLatin1String(kRatingComponentFile)) {
            if (g_nRatingLoads++ == 0)
                g_lpRating = std::make_unique<CTarvLYStandIn>();
            return kRatingModule;
        }
        // Not counted, as the catcher is never unloaded.
        if (strFileName == QLatin1String(kCrashCatchFile))
            return kCrashCatchModule;
        if (strFileName == QLatin1String(kAdvertComponentFile)) {
            if (g_nAdvertLoads++ == 0)
                g_lpAdvert = std::make_unique<CAdvertStandIn>();
            return kAdvertModule;
        }
        return 0;
    }

    // Does not check that the module is loaded; an export called too early returns null instead.
    ComponentExport resolve(quintptr nModule, const char *lpExportName) override
    {
        if (!lpExportName)
            return nullptr;
        if (nModule == kServiceModule && std::strcmp(lpExportName, "getServiceExport") == 0)
            return reinterpret_cast<ComponentExport>(&getServiceExport);
        if (nModule == kRatingModule && std::strcmp(lpExportName, "GetExport") == 0)
            return reinterpret_cast<ComponentExport>(&getRatingExport);
        if (nModule == kRatingModule && std::strcmp(lpExportName, "FreeExport") == 0)
            return &freeRatingExport;
        if (nModule == kCrashCatchModule && std::strcmp(lpExportName, "getBLLDumpCatchMgrExportInterface") == 0)
            return reinterpret_cast<ComponentExport>(&getDumpCatchExport);
        if (nModule == kAdvertModule)
            return resolveAdvertExport(lpExportName);
        return nullptr;
    }

    void unload(quintptr nModule) override
    {
        QMutexLocker lock(&g_mutex);
        // The check for a positive count ignores surplus unloads. A count of -1 would make the
        // next load skip creating the component.
        if (nModule == kServiceModule && g_nServiceLoads > 0 && --g_nServiceLoads == 0)
            g_lpService.reset();
        if (nModule == kRatingModule && g_nRatingLoads > 0 && --g_nRatingLoads == 0)
            g_lpRating.reset();
        if (nModule == kAdvertModule && g_nAdvertLoads > 0 && --g_nAdvertLoads == 0)
            g_lpAdvert.reset();
    }
};

CBuiltinLoader g_builtinLoader;
IComponentLoader *g_lpLoader = nullptr;
}

IComponentLoader *componentLoader()
{
    return g_lpLoader ? g_lpLoader : &g_builtinLoader;
}

void setComponentLoader(IComponentLoader *lpLoader)
{
    // The loader is borrowed and must outlive its use here. Handles mean something only to the
    // loader that gave them, so unload them before switching.
    g_lpLoader = lpLoader;
}
