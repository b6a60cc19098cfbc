#include "PeakMemory.h"

#include <QFile>

double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &szLine : status.readAll().split('\n')) {
        if (szLine.startsWith("VmHWM:"))
            return szLine.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}
