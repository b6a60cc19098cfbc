#pragma once

#include "CHeldFolder.h"
#include "EntryId.h"

#include <QString>
#include <functional>

class CTimesRenewals;

// What the bytes of an entry to be deleted must be, where its stamps cannot prove
// it unchanged: those a copy took the digest of as it wrote them (CEntryId::bytes),
// or, for a record of a copy that took none, those of the entry it was copied from
// as that is now (a link's target). Neither: the stamps prove it.
struct CBytesProof
{
    CBytesDigest digest;
    QString sameAs;

    // What proves the entry a run made (stMade as the run recorded it, copied from
    // what fnSource names, asked only where that is what proves it) unchanged.
    static CBytesProof forMade(const CEntryId &stMade, const std::function<QString()> &fnSource);
    bool isNeeded() const { return digest.isKnown() || !sameAs.isEmpty(); }
    // 0 when the entry at szPath (one set aside, as its removal hands it to its
    // proof: CAsideEntry::path) holds those bytes, EntryChanged when it does not
    // (or cannot be read), 1223 when fnKeepGoing said no before a piece.
    int check(const QString &szPath, const std::function<bool()> &fnKeepGoing) const;
};

// Deletes the entry szName of the held folder stIn (a file, a link as it is, a
// folder while empty) only while it is the entry stChecked that the caller found
// there, holding the size and last-write time it had then and the bytes stBytes
// asks for (CEntryId::judge and judgeHeld tell what the stamps prove; where they
// cannot, the bytes do). Those are looked at
// first where it stands, through the hold: an entry that does not hold them is
// left under its name, never moved (WinError::EntryChanged; a stop there moves
// nothing either). It is proven set aside under a name of its own in that folder
// (IFileSystem::removeIfProvenIn, "name~velmo-undo-…"), its bytes read again
// there where no stamp proves that nothing wrote to it since they were read
// (through the file opened to read them, for a digest): another entry put in
// its place since the caller looked is never
// deleted, but put back (WinError::EntryReplaced), and so is one written to since
// (WinError::EntryChanged); where the folder's path no longer leads to the folder
// held, nothing is set aside (WinError::FolderMoved). The comparison of the bytes
// asks fnKeepGoing (when given) before each piece it reads: stopped, the entry is
// put back as well (WinError::Cancelled). Where another file took its name
// meanwhile, it stays under its aside name (WinError::EntryKeptAside), as it does
// where the way back failed otherwise (WinError::EntryLeftAside). The renames
// aside and back move the change time of an entry put back as it was found:
// lpPutBack, when given, notes that move, so records of the entry can follow it.
int deleteIfStillIn(const CHeldFolder &stIn, const QString &szName, const CEntryId &stChecked,
                    const CBytesProof &stBytes, const std::function<bool()> &fnKeepGoing = {},
                    CTimesRenewals *lpPutBack = nullptr);
// Holds the folder szPath is in, as the path leads to it now, and gives szPath's
// name in it: 0, or the code of the hold.
int holdFolderOf(const QString &szPath, CHeldFolder &stHeld, QString &szName);
// deleteIfStillIn of the entry at szPath, its folder held as the path leads to it
// now (holdFolderOf): for files of the program's own in a folder the user chose.
int deleteIfStill(const QString &szPath, const CEntryId &stChecked, const CBytesProof &stBytes);

// Whether the entry a run made (stMade as the run recorded it), read now as stNow,
// may go on to deleteIfStillIn: 0 where its identity proves it unchanged
// (CEntryId::judge, EmAsk::Status), or where the judgement leaves it to its bytes
// (Unproven: on a disk whose numbers do not last, a time read on the disk's own
// tick once the kernel forgot the entry proves nothing either way) and the copy
// took their digest. Otherwise the code of the verdict (verdictCode).
int madeEntryCode(const CEntryId &stNow, const CEntryId &stMade);

class IHeldFile;
// Deletes the file the program made and still holds (IFileSystem::createHeldFile)
// while szPath leads to it, through deleteIfStill; another entry there now (a link,
// the user's own file) is not even set aside. The held file's inode is given to
// no other entry, so its identity tells it on any file system.
void deleteHeldIfAt(const QString &szPath, IHeldFile &stHeld);
