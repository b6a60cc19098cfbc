#include "LocalTimeZone.h"

#include <QByteArray>
#include <QtGlobal>

void cacheLocalTimeZone()
{
#ifdef Q_OS_LINUX
    // ":/etc/localtime" names the same zone as an unset TZ; the C library then
    // sees an unchanged TZ and keeps the zone it read.
    if (!qEnvironmentVariableIsSet("TZ"))
        qputenv("TZ", QByteArray(":/etc/localtime"));
#endif
}
