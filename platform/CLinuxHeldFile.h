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
    // Its size and change time as the program left it. Nobody can set a change
    // time back, and within one tick of the file system's clock a write of
    // anyone else's into the empty file still moves its size.
    struct Left
    {
        bool known = false;
        qint64 size = 0;
        qint64 changeSec = 0;
        long changeNsec = 0;
    };

    // Reads them after a change of the program's own.
    void noteLeft();
    // 0 while it is as left, EntryChanged when not (or not known), or the failure code.
    int checkLeft() const;

    int m_fd;
    CLinuxFileSystem &m_fs;
    Left m_left;
};
