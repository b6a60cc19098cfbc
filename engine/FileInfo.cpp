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

namespace {

// A renamed entry usually keeps its folder and extension: their strings are
// kept rather than made again for every entry of a run.
void setPart(QString &szField, const QStringRef &stPart)
{
    if (szField != stPart)
        szField = stPart.toString();
}

} // namespace

void FileInfo::setNames(const QString &szAbsolutePath)
{
    absoluteFilePath = szAbsolutePath;
    const int nSlash = szAbsolutePath.lastIndexOf(QLatin1Char('/'));
    fileName = szAbsolutePath.mid(nSlash + 1);
    // The root's own parent is the root.
    if (nSlash > 0)
        setPart(absolutePath, szAbsolutePath.leftRef(nSlash));
    else
        absolutePath = QStringLiteral("/");
    const int nFirstDot = fileName.indexOf(QLatin1Char('.'));
    const int nLastDot = fileName.lastIndexOf(QLatin1Char('.'));
    baseName = nFirstDot < 0 ? fileName : fileName.left(nFirstDot);
    completeBaseName = nLastDot < 0 ? fileName : fileName.left(nLastDot);
    if (nLastDot < 0)
        suffix.clear();
    else
        setPart(suffix, fileName.midRef(nLastDot + 1));
    if (nFirstDot < 0)
        completeSuffix.clear();
    else
        setPart(completeSuffix, fileName.midRef(nFirstDot + 1));
}

void FileInfo::setStatus(const CEntryStatus &stStatus)
{
    isDir = stStatus.kind == EmEntryKind::Folder;
    birthTime = stStatus.creation;
    lastModified = stStatus.lastWrite;
    lastRead = stStatus.lastAccess;
    id = stStatus.id;
}

void registerFileInfoMetaTypes()
{
    qRegisterMetaType<FileInfo>("FileInfo");
    qRegisterMetaType<QList<FileInfo>>("QList<FileInfo>");
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
}
