#pragma once

#include "CLinuxFileSystem.h"

#include <QString>
#include <QStringList>

class IFileSystem;

// Stands in, while it lives, a disk that lacks, when asked, unnamed files
// (O_TMPFILE), the no-replace rename (EINVAL) and hard links (EPERM), as FAT and
// exFAT through FUSE lack all three: the real file system underneath. What is in
// a folder while a copy's bytes are written is noted, as a kill at that moment
// would leave it. Just after a move's placeholder is made, somebody may put a
// file of their own ("theirs") in its place, or save it under the target's name
// as editors do (opened with O_TRUNC, written), which goes into the placeholder.
class CPoorDiskFileSystem : public CLinuxFileSystem
{
public:
    enum class EmRace { None, Replaced, SavedInto };

    CPoorDiskFileSystem();
    ~CPoorDiskFileSystem() override;

    bool unnamedFiles = true;
    bool noReplaceRename = true;
    bool hardLinks = true;
    EmRace placeholderRace = EmRace::None;
    QString folder;           // watched while a copy's bytes are written, when set
    QStringList whileWritten; // what was in it then (TestFiles::tree)

protected:
    bool copyBytes(int fdIn, int fdOut) override;
    int openUnnamed(int fdDir) override;
    int renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst) override;
    int renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside) override;
    int linkEntry(const QByteArray &szSrc, const QByteArray &szDst) override;
    int makePlaceholder(const QByteArray &szPath, struct stat &stMade) override;

private:
    IFileSystem *m_lpPrevious;
};
