#include "EntryIdentity.h"

#include "LinuxPaths.h"
#include "EntryStamps.h"
#include "VolumeIdentity.h"

#include <QByteArray>

#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>

namespace {

// Nanoseconds since 1970, counted modulo 2^64: a last-write time past 2262 (ext4
// keeps them up to 2446, and a time run may set one) has more than a signed count
// holds, and what is asked of it is only whether it equals another.
qint64 nanosOf(const struct statx_timestamp &stTime)
{
    return qint64(quint64(stTime.tv_sec) * 1000000000ULL + stTime.tv_nsec);
}

// Whether a change after this moment gets another change time than stChange.
bool stampsTellLaterChanges(const struct statx_timestamp &stChange)
{
    struct timespec stNow;
    ::clock_gettime(CLOCK_REALTIME, &stNow);
    return stampsTellChangesAfter(nanosOf(stChange), qint64(stNow.tv_sec) * 1000000000 + stNow.tv_nsec);
}

} // namespace

namespace EntryIdentity {

// The device, inode, kind and creation time of a look: all the exact test asks,
// without the disk's UUID, which only a record read before needs.
static CEntryId lookedId(const struct statx &stx)
{
    CEntryId id;
    id.device = (quint64(stx.stx_dev_major) << 32) | stx.stx_dev_minor;
    id.inode = quint64(stx.stx_ino);
    if (stx.stx_mask & STATX_BTIME)
        id.birthNs = nanosOf(stx.stx_btime);
    if (stx.stx_mask & STATX_TYPE)
        id.type = quint8((stx.stx_mode & S_IFMT) >> 12);
    return id;
}

unsigned idMask()
{
    return STATX_TYPE | STATX_INO | STATX_BTIME | STATX_UID | VolumeIdentity::mountMask();
}

unsigned lastingIdMask()
{
    return idMask() | STATX_SIZE | STATX_MTIME;
}

unsigned madeIdMask()
{
    return lastingIdMask() | STATX_CTIME;
}

CEntryId idOf(const struct statx &stx)
{
    CEntryId id = lookedId(stx);
    const CVolumeOf stVolume = VolumeIdentity::volumeOf(stx);
    id.volume = stVolume.volume;
    id.inodeFleeting = stVolume.inodeFleeting;
    if (stx.stx_mask & STATX_UID) {
        id.owner = quint32(stx.stx_uid);
        id.ownerKnown = true;
    }
    return id;
}

// The size and last-write time of a file or link, where the look holds them.
static void addWritten(const struct statx &stx, CEntryId &stId)
{
    // A folder's size and times change with what is put in it: only files and links
    // keep what the run wrote.
    if (!S_ISDIR(stx.stx_mode) && (stx.stx_mask & STATX_SIZE) && (stx.stx_mask & STATX_MTIME)) {
        stId.size = qint64(stx.stx_size);
        stId.writeNs = nanosOf(stx.stx_mtime);
        stId.writtenKnown = true;
    }
}

CEntryId lastingIdOf(const struct statx &stx)
{
    CEntryId id = idOf(stx);
    addWritten(stx, id);
    return id;
}

void addGeneration(int fd, CEntryId &stId)
{
    long nGeneration = 0; // the kernel writes an int into it
    if (fd >= 0 && ::ioctl(fd, FS_IOC_GETVERSION, &nGeneration) == 0) {
        stId.generation = quint32(nGeneration);
        stId.generationKnown = true;
    }
}

CEntryId madeIdOf(const struct statx &stx, int fd)
{
    CEntryId id = idOf(stx);
    addGeneration(fd, id);
    addWritten(stx, id);
    // Nor can the change time be set back: a write that keeps size and last-write
    // time (a touch -r after it, a copy keeping times) or an entry made anew on the
    // freed inode moves it, where the file system's clock has ticked since.
    if (!S_ISDIR(stx.stx_mode) && (stx.stx_mask & STATX_CTIME)) {
        id.changeNs = nanosOf(stx.stx_ctime);
        id.stampsFine = stampsTellLaterChanges(stx.stx_ctime);
    }
    return id;
}

bool madeIdOfOpen(int fd, CEntryId &stId)
{
    struct statx stx;
    if (::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, madeIdMask(), &stx) != 0)
        return false;
    stId = madeIdOf(stx, fd);
    return true;
}

CEntryId openedId(int fd, const struct statx &stx, bool blGeneration)
{
    CEntryId stId = idOf(stx);
    if (blGeneration)
        addGeneration(fd, stId);
    return stId;
}

int reopenForGeneration(int fdPath, const struct statx &stx)
{
    if (!S_ISREG(stx.stx_mode) && !S_ISDIR(stx.stx_mode))
        return -1;
    const QByteArray szOwn = LinuxPaths::throughDescriptor(fdPath);
    return ::open(szOwn.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

CEntryId idOfLook(const struct stat &st)
{
    CEntryId id;
    id.device = (quint64(major(st.st_dev)) << 32) | minor(st.st_dev);
    id.inode = quint64(st.st_ino);
    id.type = quint8((st.st_mode & S_IFMT) >> 12);
    return id;
}

bool sameEntry(const struct stat &stA, const struct stat &stB)
{
    return idOfLook(stA).isSameEntryNow(idOfLook(stB));
}

bool sameEntry(const struct statx &stA, const struct statx &stB)
{
    return lookedId(stA).isSameEntryNow(lookedId(stB));
}

bool isOpenOn(int fd, const struct statx &stx)
{
    struct statx stHeld;
    return fd >= 0 && ::statx(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT, STATX_TYPE | STATX_INO | STATX_BTIME, &stHeld) == 0
        && sameEntry(stHeld, stx);
}

bool sameLook(const struct stat &stA, const struct stat &stB)
{
    return sameEntry(stA, stB) && stA.st_size == stB.st_size && stA.st_ctim.tv_sec == stB.st_ctim.tv_sec
        && stA.st_ctim.tv_nsec == stB.st_ctim.tv_nsec;
}

} // namespace EntryIdentity
