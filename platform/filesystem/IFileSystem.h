#pragma once

#include "CHeldFolder.h"
#include "EntryId.h"
#include "IHeldFile.h"
#include "IOpenedFile.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVector>
#include <functional>
#include <memory>

// What an entry is in itself, links not followed.
enum class EmEntryKind { None, File, Folder, Link, Special };

// One entry of a folder listing.
struct CDirEntry
{
    QString name;
    EmEntryKind kind = EmEntryKind::None;
    // The name on disk is not valid UTF-8: the text above holds U+FFFD and no
    // longer leads to the entry (nor can it be told from a like-named one).
    bool undecodable = false;
};

// One listing of a folder read a piece at a time (IFileSystem::openDirStream),
// the folder held open from the first piece to the last: a folder of any size
// is listed between other work. Closed when it goes.
class IDirStream
{
public:
    virtual ~IDirStream() = default;
    // Up to nMost more entries, as listDir gives them, appended to stEntries;
    // false once the listing has ended (code() tells whether it ended early).
    virtual bool read(int nMost, QList<CDirEntry> &stEntries) = 0;
    virtual int code() const = 0;
};

// The part of an entry's times below the millisecond, in nanoseconds (0 to 999999),
// which a QDateTime does not hold: with it, times read are written back exactly.
struct CSubMillis
{
    qint32 lastWrite = 0;
    qint32 lastAccess = 0;
};

// What a path leads to, links followed, with its times as local wall times (the
// fixed offset of their moment); a time the file system does not keep is null.
struct CEntryStatus
{
    EmEntryKind kind = EmEntryKind::None; // File, Folder or Special; None for nothing or a dangling link
    CEntryId id; // of the entry at the path itself, a link not followed (as entryId gives it)
    CEntryId targetId; // of what the path leads to, links followed: the one the times are of
    QDateTime creation;
    QDateTime lastWrite;
    QDateTime lastAccess;
    CSubMillis subMillis; // of lastWrite and lastAccess
    int mode = -1; // the permission bits (07777) of what the path leads to; -1 where not read
};

// An entry's identity (as IFileSystem::madeEntryIdIn gives it) just before and just
// after the program changed its times (or renamed it), which moves its change time.
struct CTimesChange
{
    CEntryId before;
    CEntryId after;
};

// An entry IFileSystem::removeIfProven set aside, as its proof is handed it: the
// path under its aside name (for reading its bytes), and what the removal's own
// look there read, through the folder it holds (never the path walked again):
// its kind and its identity as madeEntryIdIn gives it.
struct CAsideEntry
{
    QString path;
    EmEntryKind kind = EmEntryKind::None;
    CEntryId id;
};
using AsideProof = std::function<int(const CAsideEntry &stAside)>;

// The file-system calls of the workers, in the terms of the Windows calls they stand
// for. Every call returns 0 on success or a Windows error code (WinError.h); the code
// is what the caller would have read from the last-error query. Paths use '/'.
// Implementations are stateless and may be called from any thread.
class IFileSystem
{
public:
    virtual ~IFileSystem() = default;

    // Renames or moves a file or folder; never replaces an existing target (183).
    // The same path on both sides succeeds without touching the disk.
    virtual int moveFile(const QString &szExisting, const QString &szNew) = 0;
    // Removes the entry at szPath (a file, a link itself, a folder only while
    // empty) only while it is still the caller's, the one way anything is removed:
    // it is set aside, replacing nothing, under a fresh name in its folder that
    // keeps its own (szTag and a random ending after it), and goes only once
    // fnProve, given what was read of it there, answers 0. Otherwise it goes back under its
    // name, never over another entry, and the call returns fnProve's answer (or
    // what failed). lpLeftAt, when given, gets the path it stays at where it
    // could not go back (empty otherwise), and lpTaken whether that was because
    // another entry had its name meanwhile.
    virtual int removeIfProven(const QString &szPath, const QString &szTag, const AsideProof &fnProve,
                               QString *lpLeftAt = nullptr, bool *lpTaken = nullptr) = 0;
    // Sets the given times of a file or folder; a null time is left as it is. The
    // last-write and last-access times are written to the millisecond, with the
    // nanoseconds of stSubMillis added. A creation time only succeeds where
    // canSetCreationTime says so (50 otherwise); nothing is changed when any
    // given time cannot be set. A link is followed. Given a non-null stOnlyIf, the
    // times are set only while szPath leads to that entry (CEntryId::stillCode; as
    // CEntryStatus::targetId or lpChange gives it), EntryReplaced otherwise
    // (EntryChanged for that entry changed since the identity was read;
    // UnprovenDisk or UnprovenEntry where nothing proves it either way): the
    // look and the write go to one opened entry. lpChange, when given, gets the
    // identity of the entry changed as madeEntryIdIn would give it (links followed),
    // read just before and just after the change: what a later call passes as stOnlyIf.
    virtual int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                             const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                             const CEntryId &stOnlyIf = CEntryId(), CTimesChange *lpChange = nullptr) = 0;
    // Whether setFileTimes can give an entry whose creation time is dtPresent (null
    // where none is kept) the creation time dtWanted. On Linux only the present one,
    // to the second: no call writes a creation time there.
    virtual bool canSetCreationTime(const QDateTime &dtPresent, const QDateTime &dtWanted) const = 0;
    // Makes one folder whose parent exists (183 when the path is taken).
    virtual int makeDir(const QString &szPath) = 0;
    // Makes a folder with all missing parents; 0 when it exists as a folder afterwards.
    // There already, szPath is taken only as a folder of this user's itself (a link
    // not followed; in a folder others may write, anything else would receive what
    // is put into it): 183 otherwise.
    // Missing levels are made from the nearest level there (taken as the path
    // leads to it), each through the one above it, held; a level that someone
    // else makes meanwhile is taken only while it is a folder of this user's,
    // else 183 and nothing below it is made.
    virtual int makePath(const QString &szPath) = 0;
    // Creates a new empty file, never opening an existing one (80 when the path is taken).
    // lpMade, when given, gets the new file's identity as entryId gives it, read from
    // the file itself before anyone else can reach it.
    virtual int createNewFile(const QString &szPath, CEntryId *lpMade = nullptr) = 0;
    // Replaces the contents of an existing regular file made by createNewFile (stOnlyIf
    // the identity it gave) by szData; a link (not followed) or a folder at the path
    // is not written (NotRegularFile). Only while the path is that very file
    // (EntryReplaced otherwise, nothing written): in a folder others may write, what
    // is there now need not be what was made. A failure may leave part written.
    virtual int writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf) = 0;

    // Walking folder trees without following links.
    // What szPath is in itself; None (and 0) when nothing is there.
    virtual int entryKind(const QString &szPath, EmEntryKind &emKind) = 0;
    // Which entry szPath is in itself (a link, not its target); 2 when nothing is there.
    // A rename keeps it, a copy or a new entry under the same name does not.
    virtual int entryId(const QString &szPath, CEntryId &stId) = 0;
    // Whether the entry at szPath holds what the one at szOther holds, neither
    // followed if a link: two regular files with the same bytes (read piece by
    // piece, so of any size), or two links with the same target. Other kinds never
    // do. For what no stamp tells (CEntryId::provesUnchanged). fnKeepGoing, when
    // given, is asked before each piece: once it says no, the comparison ends
    // there with 1223 (a stop waits for one piece at most, not a whole large file).
    virtual int sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                             const std::function<bool()> &fnKeepGoing = {}) = 0;
    // The digest of the bytes the entry at szPath holds now, as a copy took it of
    // what it wrote (copyFileIn's lpMade, CEntryId::bytes): a regular file, a link
    // not followed; of any other kind, an unknown digest (and 0). fnKeepGoing as
    // for sameContents.
    virtual int bytesDigest(const QString &szPath, CBytesDigest &stDigest,
                            const std::function<bool()> &fnKeepGoing = {}) = 0;
    // The entries of a folder, hidden ones included, without "." and "..", unsorted.
    virtual int listDir(const QString &szPath, QList<CDirEntry> &stEntries) = 0;
    // The same listing in pieces: lpStream is left null when the folder cannot be opened.
    virtual int openDirStream(const QString &szPath, std::unique_ptr<IDirStream> &lpStream) = 0;
    // What one listing of the folder szPath (a link in its place not walked into)
    // says of the entries named stNames: stKinds[i] is the kind stNames[i] is
    // listed with, a link not followed, or None where the listing does not
    // answer for it: no entry of exactly that name (nor an undecodable one), or
    // the listing given up past nMostEntries entries. 2 where no folder is there.
    virtual int listKindsOf(const QString &szPath, const QVector<QStringView> &stNames, int nMostEntries,
                            QVector<EmEntryKind> &stKinds) = 0;
    // The absolute path of what szPath leads to, every link resolved and cleaned;
    // 2 or 3 when it leads nowhere.
    virtual int realPath(const QString &szPath, QString &szReal) = 0;

    // What szPath leads to and its times, in one look; 2 or 3 when nothing is there.
    virtual int entryStatus(const QString &szPath, CEntryStatus &stStatus) = 0;
    // Gives the regular file at szPath (a link is not followed, and nothing else
    // is changed) the permission bits nMode (07777), only while it is the entry
    // stOnlyIf (as entryId gives it; CEntryId::stillCode, EntryReplaced
    // otherwise). A file system that keeps modes of its own (FAT, exFAT) or
    // offers no change of mode leaves the file as it is, and that is no failure.
    virtual int setFileMode(const QString &szPath, int nMode, const CEntryId &stOnlyIf) = 0;

    // Files of the program's own, replaced at once (replaceWholeFileBy).
    // Renames the file szNew, which the program wrote beside szPath, over szPath:
    // whatever entry is there goes (a link itself, never its target). Never for
    // an entry of the user's: the renames of a run use moveFile.
    virtual int replaceEntry(const QString &szNew, const QString &szPath) = 0;

    // Folders the program made, held (CHeldFolder) while their run lasts and
    // marked where the file system keeps marks, so that one made again at the same
    // path later is never taken for them.
    // Marks the folder stHeld holds (made at szPath) with szMark, through the held
    // folder itself; the code where the file system keeps no such mark (a user
    // extended attribute: FAT, exFAT and many FUSE file systems).
    virtual int markHeldDir(const QString &szPath, const CHeldFolder &stHeld, const QByteArray &szMark) = 0;
    // Holds the folder at szPath itself (a link not followed), opened through its
    // parent, and reads its identity and its mark (empty when it carries none)
    // through that hold: what removeHeldDir may then remove. 183 where anything
    // but a folder is there.
    virtual int holdDir(const QString &szPath, CHeldFolder &stHeld, CEntryId &stId, QByteArray &szMark) = 0;
    // Whether szPath, a link not followed, is the folder stHeld holds.
    virtual int isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame) = 0;
    // Removes the folder at szPath only while it is the one stHeld holds
    // (EntryReplaced otherwise) and empty, proven so once set aside, as
    // removeIfProven does. Filled meanwhile, it goes back; where its name was
    // taken meanwhile too, it stays under its aside name ("name~velmo-made-…",
    // FolderKeptAside).
    virtual int removeHeldDir(const QString &szPath, const CHeldFolder &stHeld) = 0;

    // The folders a run acts in, held: a folder is checked once, but its path is
    // only text that someone may point elsewhere. Each act in it takes the hold.
    // Holds the folder szPath leads to, links followed: a folder that was there
    // (the one a user chose may be reached through a link).
    virtual int holdFolder(const QString &szPath, CHeldFolder &stHeld) = 0;
    // Holds szPath itself only while it is a folder of this user's (a link not
    // followed), opened through its parent: 183 where anything else is there.
    // Given stThen (as madeEntryIdIn read a folder), also another user's folder
    // that its numbers prove to be that one (CEntryId::EmAsk::Numbers), judged
    // through the hold.
    virtual int holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen = CEntryId()) = 0;

    // Acts inside held folders. A folder a run checked is passed, held, from the
    // check to each act and each look that a record is made of: the calls below
    // name an entry (szName, one name, no separator) in that very folder,
    // wherever it is now and whatever its path leads to meanwhile, and a call
    // that takes a path instead visibly acts by path. Each answers as its path
    // counterpart above; a null hold, or a name that is no single entry's,
    // answers NotSupported and InvalidName and touches nothing. A move or copy
    // into another folder than the one it takes from, the making of an entry
    // and a removal go ahead only while the path of the folder acted in still
    // leads to the folder held (FolderMoved otherwise, nothing done): through
    // the hold it could land nowhere else, but its row would name a place the
    // entry is not. (A folder an entry is taken from is checked as it is held,
    // and its entry proven there through the hold.)
    // moveFile from stFrom to stTo (the same hold for a rename in place) of
    // the entry stProven proved szName to be (as entryIdIn read it). No call
    // renames an entry only while it is a given one: what the single rename
    // moved is looked at where it went, in stTo, a link not followed, and one
    // judged another entry (CEntryId::judge, EmAsk::Entry: put in its place
    // since the proof) goes back under its name, replacing nothing, and the
    // call fails with EntryReplaced. A move the single rename cannot make (to
    // another disk) is not looked at so; a null stProven asks for no look.
    // lpMoved, when given, gets the identity that look read of what moved, as
    // entryIdIn reads it; null where no look was made.
    virtual int moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                       const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMoved = nullptr) = 0;
    // Copies one regular file (NotRegularFile for anything else) to a name
    // that must not be taken yet (80), keeping its mode and modification time;
    // a failed copy leaves no partial target. lpMade, when given, gets the
    // copy's identity as madeEntryIdIn gives it, read from the copy itself
    // before anyone else can reach it, and, where its stamps may not prove it
    // unchanged later, the digest of the bytes written (CEntryId::bytes).
    // What is copied is, from stFrom to stTo, the entry stProven proved szName to be
    // (as entryIdIn read it, judged as CEntryId::EmAsk::Entry asks), or, where
    // stProven is null, of the regular file szName is now. The source is opened
    // once, a link not followed, and what was opened is judged before a byte is
    // read: another entry there by then (a link put in its place among them) is
    // not copied (verdictCode's code), nor anything but a regular file
    // (NotRegularFile); its bytes are read through that very descriptor. A
    // link proven so (a listed link, which a listing takes as what it leads to)
    // is copied as the file that very link leads to now.
    virtual int copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                           const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade = nullptr) = 0;
    // entryId and entryStatus of szName in stIn, and madeEntryIdIn: as entryId,
    // with the inode generation where the file system gives one and the size and
    // last-write time of a file or link, for entries a run made and may remove
    // again (it opens the entry, so it costs more).
    virtual int entryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) = 0;
    virtual int madeEntryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) = 0;
    virtual int entryStatusIn(const CHeldFolder &stIn, const QString &szName, CEntryStatus &stStatus) = 0;
    // The held folder's own identity, as madeEntryIdIn gives it, read through the
    // hold now: for a look once something was done. The identity read as the
    // folder was held comes with the hold (CHeldFolder::id()).
    virtual int heldFolderId(const CHeldFolder &stHeld, CEntryId &stId) = 0;
    // Of the held folder, through the hold: its permission bits (07777), and the
    // identity of the folder holding it now (reached as its "..", never by a
    // path), as madeEntryId gives it: where it is gone later, it is made again
    // only in that folder, and no more open to others than it was. Given
    // lpAbove, the folder holding it is held there too (its path: text, the
    // held path's parent), for the same look one level up.
    virtual int heldFolderPlace(const CHeldFolder &stHeld, int &nMode, CEntryId &stParent,
                                CHeldFolder *lpAbove = nullptr) = 0;
    // Holds the folder szName of stIn itself, a link not followed: 183 where
    // anything but a folder is there.
    virtual int holdFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld) = 0;
    // removeIfProven of szName in stIn; lpLeftAt as the path it stays at (text,
    // under the path stIn was held at).
    virtual int removeIfProvenIn(const CHeldFolder &stIn, const QString &szName, const QString &szTag,
                                 const AsideProof &fnProve, QString *lpLeftAt = nullptr, bool *lpTaken = nullptr) = 0;
    // openFileIn opens the regular file szName of stIn for reading, a link not
    // followed (NotRegularFile for any other kind, nothing opened then), and
    // holds it open in lpFile: see IOpenedFile. sameContents of szName in stIn
    // (szOther a path: what it is compared with).
    virtual int openFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IOpenedFile> &lpFile) = 0;
    virtual int sameContentsIn(const CHeldFolder &stIn, const QString &szName, const QString &szOther, bool &blSame,
                               const std::function<bool()> &fnKeepGoing = {}) = 0;
    // holdOwnFolder of szName in stIn (without an identity then).
    virtual int holdOwnFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld) = 0;
    // listDir of the held folder itself, whatever its path leads to now.
    virtual int listHeldDir(const CHeldFolder &stHeld, QList<CDirEntry> &stEntries) = 0;
    // What makes a new entry in a held folder, each made exclusively (a link
    // there never followed) and known by what was read through what made it:
    // makeHeldDirIn makes the folder szName in stIn, as makeDir does, and holds
    // it, opened right after it was made: 183 when what is there by then is not
    // an empty folder of this user's; stHeld stays null where it cannot be held
    // (the folder is made all the same); lpMade, when given, gets its identity
    // as madeEntryIdIn gives it, read through the hold (null where not held).
    // createNewFile and createHeldFile of szName in stIn. copyLinkIn makes the
    // link szName of stFrom again, with its target text, as szNewName in stTo;
    // lpMade, when given, gets the new link's identity, read through the link
    // opened right after it was made: 183 when what is there by then is not a
    // link of this user's to that target (someone else's, put there meanwhile).
    virtual int makeHeldDirIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld,
                              CEntryId *lpMade = nullptr, int nMode = 0777) = 0;
    virtual int createNewFileIn(const CHeldFolder &stIn, const QString &szName, CEntryId *lpMade = nullptr) = 0;
    virtual int createHeldFileIn(const CHeldFolder &stIn, const QString &szName,
                                 std::unique_ptr<IHeldFile> &lpHeld) = 0;
    virtual int copyLinkIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                           const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade = nullptr) = 0;

    // Files held open from their making (the export's reserved file).
    // Creates a new empty file as createNewFile does (80 when the path is taken, a
    // link there never followed) and keeps it open in lpHeld: see IHeldFile.
    virtual int createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld) = 0;
};
