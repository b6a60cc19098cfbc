/*
 * Fills the time-zone cache, sets the default locale and raises the open-file limit.
 */
#include "ProcessStart.h"

#include "LocalTimeZone.h"
#include "Processes.h"

#include <QLocale>
#include <QString>

void prepareProgramProcess()
{
    cacheLocalTimeZone();
    QLocale::setDefault(QLocale(QStringLiteral("zh_CN")));
    raiseOpenFileLimit();
}
