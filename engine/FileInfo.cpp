#include "FileInfo.h"

#include "platform/FileSystem.h"
#include "platform/IFileSystem.h"

#include <QDir>
#include <QUrl>

FileInfo FileInfo::fromPath(const QString &szPath)
{
    FileInfo info;
    info.refreshFrom(szPath);
    return info;
}

bool FileInfo::refreshFrom(const QString &szPath)
{
    setNames(QDir::cleanPath(QDir::isAbsolutePath(szPath) ? szPath : QDir::current().absoluteFilePath(szPath)));
    CEntryStatus stStatus;
    const bool blThere = !szPath.isEmpty() && fileSystem().entryStatus(absoluteFilePath, stStatus) == 0;
    setStatus(stStatus);
    return blThere;
}

void FileInfo::setNames(const QString &szAbsolutePath)
{
    absoluteFilePath = szAbsolutePath;
    const int nSlash = szAbsolutePath.lastIndexOf(QLatin1Char('/'));
    fileName = szAbsolutePath.mid(nSlash + 1);
    // The root's own parent is the root.
    absolutePath = nSlash > 0 ? szAbsolutePath.left(nSlash) : QStringLiteral("/");
    const int nFirstDot = fileName.indexOf(QLatin1Char('.'));
    const int nLastDot = fileName.lastIndexOf(QLatin1Char('.'));
    baseName = nFirstDot < 0 ? fileName : fileName.left(nFirstDot);
    completeBaseName = nLastDot < 0 ? fileName : fileName.left(nLastDot);
    suffix = nLastDot < 0 ? QString() : fileName.mid(nLastDot + 1);
    completeSuffix = nFirstDot < 0 ? QString() : fileName.mid(nFirstDot + 1);
}

void FileInfo::setStatus(const CEntryStatus &stStatus)
{
    isDir = stStatus.kind == EmEntryKind::Folder;
    birthTime = stStatus.creation;
    lastModified = stStatus.lastWrite;
    lastRead = stStatus.lastAccess;
}

void registerFileInfoMetaTypes()
{
    qRegisterMetaType<FileInfo>("FileInfo");
    qRegisterMetaType<QList<FileInfo>>("QList<FileInfo>");
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
}
