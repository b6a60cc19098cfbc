#include "FileInfo.h"

#include <QFileInfo>
#include <QUrl>

FileInfo FileInfo::fromFileInfo(const QFileInfo &stInfo)
{
    FileInfo info;
    info.refreshFrom(stInfo);
    return info;
}

void FileInfo::refreshFrom(const QFileInfo &stInfo)
{
    isDir = stInfo.isDir();
    absoluteFilePath = stInfo.absoluteFilePath();
    fileName = stInfo.fileName();
    absolutePath = stInfo.absolutePath();
    baseName = stInfo.baseName();
    completeBaseName = stInfo.completeBaseName();
    suffix = stInfo.suffix();
    completeSuffix = stInfo.completeSuffix();
    birthTime = stInfo.birthTime();
    lastModified = stInfo.lastModified();
    lastRead = stInfo.lastRead();
}

void registerFileInfoMetaTypes()
{
    qRegisterMetaType<FileInfo>("FileInfo");
    qRegisterMetaType<QList<FileInfo>>("QList<FileInfo>");
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
}
