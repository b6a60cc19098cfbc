// CLinuxFileSystem: the folders the program made, held open with O_PATH.
#include "CLinuxFileSystem.h"

#include "WinError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CLinuxFolderHold : public CHeldFolder::Hold
{
public:
    explicit CLinuxFolderHold(int fd)
        : m_fd(fd)
    {
    }
    ~CLinuxFolderHold() override { ::close(m_fd); }
    int fd() const { return m_fd; }

private:
    int m_fd;
};

int heldDescriptor(const CHeldFolder &stHeld)
{
    const auto *lpHold = dynamic_cast<const CLinuxFolderHold *>(stHeld.hold());
    return lpHold ? lpHold->fd() : -1;
}

// The folder holding szPath, opened only to reach names through (the descriptor,
// or -1 with errno set), and the last name of szPath.
int openParent(const QString &szPath, QByteArray &szName)
{
    const QString szClean = QDir::cleanPath(szPath);
    const int nSlash = szClean.lastIndexOf(QLatin1Char('/'));
    szName = QFile::encodeName(szClean.mid(nSlash + 1));
    const QByteArray szParent = nSlash > 0 ? QFile::encodeName(szClean.left(nSlash))
                                : nSlash == 0 ? QByteArray("/")
                                              : QByteArray(".");
    return ::open(szParent.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// Whether szPath, a link not followed, is the folder held by fdHeld (the same
// device and inode, which no other entry can have while it is held), looked at
// through its opened parent; given blRemove, one that is goes, while empty, by
// its name in that same parent.
int lookAtHeld(const QString &szPath, int fdHeld, bool blRemove, bool &blSame)
{
    blSame = false;
    QByteArray szName;
    const int fdParent = openParent(szPath, szName);
    if (fdParent < 0)
        return WinError::fromErrno(errno);
    struct stat stHeld;
    struct stat stNow;
    int nCode = WinError::Success;
    if (::fstat(fdHeld, &stHeld) != 0 || ::fstatat(fdParent, szName.constData(), &stNow, AT_SYMLINK_NOFOLLOW) != 0)
        nCode = WinError::fromErrno(errno);
    else
        blSame = stNow.st_dev == stHeld.st_dev && stNow.st_ino == stHeld.st_ino;
    // Removing takes only an empty folder: nothing anyone put in it goes with it.
    if (blSame && blRemove && ::unlinkat(fdParent, szName.constData(), AT_REMOVEDIR) != 0)
        nCode = WinError::fromErrno(errno);
    ::close(fdParent);
    return nCode;
}

} // namespace

int CLinuxFileSystem::makeHeldDir(const QString &szPath, CHeldFolder &stHeld)
{
    stHeld = CHeldFolder();
    QByteArray szName;
    const int fdParent = openParent(szPath, szName);
    if (fdParent < 0)
        return WinError::fromErrno(errno);
    int nCode = WinError::Success;
    if (::mkdirat(fdParent, szName.constData(), 0777) != 0) {
        nCode = WinError::fromErrno(errno);
    } else {
        const int fd = ::openat(fdParent, szName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0)
            stHeld = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fd));
    }
    ::close(fdParent);
    return nCode;
}

int CLinuxFileSystem::isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame)
{
    blSame = false;
    const int fdHeld = heldDescriptor(stHeld);
    return fdHeld < 0 ? WinError::Success : lookAtHeld(szPath, fdHeld, false, blSame);
}

int CLinuxFileSystem::removeHeldDir(const QString &szPath, const CHeldFolder &stHeld)
{
    const int fdHeld = heldDescriptor(stHeld);
    bool blSame = false;
    const int nCode = fdHeld < 0 ? WinError::Success : lookAtHeld(szPath, fdHeld, true, blSame);
    return nCode == WinError::Success && !blSame ? int(WinError::EntryReplaced) : nCode;
}
