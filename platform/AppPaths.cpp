/*
 * Follows the kernel's link to the running binary; the folder is cut from that cached path.
 */
#include "AppPaths.h"

#include <QFileInfo>

QString appFilePath()
{
    static const QString s_strPath = QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absoluteFilePath();
    return s_strPath;
}

QString appDirPath()
{
    static const QString s_strDir = QFileInfo(appFilePath()).absolutePath();
    return s_strDir;
}
