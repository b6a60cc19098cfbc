/*
 * Remembers an entry by its path and an open descriptor, so that a clean-up removes it only while
 * the path still leads to that same entry. hold() takes over the descriptor and closes the one
 * held before; close() lets go without removing anything.
 */
#include "CMadeEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameInode(const struct stat &stA, const struct stat &stB)
{
    // Inode numbers are unique only within one device.
    return stA.st_dev == stB.st_dev && stA.st_ino == stB.st_ino;
}

} // namespace

void CMadeEntry::hold(const LinuxPaths::Path &szPath, int fd)
{
    close();
    m_szPath = szPath;
    m_fd = fd;
}

bool CMadeEntry::leadsTo(const LinuxPaths::Path &szPath) const
{
    struct stat stHeld;
    struct stat stThere;
    return m_fd >= 0 && ::fstat(m_fd, &stHeld) == 0 && ::lstat(szPath.constData(), &stThere) == 0
        && sameInode(stHeld, stThere);
}

void CMadeEntry::removeIfAt()
{
    if (m_fd < 0)
        return;
    const int nSaved = errno;
    QByteArray szName;
    // The comparison and the removal both go through this one parent descriptor, so renaming a
    // folder higher up cannot redirect the removal.
    const int fdParent = LinuxPaths::openParent(m_szPath, szName);
    struct stat stHeld;
    struct stat stThere;
    if (fdParent >= 0 && ::fstat(m_fd, &stHeld) == 0
        && ::fstatat(fdParent, szName.constData(), &stThere, AT_SYMLINK_NOFOLLOW) == 0 && sameInode(stHeld, stThere))
        ::unlinkat(fdParent, szName.constData(), S_ISDIR(stHeld.st_mode) ? AT_REMOVEDIR : 0);
    if (fdParent >= 0)
        ::close(fdParent);
    // A clean-up: the failure it follows is what the caller reports.
    errno = nSaved;
}

void CMadeEntry::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
