/*
 * Pairs the path of a newly made entry with an open descriptor, so that the descriptor, not the
 * name, decides what counts as that entry.
 */
#include "CMadeEntry.h"

#include "LinuxPaths.h"
#include "EntryAside.h"
#include "EntryIdentity.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

void CMadeEntry::hold(const LinuxPaths::Path &szPath, int fd)
{
    // Ownership of fd passes here, so it must not be the descriptor already held, which is closed
    // first.
    close();
    m_szPath = szPath;
    m_fd = fd;
}

bool CMadeEntry::leadsTo(const LinuxPaths::Path &szPath) const
{
    struct stat stHeld;
    struct stat stThere;
    // An empty path, as an unnamed copy has, fails lstat and so leads nowhere.
    return m_fd >= 0 && ::fstat(m_fd, &stHeld) == 0 && ::lstat(szPath.constData(), &stThere) == 0
        && EntryIdentity::sameEntry(stHeld, stThere);
}

void CMadeEntry::removeIfAt(const EntryAside::CCalls &stCalls)
{
    if (m_fd < 0)
        return;
    const int nSaved = errno;
    QByteArray szName;
    const int fdParent = LinuxPaths::openParent(m_szPath, szName);
    if (fdParent >= 0) {
        EntryAside::removeIfProven(fdParent, szName, "~velmo-made-", EntryAside::heldBy(m_fd, WinError::EntryReplaced),
                                   nullptr, stCalls);
        ::close(fdParent);
    }
    // A clean-up: the failure it follows is what the caller reports.
    errno = nSaved;
}

int CMadeEntry::openForReading() const
{
    const QByteArray szOwn = LinuxPaths::throughDescriptor(m_fd);
    // Opened anew because the held descriptor may be write-only or O_PATH.
    return m_fd < 0 ? -1 : ::open(szOwn.constData(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

void CMadeEntry::close()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
