/*
 * Lets the real rename aside happen first and then, if it succeeded and the new name has the
 * marker, fills the moved folder and takes its old name before the caller gets the result.
 */
#include "CFolderFilledAsideFileSystem.h"

#include "FileSystem.h"
#include "TestFiles.h"

#include <QDir>
#include <QFile>

CFolderFilledAsideFileSystem::CFolderFilledAsideFileSystem() : m_lpPrevious(setFileSystem(this)) {}

CFolderFilledAsideFileSystem::~CFolderFilledAsideFileSystem()
{
    setFileSystem(m_lpPrevious);
}

int CFolderFilledAsideFileSystem::renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside)
{
    const int nResult = CLinuxFileSystem::renameInFolder(fdDir, szName, szAside);
    if (nResult == 0 && szAside.contains("~velmo-made-")) {
        // Only a descriptor is given, so the folder's path is read from the kernel's link for it.
        const QString szFolder = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(fdDir)) + QLatin1Char('/');
        TestFiles::write(szFolder + QFile::decodeName(szAside) + QStringLiteral("/theirs"), "T");
        QDir().mkdir(szFolder + QFile::decodeName(szName));
    }
    return nResult;
}
