#include "DirEntries.h"

#include <QDir>

static void appendDirEntries(const QString &szPath, bool blFiles, bool blFolders, bool blRecursive,
                             QList<QFileInfo> &stOut)
{
    // One read of the folder serves both the entries and the sub-folders to enter.
    // Without QDir::System, pipes, sockets, devices and dangling links stay out.
    const QFileInfoList stAll =
        QDir(szPath).entryInfoList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Unsorted);
    QFileInfoList stSubDirs;
    for (const QFileInfo &stEntry : stAll) {
        const bool blDir = stEntry.isDir();
        if (blFiles ? !blDir : !blFolders || blDir)
            stOut.append(stEntry);
        // A link to a folder is never entered: no cycles, no walk out of the tree.
        if (blRecursive && blDir && !stEntry.isSymLink())
            stSubDirs.append(stEntry);
    }
    for (const QFileInfo &stSub : qAsConst(stSubDirs))
        appendDirEntries(stSub.absoluteFilePath(), blFiles, blFolders, blRecursive, stOut);
}

QList<QFileInfo> listDirEntries(const QString &szPath, bool blFiles, bool blFolders,
                                bool blRecursive)
{
    QList<QFileInfo> stResult;
    const QFileInfo stRoot(szPath);
    if (!stRoot.isDir() || (blFiles && blFolders))
        return stResult;
    appendDirEntries(stRoot.absoluteFilePath(), blFiles, blFolders, blRecursive, stResult);
    return stResult;
}
