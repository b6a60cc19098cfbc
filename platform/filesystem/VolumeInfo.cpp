/*
 * Keeps one process-wide volume source: an installed replacement while there is one, else a native
 * instance built on first use; replacements stay the installer's property.
 */
#include "CLinuxVolumeInfo.h"
#include "IVolumeInfo.h"

namespace {
IVolumeInfo *g_lpVolumes = nullptr;

IVolumeInfo &nativeVolumeInfo()
{
    static CLinuxVolumeInfo s_native;
    return s_native;
}
} // namespace

IVolumeInfo &volumeInfo()
{
    return g_lpVolumes ? *g_lpVolumes : nativeVolumeInfo();
}

IVolumeInfo *setVolumeInfo(IVolumeInfo *lpVolumes)
{
    IVolumeInfo *lpOld = g_lpVolumes;
    g_lpVolumes = lpVolumes;
    return lpOld ? lpOld : &nativeVolumeInfo();
}
