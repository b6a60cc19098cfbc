#pragma once

// The crash-catch component's interfaces as the program uses them.

// Told about a crash: the text describes it, in GBK. Registered by the
// program, which keeps ownership.
class CDumpCatchObserverBase
{
public:
    virtual int onCatch(int nReserved, const char *lpCrashText) = 0;

protected:
    ~CDumpCatchObserverBase() = default;
};

class IBLLDumpCatchMgr
{
public:
    virtual void registerObserver(CDumpCatchObserverBase *lpObserver) = 0;

protected:
    ~IBLLDumpCatchMgr() = default;
};

class IBLLDumpCatchMgrExport
{
public:
    virtual IBLLDumpCatchMgr *dumpCatchMgr() = 0;

protected:
    ~IBLLDumpCatchMgrExport() = default;
};

// The component's one export, "getBLLDumpCatchMgrExportInterface".
using GetDumpCatchExportFn = IBLLDumpCatchMgrExport *(*)();
