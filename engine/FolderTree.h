#pragma once

#include "CHeldFolder.h"
#include "EntryId.h"
#include "WinError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <functional>

// Copying and deleting whole folder trees for the operating worker. Links are
// never followed: they are copied and deleted as links. Both stop before the
// next entry once fnKeepGoing turns false.

class CTimesRenewals;

// The entries a folder copy made, by path relative to the copy ("" the copy itself),
// each as IFileSystem::madeEntryIdIn gives it.
using CMadeEntries = QHash<QString, CEntryId>;

// Copies the folder szName of the held folder stFrom, proven the entry stListed
// (as IFileSystem::entryIdIn read it), to szNewName in the held folder stTo,
// which must not exist yet. The folder is held from stFrom, a link not
// followed, and that hold proven stListed before anything is copied
// (SourceChanged otherwise); a listed link is copied as the link it is.
// 0 on success, 183 when it exists, 82
// when a folder cannot be made, FolderMoved when a folder it makes in is no
// longer at its path, 1223 when stopped, kTargetInsideSource when the copy
// would lie inside the source, kUndecodableName when a name in the source is
// not UTF-8, kNameTooLong or -1 when a name or path inside is longer than the
// target takes (nothing is made in these cases), kNameClashInside when an
// entry inside finds its name taken in the copy, or the code of the first file
// or link that cannot be copied. Every level of the source is held and listed
// through its hold, and every level of the copy made by name in the held one
// above it, never by a path. Pipes, sockets and devices are left out unopened.
// The system's own code where it ran out of descriptors or memory on the way
// (a deep tree holds two folders a level). After a failure inside or a stop,
// what the copy made is removed again, a level made but not opened included.
// lpMade, when given, gets what the copy made.
int copyFolderTree(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stListed,
                   const CHeldFolder &stTo, const QString &szNewName, const std::function<bool()> &fnKeepGoing,
                   CMadeEntries *lpMade = nullptr);

// Deletes of szName in the held folder stIn what a folder copy of szSource made
// there (stMade) and nothing else, every entry reached through holds: each
// level is held from the level above it (a link never followed) and proven the
// folder made through its hold, its entries are removed by name inside it, and
// it goes by name from the level above once empty, while it is still the folder
// held. An entry is deleted only while it is the one made under its path, as it
// was made (where its stamps cannot tell, with the bytes it was written with, or
// where its record holds no digest of them, those of its source in szSource:
// deleteIfStillIn). 0 when all of it is gone, 2 when nothing is there,
// kReplacedSince when szName is not the copy made, kForeignKept when entries the
// copy did not make were kept (with the folders holding them), FolderMoved when
// a folder held was no longer at its path (nothing more is removed then), -1 when
// a deletion failed and the copy is still there, 1223 when stopped (also within
// the comparison of a file's bytes, the file then kept under its name, and the
// change time that gave it noted in lpPutBack when given).
int removeMadeTreeIn(const CHeldFolder &stIn, const QString &szName, const CMadeEntries &stMade,
                     const std::function<bool()> &fnKeepGoing, const QString &szSource,
                     CTimesRenewals *lpPutBack = nullptr);

// Whether szPath is szFolder or lies inside it, links resolved as far as
// the paths exist.
bool isSameOrInside(const QString &szPath, const QString &szFolder);

// Paths that cannot be reached by their text: a name on the way is not valid
// UTF-8 and was read with U+FFFD. Only paths holding U+FFFD cost a look; each
// folder is listed once per checker.
class CUndecodablePaths
{
public:
    bool contains(const QString &szPath);

private:
    struct Folder
    {
        bool listed = false;
        QSet<QString> undecodable; // its names that did not decode
    };
    QHash<QString, Folder> m_byFolder;
};

// The program's own codes of a copy or an undo refused or cut short. They share
// the negative numbers with WinError's own codes: each number names one thing.
constexpr int kTargetInsideSource = -2; // the target lies inside the source
constexpr int kNameClashInside = -3;    // two names inside a folder copy meet in the copy
constexpr int kUndecodableName = -4;    // a name that is not valid UTF-8
constexpr int kReplacedSince = WinError::EntryReplaced; // another entry now sits where the run left one
constexpr int kForeignKept = -6;        // a copy holds entries the run did not make; they stay
constexpr int kForeignFolder = -21;     // a folder an undo would put an entry back into is another user's or a link
constexpr int kChangedSince = WinError::EntryChanged; // written to or changed since the run left it; it stays
constexpr int kUnprovenDisk = WinError::UnprovenDisk;   // the disk cannot be told the run's: another device number, no UUID
constexpr int kUnprovenEntry = WinError::UnprovenEntry; // a disk not keeping entry numbers, and a file there no longer as left
// A moved entry's way back refused besides kForeignFolder: the folder there is
// another of this user's, nothing on its disk proves it the one the entry left,
// or that one is gone and cannot be made again where it was.
constexpr int kNotLeftFolder = -31;
constexpr int kUnprovenFolder = -32;
constexpr int kLeftFolderGone = -33;
// Whether an undo's code says that nothing proves the entry either way: it is
// left, and its undo waits for a later one.
inline bool isUnproven(int nCode) { return nCode == kUnprovenDisk || nCode == kUnprovenEntry; }
// Whether the undo of a move found no way back into the folder its entry left
// (that folder moved too, before the move back): the entry stays where the run
// put it, and its undo waits for a later one.
inline bool isWayBackRefused(int nCode)
{
    return nCode == kForeignFolder || nCode == kNotLeftFolder || nCode == kUnprovenFolder
        || nCode == kLeftFolderGone || nCode == WinError::FolderMoved;
}
// Why an undo left an entry, and its undo, for a later one, a bit each: the
// window names the reason the rows give, or, where they differ, points to them.
enum EmUndoWait : int {
    UndoWaitUnproven = 1,       // nothing proves the entry either way
    UndoWaitFolderMoved = 2,    // the folder it is in moved or was replaced since
    UndoWaitNotItsFolder = 4,   // another folder, a link or another user's, where it goes back
    UndoWaitFolderUnproven = 8, // the disk cannot prove the folder where it goes back the one it left
    UndoWaitFolderGone = 16,    // the folder it left is gone and cannot be made again
};
// The reason of an undo's code that leaves the entry for a later one (isUnproven,
// isWayBackRefused); 0 for any other.
inline int undoWaitReason(int nCode)
{
    switch (nCode) {
    case kUnprovenDisk:
    case kUnprovenEntry:
        return UndoWaitUnproven;
    case WinError::FolderMoved:
        return UndoWaitFolderMoved;
    case kForeignFolder:
    case kNotLeftFolder:
        return UndoWaitNotItsFolder;
    case kUnprovenFolder:
        return UndoWaitFolderUnproven;
    case kLeftFolderGone:
        return UndoWaitFolderGone;
    default:
        break;
    }
    return 0;
}
