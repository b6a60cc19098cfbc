/*
 * Keeps one atomic pointer to the installed file system; while it is null, callers get the native
 * one.
 */
#include "FileSystem.h"

#include "CLinuxFileSystem.h"

#include <atomic>

namespace {
std::atomic<IFileSystem *> g_lpCurrent{nullptr};
}

IFileSystem &nativeFileSystem()
{
    // Built on the first call, once even when threads race.
    static CLinuxFileSystem s_native;
    return s_native;
}

IFileSystem &fileSystem()
{
    IFileSystem *lp = g_lpCurrent.load(std::memory_order_acquire);
    return lp ? *lp : nativeFileSystem();
}

IFileSystem *setFileSystem(IFileSystem *lpFileSystem)
{
    IFileSystem *lpOld = g_lpCurrent.exchange(lpFileSystem, std::memory_order_acq_rel);
    // Never null, so passing it back restores what served before.
    return lpOld ? lpOld : &nativeFileSystem();
}
