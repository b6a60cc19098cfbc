#include "WholeFile.h"

#include "FileSystem.h"
#include "IFileSystem.h"
#include "LinuxPaths.h"
#include "OwnedFileTake.h"
#include "OwnEntry.h"
#include "PrivateFiles.h"
#include "WinError.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What a new file's name adds to the name of the file it replaces, before a random number.
const QString kNewMark = QStringLiteral(".new-");
// How long a leftover is left alone: a replacement takes far less.
constexpr qint64 kLeftoverAgeSecs = 60;

} // namespace

int replaceWholeFile(const QString &szPath, const QByteArray &szData)
{
    return replaceWholeFileBy(szPath, [&szData](const QString &szNew, const CEntryId &stMade) {
        return fileSystem().writeFile(szNew, szData, stMade);
    });
}

int replacePrivateWholeFile(const QString &szPath, const QByteArray &szData)
{
    return replaceWholeFileBy(szPath, [&szData](const QString &szNew, const CEntryId &stMade) {
        errno = 0;
        if (!makePrivateFile(szNew))
            return WinError::fromFailure(errno);
        return fileSystem().writeFile(szNew, szData, stMade);
    });
}

int replaceWholeFileBy(const QString &szPath, const WholeFileFill &fnFill)
{
    IFileSystem &fs = fileSystem();
    QString szStage;
    CEntryId stMade;
    int nCode = WinError::FileExists;
    for (int i = 0; i < 8 && nCode == WinError::FileExists; ++i) {
        szStage = szPath + kNewMark + QString::number(QRandomGenerator::global()->generate(), 36);
        nCode = fs.createNewFile(szStage, &stMade);
    }
    if (nCode != WinError::Success)
        return nCode;
    nCode = fnFill(szStage, stMade);
    if (nCode == WinError::Success)
        nCode = fs.replaceEntry(szStage, szPath);
    // The stage goes while it is the file made here, whatever was done to its name.
    if (nCode != WinError::Success)
        fs.removeIfProven(szStage, QStringLiteral("~velmo-stage-"), [&stMade](const CAsideEntry &stAside) {
            return stAside.id.sameNumbers(stMade) ? int(WinError::Success) : int(WinError::EntryReplaced);
        });
    return nCode;
}

int removeOwnLeftovers(const QString &szFolder, const std::function<bool(const QString &)> &fnOwnName,
                       bool blFolders)
{
    struct stat st;
    if (::lstat(LinuxPaths::encode(szFolder).constData(), &st) != 0 || !OwnEntry::isOwn(st, S_IFDIR)
        || (st.st_mode & 077) != 0)
        return 0;
    return removeStaleOwnedFiles(szFolder, fnOwnName, kLeftoverAgeSecs, blFolders);
}

int removeWholeFileLeftovers(const QString &szPath)
{
    const QFileInfo stInfo(szPath);
    const QString szPrefix = stInfo.fileName() + kNewMark;
    // The random number as replaceWholeFileBy writes it: 32 bits in base 36.
    static const QRegularExpression kNumber(QStringLiteral("^[0-9a-z]{1,7}$"));
    return removeOwnLeftovers(stInfo.absolutePath(), [&szPrefix](const QString &szName) {
        return szName.startsWith(szPrefix) && kNumber.match(szName.mid(szPrefix.size())).hasMatch();
    });
}
