#pragma once

#include <QByteArray>

#include <functional>

struct statx;

// Removing a name only while it is still the caller's. A look at a name and then
// an unlink of it would take whatever was put under the name between the two, so
// the entry is first renamed aside, in one step, to a fresh name in the same
// folder; what is then there was under the name, and no one else uses the fresh
// name. It is proven there against what the caller holds or recorded, and goes
// only then; anything else goes back under its name, never over another entry.
namespace EntryAside {

// A rename of szFrom to szTo, both in the folder fdDir, replacing nothing, as
// renameat2 with RENAME_NOREPLACE does: 0, or -1 with errno set (EINVAL or
// ENOSYS where the file system does not offer it).
using Rename = std::function<int(int fdDir, const QByteArray &szFrom, const QByteArray &szTo)>;
int renameNoReplace(int fdDir, const QByteArray &szFrom, const QByteArray &szTo);
// A hard link szTo of szFrom, both in fdDir, as linkat does: 0, or -1 with errno
// set (EPERM, EOPNOTSUPP or ENOSYS where the file system makes none).
int linkInFolder(int fdDir, const QByteArray &szFrom, const QByteArray &szTo);

// A plain rename of szFrom in fdFromDir to szTo in fdToDir, replacing whatever is
// there, as renameat does: 0, or -1 with errno set.
using PlainRename = std::function<int(int fdFromDir, const QByteArray &szFrom, int fdToDir, const QByteArray &szTo)>;
int plainRename(int fdFromDir, const QByteArray &szFrom, int fdToDir, const QByteArray &szTo);

// The calls through which an entry is named in its folder: tests stand in file
// systems that offer less, or take a name between two of them.
struct CCalls
{
    Rename noReplace = renameNoReplace;
    Rename link = linkInFolder;
    PlainRename plain = plainRename;
};

// Where the file system refuses a taken name neither by a rename nor by a hard
// link (FAT and exFAT through FUSE, other FUSE and network file systems): as a
// careful mv -n does there, szFrom is renamed straight to szTo once szTo is
// found free, with nothing made under szTo before (a file made there for the
// purpose would take what a program saved into it with it). 0, or -1 with errno
// set (EEXIST where szTo was taken). What is put under szTo between the look and
// the rename, microseconds, is replaced: no system call closes that window there.
int renameIfFree(int fdFromDir, const QByteArray &szFrom, int fdToDir, const QByteArray &szTo,
                 const PlainRename &fnPlain = plainRename);

// Whether the errno of a failed no-replace rename says the file system has no
// such rename (not that this rename was refused): another way that replaces
// nothing is then taken. Not WinError::isNotOffered, which tells a call the
// file system offers for no entry (a hard link, a change of mode).
bool isNoReplaceMissing(int nErrno);

// Given the entry set aside under szAside in fdDir and a look at it (a link not
// followed, madeIdMask()): 0 when it is the caller's and may go, otherwise the code
// the removal returns once it is back.
using Prove = std::function<int(int fdDir, const QByteArray &szAside, const struct statx &stx)>;

// The proof of an entry held open since: it is the one fdHeld is open on (whose
// inode no other entry can be given meanwhile); nOtherwise where it is not.
Prove heldBy(int fdHeld, int nOtherwise);

// The longest name, in bytes, a new entry of the folder fdDir surely takes: the
// folder's own limit where it keeps fewer than 255 bytes, 255 otherwise.
int nameRoom(int fdDir);

// A fresh name beside szName that keeps it visible: szName (cut at a whole
// character where the whole would not fit in nRoom bytes), szTag and a random ending.
QByteArray asideName(const QByteArray &szName, const QByteArray &szTag, int nRoom = 255);

// Removes the entry szName of the folder fdDir (a file, a link itself, or an
// empty folder) once fnProve has proven it under an aside name of szTag's. The
// set-aside replaces nothing: a no-replace rename, or where the file system has
// none (FAT and exFAT through FUSE, other FUSE and network file systems) a plain
// rename to a fresh name found free, which replaces nothing anyone uses; a fresh
// name found taken is left to whoever took it. An entry not proven, or not
// removed, goes back under its name the way a move names its target on that
// disk: a no-replace rename, else a hard link, else renameIfFree. Returns 0 or a
// Windows error code; lpLeftAt, when given, gets the aside name the entry stays
// under where it could not go back (empty otherwise), and lpTaken whether that
// was because another entry had its name.
int removeIfProven(int fdDir, const QByteArray &szName, const QByteArray &szTag, const Prove &fnProve,
                   QByteArray *lpLeftAt = nullptr, const CCalls &stCalls = CCalls(), bool *lpTaken = nullptr);

} // namespace EntryAside
