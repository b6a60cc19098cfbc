// CLinuxFileSystem: the folders the program made, held open and marked.
#include "CLinuxFileSystem.h"

#include "CMadeEntry.h"
#include "EntryAside.h"
#include "EntryIdentity.h"
#include "FolderPath.h"
#include "LinuxPaths.h"
#include "OwnEntry.h"
#include "WinError.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <typeinfo>
#include <unistd.h>

namespace {

// The user extended attribute a made folder carries its run's mark in.
constexpr char kMarkName[] = "user.velmo.made";
// Longer than any mark the program sets: a longer value is none of its own.
constexpr int kMarkRoom = 256;

class CLinuxFolderHold final : public CHeldFolder::Hold
{
public:
    // stOpened: the look at the folder through fd; lpLink: the look at the
    // link the folder was reached through, at the path it is held at, where it was.
    CLinuxFolderHold(int fd, const struct stat &stOpened, const CHeldFolder::Proof &stProof,
                     const struct stat *lpLink)
        : Hold(stProof)
        , m_fd(fd)
        , m_dev(stOpened.st_dev)
        , m_ino(stOpened.st_ino)
    {
        if (lpLink) {
            m_linkDev = lpLink->st_dev;
            m_linkIno = lpLink->st_ino;
        }
    }
    ~CLinuxFolderHold() override { ::close(m_fd); }
    int fd() const { return m_fd; }
    // Whether st, a look at some path, is of the folder held: while it is held,
    // no other entry can bear its numbers.
    bool isLookOf(const struct stat &st) const { return m_ino != 0 && st.st_dev == m_dev && st.st_ino == m_ino; }
    // Whether st, a look at its path with no link followed, is of the link the
    // folder was reached through when it was held.
    bool isLinkHeldThrough(const struct stat &st) const
    {
        return m_linkIno != 0 && S_ISLNK(st.st_mode) && st.st_dev == m_linkDev && st.st_ino == m_linkIno;
    }

private:
    int m_fd;
    dev_t m_dev;
    ino_t m_ino;
    dev_t m_linkDev = 0;
    ino_t m_linkIno = 0;
};

const CLinuxFolderHold *linuxHold(const CHeldFolder &stHeld)
{
    // The class is final, so its exact type is the whole test: a run asks for
    // the descriptor at every look and move, where dynamic_cast walks the classes.
    const CHeldFolder::Hold *lpHold = stHeld.hold();
    return lpHold && typeid(*lpHold) == typeid(CLinuxFolderHold) ? static_cast<const CLinuxFolderHold *>(lpHold)
                                                                 : nullptr;
}

int heldDescriptor(const CHeldFolder &stHeld)
{
    const CLinuxFolderHold *lpHold = linuxHold(stHeld);
    return lpHold ? lpHold->fd() : -1;
}

// 0 while the path stHeld was held at still leads to the folder held,
// FolderMoved otherwise. An act through the hold never lands in another folder,
// but where the folder was moved, its row would name a place the entry is not.
// The path's last name is the folder itself, or the very link the folder was
// reached through when it was held (a folder the user chose may be one): a
// link put there since, even to the folder held, is not the folder at its path.
int stillAtItsPath(const CHeldFolder &stHeld)
{
    const CLinuxFolderHold *lpHold = linuxHold(stHeld);
    struct stat st;
    if (!lpHold || stHeld.path().isEmpty())
        return WinError::NotSupported;
    const QByteArray szPath = LinuxPaths::encode(stHeld.path());
    if (::lstat(szPath.constData(), &st) != 0)
        return WinError::FolderMoved;
    if (lpHold->isLookOf(st))
        return WinError::Success;
    return lpHold->isLinkHeldThrough(st) && ::stat(szPath.constData(), &st) == 0 && lpHold->isLookOf(st)
        ? int(WinError::Success)
        : int(WinError::FolderMoved);
}

// stillAtItsPath of the folder a move or copy puts its entry into, where that is
// another than the one it takes it from: the row names the new path. The
// folder an entry is taken from was found at its path when it was held, and
// the entry proven there the listed one; a rename within one folder names the
// place the folder was held at.
int targetAtItsPath(const CHeldFolder &stFrom, const CHeldFolder &stTo)
{
    return stTo.hold() == stFrom.hold() ? int(WinError::Success) : stillAtItsPath(stTo);
}

// The folder holding szPath, as LinuxPaths::openParent opens it, once the path is cleaned:
// a trailing separator or "." names no entry of its own.
int openParent(const QString &szPath, QByteArray &szName)
{
    return LinuxPaths::openParent(LinuxPaths::encode(QDir::cleanPath(szPath)), szName);
}

// The folder szName of fdParent (AT_FDCWD: the path szName), a link there
// followed only given blFollow, opened so that its entries and attributes can
// be read, or, unless blToRead, where it may be entered but not read, opened
// only to reach names through: the descriptor, or -1 with errno set.
int openFolder(int fdParent, const QByteArray &szName, bool blFollow, bool blToRead)
{
    const int nFollow = blFollow ? 0 : O_NOFOLLOW;
    const int fd = ::openat(fdParent, szName.constData(), O_RDONLY | O_DIRECTORY | nFollow | O_CLOEXEC);
    if (fd >= 0 || blToRead || errno != EACCES)
        return fd;
    return ::openat(fdParent, szName.constData(), O_PATH | O_DIRECTORY | nFollow | O_CLOEXEC);
}

// Whether the folder fd is open on belongs to this user and holds nothing: 1
// it does, 0 not, -1 with errno set where it cannot be looked at.
int ownEmptyFolder(int fd)
{
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return -1;
    if (!OwnEntry::isOwn(st, S_IFDIR))
        return 0;
    const int nHolds = LinuxPaths::folderHoldsEntries(fd);
    return nHolds < 0 ? -1 : int(nHolds == 0);
}

// Whether errno tells that the system had no room for a call (descriptors,
// memory): no answer about the entry it was to look at.
bool outOfResources(int nErrno)
{
    return nErrno == EMFILE || nErrno == ENFILE || nErrno == ENOMEM;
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

// The folder stIn holds, for acting on szName in it: its descriptor, or -1 with
// nCode set for a null hold or a name that is not one entry's.
int folderFor(const CHeldFolder &stIn, const QString &szName, int &nCode)
{
    const int fd = heldDescriptor(stIn);
    if (fd < 0) {
        nCode = WinError::NotSupported;
        return -1;
    }
    if (szName.isEmpty() || szName == QLatin1String(".") || szName == QLatin1String("..")
        || szName.contains(QLatin1Char('/'))) {
        nCode = WinError::InvalidName;
        return -1;
    }
    return fd;
}

// szName as the kernel takes it, the bytes LinuxPaths::encode gives. A run
// encodes names for every look and move: a name of ASCII alone, the same bytes
// in every encoding a locale may have, is copied into a buffer this thread
// keeps rather than into a new allocation. The caller's copy shares the buffer
// until its call ends; a call made within another passes a shared buffer over
// for the next free one (writing it would copy it anew).
QByteArray encodedName(const QString &szName)
{
    constexpr int kBuffers = 2; // a move encodes two names at once
    constexpr int kRoom = 256; // a name of more bytes is none a disk takes
    thread_local QByteArray t_buffers[kBuffers];
    QByteArray *const lpBuffers = t_buffers;
    const int nSize = szName.size();
    const QChar *const lpChars = szName.constData();
    for (int k = 0; nSize > 0 && nSize < kRoom && k < kBuffers; ++k) {
        QByteArray &szBuffer = lpBuffers[k];
        if (szBuffer.capacity() == 0)
            szBuffer.reserve(kRoom);
        if (!szBuffer.isDetached())
            continue;
        szBuffer.resize(nSize);
        char *const lpOut = szBuffer.data();
        ushort nUnits = 0; // every unit or-ed: ASCII alone while below 0x80
        for (int i = 0; i < nSize; ++i) {
            const ushort nUnit = lpChars[i].unicode();
            nUnits |= nUnit;
            lpOut[i] = char(nUnit);
        }
        if (nUnits < 0x80)
            return szBuffer;
        break;
    }
    return LinuxPaths::encode(szName);
}

// The folders of a move or copy of szName in stFrom to szNewName in stTo, as
// folderFor gives them, and the target still at its path (targetAtItsPath):
// 0, or the code that stops the act.
int bothFolders(const CHeldFolder &stFrom, const QString &szName, const CHeldFolder &stTo, const QString &szNewName,
                int &fdFrom, int &fdTo)
{
    int nCode = WinError::Success;
    fdFrom = folderFor(stFrom, szName, nCode);
    fdTo = fdFrom < 0 ? -1 : folderFor(stTo, szNewName, nCode);
    return fdTo < 0 ? nCode : targetAtItsPath(stFrom, stTo);
}

// The folder stIn holds, to make szName in or remove it from (folderFor), only
// while its path still leads to it (stillAtItsPath): its descriptor, or -1
// with nCode set.
int folderToActIn(const CHeldFolder &stIn, const QString &szName, int &nCode)
{
    const int fd = folderFor(stIn, szName, nCode);
    if (fd >= 0)
        nCode = stillAtItsPath(stIn);
    return nCode == WinError::Success ? fd : -1;
}

// The path the kernel is given for szName in the folder fd holds, for the path
// calls: through the hold (LinuxPaths::throughDescriptor), never the folder's path.
QString pathThrough(int fd, const QString &szName)
{
    return QString::fromLatin1(LinuxPaths::throughDescriptor(fd)) + QLatin1Char('/') + szName;
}

} // namespace

int CLinuxFileSystem::makeDirIn(int fdParent, const QByteArray &szName, unsigned nMode)
{
    return ::mkdirat(fdParent, szName.constData(), mode_t(nMode));
}

int CLinuxFileSystem::openFolderToMakeIn(const QByteArray &szPath, QByteArray &szName)
{
    return LinuxPaths::openParent(szPath, szName);
}

// How a call making a CHeldFolder reaches, opens and judges its folder: each
// names one, and all go the one way (CLinuxFileSystem::holdBy), so what a hold
// proves is read in one place and carried by it (CHeldFolder::Proof).
struct CHoldRule
{
    CHeldFolder::EmReach reach;
    // Own: only a folder of this user's (or one stThen proves), 183 otherwise.
    CHeldFolder::EmOwner owner;
    // Made: made first, exclusively, and taken only while it is an empty
    // folder of this user's once opened.
    CHeldFolder::EmOrigin origin;
    // Opened so that its entries and attributes can be read (a mark, whether
    // it is empty), else, where it may only be entered, held all the same.
    bool toRead;
};

namespace {

using EmReach = CHeldFolder::EmReach;
using EmOwner = CHeldFolder::EmOwner;
using EmOrigin = CHeldFolder::EmOrigin;

// holdDir: the folder itself, whoever's, to read its mark and remove it.
constexpr CHoldRule kToRemove{EmReach::Itself, EmOwner::NotAsked, EmOrigin::Found, true};
// holdFolder: as the path leads to it (the user's choice may be a link).
constexpr CHoldRule kAsReached{EmReach::ThroughLinks, EmOwner::NotAsked, EmOrigin::Found, false};
// holdFolderIn: the folder itself, whoever's (what a copy reads from).
constexpr CHoldRule kItself{EmReach::Itself, EmOwner::NotAsked, EmOrigin::Found, false};
// holdOwnFolder, holdOwnFolderIn: the folder itself, this user's own.
constexpr CHoldRule kOwn{EmReach::Itself, EmOwner::Own, EmOrigin::Found, false};
// makeHeldDir, makeHeldDirIn: made now, the folder itself, empty and this user's.
constexpr CHoldRule kMade{EmReach::Itself, EmOwner::Own, EmOrigin::Made, true};

// The code of a folder that could not be opened to be held (errno nErrno):
// anything but a folder at its name (a link, where none is followed) is taken.
int unopenedCode(const CHoldRule &stRule, int nErrno)
{
    return nErrno == ENOTDIR || (stRule.reach == EmReach::Itself && nErrno == ELOOP) ? int(WinError::AlreadyExists)
                                                                                     : WinError::fromFailure(nErrno);
}

} // namespace

int CLinuxFileSystem::holdBy(const CHoldRule &stRule, const CHeldFolder *lpIn, const QString &szWhere,
                             CHeldFolder &stHeld, const CEntryId &stThen, int nMode)
{
    stHeld = CHeldFolder();
    const bool blMake = stRule.origin == EmOrigin::Made;
    int nCode = WinError::Success;
    int fdIn = AT_FDCWD;
    QByteArray szName;
    QString szHeldAt;
    if (lpIn) {
        // A folder is made in a held one only while its path still leads to
        // it, as every entry made there is.
        fdIn = blMake ? folderToActIn(*lpIn, szWhere, nCode) : folderFor(*lpIn, szWhere, nCode);
        if (fdIn < 0)
            return nCode;
        szName = LinuxPaths::encode(szWhere);
        szHeldAt = lpIn->pathOf(szWhere);
    } else {
        szHeldAt = QDir::cleanPath(szWhere);
        if (stRule.reach == EmReach::ThroughLinks) {
            // Opened as the path is given: a trailing separator follows a link at its end.
            szName = LinuxPaths::encode(szWhere);
        } else {
            // The folder itself, opened through its parent.
            const QByteArray szPath = LinuxPaths::encode(szHeldAt);
            fdIn = blMake ? openFolderToMakeIn(szPath, szName) : LinuxPaths::openParent(szPath, szName);
            if (fdIn < 0)
                return blMake ? WinError::fromFailure(errno) : unopenedCode(stRule, errno);
        }
    }
    int fd = -1;
    // Made with its bits at once: a folder opened to others for a moment keeps
    // whoever entered it then.
    if (blMake && makeDirIn(fdIn, szName, unsigned(nMode) & 01777U) != 0)
        nCode = WinError::fromErrno(errno);
    else
        fd = openFolder(fdIn, szName, stRule.reach == EmReach::ThroughLinks, stRule.toRead);
    const int nErrno = errno;
    if (fdIn != AT_FDCWD && !lpIn)
        ::close(fdIn);

    CHeldFolder::Proof stProof{CEntryId(), stRule.reach, stRule.owner, stRule.origin};
    if (nCode != WinError::Success) {
        // Not made: nothing was opened.
    } else if (blMake) {
        // No call makes a folder and opens it in one: it is opened by its name right
        // after. Only a folder itself (never a link) of this user's, and empty, is
        // taken for the one made: at worst one this user made again there in the
        // meantime, which a removal while empty loses nothing of. Anything else is
        // someone else's, as though they had made it first.
        const int nOwnEmpty = fd >= 0 ? ownEmptyFolder(fd) : -1;
        const int nLookErrno = fd >= 0 ? errno : nErrno;
        if (nOwnEmpty < 0 && outOfResources(nLookErrno))
            // Made, but the system had no room to open it or look into it: no
            // answer that it is someone else's. The caller hears why.
            nCode = WinError::fromErrno(nLookErrno);
        else if (nOwnEmpty != 1 && (fd >= 0 || nLookErrno == ENOTDIR || nLookErrno == ELOOP))
            nCode = WinError::AlreadyExists;
        // Else made, and held, or made but not to be opened: not held, and no failure.
    } else if (fd < 0) {
        nCode = unopenedCode(stRule, nErrno);
    } else if (stRule.owner == EmOwner::Own) {
        // Looked at through the hold: the folder held is the one judged.
        struct stat stOwn;
        const bool blOwn = ::fstat(fd, &stOwn) == 0 && OwnEntry::isOwn(stOwn, S_IFDIR);
        nCode = blOwn ? int(WinError::Success) : int(WinError::AlreadyExists);
        if (!stThen.isNull()) {
            // Another user's folder only by its numbers: any folder of its kind
            // passes by what it holds, and device and inode alone are soon another's.
            nCode = madeEntryIdOfOpen(fd, stProof.id);
            if (nCode == WinError::Success) {
                const CEntryId::EmVerdict emVerdict =
                    stProof.id.judge(stThen, blOwn ? CEntryId::EmAsk::Entry : CEntryId::EmAsk::Numbers);
                nCode = !blOwn && emVerdict == CEntryId::EmVerdict::Other ? int(WinError::AlreadyExists)
                                                                           : verdictCode(emVerdict);
            }
            stProof.owner = blOwn ? EmOwner::Own : EmOwner::ProvenThen;
        }
    }
    // Its identity read through the hold, once: what a path leads to by now
    // need not be it, and while it is held no other folder bears its numbers.
    if (fd >= 0 && nCode == WinError::Success && stProof.id.isNull())
        nCode = madeEntryIdOfOpen(fd, stProof.id);
    struct stat st;
    if (fd >= 0 && nCode == WinError::Success && ::fstat(fd, &st) != 0)
        nCode = WinError::fromFailure(errno);
    if (fd < 0 || nCode != WinError::Success) {
        if (fd >= 0)
            ::close(fd);
        return nCode;
    }
    // Reached through a link (the user's choice), that link is the path's own
    // while it stays (stillAtItsPath): looked at as the path is kept, for a
    // trailing separator would follow it.
    struct stat stLink;
    const bool blLink = stRule.reach == EmReach::ThroughLinks
        && ::lstat(LinuxPaths::encode(szHeldAt).constData(), &stLink) == 0 && S_ISLNK(stLink.st_mode);
    stHeld = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fd, st, stProof, blLink ? &stLink : nullptr),
                         szHeldAt);
    return WinError::Success;
}

int CLinuxFileSystem::makeHeldDir(const QString &szPath, CHeldFolder &stHeld, CEntryId *lpMade)
{
    const int nCode = holdBy(kMade, nullptr, szPath, stHeld);
    if (lpMade)
        *lpMade = stHeld.id();
    return nCode;
}

int CLinuxFileSystem::holdDir(const QString &szPath, CHeldFolder &stHeld, CEntryId &stId, QByteArray &szMark)
{
    szMark.clear();
    const int nCode = holdBy(kToRemove, nullptr, szPath, stHeld);
    stId = stHeld.id();
    char szValue[kMarkRoom];
    const ssize_t nSize =
        stHeld.isNull() ? -1 : ::fgetxattr(heldDescriptor(stHeld), kMarkName, szValue, sizeof szValue);
    if (nSize > 0)
        szMark = QByteArray(szValue, int(nSize));
    return nCode;
}

int CLinuxFileSystem::holdFolder(const QString &szPath, CHeldFolder &stHeld)
{
    // Anything but a folder there is taken, as for a folder to be made.
    return holdBy(kAsReached, nullptr, szPath, stHeld);
}

int CLinuxFileSystem::holdOwnFolder(const QString &szPath, CHeldFolder &stHeld, const CEntryId &stThen)
{
    return holdBy(kOwn, nullptr, szPath, stHeld, stThen);
}

int CLinuxFileSystem::holdFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld)
{
    return holdBy(kItself, &stIn, szName, stHeld);
}

int CLinuxFileSystem::holdOwnFolderIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld)
{
    return holdBy(kOwn, &stIn, szName, stHeld);
}

// The calls making an entry in a held folder make it by name on the held
// descriptor, as the calls above act, once its path still leads to it.
int CLinuxFileSystem::makeHeldDirIn(const CHeldFolder &stIn, const QString &szName, CHeldFolder &stHeld,
                                    CEntryId *lpMade, int nMode)
{
    const int nCode = holdBy(kMade, &stIn, szName, stHeld, CEntryId(), nMode);
    if (lpMade)
        *lpMade = stHeld.id();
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

// The calls acting inside held folders name the entry on the held descriptor
// itself, through the calls of the *at kind (renameat2, openat, fstatat, statx,
// mkdirat, symlinkat, readlinkat, and EntryAside's linkat and renameat2 of a
// removal), each behind the same seam as its path counterpart. Two go by a path
// through the hold (LinuxPaths::throughDescriptor, the kernel's /proc), for
// what Linux offers no call on a folder's descriptor for: a move the single
// renameat2 cannot make (across disks, a disk without the no-replace rename, a
// name taken by case alone) goes moveFile's ways, which copy, link and clean
// up by paths; and a copy is staged, named and cleaned up by its path
// (CMadeEntry keeps paths). A removal's proof is told the entry set aside by
// such a path too, for it reads the entry's bytes by one (CAsideEntry::path).
int CLinuxFileSystem::moveIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                             const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMoved)
{
    if (lpMoved)
        *lpMoved = CEntryId();
    int fdFrom = -1, fdTo = -1;
    const int nCode = bothFolders(stFrom, szName, stTo, szNewName, fdFrom, fdTo);
    if (nCode != WinError::Success || (fdFrom == fdTo && szName == szNewName))
        return nCode;
    // The common case in one call, straight through both descriptors; a clash,
    // another disk or a disk without it go the path call's ways, through the holds.
    if (renameNoReplaceIn(fdFrom, encodedName(szName), fdTo, encodedName(szNewName)) == 0)
        return movedAsProven(fdFrom, szName, stProven, fdTo, szNewName, lpMoved);
    // By a path through the holds: no call on descriptors makes such a move.
    return moveFile(pathThrough(fdFrom, szName), pathThrough(fdTo, szNewName));
}

int CLinuxFileSystem::movedAsProven(int fdFrom, const QString &szName, const CEntryId &stProven, int fdTo,
                                    const QString &szNewName, CEntryId *lpMoved)
{
    // Proven, then renamed by name: another member of a shared folder may have
    // put an entry of theirs under that name in between. What moved is looked
    // at where it went, through the hold, a link not followed; judged as the
    // proof was, so that a disk that numbers a renamed entry anew (FAT through
    // FUSE) tells nothing by its numbers.
    CEntryId idMoved;
    if (stProven.isNull() || entryIdAt(fdTo, encodedName(szNewName), idMoved) != WinError::Success)
        return WinError::Success;
    if (idMoved.judge(stProven, CEntryId::EmAsk::Entry) != CEntryId::EmVerdict::Other) {
        // The caller records what moved as this look read it: a look of its
        // own, later, could read an entry put under the name since.
        if (lpMoved)
            *lpMoved = idMoved;
        return WinError::Success;
    }
    // Put back as it was, replacing nothing: where its name was taken again
    // meanwhile, it stays under the new one, the row failed all the same.
    renameNoReplaceIn(fdTo, encodedName(szNewName), fdFrom, encodedName(szName));
    return WinError::EntryReplaced;
}

int CLinuxFileSystem::copyFileIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                                 const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade)
{
    int fdFrom = -1, fdTo = -1;
    int nCode = bothFolders(stFrom, szName, stTo, szNewName, fdFrom, fdTo);
    // Opened by name in the held folder, once, and judged the entry proven
    // before a byte is read: every byte copied is read through that descriptor.
    const int fdIn = nCode != WinError::Success ? -1 : openProvenAt(fdFrom, encodedName(szName), stProven, nCode);
    if (fdIn < 0)
        return nCode;
    struct stat stOpened;
    CMadeEntry stCopy;
    // The copy is still staged, named and cleaned up by its path through the
    // held target folder (CMadeEntry keeps paths), which the kernel resolves
    // through the hold.
    nCode = ::fstat(fdIn, &stOpened) != 0
        ? WinError::fromFailure(errno)
        : copyOpened(fdIn, stOpened, QByteArray(), LinuxPaths::throughDescriptor(fdTo, LinuxPaths::encode(szNewName)),
                     stCopy, lpMade, EmKeep::Basics);
    ::close(fdIn);
    return copiedCode(nCode, lpMade);
}

int CLinuxFileSystem::entryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId)
{
    stId = CEntryId();
    int nCode = WinError::Success;
    const int fd = folderFor(stIn, szName, nCode);
    return fd < 0 ? nCode : entryIdAt(fd, encodedName(szName), stId);
}

int CLinuxFileSystem::madeEntryIdIn(const CHeldFolder &stIn, const QString &szName, CEntryId &stId)
{
    stId = CEntryId();
    int nCode = WinError::Success;
    const int fd = folderFor(stIn, szName, nCode);
    return fd < 0 ? nCode : madeEntryIdAt(fd, encodedName(szName), stId);
}

int CLinuxFileSystem::entryStatusIn(const CHeldFolder &stIn, const QString &szName, CEntryStatus &stStatus)
{
    stStatus = CEntryStatus();
    int nCode = WinError::Success;
    const int fd = folderFor(stIn, szName, nCode);
    return fd < 0 ? nCode : entryStatusAt(fd, encodedName(szName), stStatus);
}

int CLinuxFileSystem::heldFolderId(const CHeldFolder &stHeld, CEntryId &stId)
{
    stId = CEntryId();
    const int fd = heldDescriptor(stHeld);
    return fd < 0 ? int(WinError::NotSupported) : madeEntryIdOfOpen(fd, stId);
}

int CLinuxFileSystem::heldFolderPlace(const CHeldFolder &stHeld, int &nMode, CEntryId &stParent,
                                      CHeldFolder *lpAbove)
{
    nMode = -1;
    stParent = CEntryId();
    if (lpAbove)
        *lpAbove = CHeldFolder();
    const int fd = heldDescriptor(stHeld);
    if (fd < 0)
        return WinError::NotSupported;
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return WinError::fromFailure(errno);
    // The folder holding it wherever the held one is now: a path may lead elsewhere.
    const int fdParent = openFolder(fd, QByteArrayLiteral(".."), false, false);
    if (fdParent < 0)
        return WinError::fromFailure(errno);
    int nCode = madeEntryIdOfOpen(fdParent, stParent);
    if (nCode == WinError::Success)
        nMode = int(st.st_mode & 07777);
    struct stat stAbove;
    if (nCode == WinError::Success && lpAbove && ::fstat(fdParent, &stAbove) != 0)
        nCode = WinError::fromFailure(errno);
    if (nCode == WinError::Success && lpAbove) {
        // Held as it was reached, through the hold and never a link, and
        // proven by the identity just read through it.
        const CHeldFolder::Proof stProof{stParent, EmReach::Itself, EmOwner::NotAsked, EmOrigin::Found};
        *lpAbove = CHeldFolder(std::make_shared<const CLinuxFolderHold>(fdParent, stAbove, stProof, nullptr),
                               FolderPath::parentOf(stHeld.path()));
    } else {
        ::close(fdParent);
    }
    return nCode;
}

int CLinuxFileSystem::removeIfProvenIn(const CHeldFolder &stIn, const QString &szName, const QString &szTag,
                                       const AsideProof &fnProve, QString *lpLeftAt, bool *lpTaken)
{
    int nCode = WinError::Success;
    const int fd = folderToActIn(stIn, szName, nCode);
    if (fd < 0)
        return nCode;
    QByteArray szLeft;
    // The proof is told the entry set aside by a path through the hold.
    nCode = EntryAside::removeIfProven(fd, LinuxPaths::encode(szName), LinuxPaths::encode(szTag),
                                       asideProof(pathThrough(fd, QString()), fnProve), &szLeft, nameCalls(), lpTaken);
    // Said as the folder's path: where the user finds it.
    if (lpLeftAt)
        *lpLeftAt = szLeft.isEmpty() ? QString() : stIn.pathOf(QFile::decodeName(szLeft));
    return nCode;
}

int CLinuxFileSystem::openFileIn(const CHeldFolder &stIn, const QString &szName, std::unique_ptr<IOpenedFile> &lpFile)
{
    lpFile.reset();
    int nCode = WinError::Success;
    const int fd = folderFor(stIn, szName, nCode);
    return fd < 0 ? nCode : openFileAt(fd, encodedName(szName), lpFile);
}

int CLinuxFileSystem::sameContentsIn(const CHeldFolder &stIn, const QString &szName, const QString &szOther,
                                     bool &blSame, const std::function<bool()> &fnKeepGoing)
{
    blSame = false;
    int nCode = WinError::Success;
    const int fd = folderFor(stIn, szName, nCode);
    return fd < 0 ? nCode : sameContentsAt(fd, encodedName(szName), szOther, blSame, fnKeepGoing);
}

int CLinuxFileSystem::listHeldDir(const CHeldFolder &stHeld, QList<CDirEntry> &stEntries)
{
    stEntries.clear();
    const int fdHeld = heldDescriptor(stHeld);
    if (fdHeld < 0)
        return WinError::NotSupported;
    // A descriptor of its own: the listing moves its offset and closes it.
    const int fd = ::openat(fdHeld, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return fd < 0 ? WinError::fromFailure(errno) : listOpenFolder(fd, stEntries);
}

int CLinuxFileSystem::createNewFileIn(const CHeldFolder &stIn, const QString &szName, CEntryId *lpMade)
{
    if (lpMade)
        *lpMade = CEntryId();
    int nCode = WinError::Success;
    const int fd = folderToActIn(stIn, szName, nCode);
    return fd < 0 ? nCode : madeNewFile(openNewIn(fd, LinuxPaths::encode(szName), O_WRONLY), lpMade);
}

int CLinuxFileSystem::createHeldFileIn(const CHeldFolder &stIn, const QString &szName,
                                       std::unique_ptr<IHeldFile> &lpHeld)
{
    lpHeld.reset();
    int nCode = WinError::Success;
    const int fd = folderToActIn(stIn, szName, nCode);
    return fd < 0 ? nCode : madeHeldFile(openNewIn(fd, LinuxPaths::encode(szName), O_RDWR), lpHeld);
}

int CLinuxFileSystem::copyLinkIn(const CHeldFolder &stFrom, const QString &szName, const CEntryId &stProven,
                                 const CHeldFolder &stTo, const QString &szNewName, CEntryId *lpMade)
{
    if (lpMade)
        *lpMade = CEntryId();
    int fdFrom = -1, fdTo = -1;
    int nCode = bothFolders(stFrom, szName, stTo, szNewName, fdFrom, fdTo);
    // The target text of the very link listed, read through the descriptor
    // judged: another link or a file put under its name meanwhile is not copied.
    QByteArray szTarget;
    if (nCode == WinError::Success)
        nCode = readProvenLinkAt(fdFrom, encodedName(szName), stProven, szTarget);
    return nCode != WinError::Success ? nCode : makeLinkAt(szTarget, fdTo, encodedName(szNewName), lpMade);
}
