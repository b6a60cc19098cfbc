#pragma once

#include "CLinuxFileSystem.h"

#include <QString>
#include <QStringList>

#include <cerrno>

class IFileSystem;

// Stands in, while it lives, a disk that lacks, when asked, unnamed files
// (O_TMPFILE, refused with unnamedErrno), the no-replace rename (EINVAL) and hard
// links (EPERM), as FAT and exFAT through FUSE lack all three: the real file
// system underneath (which may lack them on its own). What is in a folder while a
// copy's bytes are written is noted, as a kill at that moment would leave it, and
// what is under the target's name just before each plain rename. Just before a
// name is looked at to be found free (as the hard link that would stand in for
// the no-replace rename is refused), somebody may save a file of their own
// ("theirs") under it.
class CPoorDiskFileSystem : public CLinuxFileSystem
{
public:
    CPoorDiskFileSystem();
    ~CPoorDiskFileSystem() override;

    bool unnamedFiles = true;
    int unnamedErrno = EOPNOTSUPP;
    bool noReplaceRename = true;
    bool hardLinks = true;
    bool savedBeforeTheLook = false; // once
    bool hourlyClock = false;        // its stamps tick hourly: coarse, as FAT's and exFAT's are
    QString folder;            // watched while a copy's bytes are written, when set
    QStringList whileWritten;  // what was in it then (TestFiles::tree)
    QStringList beforeRenames; // per plain rename: "name=bytes" of its target, "" where free

    CEntryId keptIdentity(const CEntryId &stId) const override;
    // An identity as a disk whose clock ticks hourly keeps it: no stamp tells a
    // change within the hour.
    static CEntryId hourly(const CEntryId &stId);

protected:
    bool copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester) override;
    int openUnnamed(int fdDir) override;
    // Stands in for the rename through descriptors as for the one by paths.
    int renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName) override
    {
        return renameNoReplaceByPaths(fdFrom, szName, fdTo, szNewName);
    }
    int renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst) override;
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override;
    int linkEntry(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst) override;
    int renameReplacing(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst) override;

private:
    IFileSystem *m_lpPrevious;
};
