/*
 * Takes the resident figures from the kernel's status text and the heap figure from the C
 * library's allocator.
 */
#include "PeakMemory.h"

#include <QFile>

#include <malloc.h>

namespace {

double statusMb(const char *lpField)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray szField(lpField);
    for (const QByteArray &szLine : status.readAll().split('\n')) {
        // "VmHWM: 20480 kB" leaves "20480 kB" after the field name; 20480 / 1024 gives 20.
        if (szLine.startsWith(szField))
            return szLine.mid(szField.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

} // namespace

double peakMb()
{
    return statusMb("VmHWM:");
}

double residentMb()
{
    return statusMb("VmRSS:");
}

bool restartPeak()
{
    // "5" resets the peak resident size to the present one (Linux 4.0 on).
    QFile stRefs(QStringLiteral("/proc/self/clear_refs"));
    return stRefs.open(QIODevice::WriteOnly) && stRefs.write("5") == 1;
}

double heapInUseMb()
{
    const struct mallinfo2 stInfo = mallinfo2();
    // Blocks mapped on their own are counted apart from those in the arenas, so both are added.
    return double(stInfo.uordblks + stInfo.hblkhd) / (1024.0 * 1024.0);
}
