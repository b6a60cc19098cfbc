#include "CLinuxFileSystem.h"

#include "BytesDigest.h"
#include "CMadeEntry.h"
#include "ContentCompare.h"
#include "EntryIdentity.h"
#include "FolderPath.h"
#include "LinuxPaths.h"
#include "ListedNames.h"
#include "OwnEntry.h"
#include "WinError.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <future>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace LinuxPaths;
using namespace EntryIdentity;

namespace {

// A target that "exists" only because the file system ignores case: the same entry
// under a name that differs in case alone. Hard links are not taken for that.
bool isCaseOnlyRename(const QString &szExisting, const QString &szNew)
{
    if (QString::compare(szExisting, szNew, Qt::CaseInsensitive) != 0)
        return false;
    struct stat stA, stB;
    if (::lstat(encode(szExisting).constData(), &stA) != 0
        || ::lstat(encode(szNew).constData(), &stB) != 0)
        return false;
    return sameEntry(stA, stB) && (S_ISDIR(stA.st_mode) || stA.st_nlink == 1);
}

} // namespace

// For file systems without an atomic no-replace rename: a hard link cannot replace
// anything. Where links are not offered either, a file is renamed straight to the
// target once its name is found free (EntryAside::renameIfFree), as a careful
// mv -n does there: nothing is made under the target's name first, so no program
// that opens the name can write into a file the rename would then replace, and
// a kill leaves no empty file under the user's name.
int CLinuxFileSystem::moveWithoutNoReplace(const QByteArray &szSrc, const QByteArray &szDst)
{
    struct stat st;
    if (::lstat(szSrc.constData(), &st) != 0)
        return lastCode();
    if (!S_ISDIR(st.st_mode)) {
        const int nLinked = moveByHardLink(szSrc, szDst);
        if (nLinked != WinError::NotSupported)
            return nLinked;
        QByteArray szFromName, szToName;
        const int fdFrom = openParent(szSrc, szFromName);
        const int fdTo = fdFrom < 0 ? -1 : openParent(szDst, szToName);
        const bool blRenamed =
            fdTo >= 0 && EntryAside::renameIfFree(fdFrom, szFromName, fdTo, szToName, nameCalls().plain) == 0;
        const int nCode = blRenamed ? int(WinError::Success) : lastCode();
        if (fdTo >= 0)
            ::close(fdTo);
        if (fdFrom >= 0)
            ::close(fdFrom);
        return nCode;
    }
    // A folder is renamed only over an empty one, and nobody can write into a
    // folder: what is put into the placeholder makes the rename fail.
    CMadeEntry stPlaceholder;
    if (::mkdir(szDst.constData(), 0700) != 0)
        return lastCode();
    const int fd = ::open(szDst.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lastCode();
    stPlaceholder.hold(szDst, fd);
    // Whoever removed the placeholder and put an entry in its place keeps it:
    // the source stays where it is.
    if (!stPlaceholder.isAt())
        return WinError::TargetReplaced;
    if (::rename(szSrc.constData(), szDst.constData()) == 0)
        return WinError::Success;
    const int nCode = lastCode();
    stPlaceholder.removeIfAt(nameCalls());
    return nCode;
}

// NotSupported where the file system offers no hard links.
int CLinuxFileSystem::moveByHardLink(const QByteArray &szSrc, const QByteArray &szDst)
{
    // The entry is held before it is linked: both names are then told to be
    // its own by that descriptor, never by the paths alone.
    const int fdSrc = ::open(szSrc.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fdSrc < 0)
        return lastCode();
    CMadeEntry stLink;
    stLink.hold(szDst, fdSrc);
    if (linkEntry(AT_FDCWD, szSrc, AT_FDCWD, szDst) != 0) {
        // Another file system after all: moved the way every cross-device move is.
        if (errno == EXDEV)
            return moveAcrossDevices(szSrc, szDst);
        return WinError::isNotOffered(errno) ? int(WinError::NotSupported) : lastCode();
    }
    // Another entry at either name meanwhile: the new name is all the file may
    // have left, or not the file at all, so nothing is removed.
    if (!stLink.isAt())
        return WinError::TargetReplaced;
    // The source goes only once proven, under a name of its own, to be the entry linked.
    QByteArray szLeft;
    bool blTaken = false;
    const int nCode =
        removeAside(szSrc, "~velmo-moved-", EntryAside::heldBy(fdSrc, WinError::SourceChanged), &szLeft, &blTaken);
    if (!szLeft.isEmpty())
        return sourceLeftCode(blTaken);
    // The new name goes again only while the source is still the file: where
    // another took the source's name, the new one is all the file has left.
    if (nCode != WinError::Success && stLink.leadsTo(szSrc))
        stLink.removeIfAt(nameCalls());
    return nCode;
}

EntryAside::CCalls CLinuxFileSystem::nameCalls()
{
    EntryAside::CCalls stCalls;
    stCalls.noReplace = [this](int fd, const QByteArray &szFrom, const QByteArray &szTo) {
        return renameInFolder(fd, szFrom, szTo);
    };
    stCalls.link = [this](int fd, const QByteArray &szFrom, const QByteArray &szTo) {
        return linkEntry(fd, szFrom, fd, szTo);
    };
    stCalls.plain = [this](int fdFrom, const QByteArray &szFrom, int fdTo, const QByteArray &szTo) {
        return renameReplacing(fdFrom, szFrom, fdTo, szTo);
    };
    return stCalls;
}

int CLinuxFileSystem::removeAside(const QByteArray &szPath, const QByteArray &szTag, const EntryAside::Prove &fnProve,
                                  QByteArray *lpLeftAt, bool *lpTaken)
{
    QByteArray szName;
    const int fdDir = openParent(szPath, szName);
    if (fdDir < 0)
        return lastCode();
    QByteArray szLeft;
    const int nCode = EntryAside::removeIfProven(fdDir, szName, szTag, fnProve, &szLeft, nameCalls(), lpTaken);
    ::close(fdDir);
    if (lpLeftAt)
        *lpLeftAt = szLeft.isEmpty() ? szLeft : szPath.left(szPath.lastIndexOf('/') + 1) + szLeft;
    return nCode;
}

// Whether cleaning could change szPath: a ".", ".." or empty part, or a trailing separator.
// One pass: it runs twice for every entry a run renames.
static bool mayNeedCleaning(const QString &szPath)
{
    const QChar *lpChars = szPath.constData();
    const int nSize = szPath.size();
    if (nSize == 0)
        return false;
    if (lpChars[0] == QLatin1Char('.') || lpChars[nSize - 1] == QLatin1Char('/'))
        return true;
    for (int i = 1; i < nSize; ++i) {
        if (lpChars[i - 1] == QLatin1Char('/') && (lpChars[i] == QLatin1Char('.') || lpChars[i] == QLatin1Char('/')))
            return true;
    }
    return false;
}

int CLinuxFileSystem::moveFile(const QString &szExisting, const QString &szNew)
{
    if (szExisting == szNew
        || ((mayNeedCleaning(szExisting) || mayNeedCleaning(szNew)) && QDir::cleanPath(szExisting) == QDir::cleanPath(szNew)))
        return WinError::Success;
    const Path szSrc = encode(szExisting);
    const Path szDst = encode(szNew);
    if (renameNoReplace(szSrc, szDst) == 0)
        return WinError::Success;
    switch (errno) {
    case EEXIST:
        if (isCaseOnlyRename(szExisting, szNew))
            return ::rename(szSrc.constData(), szDst.constData()) == 0 ? 0 : lastCode();
        return WinError::AlreadyExists;
    case EXDEV: {
        return WinError::takenAs(moveAcrossDevices(szSrc, szDst), WinError::AlreadyExists);
    }
    case EINVAL:
    case ENOSYS: {
        const int nCode = moveWithoutNoReplace(szSrc, szDst);
        if (WinError::isTargetTaken(nCode) && isCaseOnlyRename(szExisting, szNew))
            return ::rename(szSrc.constData(), szDst.constData()) == 0 ? 0 : lastCode();
        return WinError::takenAs(nCode, WinError::AlreadyExists);
    }
    default:
        return lastCode();
    }
}

int CLinuxFileSystem::renameNoReplace(const QByteArray &szSrc, const QByteArray &szDst)
{
    return ::renameat2(AT_FDCWD, szSrc.constData(), AT_FDCWD, szDst.constData(), RENAME_NOREPLACE);
}

int CLinuxFileSystem::renameNoReplaceIn(int fdFrom, const QByteArray &szName, int fdTo, const QByteArray &szNewName)
{
    return ::renameat2(fdFrom, szName.constData(), fdTo, szNewName.constData(), RENAME_NOREPLACE);
}

int CLinuxFileSystem::renameNoReplaceByPaths(int fdFrom, const QByteArray &szName, int fdTo,
                                             const QByteArray &szNewName)
{
    return renameNoReplace(throughDescriptor(fdFrom, szName), throughDescriptor(fdTo, szNewName));
}

int CLinuxFileSystem::linkEntry(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst)
{
    return ::linkat(fdSrcDir, szSrc.constData(), fdDstDir, szDst.constData(), 0);
}

int CLinuxFileSystem::renameReplacing(int fdSrcDir, const QByteArray &szSrc, int fdDstDir, const QByteArray &szDst)
{
    return EntryAside::plainRename(fdSrcDir, szSrc, fdDstDir, szDst);
}

int CLinuxFileSystem::copyFile(const QString &szExisting, const QString &szNew, CEntryId *lpMade)
{
    CMadeEntry stCopy;
    return copiedCode(copyRegular(encode(szExisting), encode(szNew), stCopy, lpMade, EmKeep::Basics), lpMade);
}

int CLinuxFileSystem::copiedCode(int nCode, CEntryId *lpMade) const
{
    if (nCode == WinError::Success && lpMade)
        *lpMade = keptIdentity(*lpMade);
    return WinError::takenAs(nCode, WinError::FileExists);
}

int CLinuxFileSystem::sourceLeftCode(bool blTaken)
{
    return blTaken ? WinError::SourceKeptAside : WinError::SourceLeftAside;
}

static EmEntryKind kindOfMode(mode_t nMode)
{
    if (S_ISREG(nMode))
        return EmEntryKind::File;
    if (S_ISDIR(nMode))
        return EmEntryKind::Folder;
    if (S_ISLNK(nMode))
        return EmEntryKind::Link;
    return EmEntryKind::Special;
}

// The identity of the entry set aside under szAside in fdDir, as madeEntryId reads
// it, from the removal's own look stx: the generation through the entry opened
// there, only while that is the entry looked at.
static CEntryId asideIdentity(int fdDir, const QByteArray &szAside, const struct statx &stx)
{
    int fd = -1;
    if (S_ISREG(stx.stx_mode) || S_ISDIR(stx.stx_mode))
        fd = ::openat(fdDir, szAside.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0 && !EntryIdentity::isOpenOn(fd, stx)) {
        ::close(fd);
        fd = -1;
    }
    const CEntryId stId = madeIdOf(stx, fd);
    if (fd >= 0)
        ::close(fd);
    return stId;
}

EntryAside::Prove CLinuxFileSystem::asideProof(const QString &szFolder, const AsideProof &fnProve) const
{
    return [this, szFolder, fnProve](int fdDir, const QByteArray &szAside, const struct statx &stx) {
        CAsideEntry stAside;
        stAside.path = szFolder + QFile::decodeName(szAside);
        stAside.kind = kindOfMode(stx.stx_mode);
        stAside.id = keptIdentity(asideIdentity(fdDir, szAside, stx));
        return fnProve(stAside);
    };
}

int CLinuxFileSystem::removeIfProven(const QString &szPath, const QString &szTag,
                                     const AsideProof &fnProve, QString *lpLeftAt, bool *lpTaken)
{
    // A trailing separator or "." names no entry of its own.
    const QString szClean = QDir::cleanPath(szPath);
    const QString szFolder = szClean.left(szClean.lastIndexOf(QLatin1Char('/')) + 1);
    QByteArray szLeft;
    const int nCode = removeAside(encode(szClean), encode(szTag), asideProof(szFolder, fnProve), &szLeft, lpTaken);
    if (lpLeftAt)
        *lpLeftAt = QFile::decodeName(szLeft);
    return nCode;
}

// nSubMillis: the nanoseconds below the time's millisecond.
static struct timespec toTimespec(const QDateTime &dt, qint32 nSubMillis = 0)
{
    struct timespec st;
    if (dt.isValid()) {
        const qint64 nMs = dt.toMSecsSinceEpoch();
        st.tv_sec = time_t(nMs / 1000);
        st.tv_nsec = long(nMs % 1000) * 1000000L + qBound(0, nSubMillis, 999999);
        if (st.tv_nsec < 0) {
            st.tv_sec -= 1;
            st.tv_nsec += 1000000000L;
        }
    } else {
        st.tv_sec = 0;
        st.tv_nsec = UTIME_OMIT;
    }
    return st;
}

// Sets the times of the entry fd leads to (opened with O_PATH, so without the right
// to read it); 0 or -1 with errno set.
static int setTimesOfOpen(int fd, const struct timespec stTimes[2])
{
    if (::utimensat(fd, "", stTimes, AT_EMPTY_PATH) == 0)
        return 0;
    if (errno != EINVAL)
        return -1;
    // Kernels before 5.8 take no empty path here; the descriptor's own link leads
    // to the same entry.
    const QByteArray szOwn = LinuxPaths::throughDescriptor(fd);
    return ::utimensat(AT_FDCWD, szOwn.constData(), stTimes, 0);
}

int CLinuxFileSystem::setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                                   const QDateTime &dtLastAccess, const CSubMillis &stSubMillis,
                                   const CEntryId &stOnlyIf, CTimesChange *lpChange)
{
    // One opened entry, links followed, for the look and the write: the entry
    // checked is the entry changed.
    const int fd = ::open(encode(szPath).constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return lastCode();
    int nCode = WinError::Success;
    struct statx stx;
    const struct timespec stTimes[2] = {toTimespec(dtLastAccess, stSubMillis.lastAccess),
                                        toTimespec(dtLastWrite, stSubMillis.lastWrite)};
    int fdGeneration = -1;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, madeIdMask(), &stx) != 0) {
        nCode = lastCode();
    } else {
        // The generation tells an entry made anew on the freed inode where the
        // file system keeps no creation time; it costs an open, so only when asked.
        if (lpChange || stOnlyIf.generationKnown)
            fdGeneration = reopenForGeneration(fd, stx);
        const CEntryId idBefore = keptIdentity(madeIdOf(stx, fdGeneration));
        if (lpChange)
            lpChange->before = idBefore;
        // Where the disk's numbers do not last, what the entry holds proves it.
        if (!stOnlyIf.isNull())
            nCode = idBefore.stillCode(stOnlyIf);
        const QDateTime dtPresent = (stx.stx_mask & STATX_BTIME) ? QDateTime::fromSecsSinceEpoch(stx.stx_btime.tv_sec)
                                                                 : QDateTime();
        if (nCode == WinError::Success && dtCreation.isValid() && !canSetCreationTime(dtPresent, dtCreation))
            nCode = WinError::NotSupported;
        if (nCode == WinError::Success && (stTimes[0].tv_nsec != UTIME_OMIT || stTimes[1].tv_nsec != UTIME_OMIT)
            && setTimesOfOpen(fd, stTimes) != 0)
            nCode = lastCode();
    }
    // Read after the change, which moved the change time.
    if (lpChange) {
        lpChange->after = CEntryId();
        if (nCode == WinError::Success
            && ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, madeIdMask(), &stx) == 0)
            lpChange->after = keptIdentity(madeIdOf(stx, fdGeneration));
    }
    if (fdGeneration >= 0)
        ::close(fdGeneration);
    ::close(fd);
    return nCode;
}

bool CLinuxFileSystem::canSetCreationTime(const QDateTime &dtPresent, const QDateTime &dtWanted) const
{
    // The creation time cannot be written here: asking for the one the entry
    // already has (to the second) is done, any other fails before anything is changed.
    return dtPresent.isValid() && dtWanted.isValid() && toTimespec(dtPresent).tv_sec == toTimespec(dtWanted).tv_sec;
}

int CLinuxFileSystem::makeDir(const QString &szPath)
{
    return ::mkdir(encode(szPath).constData(), 0777) == 0 ? 0 : lastCode();
}

int CLinuxFileSystem::makePath(const QString &szPath)
{
    const QString szClean = QDir::cleanPath(szPath);
    if (!szClean.startsWith(QLatin1Char('/')))
        return WinError::PathNotFound;
    return FolderPath::make(*this, szClean, FolderPath::EmThere::OwnOnly);
}

int CLinuxFileSystem::openNewFile(const QByteArray &szPath, int nAccess)
{
    QByteArray szName;
    const int fdDir = openFolderToMakeIn(szPath, szName);
    if (fdDir < 0)
        return -1;
    const int fd = openNewIn(fdDir, szName, nAccess);
    const int nErrno = errno;
    ::close(fdDir);
    errno = nErrno;
    return fd;
}

int CLinuxFileSystem::openNewIn(int fdParent, const QByteArray &szName, int nAccess)
{
    return ::openat(fdParent, szName.constData(), nAccess | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY,
                    0666);
}

int CLinuxFileSystem::createNewFile(const QString &szPath, CEntryId *lpMade)
{
    return madeNewFile(openNewFile(encode(szPath), O_WRONLY), lpMade);
}

int CLinuxFileSystem::madeNewFile(int fd, CEntryId *lpMade)
{
    if (fd < 0)
        return WinError::takenAs(lastCode(), WinError::FileExists);
    struct statx stx;
    if (lpMade && ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_INO | STATX_BTIME, &stx) != 0) {
        const int nCode = lastCode();
        ::close(fd);
        return nCode;
    }
    // With its generation: a file made later on the freed inode, within the same
    // tick of the creation time, is another.
    if (lpMade) {
        *lpMade = idOf(stx);
        addGeneration(fd, *lpMade);
        *lpMade = keptIdentity(*lpMade);
    }
    return ::close(fd) == 0 ? 0 : lastCode();
}

int CLinuxFileSystem::writeFile(const QString &szPath, const QByteArray &szData, const CEntryId &stOnlyIf)
{
    // Emptied only once it is known to be the file meant: opening with O_TRUNC
    // would empty whatever had taken its place.
    const int fd = ::open(encode(szPath).constData(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        // A link (not followed) or a folder in place of the file.
        return errno == ELOOP || errno == EISDIR ? WinError::NotRegularFile : lastCode();
    struct statx stx;
    int nCode = WinError::Success;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_BTIME, &stx) != 0)
        nCode = lastCode();
    else if (!S_ISREG(stx.stx_mode))
        nCode = WinError::NotRegularFile;
    else if (stOnlyIf.isNull() || !keptIdentity(openedId(fd, stx, stOnlyIf.generationKnown)).sameNumbers(stOnlyIf))
        nCode = WinError::EntryReplaced;
    else if (::ftruncate(fd, 0) != 0)
        nCode = lastCode();
    const bool blReservedEmptied = nCode == WinError::Success;
    if (nCode == WinError::Success && !LinuxPaths::writeAll(fd, szData))
        nCode = lastCode();
    // A file of the caller's own left empty again rather than cut short (a full
    // disk gets its space back); the descriptor is still the entry checked above.
    if (nCode != WinError::Success && blReservedEmptied && ::ftruncate(fd, 0) != 0)
        errno = 0;
    if (::close(fd) != 0 && nCode == WinError::Success)
        nCode = lastCode();
    return nCode;
}

// The kind of a listed entry itself, nType its d_type: from the listing where
// the file system tells it, else from a look at the entry.
static EmEntryKind kindOfDirEntry(int fdDir, unsigned char nType, const char *szName)
{
    switch (nType) {
    case DT_REG:
        return EmEntryKind::File;
    case DT_DIR:
        return EmEntryKind::Folder;
    case DT_LNK:
        return EmEntryKind::Link;
    case DT_UNKNOWN:
        break;
    default:
        return EmEntryKind::Special;
    }
    struct stat st;
    return ::fstatat(fdDir, szName, &st, AT_SYMLINK_NOFOLLOW) == 0 ? kindOfMode(st.st_mode) : EmEntryKind::None;
}

int CLinuxFileSystem::entryKind(const QString &szPath, EmEntryKind &emKind)
{
    emKind = EmEntryKind::None;
    struct stat st;
    if (::lstat(encode(szPath).constData(), &st) == 0) {
        emKind = kindOfMode(st.st_mode);
        return WinError::Success;
    }
    return errno == ENOENT ? WinError::Success : lastCode();
}

int CLinuxFileSystem::entryId(const QString &szPath, CEntryId &stId)
{
    return entryIdAt(AT_FDCWD, encode(szPath), stId);
}

int CLinuxFileSystem::entryIdAt(int fdDir, const QByteArray &szName, CEntryId &stId) const
{
    stId = CEntryId();
    struct statx stx;
    if (::statx(fdDir, szName.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, lastingIdMask(), &stx) != 0)
        return lastCode();
    stId = keptIdentity(lastingIdOf(stx));
    return WinError::Success;
}

int CLinuxFileSystem::madeEntryId(const QString &szPath, CEntryId &stId)
{
    return madeEntryIdAt(AT_FDCWD, encode(szPath), stId);
}

int CLinuxFileSystem::madeEntryIdAt(int fdDir, const QByteArray &sz, CEntryId &stId) const
{
    stId = CEntryId();
    struct statx stx;
    if (::statx(fdDir, sz.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, madeIdMask(), &stx) != 0)
        return lastCode();
    // Only files and folders are opened for their generation (links cannot be,
    // and opening a device may act on it); read once opened, the look and the
    // generation are of one entry. Not opened (no right to read it), it is known
    // by the rest.
    if (S_ISREG(stx.stx_mode) || S_ISDIR(stx.stx_mode)) {
        const int fd = ::openat(fdDir, sz.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
        if (fd >= 0) {
            const bool blRead = madeIdOfOpen(fd, stId);
            ::close(fd);
            if (blRead) {
                stId = keptIdentity(stId);
                return WinError::Success;
            }
        }
    }
    stId = keptIdentity(madeIdOf(stx, -1));
    return WinError::Success;
}

int CLinuxFileSystem::madeEntryIdOfOpen(int fd, CEntryId &stId) const
{
    stId = CEntryId();
    if (!madeIdOfOpen(fd, stId))
        return lastCode();
    stId = keptIdentity(stId);
    return WinError::Success;
}

int CLinuxFileSystem::sameContents(const QString &szPath, const QString &szOther, bool &blSame,
                                   const std::function<bool()> &fnKeepGoing)
{
    return sameContentsAt(AT_FDCWD, encode(szPath), szOther, blSame, fnKeepGoing);
}

int CLinuxFileSystem::sameContentsAt(int fdDir, const QByteArray &szA, const QString &szOther, bool &blSame,
                                     const std::function<bool()> &fnKeepGoing)
{
    blSame = false;
    const Path szB = encode(szOther);
    struct stat stA, stB;
    if (::fstatat(fdDir, szA.constData(), &stA, AT_SYMLINK_NOFOLLOW) != 0 || ::lstat(szB.constData(), &stB) != 0)
        return lastCode();
    if (S_ISLNK(stA.st_mode) || S_ISLNK(stB.st_mode)) {
        QByteArray szTargetA, szTargetB;
        if (!S_ISLNK(stA.st_mode) || !S_ISLNK(stB.st_mode))
            return WinError::Success;
        int nCode = readWholeLink(fdDir, szA, szTargetA, stA);
        if (nCode == WinError::Success)
            nCode = readWholeLink(AT_FDCWD, szB, szTargetB, stB);
        blSame = nCode == WinError::Success && szTargetA == szTargetB;
        return nCode;
    }
    if (!S_ISREG(stA.st_mode) || !S_ISREG(stB.st_mode) || stA.st_size != stB.st_size)
        return WinError::Success;
    const int fdA = ContentCompare::openRegularAt(fdDir, szA, stA);
    if (fdA < 0)
        return errno == EINVAL ? int(WinError::Success) : lastCode();
    const int fdB = ContentCompare::openRegular(szB, stB);
    if (fdB < 0) {
        const int nCode = errno == EINVAL ? int(WinError::Success) : lastCode();
        ::close(fdA);
        return nCode;
    }
    const int nCode = ContentCompare::sameBytes(fdA, fdB, blSame, fnKeepGoing);
    ::close(fdA);
    ::close(fdB);
    return nCode;
}

int CLinuxFileSystem::bytesDigest(const QString &szPath, CBytesDigest &stDigest,
                                  const std::function<bool()> &fnKeepGoing)
{
    stDigest = CBytesDigest();
    struct stat st;
    const int fd = ContentCompare::openRegular(encode(szPath), st);
    if (fd < 0)
        return errno == EINVAL || errno == ELOOP ? int(WinError::Success) : lastCode();
    const int nCode = BytesDigest::ofOpenFile(fd, stDigest, fnKeepGoing);
    ::close(fd);
    return nCode;
}

namespace {

class CLinuxDirStream : public IDirStream
{
public:
    explicit CLinuxDirStream(DIR *lpDir)
        : m_dir(lpDir)
    {
    }
    ~CLinuxDirStream() override { ::closedir(m_dir); }

    bool read(int nMost, QList<CDirEntry> &stEntries) override
    {
        for (int nRead = 0; nRead < nMost && !m_ended; ++nRead) {
            errno = 0;
            const struct dirent *lpEntry = ::readdir(m_dir);
            if (!lpEntry) {
                m_code = errno ? lastCode() : WinError::Success;
                m_ended = true;
                break;
            }
            const char *szName = lpEntry->d_name;
            if (std::strcmp(szName, ".") == 0 || std::strcmp(szName, "..") == 0)
                continue;
            CDirEntry entry;
            entry.name = QFile::decodeName(szName);
            // Only a name read with a replacement character can have failed to decode.
            if (entry.name.contains(QChar::ReplacementCharacter))
                entry.undecodable = encode(entry.name) != szName;
            entry.kind = kindOfDirEntry(::dirfd(m_dir), lpEntry->d_type, szName);
            // One that vanished meanwhile is left out.
            if (entry.kind != EmEntryKind::None)
                stEntries.append(entry);
        }
        return !m_ended;
    }
    int code() const override { return m_code; }

private:
    DIR *m_dir;
    int m_code = WinError::Success;
    bool m_ended = false;
};

} // namespace

// The listing of the folder fd is open on, which it takes over; null (fd closed)
// with nCode where it cannot be read.
static DIR *listingOfOpenFolder(int fd, int &nCode)
{
    DIR *lpDir = ::fdopendir(fd);
    nCode = lpDir ? int(WinError::Success) : lastCode();
    if (!lpDir)
        ::close(fd);
    return lpDir;
}

// The listing of the folder at szPath; null with nCode where it cannot be opened.
// O_NOFOLLOW: a link in place of the folder is not walked into.
static DIR *openListing(const QString &szPath, int &nCode)
{
    const int fd = ::open(encode(szPath).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        nCode = lastCode();
        return nullptr;
    }
    return listingOfOpenFolder(fd, nCode);
}

// The listing of the folder fd is open on, which it takes over: lpStream is left
// null (fd closed) where it cannot be read.
static int streamOfOpenFolder(int fd, std::unique_ptr<IDirStream> &lpStream)
{
    int nCode = WinError::Success;
    if (DIR *lpDir = listingOfOpenFolder(fd, nCode))
        lpStream = std::make_unique<CLinuxDirStream>(lpDir);
    return nCode;
}

// The whole of a listing opened with nCode (lpStream null where it was not) into stEntries.
static int readWhole(const std::unique_ptr<IDirStream> &lpStream, int nCode, QList<CDirEntry> &stEntries)
{
    if (!lpStream)
        return nCode;
    while (lpStream->read(INT_MAX, stEntries)) {
    }
    return lpStream->code();
}

int CLinuxFileSystem::listOpenFolder(int fd, QList<CDirEntry> &stEntries)
{
    stEntries.clear();
    std::unique_ptr<IDirStream> lpStream;
    const int nCode = streamOfOpenFolder(fd, lpStream);
    return readWhole(lpStream, nCode, stEntries);
}

int CLinuxFileSystem::openDirStream(const QString &szPath, std::unique_ptr<IDirStream> &lpStream)
{
    lpStream.reset();
    int nCode = WinError::Success;
    if (DIR *lpDir = openListing(szPath, nCode))
        lpStream = std::make_unique<CLinuxDirStream>(lpDir);
    return nCode;
}

int CLinuxFileSystem::listDir(const QString &szPath, QList<CDirEntry> &stEntries)
{
    stEntries.clear();
    std::unique_ptr<IDirStream> lpStream;
    const int nCode = CLinuxFileSystem::openDirStream(szPath, lpStream);
    return readWhole(lpStream, nCode, stEntries);
}

int CLinuxFileSystem::listKindsOf(const QString &szPath, const QVector<QStringView> &stNames, int nMostEntries,
                                  QVector<EmEntryKind> &stKinds)
{
    stKinds.fill(EmEntryKind::None, stNames.size());
    // Under another codec a name's bytes are not its UTF-8: the listing is read decoded.
    if (!LinuxPaths::namesInUtf8()) {
        std::unique_ptr<IDirStream> lpStream;
        const int nCode = CLinuxFileSystem::openDirStream(szPath, lpStream);
        return lpStream ? kindsFromListing(*lpStream, stNames, nMostEntries, stKinds) : nCode;
    }
    int nCode = WinError::Success;
    DIR *const lpDir = openListing(szPath, nCode);
    if (!lpDir)
        return nCode;
    // The names are matched by their bytes, so that a folder of many entries is
    // listed without turning each into text. Their table is made on another
    // thread while the folder is read; the entries are kept as read meanwhile,
    // each as its d_type, its name and a NUL.
    auto stTableAhead = std::async(std::launch::async, [&stNames]() { return CListedNames(stNames); });
    QByteArray szListed;
    szListed.reserve(1 << 20);
    bool blWhole = true;
    for (int nEntries = 0;;) {
        errno = 0;
        const struct dirent *lpEntry = ::readdir(lpDir);
        if (!lpEntry) {
            if (errno)
                nCode = lastCode();
            break;
        }
        const char *szName = lpEntry->d_name;
        if (std::strcmp(szName, ".") == 0 || std::strcmp(szName, "..") == 0)
            continue;
        if (++nEntries > nMostEntries) {
            blWhole = false;
            break;
        }
        szListed += char(lpEntry->d_type);
        szListed.append(szName, int(std::strlen(szName)) + 1);
    }
    const CListedNames stLooked = stTableAhead.get();
    const bool blAnswers = blWhole && nCode == WinError::Success;
    for (const char *p = szListed.constData(), *lpEnd = p + szListed.size(); blAnswers && p < lpEnd;) {
        const auto nType = static_cast<unsigned char>(*p++);
        const int nLength = int(std::strlen(p));
        EmEntryKind emKind = EmEntryKind::None;
        bool blLooked = false;
        stLooked.forEachNamed(p, nLength, [&](int i) {
            if (!blLooked)
                emKind = kindOfDirEntry(::dirfd(lpDir), nType, p);
            blLooked = true;
            stKinds[i] = emKind;
        });
        p += nLength + 1;
    }
    ::closedir(lpDir);
    return nCode;
}

int CLinuxFileSystem::readLinkAt(int fdDir, const QByteArray &sz, QString &szTarget)
{
    QByteArray szBuffer(4096, '\0');
    for (;;) {
        const ssize_t n = ::readlinkat(fdDir, sz.constData(), szBuffer.data(), size_t(szBuffer.size()));
        if (n < 0)
            return lastCode();
        if (n < szBuffer.size()) {
            szBuffer.truncate(int(n));
            szTarget = QFile::decodeName(szBuffer);
            return WinError::Success;
        }
        szBuffer.resize(szBuffer.size() * 2);
    }
}

int CLinuxFileSystem::makeLinkIn(const QByteArray &szTarget, int fdParent, const QByteArray &szName)
{
    return ::symlinkat(szTarget.constData(), fdParent, szName.constData());
}

int CLinuxFileSystem::makeLinkAt(const QByteArray &szTo, int fdParent, const QByteArray &szName, CEntryId *lpMade)
{
    if (lpMade)
        *lpMade = CEntryId();
    int nCode = makeLinkIn(szTo, fdParent, szName) == 0 ? int(WinError::Success) : lastCode();
    if (nCode == WinError::Success && lpMade) {
        // No call makes a link and opens it in one: it is opened by its name right
        // after, and taken for the one made only while it is a link of this user's
        // to szTarget; at worst one this user made alike in the meantime.
        const int fd = ::openat(fdParent, szName.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        struct stat st;
        QByteArray szRead(szTo.size() + 1, Qt::Uninitialized);
        if (fd >= 0 && ::fstat(fd, &st) == 0 && OwnEntry::isOwn(st, S_IFLNK)
            && ::readlinkat(fd, "", szRead.data(), size_t(szRead.size())) == szTo.size()
            && szRead.startsWith(szTo))
            nCode = madeEntryIdOfOpen(fd, *lpMade);
        else
            nCode = WinError::AlreadyExists;
        if (fd >= 0)
            ::close(fd);
    }
    return nCode;
}

int CLinuxFileSystem::realPath(const QString &szPath, QString &szReal)
{
    char *lpReal = ::realpath(encode(szPath).constData(), nullptr);
    if (!lpReal)
        return lastCode();
    szReal = QFile::decodeName(lpReal);
    ::free(lpReal);
    return WinError::Success;
}

// Offset of local time from UTC at a moment. Offsets only change on whole quarter
// hours, so one look-up per quarter hour serves every moment in it: building a
// local date-time for each entry would cost several microseconds.
static int localOffsetAt(qint64 nSecs)
{
    thread_local QHash<qint64, int> s_offsets;
    const qint64 nQuarter = nSecs >= 0 ? nSecs / 900 : (nSecs - 899) / 900;
    const auto it = s_offsets.constFind(nQuarter);
    if (it != s_offsets.constEnd())
        return *it;
    const time_t nStart = time_t(nQuarter * 900);
    struct tm stLocal;
    const int nOffset = ::localtime_r(&nStart, &stLocal) ? int(stLocal.tm_gmtoff) : 0;
    if (s_offsets.size() > 4096)
        s_offsets.clear();
    s_offsets.insert(nQuarter, nOffset);
    return nOffset;
}

static QDateTime localTimeOf(const struct statx_timestamp &stTime)
{
    const qint64 nMs = qint64(stTime.tv_sec) * 1000 + stTime.tv_nsec / 1000000;
    return QDateTime::fromMSecsSinceEpoch(nMs, Qt::OffsetFromUTC, localOffsetAt(stTime.tv_sec));
}

int CLinuxFileSystem::entryStatus(const QString &szPath, CEntryStatus &stStatus)
{
    return entryStatusAt(AT_FDCWD, encode(szPath), stStatus);
}

int CLinuxFileSystem::entryStatusAt(int fdDir, const QByteArray &sz, CEntryStatus &stStatus) const
{
    stStatus = CEntryStatus();
    const unsigned nMask = lastingIdMask() | STATX_ATIME;
    struct statx stx;
    // The entry itself first: for all but a link that one look is the whole answer.
    if (::statx(fdDir, sz.constData(), AT_SYMLINK_NOFOLLOW | AT_STATX_SYNC_AS_STAT, nMask, &stx) != 0)
        return lastCode();
    stStatus.id = keptIdentity(lastingIdOf(stx));
    if (S_ISLNK(stx.stx_mode) && ::statx(fdDir, sz.constData(), AT_STATX_SYNC_AS_STAT, nMask, &stx) != 0)
        return lastCode();
    stStatus.targetId = keptIdentity(idOf(stx)); // a link's target, after the second look
    stStatus.kind = kindOfMode(stx.stx_mode);
    stStatus.mode = int(stx.stx_mode & 07777);
    if (stx.stx_mask & STATX_BTIME)
        stStatus.creation = localTimeOf(stx.stx_btime);
    if (stx.stx_mask & STATX_MTIME) {
        stStatus.lastWrite = localTimeOf(stx.stx_mtime);
        stStatus.subMillis.lastWrite = qint32(stx.stx_mtime.tv_nsec % 1000000);
    }
    if (stx.stx_mask & STATX_ATIME) {
        stStatus.lastAccess = localTimeOf(stx.stx_atime);
        stStatus.subMillis.lastAccess = qint32(stx.stx_atime.tv_nsec % 1000000);
    }
    return WinError::Success;
}

int CLinuxFileSystem::setFileMode(const QString &szPath, int nMode, const CEntryId &stOnlyIf)
{
    // One opened entry for the look and the change: the entry checked is the
    // entry changed. A descriptor of the path alone needs no right to read the
    // file; its change goes through the descriptor's own link.
    const int fd = ::open(encode(szPath).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return lastCode();
    struct statx stx;
    int nCode = WinError::Success;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, lastingIdMask(), &stx) != 0)
        nCode = lastCode();
    else if (!S_ISREG(stx.stx_mode))
        nCode = WinError::NotRegularFile;
    else
        nCode = keptIdentity(lastingIdOf(stx)).stillCode(stOnlyIf);
    if (nCode == WinError::Success && int(stx.stx_mode & 07777) != nMode) {
        const QByteArray szOwn = LinuxPaths::throughDescriptor(fd);
        if (::chmod(szOwn.constData(), mode_t(nMode & 07777)) != 0 && !WinError::isNotOffered(errno))
            nCode = lastCode();
    }
    ::close(fd);
    return nCode;
}

int CLinuxFileSystem::replaceEntry(const QString &szNew, const QString &szPath)
{
    return ::rename(encode(szNew).constData(), encode(szPath).constData()) == 0 ? 0 : lastCode();
}
