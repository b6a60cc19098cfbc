#pragma once

#include <QString>
#include <functional>

// Deletes a file; when that is denied because the owner may not write it, grants the
// owner write and tries once more. 0 or the Windows error code.
int deleteFileForce(const QString &szPath);

struct CEntryId;
class CNameLimits;
class CTimesRenewals;
// Deletes the file at szPath as deleteFileForce does (a link as it is), only while it is the
// entry stChecked (the same entry, CEntryId ==) that the caller found there, holding
// the size and last-write time it had then and, given szSameAs, the bytes (a link's
// target) of the entry there. It is first renamed aside, within its folder, without
// replacing anything and under a name the folder's file system takes (stLimits),
// and looked at under that name no one else uses: another entry put in its place
// since the caller looked is never deleted, but put back (WinError::EntryReplaced),
// and so is one written to since (WinError::EntryChanged). The comparison of the
// bytes asks fnKeepGoing (when given) before each piece it reads: stopped, the entry
// is put back as well (WinError::Cancelled). The renames aside and back move the
// change time of an entry put back as it was found: lpPutBack, when given, notes
// that move, so records of the entry can follow it.
int deleteIfStill(const QString &szPath, const CEntryId &stChecked, const QString &szSameAs, CNameLimits &stLimits,
                  const std::function<bool()> &fnKeepGoing = {}, CTimesRenewals *lpPutBack = nullptr);

class IHeldFile;
// Deletes the file the program made and still holds (IFileSystem::createHeldFile)
// while szPath leads to it, through deleteIfStill; another entry there now (a link,
// the user's own file) is not even set aside. The held file's inode is given to
// no other entry, so its identity tells it on any file system.
void deleteHeldIfAt(const QString &szPath, IHeldFile &stHeld);
