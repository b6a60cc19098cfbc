#include "DirEntries.h"

#include "NaturalOrder.h"

#include "platform/FileSystem.h"
#include "platform/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>

// What a listed entry counts as: links are taken as what they lead to, special
// files (pipes, sockets, devices) and dangling links as nothing.
static EmEntryKind listedKind(const QString &szPath, EmEntryKind emKind)
{
    if (emKind == EmEntryKind::Link) {
        CEntryStatus stStatus;
        emKind = fileSystem().entryStatus(szPath, stStatus) == WinError::Success ? stStatus.kind
                                                                                 : EmEntryKind::None;
    }
    return emKind == EmEntryKind::File || emKind == EmEntryKind::Folder ? emKind : EmEntryKind::None;
}

static void appendDirEntries(const QString &szPath, bool blFiles, bool blFolders, bool blRecursive,
                             QStringList &stOut)
{
    // One read of the folder serves both the entries and the sub-folders to enter.
    QList<CDirEntry> stAll;
    fileSystem().listDir(szPath, stAll);
    // The file system hands entries out in its own order (hash order on ext4);
    // numbering and by-order rule files need them in name order.
    const std::vector<int> stOrder = naturalOrder(stAll, [](const CDirEntry &stEntry) { return stEntry.name; });
    const QString szPrefix = szPath.endsWith(QLatin1Char('/')) ? szPath : szPath + QLatin1Char('/');
    QStringList stSubDirs;
    for (int nIndex : stOrder) {
        const CDirEntry &stEntry = stAll.at(nIndex);
        const QString szEntry = szPrefix + stEntry.name;
        const EmEntryKind emKind = listedKind(szEntry, stEntry.kind);
        if (emKind == EmEntryKind::None)
            continue;
        const bool blDir = emKind == EmEntryKind::Folder;
        if (blFiles ? !blDir : !blFolders || blDir)
            stOut.append(szEntry);
        // A link to a folder is never entered: no cycles, no walk out of the tree.
        if (blRecursive && stEntry.kind == EmEntryKind::Folder)
            stSubDirs.append(szEntry);
    }
    for (const QString &szSub : qAsConst(stSubDirs))
        appendDirEntries(szSub, blFiles, blFolders, blRecursive, stOut);
}

QStringList listDirEntries(const QString &szPath, bool blFiles, bool blFolders, bool blRecursive)
{
    QStringList stResult;
    CEntryStatus stRoot;
    if (szPath.isEmpty() || (blFiles && blFolders) || fileSystem().entryStatus(szPath, stRoot) != WinError::Success
        || stRoot.kind != EmEntryKind::Folder)
        return stResult;
    appendDirEntries(QDir::cleanPath(QDir::current().absoluteFilePath(szPath)), blFiles, blFolders, blRecursive,
                     stResult);
    return stResult;
}
