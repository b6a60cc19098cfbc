// CLinuxFileSystem: the folders the program made, held open and marked.
#include "CLinuxFileSystem.h"

#include "EntryAside.h"
#include "EntryIdentity.h"
#include "FolderAnchors.h"
#include "LinuxPaths.h"
#include "WinError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

// The user extended attribute a made folder carries its run's mark in.
constexpr char kMarkName[] = "user.velmo.made";
// Longer than any mark the program sets: a longer value is none of its own.
constexpr int kMarkRoom = 256;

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

// The folder holding szPath, as LinuxPaths::openParent opens it, once the path is cleaned:
// a trailing separator or "." names no entry of its own.
int openParent(const QString &szPath, QByteArray &szName)
{
    return LinuxPaths::openParent(LinuxPaths::encode(QDir::cleanPath(szPath)), szName);
}

// The folder holding szPath, reached as a run's calls reach it (FolderAnchors):
// through the folder anchored where one holds it.
int openPlacedParent(const FolderAnchors::CPlaced &stPlaced, QByteArray &szName)
{
    if (stPlaced.code() != WinError::Success) {
        errno = 0;
        return -1;
    }
    return LinuxPaths::openParent(stPlaced.path(), szName);
}

// The code of a failed openPlacedParent.
int placedParentFailure(const FolderAnchors::CPlaced &stPlaced)
{
    return stPlaced.code() != WinError::Success ? stPlaced.code() : WinError::fromFailure(errno);
}

// The folder szName of fdParent itself, never through a link, opened so that its
// entries and attributes can be read: the descriptor, or -1 with errno set.
int openFolderIn(int fdParent, const QByteArray &szName)
{
    return ::openat(fdParent, szName.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// As openFolderIn, or, where the folder may be entered but not read, opened
// only to reach names through.
int openFolderToHold(int fdParent, const QByteArray &szName)
{
    const int fd = openFolderIn(fdParent, szName);
    if (fd >= 0 || errno != EACCES)
        return fd;
    return ::openat(fdParent, szName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

// The folder szPath itself (a link not followed), opened through its parent as a
// run's calls reach it (openFolderIn, or, given blToHold, openFolderToHold): the
// descriptor, or -1 with nCode and errno set.
int openFolderAt(const QString &szPath, bool blToHold, int &nCode)
{
    QByteArray szName;
    const FolderAnchors::CPlaced stPlaced(QDir::cleanPath(szPath));
    const int fdParent = openPlacedParent(stPlaced, szName);
    if (fdParent < 0) {
        nCode = placedParentFailure(stPlaced);
        return -1;
    }
    const int fd = blToHold ? openFolderToHold(fdParent, szName) : openFolderIn(fdParent, szName);
    const int nErrno = errno;
    ::close(fdParent);
    nCode = fd < 0 ? WinError::fromFailure(nErrno) : int(WinError::Success);
    errno = nErrno;
    return fd;
}

// Whether the folder fd is open on belongs to this user and holds nothing.
bool isOwnEmptyFolder(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_uid != ::geteuid())
        return false;
    return LinuxPaths::folderHoldsEntries(fd) == 0;
}

// Whether szPath, a link not followed, is the folder held by fdHeld (the same
// entry, which no other can be while it is held), looked at through its opened
// parent.
int lookAtHeld(const QString &szPath, int fdHeld, bool &blSame)
{
    blSame = false;
    QByteArray szName;
    const int fdParent = openParent(szPath, szName);
    if (fdParent < 0)
        return WinError::fromErrno(errno);
    int nCode = WinError::Success;
    struct statx stNow;
    if (::statx(fdParent, szName.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT,
                STATX_TYPE | STATX_INO | STATX_BTIME, &stNow) != 0)
        nCode = WinError::fromErrno(errno);
    else
        blSame = EntryIdentity::isOpenOn(fdHeld, stNow);
    ::close(fdParent);
    return nCode;
}

} // namespace

int CLinuxFileSystem::makeDirIn(int fdParent, const QByteArray &szName)
{
    return ::mkdirat(fdParent, szName.constData(), 0777);
}

int CLinuxFileSystem::makeHeldDir(const QString &szPath, CHeldFolder &stHeld, CEntryId *lpMade)
{
    stHeld = CHeldFolder();
    if (lpMade)
        *lpMade = CEntryId();
    QByteArray szName;
    const FolderAnchors::CPlaced stPlaced(QDir::cleanPath(szPath));
    const int fdParent = openPlacedParent(stPlaced, szName);
    if (fdParent < 0)
        return placedParentFailure(stPlaced);
    int nCode = WinError::Success;
    if (makeDirIn(fdParent, szName) != 0) {
        nCode = WinError::fromErrno(errno);
    } else {
        // No call makes a folder and opens it in one: it is opened by its name right
        // after. Only a folder itself (never a link) of this user's, and empty, is
        // taken for the one made: at worst one this user made again there in the
        // meantime, which a removal while empty loses nothing of. Anything else is
        // someone else's, as though they had made it first.
        const int fd = openFolderIn(fdParent, szName);
        if (fd >= 0 && isOwnEmptyFolder(fd)) {
            stHeld = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fd));
            // Read through the hold: what a path would lead to by now need not be it.
            if (lpMade)
                madeEntryIdOfOpen(fd, *lpMade);
        } else if (fd >= 0 || errno == ENOTDIR || errno == ELOOP) {
            if (fd >= 0)
                ::close(fd);
            nCode = WinError::AlreadyExists;
        }
    }
    ::close(fdParent);
    return nCode;
}

int CLinuxFileSystem::markHeldDir(const QString &, const CHeldFolder &stHeld, const QByteArray &szMark)
{
    const int fdHeld = heldDescriptor(stHeld);
    if (fdHeld < 0)
        return WinError::NotSupported;
    // Through the held folder itself: the mark lands on no other.
    return ::fsetxattr(fdHeld, kMarkName, szMark.constData(), size_t(szMark.size()), XATTR_CREATE) == 0
        ? int(WinError::Success)
        : WinError::fromErrno(errno);
}

int CLinuxFileSystem::holdDir(const QString &szPath, CHeldFolder &stHeld, CEntryId &stId, QByteArray &szMark)
{
    stHeld = CHeldFolder();
    stId = CEntryId();
    szMark.clear();
    int nCode = WinError::Success;
    const int fd = openFolderAt(szPath, false, nCode);
    if (fd < 0)
        return nCode;
    stHeld = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fd));
    char szValue[kMarkRoom];
    const ssize_t nSize = ::fgetxattr(fd, kMarkName, szValue, sizeof szValue);
    if (nSize > 0)
        szMark = QByteArray(szValue, int(nSize));
    return madeEntryIdOfOpen(fd, stId);
}

int CLinuxFileSystem::isHeldFolder(const QString &szPath, const CHeldFolder &stHeld, bool &blSame)
{
    blSame = false;
    const int fdHeld = heldDescriptor(stHeld);
    return fdHeld < 0 ? WinError::Success : lookAtHeld(szPath, fdHeld, blSame);
}

int CLinuxFileSystem::removeHeldDir(const QString &szPath, const CHeldFolder &stHeld)
{
    const int fdHeld = heldDescriptor(stHeld);
    if (fdHeld < 0)
        return WinError::EntryReplaced;
    // It goes, while empty, once set aside and proven held there: a folder put in
    // its place meanwhile stays.
    QByteArray szLeft;
    const int nCode = removeAside(LinuxPaths::encode(QDir::cleanPath(szPath)), "~velmo-made-",
                                  EntryAside::heldBy(fdHeld, WinError::EntryReplaced), &szLeft);
    // Filled meanwhile, it went back, unless another took its name meanwhile.
    return szLeft.isEmpty() ? nCode : int(WinError::FolderKeptAside);
}

int CLinuxFileSystem::holdFolder(const QString &szPath, CHeldFolder &stHeld)
{
    stHeld = CHeldFolder();
    const FolderAnchors::CPlaced stPlaced(QDir::cleanPath(szPath), FolderAnchors::CPlaced::EmWhat::Folder);
    if (stPlaced.code() != WinError::Success)
        return stPlaced.code();
    int fd = ::open(stPlaced.path().constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(stPlaced.path().constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // Anything but a folder there is taken, as for a folder to be made.
    if (fd < 0)
        return errno == ENOTDIR ? int(WinError::AlreadyExists) : WinError::fromFailure(errno);
    stHeld = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fd));
    return WinError::Success;
}

int CLinuxFileSystem::holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen)
{
    stHeld = CHeldFolder();
    int nCode = WinError::Success;
    const int fd = openFolderAt(szPath, true, nCode);
    if (fd < 0)
        return errno == ELOOP || errno == ENOTDIR ? int(WinError::AlreadyExists) : nCode;
    // Looked at through the hold: the folder held is the one judged.
    struct stat st;
    CEntryId idNow;
    const bool blOwn = ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
    if (!blOwn && (stThen.isNull() || madeEntryIdOfOpen(fd, idNow) != WinError::Success
                   || !idNow.proven(stThen, CEntryId::EmAsk::Numbers))) {
        ::close(fd);
        return WinError::AlreadyExists;
    }
    stHeld = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fd));
    return WinError::Success;
}

int CLinuxFileSystem::anchorFolder(const QString &szFolder, const CHeldFolder &stHeld)
{
    const int fdHeld = heldDescriptor(stHeld);
    return fdHeld < 0 ? int(WinError::NotSupported) : FolderAnchors::anchor(szFolder, fdHeld, stHeld);
}

void CLinuxFileSystem::releaseFolder(const QString &szFolder)
{
    FolderAnchors::release(szFolder);
}
