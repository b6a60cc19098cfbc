#include "CServicePaths.h"

#include "PrivateFiles.h"
#include "ServiceSettings.h"

#include <QMutexLocker>

namespace {
const char kSettingsFileName[] = "custom.ini";
}

QString CServicePaths::path(const QString &strProductId, const QString &strName)
{
    // Neither part may lead out of the data folder.
    if (strProductId.isEmpty() || strProductId.contains(QLatin1Char('/')) || strProductId.startsWith(QLatin1Char('.'))
        || strName.contains(QLatin1Char('/')) || strName.startsWith(QLatin1Char('.')))
        return QString();
    QMutexLocker lock(&m_mutex);
    // The settings stay in the data folder even where it is not the user's
    // alone: there they are neither read nor saved, rather than kept somewhere
    // that goes at the end of the session. Everything else goes where only
    // the user can reach it.
    const QString strFolder = strName == QLatin1String(kSettingsFileName) ? productDataFolder(strProductId)
                                                                          : privateProductFolder(strProductId);
    if (strFolder.isEmpty())
        return QString();
    const QString strPath = strName.isEmpty() ? strFolder : strFolder + QLatin1Char('/') + strName;
    if (strName == QLatin1String("temp") && !keepOnlyOwnFolder(strPath))
        return QString();
    return strPath;
}
