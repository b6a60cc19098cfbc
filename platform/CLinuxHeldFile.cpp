/*
 * Creates a file that must not exist yet and keeps it open, so that later writes, emptying and
 * identity checks go through the descriptor, whatever its path leads to by then. After its own
 * changes the object notes the file's size and change time. Writing and emptying compare them
 * first and stop with EntryChanged if they differ. Identities come from the file system object
 * that made the file, for the held inode and for a path alike.
 */
#include "CLinuxHeldFile.h"

#include "CLinuxFileSystem.h"
#include "LinuxPaths.h"
#include "WinError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

int CLinuxFileSystem::createHeldFile(const QString &szPath, std::unique_ptr<IHeldFile> &lpHeld)
{
    lpHeld.reset();
    // O_EXCL makes the creation fail if anything has the name, even a dangling link, so an
    // existing file is never opened or cut.
    const int fd = ::open(QFile::encodeName(szPath).constData(),
                          O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) {
        const int nCode = WinError::fromErrno(errno);
        return nCode == WinError::AlreadyExists ? WinError::FileExists : nCode;
    }
    lpHeld.reset(new CLinuxHeldFile(fd, *this));
    return WinError::Success;
}

CLinuxHeldFile::CLinuxHeldFile(int fd, CLinuxFileSystem &stFs) : m_fd(fd), m_fs(stFs)
{
    noteLeft();
}

CLinuxHeldFile::~CLinuxHeldFile()
{
    ::close(m_fd);
}

void CLinuxHeldFile::noteLeft()
{
    struct stat st;
    // If this look fails, known stays false and the next checkLeft answers EntryChanged: an
    // unknown state is never written over.
    m_left.known = ::fstat(m_fd, &st) == 0;
    if (!m_left.known)
        return;
    m_left.size = qint64(st.st_size);
    m_left.changeSec = qint64(st.st_ctim.tv_sec);
    m_left.changeNsec = st.st_ctim.tv_nsec;
}

int CLinuxHeldFile::checkLeft() const
{
    struct stat st;
    if (::fstat(m_fd, &st) != 0)
        return WinError::fromErrno(errno);
    // The change time also catches a rewrite of equal size, and unlike the modification time it
    // can't be set back through utimensat.
    const bool blAsLeft = m_left.known && qint64(st.st_size) == m_left.size
        && qint64(st.st_ctim.tv_sec) == m_left.changeSec && st.st_ctim.tv_nsec == m_left.changeNsec;
    return blAsLeft ? WinError::Success : WinError::EntryChanged;
}

int CLinuxHeldFile::writeBytes(const QByteArray &szData)
{
    int nCode = checkLeft();
    if (nCode != WinError::Success)
        return nCode;
    if (::ftruncate(m_fd, 0) != 0)
        nCode = WinError::fromErrno(errno);
    const char *lpData = szData.constData();
    off_t nAt = 0;
    for (qint64 nLeft = szData.size(); nCode == WinError::Success && nLeft > 0;) {
        // A write may be short: of 10 bytes with 4 taken, the next pass writes 6 from offset 4. An
        // interrupted call repeats with both counts unmoved.
        const ssize_t n = ::pwrite(m_fd, lpData + nAt, size_t(nLeft), nAt);
        if (n >= 0) {
            nAt += n;
            nLeft -= n;
        } else if (errno != EINTR) {
            nCode = WinError::fromErrno(errno);
        }
    }
    // What is in it now, whole or cut short, is the program's own.
    noteLeft();
    return nCode;
}

int CLinuxHeldFile::closeCopy()
{
    const int nCode = LinuxPaths::closeDuplicate(m_fd) ? int(WinError::Success) : WinError::fromErrno(errno);
    // Writes kept back until the close may move the change time.
    noteLeft();
    return nCode;
}

int CLinuxHeldFile::empty()
{
    int nCode = checkLeft();
    if (nCode != WinError::Success)
        return nCode;
    if (::ftruncate(m_fd, 0) != 0)
        nCode = WinError::fromErrno(errno);
    noteLeft();
    return nCode;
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
    // Nothing at the path is an answer, not a failure: Success with blAt false.
    if (nCode == WinError::FileNotFound || nCode == WinError::PathNotFound)
        return WinError::Success;
    if (nCode != WinError::Success)
        return nCode;
    // The held inode is nobody else's: its number alone tells.
    blAt = stThere == stHeld;
    return WinError::Success;
}

int CLinuxHeldFile::identity(CEntryId &stId)
{
    return m_fs.madeEntryIdOfOpen(m_fd, stId);
}
