#pragma once

#include "IHeldFile.h"

class CLinuxFileSystem;

// IHeldFile on Linux: the descriptor open on the file since it was made. The path is
// compared by a look at it (device and inode, links not followed) with the
// descriptor, through the file system that made it, so that what it keeps of an
// identity is what counts.
class CLinuxHeldFile : public IHeldFile
{
public:
    // Reads at once what it is left as: right after its making.
    CLinuxHeldFile(int fd, CLinuxFileSystem &stFs);
    ~CLinuxHeldFile() override;
    CLinuxHeldFile(const CLinuxHeldFile &) = delete;
    CLinuxHeldFile &operator=(const CLinuxHeldFile &) = delete;

    int writeBytes(const QByteArray &szData) override;
    int closeCopy() override;
    int empty() override;
    int isAt(const QString &szPath, bool &blAt) override;
    int identity(CEntryId &stId) override;

private:
    // Its identity as the program left it (size, last-write and change time),
    // read through the file system that made it (so a stand-in's clock counts),
    // and the bytes it left in it. Nobody can set a change time back; but where
    // the file system's clock ticks in whole seconds (or FAT's two), a write of
    // the same size within the tick leaves its stamps as they were, so there the
    // bytes tell (CEntryId::judgeHeld says which).
    struct Left
    {
        bool known = false;
        CEntryId id;
        QByteArray bytes;
    };

    // Reads them after a change of the program's own, which left szBytes in it.
    void noteLeft(const QByteArray &szBytes);
    // 0 while it is as left, EntryChanged when not (or not known), or the failure code.
    int checkLeft() const;
    // Whether it holds just the bytes left in it (its size already checked).
    bool holdsLeftBytes() const;

    int m_fd;
    CLinuxFileSystem &m_fs;
    Left m_left;
};
