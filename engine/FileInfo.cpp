#include "FileInfo.h"

#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"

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

// The name parts of szAbsolutePath, whose last '/' is at nSlash and whose
// name szFileName already holds. szBaseAtHand may hold the part before the
// last dot, to be shared instead of cut out again.
void setNameParts(FileInfo &stInfo, const QString &szAbsolutePath, int nSlash, const QString &szFileName,
                  const QString &szBaseAtHand)
{
    stInfo.absoluteFilePath = szAbsolutePath;
    stInfo.fileName = szFileName;
    // The root's own parent is the root.
    if (nSlash > 0)
        setPart(stInfo.absolutePath, szAbsolutePath.leftRef(nSlash));
    else
        stInfo.absolutePath = QStringLiteral("/");
    const int nFirstDot = szFileName.indexOf(QLatin1Char('.'));
    const int nLastDot = szFileName.lastIndexOf(QLatin1Char('.'));
    if (nLastDot < 0)
        stInfo.completeBaseName = szFileName;
    else if (szBaseAtHand.size() == nLastDot && szFileName.startsWith(szBaseAtHand))
        stInfo.completeBaseName = szBaseAtHand;
    else
        stInfo.completeBaseName = szFileName.left(nLastDot);
    // With one dot or none the two base names are one string.
    stInfo.baseName = nFirstDot == nLastDot ? stInfo.completeBaseName : szFileName.left(nFirstDot);
    if (nLastDot < 0)
        stInfo.suffix.clear();
    else
        setPart(stInfo.suffix, szFileName.midRef(nLastDot + 1));
    if (nFirstDot < 0)
        stInfo.completeSuffix.clear();
    else
        setPart(stInfo.completeSuffix, szFileName.midRef(nFirstDot + 1));
}

} // namespace

void FileInfo::setNames(const QString &szAbsolutePath)
{
    const int nSlash = szAbsolutePath.lastIndexOf(QLatin1Char('/'));
    setNameParts(*this, szAbsolutePath, nSlash, szAbsolutePath.mid(nSlash + 1), QString());
}

void FileInfo::takeNewNames(const QString &szNewPath)
{
    const int nSlash = szNewPath.size() - newName.size() - 1;
    // The name at hand is shared when the path does end in it.
    if (!newName.isEmpty() && nSlash >= 0 && szNewPath.at(nSlash) == QLatin1Char('/') && szNewPath.endsWith(newName))
        setNameParts(*this, szNewPath, nSlash, newName, newBaseName);
    else
        setNames(szNewPath);
    newName.clear();
    newBaseName.clear();
    newSuffix.clear();
    nameNumber = 0;
    suffixNumber = 0;
}

void FileInfo::setStatus(const CEntryStatus &stStatus)
{
    isDir = stStatus.kind == EmEntryKind::Folder;
    birthTime = stStatus.creation;
    lastModified = stStatus.lastWrite;
    lastRead = stStatus.lastAccess;
    subMillis = stStatus.subMillis;
    id = stStatus.id;
    mode = stStatus.mode;
}

void registerFileInfoMetaTypes()
{
    qRegisterMetaType<FileInfo>("FileInfo");
    qRegisterMetaType<QList<FileInfo>>("QList<FileInfo>");
    qRegisterMetaType<QList<QUrl>>("QList<QUrl>");
    qRegisterMetaType<QList<QString>>("QList<QString>");
}
