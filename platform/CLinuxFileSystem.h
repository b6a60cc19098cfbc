#pragma once

#include "IFileSystem.h"

struct stat;

// IFileSystem on Linux: no-clobber renames and copies (renameat2, O_EXCL), never a
// check followed by an act.
class CLinuxFileSystem : public IFileSystem
{
public:
    int moveFile(const QString &szExisting, const QString &szNew) override;
    int copyFile(const QString &szExisting, const QString &szNew, CEntryId *lpMade = nullptr) override;
    int deleteFile(const QString &szPath) override;
    int ownerWritable(const QString &szPath, bool &blWritable) override;
    int setOwnerWritable(const QString &szPath, bool blWritable) override;
    int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                     const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                     const CEntryId &stOnlyIf = CEntryId(), CTimesChange *lpChange = nullptr) override;
    bool canSetCreationTime(const QDateTime &dtPresent, const QDateTime &dtWanted) const override;
    int makeDir(const QString &szPath) override;
    int makePath(const QString &szPath) override;
    int removeDir(const QString &szPath) override;
    int createNewFile(const QString &szPath, CEntryId *lpMade = nullptr) override;
    int writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf = CEntryId()) override;
    int entryKind(const QString &szPath, EmEntryKind &emKind) override;
    int entryId(const QString &szPath, CEntryId &stId) override;
    int madeEntryId(const QString &szPath, CEntryId &stId) override;
    int sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                     const std::function<bool()> &fnKeepGoing = {}) override;
    int listDir(const QString &szPath, QList<CDirEntry> &stEntries) override;
    int readLink(const QString &szPath, QString &szTarget) override;
    int makeLink(const QString &szTarget, const QString &szPath) override;
    int realPath(const QString &szPath, QString &szReal) override;
    int entryStatus(const QString &szPath, CEntryStatus &stStatus) override;

    int replaceEntry(const QString &szNew, const QString &szPath) override;

    // Folders held open (CLinuxFileSystemHeld.cpp).
    int makeHeldDir(const QString &szPath, CHeldFolder &stHeld) override;
    int isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame) override;
    int removeHeldDir(const QString &szPath, const CHeldFolder &stHeld) override;

    // Files held open from their making (CLinuxHeldFile.cpp).
    int createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld) override;
    // madeEntryId of the entry fd is open on.
    int madeEntryIdOfOpen(int fd, CEntryId &stId) const;

    // What of an identity read from the disk the file system keeps: all of it here.
    // Tests stand in file systems that keep no creation time or inode generation.
    virtual CEntryId keptIdentity(const CEntryId &stId) const { return stId; }

protected:
    // The no-replace rename as renameat2 gives it (0, or -1 with errno set): tests
    // stand in a file system that refuses it.
    virtual int renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst);
    // Reads a link's target into lpBuffer as readlink does (the bytes read, at most
    // nSize, or -1 with errno set): tests rewrite the link just before.
    virtual qint64 readLinkInto(const QByteArray &szPath, char *lpBuffer, qint64 nSize);

private:
    int moveAcrossDevices(const QByteArray &szSrc, const QByteArray &szDst);
    int moveWithoutNoReplace(const QByteArray &szSrc, const QByteArray &szDst);
    // The whole target of the link stLink was looked at, as it still is after the
    // read: 0, or the code (32 when it was rewritten on every read).
    int readWholeLink(const QByteArray &szPath, QByteArray &szTarget, struct stat &stLink);
};
