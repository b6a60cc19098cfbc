/*
 * Loads the crash-catch component at construction and keeps the interface its exported function
 * returns. Loading goes in steps, module, function, interface, and the first one that fails shows
 * a message and leaves the interface null. Registration relies on that null to do nothing.
 */
#include "CCatchHelperDll.h"

#include "PlainMessage.h"

CCatchHelperDll::CCatchHelperDll()
{
    // The handle must be zero before load, which first unloads whatever the handle names. Called
    // from a constructor, both calls reach this class's versions, not an override.
    clearState();
    load();
}

CCatchHelperDll::~CCatchHelperDll() = default;

bool CCatchHelperDll::prepareLoad()
{
    unloadAndClear();
    return true;
}

bool CCatchHelperDll::load()
{
    // A repeated load drops the earlier module first, so interface pointers taken before it must
    // be fetched again.
    prepareLoad();
    IComponentLoader *lpLoader = componentLoader();
    m_nModule = lpLoader->load(QString::fromLatin1(kCrashCatchFile));
    if (m_nModule == 0) {
        showPlainMessage(QStringLiteral("提示"), QStringLiteral("无法加载DLL,catchhelper.dll"));
        return false;
    }
    m_pfnGetExport = resolveComponentExport<GetDumpCatchExportFn>(m_nModule, "getBLLDumpCatchMgrExportInterface");
    if (!m_pfnGetExport) {
        showPlainMessage(QStringLiteral("提示"), QStringLiteral("无法获取导出函数,getBLLDumpCatchMgrExportInterface"));
        return false;
    }
    m_lpExport = m_pfnGetExport();
    if (!m_lpExport) {
        showPlainMessage(QStringLiteral("提示"), QStringLiteral("函数返回空,getBLLDumpCatchMgrExportInterface"));
        return false;
    }
    return true;
}

bool CCatchHelperDll::unload()
{
    if (m_nModule == 0)
        return true;
    // Clears only the handle; unloadAndClear also drops the function and interface pointers, which
    // lead into the unloaded module.
    componentLoader()->unload(m_nModule);
    m_nModule = 0;
    return true;
}

void CCatchHelperDll::clearState()
{
    m_nModule = 0;
    m_pfnGetExport = nullptr;
    m_lpExport = nullptr;
}

void CCatchHelperDll::unloadAndClear()
{
    unload();
    clearState();
}

void registerCrashObserver(const CCatchHelperDll &stLoader, CDumpCatchObserverBase *lpObserver)
{
    IBLLDumpCatchMgrExport *lpExport = stLoader.exportInterface();
    if (!lpExport)
        return;
    if (IBLLDumpCatchMgr *lpMgr = lpExport->dumpCatchMgr())
        lpMgr->registerObserver(lpObserver);
}
