/*
 * Builds the output sub-folder's path; the default name is looked up in the translations at each
 * call.
 */
#include "ProductFolder.h"

#include <QCoreApplication>
#include <QDir>

QString productFolderName()
{
    return QCoreApplication::translate("CFramelessWindow", "Tolvane");
}

QString productSubFolder(const QString &szDir, const QString &szName)
{
    return QDir(szDir + QLatin1Char('/') + szName).absolutePath();
}
