#include "FileDeletion.h"

#include "EntryId.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "WinError.h"

#include <QFileInfo>
#include <QRandomGenerator>

int deleteFileForce(const QString &szPath)
{
    IFileSystem &fs = fileSystem();
    const int nCode = fs.deleteFile(szPath);
    if (nCode != WinError::AccessDenied)
        return nCode;
    bool blWritable = true;
    if (fs.ownerWritable(szPath, blWritable) != WinError::Success || blWritable
        || fs.setOwnerWritable(szPath, true) != WinError::Success)
        return WinError::AccessDenied;
    const int nRetry = fs.deleteFile(szPath);
    // Still there: leave it read-only as it was found.
    if (nRetry != WinError::Success)
        fs.setOwnerWritable(szPath, false);
    return nRetry;
}

namespace {

// A name of no one else's beside szPath that still tells whose it is: the
// entry's own name, cut to leave room within 255 bytes, and a random ending.
QString asideName(const QString &szPath)
{
    const QFileInfo stInfo(szPath);
    const QString szEnding =
        QStringLiteral("~velmo-undo-") + QString::number(QRandomGenerator::global()->generate64(), 36);
    QString szName = stInfo.fileName();
    while (!szName.isEmpty() && (szName + szEnding).toUtf8().size() > 255) {
        szName.chop(1);
        if (!szName.isEmpty() && szName.at(szName.size() - 1).isHighSurrogate())
            szName.chop(1);
    }
    return stInfo.path() + QLatin1Char('/') + szName + szEnding;
}

} // namespace

int deleteIfStill(const QString &szPath, const CEntryId &stChecked)
{
    IFileSystem &fs = fileSystem();
    QString szAside;
    int nCode = WinError::AlreadyExists;
    for (int n = 0; n < 8 && nCode == WinError::AlreadyExists; ++n) {
        szAside = asideName(szPath);
        nCode = fs.moveFile(szPath, szAside);
    }
    if (nCode != WinError::Success)
        return nCode;
    // The rename moves the change time: the same entry is what counts now.
    CEntryId stAside;
    const bool blSame = fs.madeEntryId(szAside, stAside) == WinError::Success && stAside == stChecked;
    // A link is removed as it is: granting write would reach the file it names.
    const int nDeleted = !blSame                              ? int(WinError::EntryReplaced)
                         : QFileInfo(szAside).isSymLink() ? fs.deleteFile(szAside)
                                                          : deleteFileForce(szAside);
    if (nDeleted != WinError::Success)
        fs.moveFile(szAside, szPath); // back under its name; taken meanwhile, it keeps the other
    return nDeleted;
}
