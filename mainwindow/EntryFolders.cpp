#include "EntryFolders.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "WholeFile.h"
#include "WinError.h"

#include <QDir>
#include <QFile>
#include <QUrl>

#include <algorithm>

namespace {

// A folder made, as its line in the record keeps it: "device inode birth path",
// the path percent-encoded, so any name fits on one line.
struct CMadeFolder
{
    QString szPath;
    CEntryId stId;
};

// The record is small; a larger file is not the program's and is not read.
constexpr qint64 kMaxRecordSize = 1 << 16;

QList<CMadeFolder> readRecord(const QString &szRecord)
{
    QList<CMadeFolder> stFolders;
    QFile stFile(szRecord);
    if (szRecord.isEmpty() || !stFile.open(QIODevice::ReadOnly) || stFile.size() > kMaxRecordSize)
        return stFolders;
    for (const QByteArray &szLine : stFile.readAll().split('\n')) {
        const QList<QByteArray> stWords = szLine.split(' ');
        if (stWords.size() != 4)
            continue;
        CMadeFolder stFolder;
        stFolder.stId.device = stWords.at(0).toULongLong();
        stFolder.stId.inode = stWords.at(1).toULongLong();
        stFolder.stId.birthNs = stWords.at(2).toLongLong();
        stFolder.szPath = QString::fromUtf8(QByteArray::fromPercentEncoding(stWords.at(3)));
        if (!stFolder.stId.isNull() && QDir::isAbsolutePath(stFolder.szPath))
            stFolders << stFolder;
    }
    return stFolders;
}

bool writeRecord(const QString &szRecord, const QList<CMadeFolder> &stFolders)
{
    QByteArray szText;
    for (const CMadeFolder &stFolder : stFolders)
        szText += QByteArray::number(stFolder.stId.device) + ' ' + QByteArray::number(stFolder.stId.inode) + ' '
            + QByteArray::number(stFolder.stId.birthNs) + ' ' + stFolder.szPath.toUtf8().toPercentEncoding() + '\n';
    // Beside the settings, which paths the user's file managers hold is theirs alone.
    return replacePrivateWholeFile(szRecord, szText) == WinError::Success;
}

} // namespace

bool makeEntryFolder(const QString &szData, const QString &szFolder, const QString &szRecord)
{
    if (fileSystem().makePath(szData) != WinError::Success)
        return false;
    QString szAt = QDir::cleanPath(szData);
    for (const QString &szName : QDir(szData).relativeFilePath(szFolder).split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        szAt += QLatin1Char('/') + szName;
        EmEntryKind emKind = EmEntryKind::None;
        if (fileSystem().entryKind(szAt, emKind) != WinError::Success)
            return false;
        if (emKind != EmEntryKind::None)
            continue;
        // Another program may make it meanwhile: then it is not the program's.
        if (fileSystem().makeDir(szAt) != WinError::Success)
            continue;
        CMadeFolder stMade{szAt, CEntryId()};
        if (szRecord.isEmpty() || fileSystem().entryId(szAt, stMade.stId) != WinError::Success)
            continue;
        const QList<CMadeFolder> stFolders = readRecord(szRecord) << stMade;
        writeRecord(szRecord, stFolders);
    }
    return QFileInfo(szFolder).isDir();
}

void removeEmptyEntryFolders(const QString &szRecord)
{
    QList<CMadeFolder> stFolders = readRecord(szRecord);
    if (stFolders.isEmpty())
        return;
    // A folder's own folders come first: a parent is empty only once they are gone.
    std::stable_sort(stFolders.begin(), stFolders.end(), [](const CMadeFolder &stA, const CMadeFolder &stB) {
        return stA.szPath.size() > stB.szPath.size();
    });
    QList<CMadeFolder> stKept;
    for (const CMadeFolder &stFolder : stFolders) {
        EmEntryKind emKind = EmEntryKind::None;
        if (fileSystem().entryKind(stFolder.szPath, emKind) != WinError::Success) {
            stKept << stFolder;
            continue;
        }
        if (emKind != EmEntryKind::Folder)
            continue;
        // Only a hint: the removal itself takes a folder only while empty. It
        // spares a file manager watching a full folder the folder's move aside.
        if (!QDir(stFolder.szPath).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System)) {
            stKept << stFolder;
            continue;
        }
        const int nCode = fileSystem().removeIfProven(stFolder.szPath, QStringLiteral("~velmo-folder-"),
                                                      [&stFolder](const CAsideEntry &stAside) {
                                                          return stAside.kind == EmEntryKind::Folder
                                                                  && stAside.id.sameNumbers(stFolder.stId)
                                                              ? int(WinError::Success)
                                                              : int(WinError::EntryReplaced);
                                                      });
        if (nCode != WinError::Success && nCode != WinError::EntryReplaced)
            stKept << stFolder;
    }
    if (stKept.size() != stFolders.size())
        writeRecord(szRecord, stKept);
}
