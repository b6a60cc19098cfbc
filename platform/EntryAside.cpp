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

bool isNotOffered(int nErrno)
{
    return nErrno == EINVAL || nErrno == ENOSYS;
}

// Renames szName aside to a fresh name of szTag's in fdDir: 0 with szAside set,
// or -1 with errno set. Nothing of its own stays behind when it fails.
int setAside(int fdDir, const QByteArray &szName, const QByteArray &szTag, const EntryAside::Rename &fnRename,
             QByteArray &szAside)
{
    int nRoom = 255;
    for (int nTry = 0; nTry < kAsideTries; ++nTry) {
        szAside = EntryAside::asideName(szName, szTag, nRoom);
        if (fnRename(fdDir, szName, szAside) == 0)
            return 0;
        if (errno == ENAMETOOLONG) {
            nRoom /= 2;
            continue;
        }
        if (errno == EEXIST)
            continue;
        if (!isNotOffered(errno))
            return -1;
        // No rename that refuses a taken name: a plain one to a name found free,
        // random and in no one's use, replaces nothing anyone uses.
        struct stat st;
        if (::fstatat(fdDir, szAside.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
            continue;
        if (errno == ENOENT && ::renameat(fdDir, szName.constData(), fdDir, szAside.constData()) == 0)
            return 0;
        if (errno != ENAMETOOLONG)
            return -1;
        nRoom /= 2;
    }
    errno = EEXIST;
    return -1;
}

// Puts the entry at szAside back under szName, never over another entry: true
// when it is back.
bool putBack(int fdDir, const QByteArray &szAside, const QByteArray &szName, bool blFolder,
             const EntryAside::Rename &fnRename)
{
    if (fnRename(fdDir, szAside, szName) == 0)
        return true;
    // A hard link refuses a taken name as well; the aside name is the run's own.
    if (!isNotOffered(errno) || blFolder || ::linkat(fdDir, szAside.constData(), fdDir, szName.constData(), 0) != 0)
        return false;
    ::unlinkat(fdDir, szAside.constData(), 0);
    return true;
}

// Whether szName of fdDir is a folder holding entries (a link not followed).
// A folder can go back only by a rename, which some file systems do not offer
// without replacing: one that cannot go is not set aside for nothing.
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

int renameNoReplace(int fdDir, const QByteArray &szFrom, const QByteArray &szTo)
{
    return ::renameat2(fdDir, szFrom.constData(), fdDir, szTo.constData(), RENAME_NOREPLACE);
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
                   QByteArray *lpLeftAt, const Rename &fnRename)
{
    if (lpLeftAt)
        lpLeftAt->clear();
    if (holdsEntries(fdDir, szName))
        return WinError::fromErrno(ENOTEMPTY);
    QByteArray szAside;
    if (setAside(fdDir, szName, szTag, fnRename, szAside) != 0)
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
    if (!putBack(fdDir, szAside, szName, blFolder, fnRename) && lpLeftAt)
        *lpLeftAt = szAside;
    return nCode;
}

} // namespace EntryAside
