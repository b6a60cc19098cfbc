#pragma once

#include "EntryAside.h"
#include "IFileSystem.h"

class CMadeEntry;
struct CHoldRule;
struct stat;
namespace BytesDigest {
class CDigester;
}

// IFileSystem on Linux: no-clobber renames and copies (renameat2, O_EXCL), never a
// check followed by an act.
class CLinuxFileSystem : public IFileSystem
{
public:
    int moveFile(const QString &szExisting, const QString &szNew) override;
    int removeIfProven(const QString &szPath, const QString &szTag,
                       const AsideProof &fnProve,
                       QString *lpLeftAt = nullptr, bool *lpTaken = nullptr) override;
    int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                     const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                     const CEntryId &stOnlyIf = CEntryId(), CTimesChange *lpChange = nullptr) override;
    bool canSetCreationTime(const QDateTime &dtPresent, const QDateTime &dtWanted) const override;
    int makeDir(const QString &szPath) override;
    int makePath(const QString &szPath) override;
    int createNewFile(const QString &szPath, CEntryId *lpMade = nullptr) override;
    int writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf) override;
    int entryKind(const QString &szPath, EmEntryKind &emKind) override;
    int entryId(const QString &szPath, CEntryId &stId) override;
    int sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                     const std::function<bool()> &fnKeepGoing = {}) override;
    int bytesDigest(const QString &szPath, CBytesDigest &stDigest,
                    const std::function<bool()> &fnKeepGoing = {}) override;
    int listDir(const QString &szPath, QList<CDirEntry> &stEntries) override;
    int openDirStream(const QString &szPath, std::unique_ptr<IDirStream> &lpStream) override;
    int listKindsOf(const QString &szPath, const QVector<QStringView> &stNames, int nMostEntries,
                    QVector<EmEntryKind> &stKinds) override;
    int realPath(const QString &szPath, QString &szReal) override;
    int entryStatus(const QString &szPath, CEntryStatus &stStatus) override;
    int setFileMode(const QString &szPath, int nMode, const CEntryId &stOnlyIf) override;

    int replaceEntry(const QString &szNew, const QString &szPath) override;

    // Folders held open and marked (CLinuxFileSystemHeld.cpp).
    int markHeldDir(const QString &szPath, const CHeldFolder &stHeld, const QByteArray &szMark) override;
    int holdDir(const QString &szPath, CHeldFolder &stHeld, CEntryId &stId, QByteArray &szMark) override;
    int isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame) override;
    int removeHeldDir(const QString &szPath, const CHeldFolder &stHeld) override;
    int holdFolder(const QString &szPath, CHeldFolder &stHeld) override;
    int holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen = CEntryId()) override;
    int moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
               const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMoved = nullptr) override;
    int copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                   const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade = nullptr) override;
    int entryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) override;
    int madeEntryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId) override;
    int entryStatusIn(const CHeldFolder &stIn, const QString &szName, CEntryStatus &stStatus) override;
    int heldFolderId(const CHeldFolder &stHeld, CEntryId &stId) override;
    int heldFolderPlace(const CHeldFolder &stHeld, int &nMode, CEntryId &stParent,
                        CHeldFolder *lpAbove = nullptr) override;
    int holdFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld) override;
    int removeIfProvenIn(const CHeldFolder &stIn, const QString &szName, const QString &szTag,
                         const AsideProof &fnProve, QString *lpLeftAt = nullptr, bool *lpTaken = nullptr) override;
    int openFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IOpenedFile> &lpFile) override;
    int sameContentsIn(const CHeldFolder &stIn, const QString &szName, const QString &szOther, bool &blSame,
                       const std::function<bool()> &fnKeepGoing = {}) override;
    int holdOwnFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld) override;
    int listHeldDir(const CHeldFolder &stHeld, QList<CDirEntry> &stEntries) override;
    int makeHeldDirIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld,
                      CEntryId *lpMade = nullptr, int nMode = 0777) override;
    int createNewFileIn(const CHeldFolder &stIn, const QString &szName, CEntryId *lpMade = nullptr) override;
    int createHeldFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IHeldFile> &lpHeld) override;
    int copyLinkIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                   const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade = nullptr) override;

    // Files held open from their making (CLinuxHeldFile.cpp).
    int createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld) override;
    // madeEntryIdIn of the entry fd is open on.
    int madeEntryIdOfOpen(int fd, CEntryId &stId) const;

    // The path forms of copyFileIn, madeEntryIdIn and makeHeldDirIn: no caller
    // acts by path so, but the copy's and the making's every way is tested
    // through them, on paths a test builds (none goes through IFileSystem).
    int copyFile(const QString &szExisting, const QString &szNew, CEntryId *lpMade = nullptr);
    int madeEntryId(const QString &szPath, CEntryId &stId);
    int makeHeldDir(const QString &szPath, CHeldFolder &stHeld, CEntryId *lpMade = nullptr);

    // What of an identity read from the disk the file system keeps: all of it here.
    // Tests stand in file systems that keep no creation time or inode generation.
    virtual CEntryId keptIdentity(const CEntryId &stId) const { return stId; }

protected:
    // The no-replace rename as renameat2 gives it (0, or -1 with errno set): tests
    // stand in a file system that refuses it.
    virtual int renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst);
    // The same of szName in the folder fdFrom to szNewName in the folder fdTo:
    // what moveIn tries first, every other way going through the paths of the
    // holds (moveFile). A stand-in of renameNoReplace stands in for this one
    // too by renameNoReplaceByPaths.
    virtual int renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName);
    int renameNoReplaceByPaths(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName);
    // Reads the target of the link szName in the folder fdDir (AT_FDCWD: of the
    // path szName) into lpBuffer as readlinkat does (the bytes read, at most nSize,
    // or -1 with errno set): tests rewrite the link just before.
    virtual qint64 readLinkInto(int fdDir, const QByteArray &szName, char *lpBuffer, qint64 nSize);
    // Copies the bytes of one open file into another (false with errno set),
    // adding them to lpDigester when given: tests replace the target meanwhile
    // and fail the write.
    virtual bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester);
    // Makes szDst in fdDstDir a hard link of szSrc in fdSrcDir as linkat does (0,
    // or -1 with errno set; AT_FDCWD for paths): tests replace the new link
    // before the source goes, or stand in file systems that make none.
    virtual int linkEntry(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst);
    // The plain rename, replacing whatever is at szDst, as renameat does (0, or -1
    // with errno set), made only once szDst was found free where the file system
    // refuses a taken name by no other call (EntryAside::renameIfFree): tests look
    // under the target's name just before it, or take the name then.
    virtual int renameReplacing(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst);
    // Renames szName in the folder fdDir to szAside there, replacing nothing, as
    // renameat2 does (0, or -1 with errno set): tests replace the source of a
    // move just before it goes.
    virtual int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside);
    // Opens a new unnamed file in the folder fdDir, as openat with O_TMPFILE
    // does (the descriptor, or -1 with errno set): tests stand in file systems
    // that make none.
    virtual int openUnnamed(int fdDir);
    // Makes the link szPath to szTarget as symlink does (0, or -1 with errno
    // set): tests put another link in its place just after.
    virtual int makeSymlink(const QByteArray &szTarget, const QByteArray &szPath);
    // Sets the mode of the open file fd as fchmod does (0, or -1 with errno
    // set): tests stand in file systems that refuse it.
    virtual int changeModeOfOpen(int fd, unsigned nMode);
    // Makes the folder szName in the folder fdParent as mkdirat does (with the
    // permission bits nMode, less the umask's), and the link
    // szName there to szTarget as symlinkat does (0, or -1 with errno set): no call
    // makes an entry and opens it in one, and tests put another in its place
    // before it is opened (or, for makePath, before the folder is made).
    virtual int makeDirIn(int fdParent, const QByteArray &szName, unsigned nMode);
    virtual int makeLinkIn(const QByteArray &szTarget, int fdParent, const QByteArray &szName);
    // Opens szName in the folder fdParent as a new file, made exclusively (a link
    // there never followed), with nAccess (O_WRONLY or O_RDWR), as openat with
    // O_CREAT | O_EXCL does: the descriptor, or -1 with errno set. Tests put
    // another folder in place of fdParent's just before.
    virtual int openNewIn(int fdParent, const QByteArray &szName, int nAccess);
    // Opens the folder holding szPath, where a copy, or by path a folder, a file
    // or a link, is about to be made, as LinuxPaths::openParent does (the descriptor and
    // szName, or -1 with errno set): tests move that folder just before, after
    // every look at it.
    virtual int openFolderToMakeIn(const QByteArray &szPath, QByteArray &szName);

private:
    // Opens szPath as a new file, made exclusively in the folder openFolderToMakeIn
    // opens (a link there never followed) with nAccess (O_WRONLY or O_RDWR): the
    // descriptor, or -1 with errno set.
    int openNewFile(const QByteArray &szPath, int nAccess);
    // The one way every call making a CHeldFolder goes, each naming its rule
    // (CLinuxFileSystemHeld.cpp): the folder szWhere of lpIn, or, lpIn null, the
    // path szWhere, reached, made (with the permission bits nMode), opened and
    // judged as stRule says (stThen: holdOwnFolder's), held with what proved it.
    int holdBy(const CHoldRule &stRule, const CHeldFolder *lpIn, const QString &szWhere, CHeldFolder &stHeld,
               const CEntryId &stThen = CEntryId(), int nMode = 0777);
    // moveIn's look at what its rename of szName in fdFrom just made szNewName in
    // fdTo: 0 where it is the entry stProven (or nothing proves it another),
    // else it goes back, replacing nothing, and EntryReplaced.
    int movedAsProven(int fdFrom, const QString &szName, const CEntryId &stProven, int fdTo,
                      const QString &szNewName, CEntryId *lpMoved);
    // createNewFile and createHeldFile of the new file fd (-1 with errno set:
    // none was made), which they take over.
    int madeNewFile(int fd, CEntryId *lpMade);
    int madeHeldFile(int fd, std::unique_ptr<IHeldFile> &lpHeld);
    // Makes the link szName in the folder fdDir to szTarget (183 when the name
    // is taken); lpMade, when given, gets its identity, read through the link
    // opened right after it was made: 183 when what is there by then is not a
    // link of this user's to szTarget.
    int makeLinkAt(const QByteArray &szTarget, int fdDir, const QByteArray &szName, CEntryId *lpMade);
    // The target text of the link szName in the folder fdDir.
    int readLinkAt(int fdDir, const QByteArray &szName, QString &szTarget);
    // sameContents of szName in the folder fdDir (AT_FDCWD: of the path szName).
    int sameContentsAt(int fdDir, const QByteArray &szName, const QString &szOther, bool &blSame,
                       const std::function<bool()> &fnKeepGoing);
    // The proof EntryAside takes for a removal of removeIfProven's: fnProve, told
    // the aside entry by its name in szFolder (the text of the folder's path,
    // ending in '/').
    EntryAside::Prove asideProof(const QString &szFolder, const AsideProof &fnProve) const;
    // entryId, madeEntryId and entryStatus of szName in the folder fdDir
    // (AT_FDCWD: of the path szName).
    int entryIdAt(int fdDir, const QByteArray &szName, CEntryId &stId) const;
    int madeEntryIdAt(int fdDir, const QByteArray &szName, CEntryId &stId) const;
    int entryStatusAt(int fdDir, const QByteArray &szName, CEntryStatus &stStatus) const;
    // listDir of the folder fd is open on (O_RDONLY), which the listing takes over and closes.
    static int listOpenFolder(int fd, QList<CDirEntry> &stEntries);

    // What copyRegular keeps besides the data, owner, mode and times.
    enum class EmKeep { Basics, AsMoved };

    // Copies a regular file to a new path, held in stCopy (EntryCopy.cpp). The
    // copy is written where nothing finds it under the target's name, even after
    // a kill (openCopyTarget), and given that name once whole, replacing nothing
    // (TargetReplaced where another took it meanwhile). Done only while the path
    // still leads to the copy (TargetReplaced otherwise, both left as they are);
    // on any other failure the copy is removed again while its path leads to it.
    // Pipes, sockets and devices are refused unopened (5).
    int copyRegular(const QByteArray &szSrc, const QByteArray &szDst, CMadeEntry &stCopy, CEntryId *lpMade,
                    EmKeep emKeep);
    // copyRegular of the regular file fdIn is open on for reading (stOpened its
    // look through the descriptor, szSrc its path, read only to keep attributes
    // AsMoved): its bytes, mode and times are read through the descriptor alone.
    int copyOpened(int fdIn, const struct stat &stOpened, const QByteArray &szSrc, const QByteArray &szDst,
                   CMadeEntry &stCopy, CEntryId *lpMade, EmKeep emKeep);
    // Opens szName of the folder fdDir (AT_FDCWD: the path szName) once, a link
    // not followed, for reading, only where it is a regular file and, given a
    // non-null stProven, the entry judged the same by it (CEntryId::EmAsk::Entry,
    // its identity read through what was opened): the descriptor, or -1 with
    // nCode set. Nothing else is opened for reading (opening a device or a pipe
    // may act on it). A link proven so (a listed link) stands for the regular
    // file it leads to, as the listing took it: that file is opened.
    int openProvenAt(int fdDir, const QByteArray &szName, const CEntryId &stProven, int &nCode) const;
    // The target of the link szName of the folder fdDir, read through the link
    // opened once, not followed, only while it is a link and, given a non-null
    // stProven, the entry judged the same by it (as openProvenAt judges): 0, or
    // the code (SourceChanged where anything but a link is there).
    int readProvenLinkAt(int fdDir, const QByteArray &szName, const CEntryId &stProven, QByteArray &szTarget) const;
    // openFileIn of szName in the folder fdDir.
    int openFileAt(int fdDir, const QByteArray &szName, std::unique_ptr<IOpenedFile> &lpFile);
    // What copyFile answers of a copy that gave nCode: lpMade as the file system
    // keeps it, a taken target as FileExists.
    int copiedCode(int nCode, CEntryId *lpMade) const;
    // Opens, held in stCopy, the file a copy to szName in the folder fdDir (of
    // szDst) is written into: unnamed where the file system makes such files,
    // else under a name of the program's own beside it, given in szStage. The
    // descriptor, or -1 with errno set.
    int openCopyTarget(int fdDir, const QByteArray &szDst, const QByteArray &szName, CMadeEntry &stCopy,
                       QByteArray &szStage);
    // Gives the whole copy fdOut (at szStage where it has a name) the name
    // szName in fdDir, replacing nothing: 0, or the code.
    int nameCopy(int fdDir, const QByteArray &szDst, const QByteArray &szName, int fdOut, const QByteArray &szStage);
    // Whether the stamps of the copy fdOut, just opened, will prove it unchanged
    // later (CEntryId::provesUnchanged), as those of the empty file show.
    bool stampsWillProve(int fdOut) const;
    int moveAcrossDevices(const QByteArray &szSrc, const QByteArray &szDst);
    // copyOpened, as a move keeps it (AsMoved), of the regular file szSrc opened
    // once, a link not followed, only while it is the entry stLook looked at,
    // unchanged (SourceChanged otherwise, nothing read).
    int copyLookedAt(const QByteArray &szSrc, const struct stat &stLook, const QByteArray &szDst, CMadeEntry &stMade);
    // The identity of the entry at szPath (as madeEntryId reads it, without the
    // generation) while it is the one stLook looked at, unchanged; false otherwise.
    bool lookAgain(const QByteArray &szPath, const struct stat &stLook, CEntryId &stId) const;
    // Removes the source of a move to another file system (stLook its identity,
    // read before its bytes were), or, where it stays, the copy held in stMade.
    int removeMovedSource(const QByteArray &szSrc, const CEntryId &stLook, CMadeEntry &stMade);
    // Recreates the link szSrc (stLink its look) at szDst, held in stMade.
    int copyLink(const QByteArray &szSrc, struct stat &stLink, const QByteArray &szDst, CMadeEntry &stMade);
    int moveWithoutNoReplace(const QByteArray &szSrc, const QByteArray &szDst);
    // Removes the entry at szPath once fnProve proves it set aside under a name
    // of szTag's (EntryAside, through renameInFolder, linkEntry and
    // renameReplacing); lpLeftAt gets the path it stays at where it could not go
    // back under its name, lpTaken whether another entry had the name.
    int removeAside(const QByteArray &szPath, const QByteArray &szTag, const EntryAside::Prove &fnProve,
                    QByteArray *lpLeftAt = nullptr, bool *lpTaken = nullptr);
    // The calls an entry is named through in its folder, through this class's seams.
    EntryAside::CCalls nameCalls();
    // The code of a moved source left under its aside name: SourceKeptAside
    // where its name was taken, SourceLeftAside otherwise.
    static int sourceLeftCode(bool blTaken);
    // Moves by a hard link, which replaces nothing, then removes the source;
    // NotSupported (which no move gives otherwise) where links are not offered.
    int moveByHardLink(const QByteArray &szSrc, const QByteArray &szDst);
    // The whole target of the link stLink was looked at, as it still is after the
    // read: 0, or the code (32 when it was rewritten on every read).
    // szName of the folder fdDir (AT_FDCWD: the path szName).
    int readWholeLink(int fdDir, const QByteArray &szName, QByteArray &szTarget, struct stat &stLink);
};
