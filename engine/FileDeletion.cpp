#include "FileDeletion.h"

#include "EntryId.h"
#include "FileSystem.h"
#include "FileTimes.h"
#include "IFileSystem.h"
#include "IHeldFile.h"
#include "NameLimits.h"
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

// A name of no one else's beside szPath that still tells whose it is: the entry's
// own name, cut to leave room within what the folder's file system takes, and a
// random ending, itself cut to its random part where even that leaves no room.
QString asideName(const QString &szPath, CNameLimits &stLimits)
{
    const QFileInfo stInfo(szPath);
    const QString szFolder = stInfo.path();
    const QString szRandom = QString::number(QRandomGenerator::global()->generate64(), 36);
    QString szEnding = QStringLiteral("~velmo-undo-") + szRandom;
    QString szName = stInfo.fileName();
    while (stLimits.check(szFolder, szName + szEnding) != EmNameLimit::Fits) {
        if (szName.isEmpty() && szEnding.size() == szRandom.size())
            break; // the system answers for it
        if (szName.isEmpty()) {
            szEnding = szRandom;
            continue;
        }
        szName.chop(1);
        if (!szName.isEmpty() && szName.at(szName.size() - 1).isHighSurrogate())
            szName.chop(1);
    }
    return szFolder + QLatin1Char('/') + szName + szEnding;
}

// Whether the entry set aside at szAside is still stChecked as the caller found it;
// 1223 when stopped before its bytes were compared through.
int checkAside(const QString &szAside, const CEntryId &stChecked, const QString &szSameAs,
               const std::function<bool()> &fnKeepGoing)
{
    IFileSystem &fs = fileSystem();
    // The rename moves the change time: the same entry, holding what it held, is what counts now.
    CEntryId stAside;
    if (fs.madeEntryId(szAside, stAside) != WinError::Success || stAside != stChecked)
        return WinError::EntryReplaced;
    if (!stAside.holdsWrite(stChecked))
        return WinError::EntryChanged;
    if (szSameAs.isEmpty())
        return WinError::Success;
    bool blSame = false;
    const int nCompared = fs.sameContents(szAside, szSameAs, blSame, fnKeepGoing);
    if (nCompared == WinError::Cancelled)
        return nCompared;
    return nCompared == WinError::Success && blSame ? int(WinError::Success) : int(WinError::EntryChanged);
}

// Notes the change time that the renames aside and back gave the entry put back at
// szPath, while it is still stChecked (the same entry) holding what it held. What
// happened to it between its look under the other name and its way back no stamp
// tells: the identity noted never proves it unchanged alone, so where the stamps
// were not enough before, its bytes are compared again.
void notePutBack(const QString &szPath, const CEntryId &stChecked, CTimesRenewals &stRenewals)
{
    CEntryId stBack;
    if (fileSystem().madeEntryId(szPath, stBack) != WinError::Success || stBack != stChecked
        || !stBack.holdsWrite(stChecked))
        return;
    stBack.stampsFine = false;
    stRenewals.note({stChecked, stBack});
}

} // namespace

int deleteIfStill(const QString &szPath, const CEntryId &stChecked, const QString &szSameAs, CNameLimits &stLimits,
                  const std::function<bool()> &fnKeepGoing, CTimesRenewals *lpPutBack)
{
    IFileSystem &fs = fileSystem();
    QString szAside;
    int nCode = WinError::AlreadyExists;
    for (int n = 0; n < 8 && nCode == WinError::AlreadyExists; ++n) {
        szAside = asideName(szPath, stLimits);
        nCode = fs.moveFile(szPath, szAside);
    }
    if (nCode != WinError::Success)
        return nCode;
    const int nChecked = checkAside(szAside, stChecked, szSameAs, fnKeepGoing);
    // A link is removed as it is: granting write would reach the file it names.
    // Not known to be a file, it is removed as a link would be.
    EmEntryKind emKind = EmEntryKind::None;
    const bool blPlain = fs.entryKind(szAside, emKind) != WinError::Success || emKind == EmEntryKind::Link;
    const int nDeleted = nChecked != WinError::Success ? nChecked
                         : blPlain                     ? fs.deleteFile(szAside)
                                                       : deleteFileForce(szAside);
    if (nDeleted == WinError::Success)
        return nDeleted;
    // Back under its name; taken meanwhile, it keeps the other.
    const bool blBack = fs.moveFile(szAside, szPath) == WinError::Success;
    if (blBack && lpPutBack && (nChecked == WinError::Success || nChecked == WinError::Cancelled))
        notePutBack(szPath, stChecked, *lpPutBack);
    return nDeleted;
}

void deleteHeldIfAt(const QString &szPath, IHeldFile &stHeld)
{
    bool blAt = false;
    CEntryId stId;
    if (stHeld.isAt(szPath, blAt) != WinError::Success || !blAt || stHeld.identity(stId) != WinError::Success)
        return;
    CNameLimits stLimits;
    deleteIfStill(szPath, stId, QString(), stLimits);
}
