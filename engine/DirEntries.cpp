#include "DirEntries.h"

#include "CNaturalKeys.h"
#include "NaturalOrder.h"

#include "platform/BlocksAhead.h"
#include "platform/filesystem/FileSystem.h"
#include "platform/filesystem/IFileSystem.h"
#include "platform/WinError.h"

#include <QDir>

#include <iterator>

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

namespace {

// One folder as read, before its entries are put in order.
struct FolderRead
{
    QString prefix;             // the folder's path and a slash
    QList<CDirEntry> entries;   // as the file system handed them out (hash order on ext4)
    std::vector<int> subFolder; // per entry: the FolderRead of the sub-folder it is, -1 for none
    int firstKey = 0;           // where its entries' keys start among all keys
};

// Reads szPath and, with blRecursive, every folder below it; a link to a folder
// is never entered: no cycles, no walk out of the tree. The index of szPath's read.
int readFolders(const QString &szPath, bool blRecursive, std::vector<FolderRead> &stFolders, CNaturalKeys &stKeys)
{
    const int nIndex = int(stFolders.size());
    stFolders.emplace_back();
    FolderRead &stNew = stFolders.back();
    stNew.prefix = szPath.endsWith(QLatin1Char('/')) ? szPath : szPath + QLatin1Char('/');
    fileSystem().listDir(szPath, stNew.entries);
    stNew.subFolder.assign(size_t(stNew.entries.size()), -1);
    // Keyed while the next folders are read.
    stNew.firstKey = stKeys.count();
    for (const CDirEntry &stEntry : qAsConst(stNew.entries))
        stKeys.add(stEntry.name);
    if (!blRecursive)
        return nIndex;
    for (int i = 0; i < stFolders[size_t(nIndex)].entries.size(); ++i) {
        const FolderRead &stRead = stFolders[size_t(nIndex)];
        if (stRead.entries.at(i).kind != EmEntryKind::Folder)
            continue;
        const int nSub = readFolders(stRead.prefix + stRead.entries.at(i).name, true, stFolders, stKeys);
        stFolders[size_t(nIndex)].subFolder[size_t(i)] = nSub;
    }
    return nIndex;
}

// Each folder's entries in name order (positions in its entries); the folders
// of a long tree are put in order on other threads.
std::vector<std::vector<int>> folderOrders(const std::vector<FolderRead> &stFolders,
                                           const std::vector<QCollatorSortKey> &stKeys)
{
    constexpr int kFoldersPerBlock = 16;
    const int nFolders = int(stFolders.size());
    auto fnMake = [&](int nFrom, int nTo) {
        std::vector<std::vector<int>> stBlock;
        stBlock.reserve(size_t(nTo - nFrom));
        for (int i = nFrom; i < nTo; ++i) {
            const FolderRead &stRead = stFolders[size_t(i)];
            stBlock.push_back(naturalOrderOfKeys(stKeys, stRead.firstKey, stRead.entries.size()));
        }
        return stBlock;
    };
    if (nFolders <= kFoldersPerBlock)
        return fnMake(0, nFolders);
    std::vector<std::vector<int>> stOrders;
    stOrders.reserve(size_t(nFolders));
    forBlocksAhead(nFolders, kFoldersPerBlock, fnMake, [&stOrders](std::vector<std::vector<int>> &stBlock) {
        std::move(stBlock.begin(), stBlock.end(), std::back_inserter(stOrders));
        return true;
    });
    return stOrders;
}

// Appends the entries of folder nIndex in name order, then those of its
// sub-folders, each in name order too.
void appendInOrder(const std::vector<FolderRead> &stFolders, const std::vector<std::vector<int>> &stOrders,
                   int nIndex, bool blFiles, bool blFolders, QStringList &stOut)
{
    const FolderRead &stRead = stFolders[size_t(nIndex)];
    std::vector<int> stSubs;
    for (int i : stOrders[size_t(nIndex)]) {
        const CDirEntry &stEntry = stRead.entries.at(i);
        const QString szEntry = stRead.prefix + stEntry.name;
        const EmEntryKind emKind = listedKind(szEntry, stEntry.kind);
        if (emKind == EmEntryKind::None)
            continue;
        const bool blDir = emKind == EmEntryKind::Folder;
        if (blFiles ? !blDir : !blFolders || blDir)
            stOut.append(szEntry);
        if (stRead.subFolder[size_t(i)] >= 0)
            stSubs.push_back(stRead.subFolder[size_t(i)]);
    }
    for (int nSub : stSubs)
        appendInOrder(stFolders, stOrders, nSub, blFiles, blFolders, stOut);
}

} // namespace

QStringList listDirEntries(const QString &szPath, bool blFiles, bool blFolders, bool blRecursive)
{
    QStringList stResult;
    CEntryStatus stRoot;
    if (szPath.isEmpty() || (blFiles && blFolders) || fileSystem().entryStatus(szPath, stRoot) != WinError::Success
        || stRoot.kind != EmEntryKind::Folder)
        return stResult;
    // The whole tree is read first; its names are keyed meanwhile.
    std::vector<FolderRead> stFolders;
    CNaturalKeys stKeys;
    readFolders(QDir::cleanPath(QDir::current().absoluteFilePath(szPath)), blRecursive, stFolders, stKeys);
    appendInOrder(stFolders, folderOrders(stFolders, stKeys.take()), 0, blFiles, blFolders, stResult);
    return stResult;
}
