/*
 * Keeps one process-wide pointer; while it is null, callers share a desktop revealer built on
 * first use.
 */
#include "IFileRevealer.h"

#include "CFileRevealer.h"

namespace {
IFileRevealer *g_lpInstalled = nullptr;
}

IFileRevealer *IFileRevealer::current()
{
    static CFileRevealer desktop;
    return g_lpInstalled ? g_lpInstalled : &desktop;
}

void IFileRevealer::setCurrent(IFileRevealer *lpRevealer)
{
    g_lpInstalled = lpRevealer;
}
