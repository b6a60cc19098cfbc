#include "CLinuxHeldFile.h"

#include "CLinuxFileSystem.h"
#include "WinError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CLinuxFileSystem::createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld)
{
    lpHeld.reset();
    const int fd = ::open(QFile::encodeName(szPath).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int nCode = WinError::fromErrno(errno);
        return nCode == WinError::AlreadyExists ? WinError::FileExists : nCode;
    }
    lpHeld.reset(new CLinuxHeldFile(fd, *this));
    return WinError::Success;
}

CLinuxHeldFile::~CLinuxHeldFile()
{
    ::close(m_fd);
}

int CLinuxHeldFile::write(const QByteArray &szData)
{
    if (::ftruncate(m_fd, 0) != 0)
        return WinError::fromErrno(errno);
    const char *lpData = szData.constData();
    off_t nAt = 0;
    for (qint64 nLeft = szData.size(); nLeft > 0;) {
        const ssize_t n = ::pwrite(m_fd, lpData + nAt, size_t(nLeft), nAt);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return WinError::fromErrno(errno);
        }
        nAt += n;
        nLeft -= n;
    }
    // Network and FUSE file systems may tell of a failed write only when a
    // descriptor of the file is closed: a duplicate is closed here, so that such a
    // failure reaches the rows while the file itself stays held.
    const int fdCheck = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fdCheck < 0 || ::close(fdCheck) != 0)
        return WinError::fromErrno(errno);
    return WinError::Success;
}

int CLinuxHeldFile::empty()
{
    return ::ftruncate(m_fd, 0) == 0 ? WinError::Success : WinError::fromErrno(errno);
}

int CLinuxHeldFile::isAt(const QString &szPath, bool &blAt)
{
    blAt = false;
    CEntryId stHeld, stThere;
    int nCode = m_fs.madeEntryIdOfOpen(m_fd, stHeld);
    if (nCode != WinError::Success)
        return nCode;
    // A look at the path, which is never opened.
    nCode = m_fs.entryId(szPath, stThere);
    if (nCode == WinError::FileNotFound || nCode == WinError::PathNotFound)
        return WinError::Success;
    if (nCode != WinError::Success)
        return nCode;
    // The held inode is nobody else's: its number alone tells.
    blAt = stThere.device == stHeld.device && stThere.inode == stHeld.inode;
    return WinError::Success;
}

int CLinuxHeldFile::identity(CEntryId &stId)
{
    return m_fs.madeEntryIdOfOpen(m_fd, stId);
}
