#pragma once

#include "ComponentLoader.h"
#include "IBLLDumpCatchMgr.h"

// Loads the crash-catch component and hands out its interface. The component
// stays loaded until the process ends.
class CCatchHelperDll
{
public:
    CCatchHelperDll();
    virtual ~CCatchHelperDll();
    CCatchHelperDll(const CCatchHelperDll &) = delete;
    CCatchHelperDll &operator=(const CCatchHelperDll &) = delete;

    virtual bool prepareLoad();
    virtual bool load();
    virtual bool unload();
    virtual void clearState();
    virtual void unloadAndClear();

    // Null when loading failed.
    IBLLDumpCatchMgrExport *exportInterface() const { return m_lpExport; }

private:
    quintptr m_nModule = 0;
    GetDumpCatchExportFn m_pfnGetExport = nullptr;
    IBLLDumpCatchMgrExport *m_lpExport = nullptr;
};

// Registers lpObserver with the loaded component; without one nothing happens
// and the program runs without crash reports.
void registerCrashObserver(const CCatchHelperDll &stLoader, CDumpCatchObserverBase *lpObserver);
