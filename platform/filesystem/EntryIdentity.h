#pragma once

#include "EntryId.h"

#include <sys/stat.h>

// The identity of an entry as CLinuxFileSystem reads it: a look through statx, the
// inode generation where the file system gives one, and whether its stamps can
// tell a later change (the one rule of EntryStamps.h).
namespace EntryIdentity {

// Read with idMask, it knows the disk by its UUID where it can (VolumeIdentity).
CEntryId idOf(const struct statx &stx);

// What statx is asked for an identity: the kind, inode, creation time and mount.
unsigned idMask();

// idOf with the size and last-write time of a file or link (stx read with
// lastingIdMask): on a disk whose numbers do not last (CEntryId::inodeFleeting),
// what proves it later, once its inode number no longer does. They come with the
// same look.
CEntryId lastingIdOf(const struct statx &stx);
unsigned lastingIdMask();

// Adds to stId the inode generation of the entry fd is open on, where the file
// system gives one.
void addGeneration(int fd, CEntryId &stId);

// What statx is asked for madeIdOf.
unsigned madeIdMask();

// The identity of an entry a run made, from a look (madeIdMask) at it and, where
// fd is open on it, the inode generation: ext4 gives every new inode a generation
// of its own, where a new entry on a freed inode may well get the old one's
// creation time, to the tick. Read after the program's own last change of it.
CEntryId madeIdOf(const struct statx &stx, int fd);

// madeIdOf of the entry fd is open on.
bool madeIdOfOpen(int fd, CEntryId &stId);

// The identity of the entry fd is open on (stx a look at it), with its generation when asked.
CEntryId openedId(int fd, const struct statx &stx, bool blGeneration);

// An open descriptor that can be asked for the inode generation, on the file or
// folder fdPath (opened with O_PATH) leads to; -1 for other kinds, which are not
// opened (opening a device may act on it), and where it cannot be read.
int reopenForGeneration(int fdPath, const struct statx &stx);

// Which entry a look without statx saw: its device, inode and kind.
CEntryId idOfLook(const struct stat &st);

// The same entry (CEntryId::isSameEntryNow, the one exact test): two looks taken
// now, or the entry fd is open on and a look at a name. A record read before is
// judged instead (CEntryId::judge).
bool sameEntry(const struct stat &stA, const struct stat &stB);
bool sameEntry(const struct statx &stA, const struct statx &stB);
bool isOpenOn(int fd, const struct statx &stx);

// The same entry, unchanged between the two looks.
bool sameLook(const struct stat &stA, const struct stat &stB);

} // namespace EntryIdentity
