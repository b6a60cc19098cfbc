#include "CServicePaths.h"

#include "PrivateFiles.h"
#include "ServiceSettings.h"

#include <QMutexLocker>

QString CServicePaths::path(const QString &strProductId, const QString &strName)
{
    // Neither part may lead out of the data folder.
    if (strProductId.isEmpty() || strProductId.contains(QLatin1Char('/')) || strProductId.startsWith(QLatin1Char('.'))
        || strName.contains(QLatin1Char('/')) || strName.startsWith(QLatin1Char('.')))
        return QString();
    const QString strFolder = productDataFolder(strProductId);
    const QString strPath = strName.isEmpty() ? strFolder : strFolder + QLatin1Char('/') + strName;
    QMutexLocker lock(&m_mutex);
    // The folder holds the user's folders and search texts: the user's alone.
    makePrivateFolder(strFolder);
    if (strName == QLatin1String("temp"))
        makePrivateFolder(strPath);
    return strPath;
}
