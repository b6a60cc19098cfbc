#include "FolderTree.h"

#include "FileSystem.h"
#include "FileDeletion.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString childPath(const QString &szFolder, const QString &szName)
{
    return szFolder.endsWith(QLatin1Char('/')) ? szFolder + szName : szFolder + QLatin1Char('/') + szName;
}

EmEntryKind kindOf(const QString &szPath)
{
    EmEntryKind emKind = EmEntryKind::None;
    fileSystem().entryKind(szPath, emKind);
    return emKind;
}

int copyLink(const QString &szSrc, const QString &szDst)
{
    QString szTarget;
    const int nCode = fileSystem().readLink(szSrc, szTarget);
    return nCode != WinError::Success ? nCode : fileSystem().makeLink(szTarget, szDst);
}

// Copies the entries of szSrc into the existing folder szDst, a folder before
// its contents.
int copyEntries(const QString &szSrc, const QString &szDst, const std::function<bool()> &fnKeepGoing)
{
    QList<CDirEntry> stEntries;
    int nCode = fileSystem().listDir(szSrc, stEntries);
    if (nCode != WinError::Success)
        return nCode;
    for (const CDirEntry &entry : stEntries) {
        if (!fnKeepGoing())
            return WinError::Cancelled;
        const QString szFrom = childPath(szSrc, entry.name);
        const QString szTo = childPath(szDst, entry.name);
        switch (entry.kind) {
        case EmEntryKind::Folder:
            if (fileSystem().makeDir(szTo) != WinError::Success)
                return WinError::CannotMake;
            nCode = copyEntries(szFrom, szTo, fnKeepGoing);
            break;
        case EmEntryKind::File:
            nCode = fileSystem().copyFile(szFrom, szTo);
            break;
        case EmEntryKind::Link:
            nCode = copyLink(szFrom, szTo);
            break;
        default:
            // Pipes, sockets and devices hold no data to copy and must not be opened.
            nCode = WinError::Success;
            break;
        }
        if (nCode != WinError::Success)
            return nCode;
    }
    return WinError::Success;
}

// szPath with its existing part resolved through links; the part that does not
// exist yet is appended as it stands.
QString resolvedPath(const QString &szPath)
{
    QString szExisting = QDir::cleanPath(QFileInfo(szPath).absoluteFilePath());
    QString szRest;
    while (!QFileInfo::exists(szExisting)) {
        const int nSlash = szExisting.lastIndexOf(QLatin1Char('/'));
        if (nSlash <= 0)
            return QDir::cleanPath(szPath);
        szRest.prepend(szExisting.mid(nSlash));
        szExisting.truncate(nSlash);
    }
    return QFileInfo(szExisting).canonicalFilePath() + szRest;
}

} // namespace

bool isSameOrInside(const QString &szPath, const QString &szFolder)
{
    const QString szInner = resolvedPath(szPath);
    QString szOuter = resolvedPath(szFolder);
    if (szInner == szOuter)
        return true;
    if (!szOuter.endsWith(QLatin1Char('/')))
        szOuter += QLatin1Char('/');
    return szInner.startsWith(szOuter);
}

int copyFolderTree(const QString &szSrc, const QString &szDst, const std::function<bool()> &fnKeepGoing)
{
    if (kindOf(szDst) != EmEntryKind::None)
        return WinError::AlreadyExists;
    // A listed link to a folder is copied as the link it is.
    if (kindOf(szSrc) == EmEntryKind::Link)
        return copyLink(szSrc, szDst);
    // A target inside the source would be walked while it grows.
    if (isSameOrInside(szDst, szSrc))
        return kTargetInsideSource;
    // The look above only chooses the answer: the folder itself is made exclusively,
    // so that a folder made meanwhile by someone else is never copied into.
    if (fileSystem().makePath(QFileInfo(QDir::cleanPath(szDst)).path()) != WinError::Success)
        return WinError::CannotMake;
    const int nMade = fileSystem().makeDir(szDst);
    if (nMade != WinError::Success)
        return nMade == WinError::AlreadyExists ? WinError::AlreadyExists : WinError::CannotMake;
    return copyEntries(szSrc, szDst, fnKeepGoing);
}

int removeFolderTree(const QString &szDir, const std::function<bool()> &fnKeepGoing)
{
    int nCode = WinError::Success;
    const EmEntryKind emKind = kindOf(szDir);
    if (emKind == EmEntryKind::Link) {
        // Only the link goes; whatever it points to is not ours.
        nCode = fileSystem().deleteFile(szDir);
    } else if (emKind == EmEntryKind::Folder) {
        QList<CDirEntry> stEntries;
        nCode = fileSystem().listDir(szDir, stEntries);
        for (const CDirEntry &entry : stEntries) {
            if (!fnKeepGoing()) {
                nCode = WinError::Cancelled;
                break;
            }
            const QString szPath = childPath(szDir, entry.name);
            if (entry.kind == EmEntryKind::Folder) {
                nCode = removeFolderTree(szPath, fnKeepGoing);
                if (nCode == WinError::Cancelled)
                    break;
            } else if (entry.kind == EmEntryKind::File) {
                nCode = deleteFileForce(szPath);
            } else {
                nCode = fileSystem().deleteFile(szPath);
            }
        }
        fileSystem().removeDir(szDir);
    }
    return kindOf(szDir) != EmEntryKind::None ? -1 : nCode;
}
