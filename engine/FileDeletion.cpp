#include "FileDeletion.h"

#include "EntryId.h"
#include "FileSystem.h"
#include "FileTimes.h"
#include "IFileSystem.h"
#include "IHeldFile.h"
#include "WinError.h"

namespace {

// Whether the entry set aside (stAside) is still stChecked as the caller found it;
// 1223 when stopped before its bytes were compared through.
int checkAside(const CAsideEntry &stAside, const CEntryId &stChecked, const QString &szSameAs,
               const std::function<bool()> &fnKeepGoing)
{
    // The rename moves the change time: the same entry, holding what it held, is what counts now.
    if (!stAside.id.sameNumbers(stChecked))
        return WinError::EntryReplaced;
    if (!stAside.id.holdsWrite(stChecked))
        return WinError::EntryChanged;
    if (szSameAs.isEmpty())
        return WinError::Success;
    bool blSame = false;
    const int nCompared = fileSystem().sameContents(stAside.path, szSameAs, blSame, fnKeepGoing);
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
    if (fileSystem().madeEntryId(szPath, stBack) != WinError::Success || !stBack.sameNumbers(stChecked)
        || !stBack.holdsWrite(stChecked))
        return;
    stBack.stampsFine = false;
    stRenewals.note({stChecked, stBack});
}

} // namespace

int deleteIfStill(const QString &szPath, const CEntryId &stChecked, const QString &szSameAs,
                  const std::function<bool()> &fnKeepGoing, CTimesRenewals *lpPutBack)
{
    bool blAside = false;
    int nChecked = WinError::Success;
    QString szLeftAt;
    bool blTaken = false;
    const int nCode = fileSystem().removeIfProven(
        szPath, QStringLiteral("~velmo-undo-"),
        [&](const CAsideEntry &stAside) {
            blAside = true;
            nChecked = checkAside(stAside, stChecked, szSameAs, fnKeepGoing);
            return nChecked;
        },
        &szLeftAt, &blTaken);
    // Back under its name as it was found (or as far as a stop let the comparison go).
    if (nCode != WinError::Success && blAside && szLeftAt.isEmpty() && lpPutBack
        && (nChecked == WinError::Success || nChecked == WinError::Cancelled))
        notePutBack(szPath, stChecked, *lpPutBack);
    if (szLeftAt.isEmpty())
        return nCode;
    return blTaken ? int(WinError::EntryKeptAside) : int(WinError::EntryLeftAside);
}

void deleteHeldIfAt(const QString &szPath, IHeldFile &stHeld)
{
    bool blAt = false;
    CEntryId stId;
    if (stHeld.isAt(szPath, blAt) != WinError::Success || !blAt || stHeld.identity(stId) != WinError::Success)
        return;
    deleteIfStill(szPath, stId, QString());
}
