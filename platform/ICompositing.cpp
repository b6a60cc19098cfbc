/*
 * Answers with the installed object or, while none is set, one desktop object built on first use.
 */
#include "ICompositing.h"

#include "CX11Compositing.h"

namespace {
ICompositing *g_lpInstalled = nullptr;
}

ICompositing *ICompositing::current()
{
    static CX11Compositing desktop;
    return g_lpInstalled ? g_lpInstalled : &desktop;
}

void ICompositing::setCurrent(ICompositing *lpCompositing)
{
    g_lpInstalled = lpCompositing;
}
