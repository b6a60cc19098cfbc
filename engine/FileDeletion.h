#pragma once

#include <QString>
#include <functional>

struct CEntryId;
class CTimesRenewals;
// Deletes the entry at szPath (a file, a link as it is, a folder while empty) only
// while it is the entry stChecked (the same entry, CEntryId::sameNumbers) that the caller
// found there, holding the size and last-write time it had then and, given
// szSameAs, the bytes (a link's target) of the entry there. It is proven set
// aside under a name of its own (IFileSystem::removeIfProven, "name~velmo-undo-…"):
// another entry put in its place since the caller looked is never deleted, but put
// back (WinError::EntryReplaced), and so is one written to since
// (WinError::EntryChanged). The comparison of the bytes asks fnKeepGoing (when
// given) before each piece it reads: stopped, the entry is put back as well
// (WinError::Cancelled). Where another file took its name meanwhile, it stays
// under its aside name (WinError::EntryKeptAside), as it does where the way back
// failed otherwise (WinError::EntryLeftAside). The renames aside and back
// move the change time of an entry put back as it was found: lpPutBack, when
// given, notes that move, so records of the entry can follow it.
int deleteIfStill(const QString &szPath, const CEntryId &stChecked, const QString &szSameAs,
                  const std::function<bool()> &fnKeepGoing = {}, CTimesRenewals *lpPutBack = nullptr);

class IHeldFile;
// Deletes the file the program made and still holds (IFileSystem::createHeldFile)
// while szPath leads to it, through deleteIfStill; another entry there now (a link,
// the user's own file) is not even set aside. The held file's inode is given to
// no other entry, so its identity tells it on any file system.
void deleteHeldIfAt(const QString &szPath, IHeldFile &stHeld);
