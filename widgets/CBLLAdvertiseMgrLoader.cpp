/*
 * Binds the advert component to an object's lifetime: the constructor loads the module and
 * resolves its exports, the accessors call through the stored pointers, and the destructor
 * unloads. Any failure while loading ends the process, so a constructed object starts with all
 * four pointers set.
 */
#include "CBLLAdvertiseMgrLoader.h"

#include "ComponentLoader.h"
#include "MissingComponent.h"

namespace {
const int kExitWithoutAdverts = 0;

[[noreturn]] void failLoad(const char *lpText)
{
    endForMissingComponent(QStringLiteral("tip"), QString::fromLatin1(lpText), kExitWithoutAdverts);
}

// Never returns null, because failLoad() does not return; the constructor can therefore store the
// results unchecked.
template <typename TFunction>
TFunction resolveExport(quintptr nModule, const char *lpName)
{
    const auto pfnExport = resolveComponentExport<TFunction>(nModule, lpName);
    if (!pfnExport)
        failLoad("error:can't get adv function,,please reinstall");
    return pfnExport;
}
} // namespace

CBLLAdvertiseMgrLoader::CBLLAdvertiseMgrLoader()
{
    m_nModule = componentLoader()->load(QString::fromLatin1(kAdvertComponentFile));
    if (!m_nModule)
        failLoad("error:can't load adv,please reinstall");
    m_pfnGetMgr = resolveExport<GetAdvertiseMgrFn>(m_nModule, "getBLLAdvertiseMgrDLL");
    m_pfnGetMgr2 = resolveExport<GetAdvertiseMgr2Fn>(m_nModule, "getBLLAdvertiseMgrDLL2");
    m_pfnReleaseMgr = resolveExport<ReleaseAdvertiseMgrFn>(m_nModule, "releaseBLLAdvertiseMgrDLL");
    m_pfnReleaseMgr2 = resolveExport<ReleaseAdvertiseMgr2Fn>(m_nModule, "releaseBLLAdvertiseMgrDLL2");
}

CBLLAdvertiseMgrLoader::~CBLLAdvertiseMgrLoader()
{
    unload();
}

IBLLAdvertiseMgr *CBLLAdvertiseMgrLoader::advertiseMgr() const
{
    return m_pfnGetMgr ? m_pfnGetMgr() : nullptr;
}

IBLLAdvertiseMgr2 *CBLLAdvertiseMgrLoader::advertiseMgr2() const
{
    return m_pfnGetMgr2 ? m_pfnGetMgr2() : nullptr;
}

// Does nothing after unload(), so managers obtained from advertiseMgr2() have to be handed back
// before it.
void CBLLAdvertiseMgrLoader::releaseAdvertiseMgr2(IBLLAdvertiseMgr2 *lpMgr2) const
{
    if (m_pfnReleaseMgr2)
        m_pfnReleaseMgr2(lpMgr2);
}

void CBLLAdvertiseMgrLoader::unload()
{
    // The release export lives in the module, so it must run before the module is freed. Clearing
    // the pointer keeps the destructor from releasing again after an explicit unload().
    if (m_pfnReleaseMgr) {
        m_pfnReleaseMgr();
        m_pfnReleaseMgr = nullptr;
    }
    if (m_nModule) {
        componentLoader()->unload(m_nModule);
        m_nModule = 0;
    }
    // Addresses into a freed module must not be called.
    m_pfnGetMgr = nullptr;
    m_pfnGetMgr2 = nullptr;
    m_pfnReleaseMgr2 = nullptr;
}
