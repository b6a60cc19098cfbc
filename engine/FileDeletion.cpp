#include "FileDeletion.h"

#include "EntryId.h"
#include "FileSystem.h"
#include "FileTimes.h"
#include "FolderPath.h"
#include "IFileSystem.h"
#include "IHeldFile.h"
#include "IOpenedFile.h"
#include "WinError.h"

#include <QDir>

namespace {

// The code of a comparison of bytes that answered nCode and blSame: 0 for the
// same bytes, 1223 when stopped before a piece, EntryChanged otherwise.
int bytesCode(int nCode, bool blSame)
{
    if (nCode == WinError::Cancelled)
        return nCode;
    return nCode == WinError::Success && blSame ? int(WinError::Success) : int(WinError::EntryChanged);
}

// Whether stNow, an entry as read now, is still stChecked as the caller found it,
// though set aside since (CEntryId::EmAsk::Renamed): the rename aside moves the
// change time, and on some disks the last-write time too. 0 where it is, or
// where its bytes are to decide (Unproven: blBytes, when given, is then set).
int checkIdentity(const CEntryId &stNow, const CEntryId &stChecked, bool *lpBytes = nullptr)
{
    const CEntryId::EmVerdict emVerdict = stNow.judge(stChecked, CEntryId::EmAsk::Renamed);
    if (emVerdict == CEntryId::EmVerdict::Unproven && lpBytes) {
        *lpBytes = true;
        return WinError::Success;
    }
    return verdictCode(emVerdict);
}

// Whether stAside, the entry set aside as the removal's own look read it, is still
// stChecked as the caller found it; 1223 when stopped before its bytes were
// compared through.
int checkAsideEntry(const CAsideEntry &stAside, const CEntryId &stChecked, const CBytesProof &stBytes,
                    const std::function<bool()> &fnKeepGoing)
{
    bool blBytes = false;
    const int nCode = checkIdentity(stAside.id, stChecked, &blBytes);
    if (nCode != WinError::Success)
        return nCode;
    // Where only its bytes could prove it, none asked for proves nothing.
    return blBytes && !stBytes.isNeeded() ? int(WinError::EntryChanged) : stBytes.check(stAside.path, fnKeepGoing);
}

// Notes the change time that the renames aside and back gave the entry put back as
// szName in stIn, while it is still stChecked (the same entry) holding what it held.
// What happened to it between its look under the other name and its way back no
// stamp tells: the identity noted never proves it unchanged alone, so where the
// stamps were not enough before, its bytes are compared again.
void notePutBack(const CHeldFolder &stIn, const QString &szName, const CEntryId &stChecked,
                 CTimesRenewals &stRenewals)
{
    CEntryId stBack;
    if (fileSystem().madeEntryIdIn(stIn, szName, stBack) != WinError::Success
        || checkIdentity(stBack, stChecked) != WinError::Success)
        return;
    stBack.stampsFine = false;
    stRenewals.note({stChecked, stBack});
}

// Whether the entry stNow leads to, just opened under the caller's name, is the
// one the caller found there (stChecked), holding the bytes stBytes asks for,
// read through stFile before anything is set aside; stRead gets what it was as
// its bytes were read. Where the disk's numbers do not last, its numbers and
// stamps prove nothing either way (Unproven), and the bytes decide. Where the
// stamps could not tell a write within the reading, stRead says so (stampsFine
// false): the bytes are then read again once it is aside (checkAside).
int checkOpened(IOpenedFile &stFile, const CEntryId &stChecked, const CBytesDigest &stDigest,
                const std::function<bool()> &fnKeepGoing, CEntryId &stRead)
{
    CEntryId stOpened;
    int nCode = stFile.identity(stOpened);
    if (nCode != WinError::Success)
        return WinError::EntryReplaced;
    const CEntryId::EmVerdict emVerdict = stOpened.judge(stChecked, CEntryId::EmAsk::Written);
    if (emVerdict != CEntryId::EmVerdict::Same && emVerdict != CEntryId::EmVerdict::Unproven)
        return verdictCode(emVerdict);
    CBytesDigest stNow;
    nCode = stFile.bytesDigest(stNow, fnKeepGoing);
    if (nCode == WinError::Cancelled)
        return nCode;
    if (nCode != WinError::Success || !stNow.matches(stDigest))
        return WinError::EntryChanged;
    // Written while it was read: the bytes read are no longer all it holds.
    if (stFile.identity(stRead) != WinError::Success)
        return WinError::EntryChanged;
    const CEntryId::EmVerdict emRead = stRead.judgeHeld(stOpened, CEntryId::EmAsk::Status);
    if (emRead == CEntryId::EmVerdict::Unproven)
        stRead.stampsFine = false;
    else if (emRead != CEntryId::EmVerdict::Same)
        return WinError::EntryChanged;
    return WinError::Success;
}

// Whether the entry set aside (stAside, as the removal's own look read it) is the
// file opened (stFile, read as stRead when its bytes were read), nothing written
// to it since: two looks taken now at one held inode tell the first exactly, and
// its stamps the rest where they can. Where they cannot (a write within their
// clock's tick leaves them all; a disk that stamps a renamed entry anew), its
// bytes are read again through stFile and must still be stDigest: a program
// that saved into it since its bytes were read is never deleted with it.
int checkAside(IOpenedFile &stFile, const CEntryId &stAside, const CEntryId &stRead, const CBytesDigest &stDigest,
               const std::function<bool()> &fnKeepGoing)
{
    CEntryId stNow;
    if (stFile.identity(stNow) != WinError::Success
        || stNow.judgeHeld(stAside, CEntryId::EmAsk::Entry) != CEntryId::EmVerdict::Same)
        return WinError::EntryReplaced;
    const CEntryId::EmVerdict emVerdict = stNow.judgeHeld(stRead, CEntryId::EmAsk::Renamed);
    if (emVerdict != CEntryId::EmVerdict::Unproven)
        return emVerdict == CEntryId::EmVerdict::Same ? int(WinError::Success) : int(WinError::EntryChanged);
    CBytesDigest stBytes;
    const int nCode = stFile.bytesDigest(stBytes, fnKeepGoing);
    if (nCode == WinError::Cancelled)
        return nCode;
    if (nCode != WinError::Success || !stBytes.matches(stDigest))
        return WinError::EntryChanged;
    CEntryId stAfter;
    if (stFile.identity(stAfter) != WinError::Success)
        return WinError::EntryChanged;
    const CEntryId::EmVerdict emAfter = stAfter.judgeHeld(stNow, CEntryId::EmAsk::Status);
    return emAfter == CEntryId::EmVerdict::Same || emAfter == CEntryId::EmVerdict::Unproven
        ? int(WinError::Success)
        : int(WinError::EntryChanged);
}

} // namespace

CBytesProof CBytesProof::forMade(const CEntryId &stMade, const std::function<QString()> &fnSource)
{
    CBytesProof stProof;
    if (stMade.provesUnchanged())
        return stProof;
    if (stMade.bytes.isKnown())
        stProof.digest = stMade.bytes;
    else
        stProof.sameAs = fnSource();
    return stProof;
}

int madeEntryCode(const CEntryId &stNow, const CEntryId &stMade)
{
    // Unproven is the judgement's word for "only its bytes can tell" (a disk whose
    // numbers do not last): the digest the copy took decides, where it took one.
    const CEntryId::EmVerdict emVerdict = stNow.judge(stMade, CEntryId::EmAsk::Status);
    const bool blBytesDecide = emVerdict == CEntryId::EmVerdict::Unproven && stMade.bytes.isKnown();
    return blBytesDecide ? int(WinError::Success) : verdictCode(emVerdict);
}

int CBytesProof::check(const QString &szPath, const std::function<bool()> &fnKeepGoing) const
{
    IFileSystem &fs = fileSystem();
    bool blSame = !isNeeded();
    int nCode = WinError::Success;
    if (digest.isKnown()) {
        CBytesDigest stNow;
        nCode = fs.bytesDigest(szPath, stNow, fnKeepGoing);
        blSame = stNow.matches(digest);
    } else if (!sameAs.isEmpty()) {
        nCode = fs.sameContents(szPath, sameAs, blSame, fnKeepGoing);
    }
    return bytesCode(nCode, blSame);
}

int deleteIfStillIn(const CHeldFolder &stIn, const QString &szName, const CEntryId &stChecked,
                    const CBytesProof &stBytes, const std::function<bool()> &fnKeepGoing, CTimesRenewals *lpPutBack)
{
    IFileSystem &fs = fileSystem();
    // What its bytes decide is decided before anything moves: an entry that does
    // not hold them stays under its name. A file's digest is read through the file
    // opened under its name, which is then the one proven set aside: a stop or a
    // kill within the reading of a large copy leaves it under its name. (Bytes
    // compared with another entry's are read again once it is aside, as a write
    // may come in between.)
    std::unique_ptr<IOpenedFile> lpFile;
    CEntryId stRead;
    if (stBytes.digest.isKnown()) {
        const int nOpen = fs.openFileIn(stIn, szName, lpFile);
        if (nOpen == WinError::NotRegularFile)
            return WinError::EntryChanged;
        const int nBefore = nOpen != WinError::Success
                                ? int(WinError::EntryReplaced)
                                : checkOpened(*lpFile, stChecked, stBytes.digest, fnKeepGoing, stRead);
        if (nBefore != WinError::Success)
            return nBefore;
    } else if (stBytes.isNeeded()) {
        // Its bytes are compared here in any case.
        CEntryId stNow;
        bool blBytes = false;
        int nBefore = fs.madeEntryIdIn(stIn, szName, stNow) != WinError::Success
            ? int(WinError::EntryReplaced)
            : checkIdentity(stNow, stChecked, &blBytes);
        if (nBefore == WinError::Success) {
            bool blSame = false;
            const int nCompared = fs.sameContentsIn(stIn, szName, stBytes.sameAs, blSame, fnKeepGoing);
            nBefore = bytesCode(nCompared, blSame);
        }
        if (nBefore != WinError::Success)
            return nBefore;
    }
    bool blAside = false;
    int nChecked = WinError::Success;
    QString szLeftAt;
    bool blTaken = false;
    const int nCode = fs.removeIfProvenIn(
        stIn, szName, QStringLiteral("~velmo-undo-"),
        [&](const CAsideEntry &stAside) {
            blAside = true;
            nChecked = lpFile ? checkAside(*lpFile, stAside.id, stRead, stBytes.digest, fnKeepGoing)
                              : checkAsideEntry(stAside, stChecked, stBytes, fnKeepGoing);
            return nChecked;
        },
        &szLeftAt, &blTaken);
    // Back under its name as it was found (or as far as a stop let the comparison go).
    if (nCode != WinError::Success && blAside && szLeftAt.isEmpty() && lpPutBack
        && (nChecked == WinError::Success || nChecked == WinError::Cancelled))
        notePutBack(stIn, szName, stChecked, *lpPutBack);
    if (szLeftAt.isEmpty())
        return nCode;
    return blTaken ? int(WinError::EntryKeptAside) : int(WinError::EntryLeftAside);
}

int holdFolderOf(const QString &szPath, CHeldFolder &stHeld, QString &szName)
{
    const QString szClean = QDir::cleanPath(szPath);
    const QString szParent = FolderPath::parentOf(szClean);
    szName = szClean.mid(szClean.lastIndexOf(QLatin1Char('/')) + 1);
    return fileSystem().holdFolder(szParent.isEmpty() ? QStringLiteral("/") : szParent, stHeld);
}

int deleteIfStill(const QString &szPath, const CEntryId &stChecked, const CBytesProof &stBytes)
{
    CHeldFolder held;
    QString szName;
    const int nCode = holdFolderOf(szPath, held, szName);
    return nCode != WinError::Success ? nCode : deleteIfStillIn(held, szName, stChecked, stBytes);
}

void deleteHeldIfAt(const QString &szPath, IHeldFile &stHeld)
{
    bool blAt = false;
    CEntryId stId;
    if (stHeld.isAt(szPath, blAt) != WinError::Success || !blAt || stHeld.identity(stId) != WinError::Success)
        return;
    deleteIfStill(szPath, stId, CBytesProof());
}
