#include "EntryAside.h"

#include "EntryIdentity.h"
#include "LinuxPaths.h"
#include "WinError.h"

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How many fresh names an entry is tried under before the set-aside gives up.
constexpr int kAsideTries = 8;

// Renames szName aside to a fresh name of szTag's in fdDir: 0 with szAside set,
// or -1 with errno set. Nothing of its own stays behind when it fails.
int setAside(int fdDir, const QByteArray &szName, const QByteArray &szTag, const EntryAside::CCalls &stCalls,
             QByteArray &szAside)
{
    int nRoom = EntryAside::nameRoom(fdDir);
    for (int nTry = 0; nTry < kAsideTries; ++nTry) {
        szAside = EntryAside::asideName(szName, szTag, nRoom);
        if (stCalls.noReplace(fdDir, szName, szAside) == 0)
            return 0;
        if (errno == ENAMETOOLONG) {
            nRoom /= 2;
            continue;
        }
        if (errno == EEXIST)
            continue;
        if (!EntryAside::isNoReplaceMissing(errno))
            return -1;
        // No rename that refuses a taken name: a plain one to a name found free,
        // random and in no one's use, replaces nothing anyone uses.
        if (EntryAside::renameIfFree(fdDir, szName, fdDir, szAside, stCalls.plain) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        if (errno != ENAMETOOLONG)
            return -1;
        nRoom /= 2;
    }
    errno = EEXIST;
    return -1;
}

// Puts the entry at szAside back under szName, never over an entry found there,
// the way a move names its target on this disk: 0, or -1 with errno set (EEXIST
// where another entry has the name).
int putBack(int fdDir, const QByteArray &szAside, const QByteArray &szName, bool blFolder,
            const EntryAside::CCalls &stCalls)
{
    if (stCalls.noReplace(fdDir, szAside, szName) == 0)
        return 0;
    if (!EntryAside::isNoReplaceMissing(errno))
        return -1;
    // A hard link refuses a taken name as well; the aside name is the run's own.
    if (!blFolder) {
        if (stCalls.link(fdDir, szAside, szName) == 0) {
            ::unlinkat(fdDir, szAside.constData(), 0);
            return 0;
        }
        if (!WinError::isNotOffered(errno))
            return -1;
    }
    return EntryAside::renameIfFree(fdDir, szAside, fdDir, szName, stCalls.plain);
}

// Whether szName of fdDir is a folder holding entries (a link not followed).
// Such a folder cannot go, and is not set aside for nothing: its way back, a
// rename, replaces nothing only where the file system offers the no-replace one.
bool holdsEntries(int fdDir, const QByteArray &szName)
{
    const int fd = ::openat(fdDir, szName.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool blHolds = LinuxPaths::folderHoldsEntries(fd) == 1;
    ::close(fd);
    return blHolds;
}

} // namespace

namespace EntryAside {

bool isNoReplaceMissing(int nErrno)
{
    return nErrno == EINVAL || nErrno == ENOSYS;
}

int renameNoReplace(int fdDir, const QByteArray &szFrom, const QByteArray &szTo)
{
    return ::renameat2(fdDir, szFrom.constData(), fdDir, szTo.constData(), RENAME_NOREPLACE);
}

int linkInFolder(int fdDir, const QByteArray &szFrom, const QByteArray &szTo)
{
    return ::linkat(fdDir, szFrom.constData(), fdDir, szTo.constData(), 0);
}

int plainRename(int fdFromDir, const QByteArray &szFrom, int fdToDir, const QByteArray &szTo)
{
    return ::renameat(fdFromDir, szFrom.constData(), fdToDir, szTo.constData());
}

int renameIfFree(int fdFromDir, const QByteArray &szFrom, int fdToDir, const QByteArray &szTo,
                 const PlainRename &fnPlain)
{
    // Nothing between the look and the rename: the window stays as short as the
    // two calls.
    struct stat st;
    if (::fstatat(fdToDir, szTo.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (errno != ENOENT)
        return -1;
    return fnPlain(fdFromDir, szFrom, fdToDir, szTo);
}

int nameRoom(int fdDir)
{
    // Larger figures are FAT's and exFAT's 255 UTF-16 units told in bytes: 255
    // bytes never hold more units than that.
    const long nMax = ::fpathconf(fdDir, _PC_NAME_MAX);
    return nMax > 0 && nMax < NAME_MAX ? int(nMax) : int(NAME_MAX);
}

Prove heldBy(int fdHeld, int nOtherwise)
{
    return [fdHeld, nOtherwise](int, const QByteArray &, const struct statx &stx) {
        return EntryIdentity::isOpenOn(fdHeld, stx) ? int(WinError::Success) : nOtherwise;
    };
}

QByteArray asideName(const QByteArray &szName, const QByteArray &szTag, int nRoom)
{
    const QByteArray szEnding = szTag + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    int nKeep = qMax(0, qMin(szName.size(), nRoom - szEnding.size()));
    // Cut before a character's first byte, never inside it (UTF-8 continuation bytes are 10xxxxxx).
    if (nKeep < szName.size())
        while (nKeep > 0 && (uchar(szName.at(nKeep)) & 0xC0) == 0x80)
            --nKeep;
    return szName.left(nKeep) + szEnding;
}

int removeIfProven(int fdDir, const QByteArray &szName, const QByteArray &szTag, const Prove &fnProve,
                   QByteArray *lpLeftAt, const CCalls &stCalls, bool *lpTaken)
{
    if (lpLeftAt)
        lpLeftAt->clear();
    if (lpTaken)
        *lpTaken = false;
    if (holdsEntries(fdDir, szName))
        return WinError::fromErrno(ENOTEMPTY);
    QByteArray szAside;
    if (setAside(fdDir, szName, szTag, stCalls, szAside) != 0)
        return WinError::fromFailure(errno);
    struct statx stx;
    if (::statx(fdDir, szAside.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, EntryIdentity::madeIdMask(),
                &stx) != 0)
        // Gone from under the fresh name: nothing of it is left to put back.
        return WinError::fromFailure(errno);
    const bool blFolder = S_ISDIR(stx.stx_mode);
    int nCode = fnProve(fdDir, szAside, stx);
    // A folder goes only while empty: nothing anyone put in it goes with it.
    if (nCode == WinError::Success && ::unlinkat(fdDir, szAside.constData(), blFolder ? AT_REMOVEDIR : 0) == 0)
        return WinError::Success;
    if (nCode == WinError::Success)
        nCode = WinError::fromFailure(errno);
    if (putBack(fdDir, szAside, szName, blFolder, stCalls) == 0)
        return nCode;
    if (lpTaken)
        *lpTaken = errno == EEXIST;
    if (lpLeftAt)
        *lpLeftAt = szAside;
    return nCode;
}

} // namespace EntryAside
