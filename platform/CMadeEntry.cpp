#include "CMadeEntry.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The folder holding szPath, opened only to reach names through (-1 with errno
// set), and the last name of szPath.
int openParentOf(const QByteArray &szPath, QByteArray &szName)
{
    const int nSlash = szPath.lastIndexOf('/');
    szName = szPath.mid(nSlash + 1);
    const QByteArray szParent = nSlash > 0 ? szPath.left(nSlash) : nSlash == 0 ? QByteArray("/") : QByteArray(".");
    return ::open(szParent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

bool sameInode(const struct stat &stA, const struct stat &stB)
{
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
    const int fdParent = openParentOf(m_szPath, szName);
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
