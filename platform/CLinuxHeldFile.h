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
    CLinuxHeldFile(int fd, CLinuxFileSystem &stFs) : m_fd(fd), m_fs(stFs) {}
    ~CLinuxHeldFile() override;
    CLinuxHeldFile(const CLinuxHeldFile &) = delete;
    CLinuxHeldFile &operator=(const CLinuxHeldFile &) = delete;

    int write(const QByteArray &szData) override;
    int empty() override;
    int isAt(const QString &szPath, bool &blAt) override;
    int identity(CEntryId &stId) override;

private:
    int m_fd;
    CLinuxFileSystem &m_fs;
};
