#include "CServicePaths.h"

#include "ServiceSettings.h"

#include <QDir>
#include <QFile>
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
    QDir().mkpath(strFolder);
    if (strName == QLatin1String("temp") && QDir().mkpath(strPath))
        QFile::setPermissions(strPath, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return strPath;
}
