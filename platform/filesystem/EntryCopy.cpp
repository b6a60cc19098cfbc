// CLinuxFileSystem: copies (the data, and for a move what mv keeps besides it:
// owner, mode, times, extended attributes, access list) and the move to another
// file system.
#include "CLinuxFileSystem.h"

#include "BytesDigest.h"
#include "CMadeEntry.h"
#include "ContentCompare.h"
#include "EntryIdentity.h"

#include <acl/libacl.h>
#include <attr/error_context.h>
#include <attr/libattr.h>
#include <climits>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace LinuxPaths;
using namespace EntryIdentity;

namespace {

// How often a link rewritten while it is read is read again.
constexpr int kLinkReadTries = 8;

// Copies the bytes of one open file into another, adding them to lpDigester
// when given; false with errno set on failure.
bool copyData(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester)
{
    // The kernel's own copy never shows the bytes here: only where no digest is taken.
    bool blKernelCopy = lpDigester == nullptr;
    for (;;) {
        if (blKernelCopy) {
            const ssize_t n = ::copy_file_range(fdIn, nullptr, fdOut, nullptr, 1 << 30, 0);
            if (n > 0)
                continue;
            if (n == 0)
                return true;
            if (errno == EINTR)
                continue;
            // Not offered for this pair of files: copy through a buffer from here.
            if (errno != EXDEV && errno != EINVAL && !WinError::isNotOffered(errno))
                return false;
            blKernelCopy = false;
        }
        char stBuffer[1 << 16];
        const ssize_t nRead = ::read(fdIn, stBuffer, sizeof stBuffer);
        if (nRead == 0)
            return true;
        if (nRead < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (!writeAll(fdOut, QByteArray::fromRawData(stBuffer, int(nRead))))
            return false;
        if (lpDigester)
            lpDigester->add(stBuffer, nRead);
    }
}

// Fresh names tried for a copy written under a name of its own.
constexpr int kStageTries = 8;

// What marks the name a copy is written under where it cannot be unnamed.
constexpr char kStageMark[] = "~velmo-partial-";

// Where a file system makes no unnamed files (O_TMPFILE): FAT, exFAT, FUSE and
// network file systems, and kernels that do not know the flag. Or where it makes
// no more of them than of named files: xfs refuses them with ENOSPC after some
// tens of thousands in one folder while named files still go, and a disk truly
// full refuses the named file the same way.
bool isUnnamedRefused(int nErrno)
{
    return nErrno == EOPNOTSUPP || nErrno == EISDIR || nErrno == EINVAL || nErrno == ENOSYS || nErrno == ENOSPC;
}

// Whether fd, opened with O_PATH, is a link to szTarget.
bool isLinkTo(int fd, const QByteArray &szTarget)
{
    QByteArray szRead(szTarget.size() + 1, '\0');
    return ::readlinkat(fd, "", szRead.data(), size_t(szRead.size())) == qint64(szTarget.size())
        && szRead.startsWith(szTarget);
}

// A failure to keep an extended attribute or access list that loses nothing the
// move could keep: the target takes none, or not from this user (as the owner).
bool isNotKept(int nErrno)
{
    return WinError::isNotOffered(nErrno) || nErrno == EACCES;
}

// Collects the first failure the attribute and access-list copies report that
// is more than isNotKept.
struct CKeepFailure : error_context
{
    int nErrno = 0;

    CKeepFailure() : error_context{&CKeepFailure::note, nullptr, nullptr} {}
    static void note(error_context *lpContext, const char *, ...)
    {
        auto *lpThis = static_cast<CKeepFailure *>(lpContext);
        if (lpThis->nErrno == 0 && !isNotKept(errno))
            lpThis->nErrno = errno;
    }
    // After a copy that returned nResult: true, or false with errno set.
    bool passed(int nResult)
    {
        if (nResult != 0 && nErrno == 0 && errno != 0 && !isNotKept(errno))
            nErrno = errno;
        errno = nErrno;
        return nErrno == 0;
    }
};

// What a move keeps besides data, owner, mode and times, as mv keeps it: the
// extended attributes and the access list, after the owner and mode (a change of
// owner drops some attributes). True, or false with errno set.
bool keepAttributes(const Path &szSrc, int fdIn, const Path &szDst, int fdOut)
{
    CKeepFailure stFailure;
    if (!stFailure.passed(attr_copy_fd(szSrc.constData(), fdIn, szDst.constData(), fdOut, nullptr, &stFailure)))
        return false;
    return stFailure.passed(perm_copy_fd(szSrc.constData(), fdIn, szDst.constData(), fdOut, &stFailure));
}

// What a move keeps of a link (stSrc its look) besides its target, as mv keeps
// it: owner, extended attributes and times; fdMade holds the new link (O_PATH).
// A link has no mode nor access list and cannot be opened for writing. True, or
// false with errno set.
bool keepLinkAttributes(const Path &szSrc, const struct stat &stSrc, const Path &szDst, int fdMade)
{
    if (::fchownat(fdMade, "", stSrc.st_uid, stSrc.st_gid, AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW) != 0)
        errno = 0;
    CKeepFailure stFailure;
    if (!stFailure.passed(attr_copy_file(szSrc.constData(), szDst.constData(), nullptr, &stFailure)))
        return false;
    const struct timespec stTimes[2] = {stSrc.st_atim, stSrc.st_mtim};
    // Kernels before 5.8 take no empty path here: the path, a link not followed.
    if (::utimensat(fdMade, "", stTimes, AT_EMPTY_PATH) == 0)
        return true;
    if (errno == EINVAL && ::utimensat(AT_FDCWD, szDst.constData(), stTimes, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    return isNotKept(errno);
}

// Whether the entry szAside of fdDir (stx a look at it) holds the bytes of the
// copy stMade holds.
bool sameAsCopy(int fdDir, const QByteArray &szAside, const struct statx &stx, const CMadeEntry &stMade)
{
    const int fdSource = ::openat(fdDir, szAside.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    const int fdCopy = stMade.openForReading();
    bool blSame = false;
    if (fdSource >= 0 && fdCopy >= 0 && isOpenOn(fdSource, stx)
        && ContentCompare::sameBytes(fdSource, fdCopy, blSame, {}) != WinError::Success)
        blSame = false;
    if (fdSource >= 0)
        ::close(fdSource);
    if (fdCopy >= 0)
        ::close(fdCopy);
    return blSame;
}

} // namespace

bool CLinuxFileSystem::lookAgain(const QByteArray &szPath, const struct stat &stLook, CEntryId &stId) const
{
    struct statx stx;
    struct stat stAfter;
    if (::statx(AT_FDCWD, szPath.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, madeIdMask(), &stx) != 0
        || ::lstat(szPath.constData(), &stAfter) != 0 || !sameLook(stAfter, stLook))
        return false;
    stId = keptIdentity(madeIdOf(stx, -1));
    return true;
}

bool CLinuxFileSystem::copyBytes(int fdIn, int fdOut, BytesDigest::CDigester *lpDigester)
{
    return copyData(fdIn, fdOut, lpDigester);
}

bool CLinuxFileSystem::stampsWillProve(int fdOut) const
{
    CEntryId stFresh;
    return madeEntryIdOfOpen(fdOut, stFresh) == WinError::Success && stFresh.provesUnchanged();
}

int CLinuxFileSystem::changeModeOfOpen(int fd, unsigned nMode)
{
    return ::fchmod(fd, mode_t(nMode));
}

int CLinuxFileSystem::openUnnamed(int fdDir)
{
    return ::openat(fdDir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
}

int CLinuxFileSystem::openCopyTarget(int fdDir, const Path &szDst, const QByteArray &szName, CMadeEntry &stCopy,
                                     Path &szStage)
{
    szStage.clear();
    int fd = openUnnamed(fdDir);
    if (fd >= 0) {
        // No name yet: nothing to find, and nothing to remove, until it is whole.
        stCopy.hold(Path(), fd);
        return fd;
    }
    if (!isUnnamedRefused(errno))
        return -1;
    const Path szFolder = szDst.left(szDst.size() - szName.size());
    // A name of the program's own: the target's name kept visible, marked as not
    // finished (its extension no longer the file's), within the folder's own limit
    // (a name that fits there must not fail for the mark it is staged with), and
    // shorter again where the file system keeps fewer bytes than it tells.
    int nRoom = EntryAside::nameRoom(fdDir);
    for (int nTry = 0; nTry < kStageTries; ++nTry) {
        const QByteArray szTry = EntryAside::asideName(szName, kStageMark, nRoom);
        fd = ::openat(fdDir, szTry.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            szStage = szFolder + szTry;
            stCopy.hold(szStage, fd);
            return fd;
        }
        if (errno == ENAMETOOLONG)
            nRoom /= 2;
        else if (errno != EEXIST)
            return -1;
    }
    return -1;
}

int CLinuxFileSystem::nameCopy(int fdDir, const Path &szDst, const QByteArray &szName, int fdOut,
                               const Path &szStage)
{
    int nCode = WinError::Success;
    if (szStage.isEmpty()) {
        // The descriptor's own link names it; where /proc is not there, the
        // descriptor itself does (which takes the right to reach files by it).
        const QByteArray szOwn = LinuxPaths::throughDescriptor(fdOut);
        if (::linkat(AT_FDCWD, szOwn.constData(), fdDir, szName.constData(), AT_SYMLINK_FOLLOW) != 0
            && (errno != ENOENT || ::linkat(fdOut, "", fdDir, szName.constData(), AT_EMPTY_PATH) != 0))
            nCode = lastCode();
    } else if (renameNoReplace(szStage, szDst) != 0) {
        nCode = EntryAside::isNoReplaceMissing(errno) ? moveWithoutNoReplace(szStage, szDst) : lastCode();
    }
    // The name was free when the copy began: another took it meanwhile.
    return nCode == WinError::AlreadyExists || nCode == WinError::FileExists ? int(WinError::TargetReplaced) : nCode;
}

int CLinuxFileSystem::copyRegular(const Path &szSrc, const Path &szDst, CMadeEntry &stCopy, CEntryId *lpMade,
                                  EmKeep emKeep)
{
    struct stat stSrc;
    if (::stat(szSrc.constData(), &stSrc) != 0)
        return lastCode();
    if (!S_ISREG(stSrc.st_mode))
        return WinError::NotRegularFile;
    const int fdIn = ::open(szSrc.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fdIn < 0)
        return lastCode();
    struct stat stOpened;
    int nCode = WinError::Success;
    if (::fstat(fdIn, &stOpened) != 0)
        nCode = lastCode();
    else if (!S_ISREG(stOpened.st_mode) || !sameEntry(stOpened, stSrc))
        nCode = WinError::SourceChanged; // another entry opened than the one looked at
    if (nCode == WinError::Success)
        nCode = copyOpened(fdIn, stOpened, szSrc, szDst, stCopy, lpMade, emKeep);
    ::close(fdIn);
    return nCode;
}

int CLinuxFileSystem::copyOpened(int fdIn, const struct stat &stOpened, const Path &szSrc, const Path &szDst,
                                 CMadeEntry &stCopy, CEntryId *lpMade, EmKeep emKeep)
{
    // A name already taken fails before anything is copied; it is taken only
    // once the copy is whole, by a step that replaces nothing.
    struct stat stTaken;
    if (::lstat(szDst.constData(), &stTaken) == 0)
        return WinError::AlreadyExists;
    QByteArray szName;
    Path szStage;
    const int fdDir = openFolderToMakeIn(szDst, szName);
    // Owner-only until the copy is complete, so nobody reads a partial file.
    const int fdOut = fdDir < 0 ? -1 : openCopyTarget(fdDir, szDst, szName, stCopy, szStage);
    if (fdOut < 0) {
        const int nCode = lastCode();
        if (fdDir >= 0)
            ::close(fdDir);
        return nCode;
    }
    const struct timespec stTimes[2] = {stOpened.st_atim, stOpened.st_mtim};
    // What the run made is known later by its stamps where they tell every change
    // (as those of the file just opened show); elsewhere by the bytes written, so
    // that neither an edit of its source nor a file of the user's put under its
    // name within the stamps' tick is taken for it.
    std::unique_ptr<BytesDigest::CDigester> lpDigester;
    if (lpMade && !stampsWillProve(fdOut))
        lpDigester = std::make_unique<BytesDigest::CDigester>();
    bool blOk = copyBytes(fdIn, fdOut, lpDigester.get());
    if (blOk) {
        // Ownership can only be kept with the right to change it; that is no failure.
        if (::fchown(fdOut, stOpened.st_uid, stOpened.st_gid) != 0)
            errno = 0;
        // A mode the target cannot keep is no failure: the file system stores
        // modes of its own (FAT, exFAT), or offers no change of mode at all (FUSE
        // mounts of FAT volumes, phones and cameras answer "not implemented").
        if (changeModeOfOpen(fdOut, stOpened.st_mode & 07777) != 0 && !WinError::isNotOffered(errno))
            blOk = false;
        blOk = blOk && (emKeep == EmKeep::Basics || keepAttributes(szSrc, fdIn, szDst, fdOut));
        blOk = blOk && ::futimens(fdOut, stTimes) == 0;
        blOk = blOk && closeDuplicate(fdOut);
    }
    int nCode = blOk ? int(WinError::Success) : lastCode();
    if (blOk)
        nCode = nameCopy(fdDir, szDst, szName, fdOut, szStage);
    ::close(fdDir);
    if (blOk && nCode == WinError::Success) {
        stCopy.nameAgain(szDst);
        // Read from the copy still open, after the last change made to it here
        // (its naming moved its change time): nobody else's entry can be taken for it.
        if (lpMade && !madeIdOfOpen(fdOut, *lpMade)) {
            nCode = lastCode();
            blOk = false;
        } else if (lpMade && lpDigester) {
            lpMade->bytes = lpDigester->digest();
        }
    }
    // Whoever removed the copy meanwhile and put an entry of their own in its
    // place keeps it: the copy is done only while its path leads to it.
    if (blOk && nCode == WinError::Success)
        return stCopy.isAt() ? int(WinError::Success) : int(WinError::TargetReplaced);
    // Under a name it goes only while that leads to it; unnamed (no path to
    // lead to it), with its descriptor.
    stCopy.removeIfAt(nameCalls());
    stCopy.close();
    return nCode;
}

int CLinuxFileSystem::readWholeLink(int fdDir, const QByteArray &szName, QByteArray &szTarget, struct stat &stLink)
{
    for (int nTry = 0; nTry < kLinkReadTries; ++nTry) {
        if (nTry > 0 && ::fstatat(fdDir, szName.constData(), &stLink, AT_SYMLINK_NOFOLLOW) != 0)
            return lastCode();
        if (!S_ISLNK(stLink.st_mode))
            return WinError::SourceChanged;
        // Some file systems give links no size; their targets still end within a path.
        const qint64 nSize = stLink.st_size > 0 ? qint64(stLink.st_size) : qint64(PATH_MAX);
        szTarget.resize(int(nSize) + 1);
        const qint64 nRead = readLinkInto(fdDir, szName, szTarget.data(), nSize + 1);
        if (nRead < 0)
            return lastCode();
        // Whole (the byte beyond the size stayed free), and of the link looked at:
        // a link is never rewritten in place, so the same entry with the same change
        // time still holds the target read.
        struct stat stAfter;
        if (nRead <= nSize && ::fstatat(fdDir, szName.constData(), &stAfter, AT_SYMLINK_NOFOLLOW) == 0
            && sameLook(stAfter, stLink)
            && (stLink.st_size <= 0 || nRead == qint64(stLink.st_size))) {
            szTarget.truncate(int(nRead));
            return WinError::Success;
        }
    }
    // Rewritten on every read: nothing that is not the link itself is copied.
    return WinError::LinkRewritten;
}

int CLinuxFileSystem::makeSymlink(const QByteArray &szTarget, const QByteArray &szPath)
{
    return ::symlink(szTarget.constData(), szPath.constData());
}

qint64 CLinuxFileSystem::readLinkInto(int fdDir, const QByteArray &szName, char *lpBuffer, qint64 nSize)
{
    return qint64(::readlinkat(fdDir, szName.constData(), lpBuffer, size_t(nSize)));
}

int CLinuxFileSystem::copyLink(const QByteArray &szSrc, struct stat &stLink, const QByteArray &szDst,
                               CMadeEntry &stMade)
{
    QByteArray szTarget;
    const int nCode = readWholeLink(AT_FDCWD, szSrc, szTarget, stLink);
    if (nCode != WinError::Success)
        return nCode;
    if (makeSymlink(szTarget, szDst) != 0)
        return lastCode();
    // Held at once; what is held is the link made only while it is a link to
    // the target written (another put in its place would have another). Its
    // extended attributes go by the path, so only while the path leads to it.
    const int fd = ::open(szDst.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lastCode();
    stMade.hold(szDst, fd);
    if (!isLinkTo(fd, szTarget) || !stMade.isAt()) {
        stMade.close();
        return WinError::TargetReplaced;
    }
    if (keepLinkAttributes(szSrc, stLink, szDst, fd))
        return WinError::Success;
    const int nFailed = lastCode();
    stMade.removeIfAt(nameCalls());
    return nFailed;
}

int CLinuxFileSystem::copyLookedAt(const QByteArray &szSrc, const struct stat &stLook, const QByteArray &szDst,
                                   CMadeEntry &stMade)
{
    // Through the folder it is in (a held folder's path through its descriptor
    // leads to that folder itself), a link there never followed: whatever was
    // put under the name since the look is refused before a byte is read, so
    // nothing a link put there leads to is ever read.
    QByteArray szName;
    const int fdDir = openParent(szSrc, szName);
    if (fdDir < 0)
        return lastCode();
    int nCode = WinError::Success;
    const int fdIn = openProvenAt(fdDir, szName, CEntryId(), nCode);
    ::close(fdDir);
    if (fdIn < 0)
        return nCode == WinError::NotRegularFile ? int(WinError::SourceChanged) : nCode;
    struct stat stOpened;
    if (::fstat(fdIn, &stOpened) != 0)
        nCode = lastCode();
    else if (!sameLook(stOpened, stLook))
        nCode = WinError::SourceChanged;
    else
        nCode = copyOpened(fdIn, stOpened, szSrc, szDst, stMade, nullptr, EmKeep::AsMoved);
    ::close(fdIn);
    return nCode;
}

// Moves to another file system: a file or link is recreated without replacing
// anything, then its source is removed (or the copy, when the source stays).
int CLinuxFileSystem::moveAcrossDevices(const QByteArray &szSrc, const QByteArray &szDst)
{
    struct stat st;
    if (::lstat(szSrc.constData(), &st) != 0)
        return lastCode();
    // What the source's removal is proven against: whether its stamps can tell a
    // write from here on is read now, before its bytes are.
    CEntryId stLook;
    if (!lookAgain(szSrc, st, stLook))
        return WinError::SourceChanged;
    CMadeEntry stMade;
    int nCode = WinError::Success;
    if (S_ISDIR(st.st_mode))
        return WinError::NotSameDevice;
    if (S_ISLNK(st.st_mode))
        nCode = copyLink(szSrc, st, szDst, stMade);
    else if (S_ISREG(st.st_mode))
        nCode = copyLookedAt(szSrc, st, szDst, stMade);
    else
        return WinError::NotRegularFile;
    if (nCode != WinError::Success)
        return nCode;
    // Written, rewritten or replaced since it was read: the copy is not what
    // would be deleted, so the source stays and the copy goes. A link is the
    // one read whole (st, then).
    struct stat stNow;
    if ((S_ISLNK(st.st_mode) && !lookAgain(szSrc, st, stLook)) || ::lstat(szSrc.constData(), &stNow) != 0
        || !sameLook(stNow, st)) {
        stMade.removeIfAt(nameCalls());
        return WinError::SourceChanged;
    }
    // Another entry in the copy's place: the source is all that is left of the
    // file, so it stays, and so does theirs.
    if (!stMade.isAt())
        return WinError::TargetReplaced;
    return removeMovedSource(szSrc, stLook, stMade);
}

int CLinuxFileSystem::renameInFolder(int fdDir, const QByteArray &szName, const QByteArray &szAside)
{
    return EntryAside::renameNoReplace(fdDir, szName, szAside);
}

// A look then an unlink by name would take whatever was put under the name
// between the two: the source goes only once set aside (EntryAside) and proven
// there to be the entry copied, unwritten since. Its size and last-write time
// prove that only where its stamps tell a later change (stLook.stampsFine);
// elsewhere (whole-second and two-second clocks) its bytes are compared with
// the copy's. Anything else goes back under its name, and the copy goes.
int CLinuxFileSystem::removeMovedSource(const QByteArray &szSrc, const CEntryId &stLook, CMadeEntry &stMade)
{
    QByteArray szLeft;
    bool blTaken = false;
    const int nCode = removeAside(
        szSrc, "~velmo-moved-",
        [&](int fdDir, const QByteArray &szAside, const struct statx &stx) {
            // Unproven (a disk that stamps a renamed entry anew): its bytes decide.
            const CEntryId::EmVerdict emVerdict =
                keptIdentity(madeIdOf(stx, -1)).judge(stLook, CEntryId::EmAsk::Renamed);
            const bool blUnproven = emVerdict == CEntryId::EmVerdict::Unproven;
            if ((emVerdict != CEntryId::EmVerdict::Same && !blUnproven) || (blUnproven && S_ISLNK(stx.stx_mode)))
                return int(WinError::SourceChanged);
            // A link is never rewritten in place: the same one holds the target copied.
            if (!blUnproven && (stLook.stampsFine || S_ISLNK(stx.stx_mode)))
                return int(WinError::Success);
            return sameAsCopy(fdDir, szAside, stx, stMade) ? int(WinError::Success) : int(WinError::SourceChanged);
        },
        &szLeft, &blTaken);
    // Where the source stays aside, so does the copy: nothing of the file's goes.
    if (nCode == WinError::Success)
        return nCode;
    if (!szLeft.isEmpty())
        return sourceLeftCode(blTaken);
    stMade.removeIfAt(nameCalls());
    return nCode;
}
