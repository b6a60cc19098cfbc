#include "VolumeIdentity.h"

#include "LinuxPaths.h"
#include "MountLines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QPair>

#include <atomic>
#include <blkid/blkid.h>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace {

// Where udev keeps its links by UUID, each to the device of that file system.
const char kByUuid[] = "/dev/disk/by-uuid";

// Whether the mount table's line for a mount says it is on a device of its own
// whose UUID tells the disk: a FUSE mount's source is whatever its mounter chose,
// and btrfs and bcachefs subvolumes share one UUID but number entries each on
// their own. (A fuseblk mount is on its block device, as a kernel driver's is.)
bool takesDeviceUuid(const QString &szFsType)
{
    return szFsType != QLatin1String("btrfs") && szFsType != QLatin1String("bcachefs")
        && szFsType != QLatin1String("fuse") && !szFsType.startsWith(QLatin1String("fuse."));
}

// The UUID the superblock of the block device nDevice holds, "" when none is read.
// The device is reached by the kernel's own name for it, opened without following
// a link, and read only while it is that very device.
QString uuidOfSuperblock(dev_t nDevice)
{
    QFile stEvent(QStringLiteral("/sys/dev/block/%1:%2/uevent").arg(major(nDevice)).arg(minor(nDevice)));
    if (!stEvent.open(QIODevice::ReadOnly))
        return QString();
    QByteArray szName;
    for (const QByteArray &szLine : stEvent.readAll().split('\n')) {
        if (szLine.startsWith("DEVNAME="))
            szName = szLine.mid(8);
    }
    if (szName.isEmpty() || szName.contains(".."))
        return QString();
    const QByteArray szNode = "/dev/" + szName;
    const int fd = ::open(szNode.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return QString();
    QString szUuid;
    struct stat st;
    // Only the superblock is read: the probe neither writes nor holds the device exclusively.
    blkid_probe lpProbe = ::fstat(fd, &st) == 0 && S_ISBLK(st.st_mode) && st.st_rdev == nDevice ? blkid_new_probe()
                                                                                                : nullptr;
    const char *lpValue = nullptr;
    if (lpProbe && blkid_probe_set_device(lpProbe, fd, 0, 0) == 0) {
        blkid_probe_enable_superblocks(lpProbe, 1);
        blkid_probe_set_superblocks_flags(lpProbe, BLKID_SUBLKS_UUID);
        if (blkid_do_safeprobe(lpProbe) == 0 && blkid_probe_lookup_value(lpProbe, "UUID", &lpValue, nullptr) == 0
            && lpValue)
            szUuid = QString::fromUtf8(lpValue);
    }
    if (lpProbe)
        blkid_free_probe(lpProbe);
    ::close(fd);
    return szUuid;
}

// The UUID of the file system on the block device nDevice (a mount's own device
// number), "" when none is known: the one whose link in szByUuid (udev's, which
// only root writes) leads to that very device, else its superblock's. Never
// through the mount table's source text, which names what the mounter chose.
QString uuidOfDevice(dev_t nDevice, const QString &szByUuid)
{
    // A mount with no device behind it (FUSE, network shares, tmpfs, overlay)
    // has an anonymous number, of no block device.
    if (major(nDevice) == 0)
        return QString();
    const QDir stByUuid(szByUuid);
    const QStringList stNames = stByUuid.entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString &szUuid : stNames) {
        struct stat st;
        if (::stat(LinuxPaths::encode(stByUuid.filePath(szUuid)).constData(), &st) == 0 && S_ISBLK(st.st_mode)
            && st.st_rdev == nDevice)
            return szUuid;
    }
    return uuidOfSuperblock(nDevice);
}

// Volumes looked up, by mount and device (a btrfs mount holds several devices).
// Where the kernel gives only mount ids it reuses, the mount table's own signal of
// a change (poll's priority event) empties it: a stick plugged in again may get
// both the device number and the mount id of the one before.
class CVolumeCache
{
public:
    CVolumeOf find(quint64 nMount, bool blUnique, quint32 nMajor, quint32 nMinor)
    {
        const QPair<quint64, quint64> stKey{nMount, (quint64(nMajor) << 32) | nMinor};
        // A unique mount id names one mount for as long as the system runs: the
        // last one a thread asked for is answered again without the lock (a run
        // asks for every entry it looks at, nearly always on one disk), unless a
        // test stood in another mount table since.
        thread_local CLastVolume t_last;
        if (blUnique && t_last.key == stKey && t_last.tableGeneration == m_tableGeneration.load(std::memory_order_acquire))
            return t_last.volume;
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!blUnique && mountsChanged())
            m_volumes.clear();
        auto it = m_volumes.constFind(stKey);
        if (it == m_volumes.constEnd())
            it = m_volumes.insert(stKey, lookUpIn(nMajor, nMinor));
        if (blUnique)
            t_last = {stKey, m_tableGeneration.load(std::memory_order_relaxed), *it};
        return *it;
    }
    CVolumeOf lookUp(quint32 nMajor, quint32 nMinor)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return lookUpIn(nMajor, nMinor);
    }
    // Tests: another table and folder of links (null for the system's), what was
    // looked up before forgotten.
    void standIn(const QStringList *lpLines, const QString &szByUuid)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_lpStandInLines = lpLines;
        m_szStandInByUuid = szByUuid;
        m_volumes.clear();
        m_tableGeneration.fetch_add(1, std::memory_order_release);
    }

private:
    struct CLastVolume
    {
        QPair<quint64, quint64> key{0, 0};
        unsigned tableGeneration = 0;
        CVolumeOf volume;
    };

    // The volume of the mount of device nMajor:nMinor in the mount table now.
    CVolumeOf lookUpIn(quint32 nMajor, quint32 nMinor) const
    {
        CVolumeOf stVolume;
        const QString szDevice = QStringLiteral("%1:%2").arg(nMajor).arg(nMinor);
        for (const QString &szLine : m_lpStandInLines ? *m_lpStandInLines : MountLines::current()) {
            CMountLine stLine;
            if (!MountLines::parse(szLine, stLine) || stLine.device != szDevice)
                continue;
            stVolume.inodeFleeting = VolumeIdentity::numbersFleeting(stLine.fsType);
            if (takesDeviceUuid(stLine.fsType)) {
                const QString szByUuid = m_lpStandInLines ? m_szStandInByUuid : QString::fromLatin1(kByUuid);
                stVolume.volume = VolumeIdentity::volumeOfUuid(uuidOfDevice(makedev(nMajor, nMinor), szByUuid));
            }
            break;
        }
        return stVolume;
    }

    bool mountsChanged()
    {
        if (m_fdMounts < 0) {
            m_fdMounts = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
            return true;
        }
        struct pollfd stPoll = {m_fdMounts, POLLPRI, 0};
        return ::poll(&stPoll, 1, 0) > 0 && (stPoll.revents & (POLLPRI | POLLERR));
    }

    std::mutex m_mutex;
    // Counts the mount tables stood in: a thread's last answer holds only within one.
    // Starts above the last answer's own start, which is thus never taken for one.
    std::atomic<unsigned> m_tableGeneration{1};
    int m_fdMounts = -1;
    QHash<QPair<quint64, quint64>, CVolumeOf> m_volumes;
    const QStringList *m_lpStandInLines = nullptr;
    QString m_szStandInByUuid;
};

// The mount id statx gave: the kernel puts it right after the device's minor
// number, where glibc's struct names only padding.
quint64 mountIdOf(const struct statx &stx)
{
    quint64 nMount = 0;
    std::memcpy(&nMount, reinterpret_cast<const char *>(&stx) + offsetof(struct statx, stx_dev_minor) + 4,
                sizeof(nMount));
    return nMount;
}

CVolumeCache &volumeCache()
{
    static CVolumeCache s_cache;
    return s_cache;
}

} // namespace

namespace VolumeIdentity {

unsigned mountMask()
{
    // The unique id where the kernel gives one (6.8 on), else the reused one.
    return STATX_MNT_ID_UNIQUE | STATX_MNT_ID;
}

CVolumeOf volumeOf(const struct statx &stx)
{
    const bool blUnique = stx.stx_mask & STATX_MNT_ID_UNIQUE;
    if (!blUnique && !(stx.stx_mask & STATX_MNT_ID))
        return CVolumeOf();
    return volumeCache().find(mountIdOf(stx), blUnique, stx.stx_dev_major, stx.stx_dev_minor);
}

CVolumeOf volumeOfDevice(quint32 nMajor, quint32 nMinor)
{
    return volumeCache().lookUp(nMajor, nMinor);
}

CMountTableStandIn::CMountTableStandIn(const QStringList &stLines, const QString &szByUuid)
    : m_lines(stLines)
{
    volumeCache().standIn(&m_lines, szByUuid);
}

CMountTableStandIn::~CMountTableStandIn()
{
    volumeCache().standIn(nullptr, QString());
}

bool numbersFleeting(const QString &szFsType)
{
    static const QStringList s_fleeting = {
        QStringLiteral("vfat"), QStringLiteral("msdos"), QStringLiteral("exfat"), QStringLiteral("fuseblk"),
        QStringLiteral("fuse"), QStringLiteral("nfs"),   QStringLiteral("nfs4"),  QStringLiteral("cifs"),
        QStringLiteral("smb3"), QStringLiteral("smbfs"), QStringLiteral("9p"),    QStringLiteral("afs"),
        QStringLiteral("ncpfs")};
    return s_fleeting.contains(szFsType) || szFsType.startsWith(QLatin1String("fuse."));
}

quint64 volumeOfUuid(const QString &szUuid)
{
    if (szUuid.isEmpty())
        return 0;
    const QByteArray szHash = QCryptographicHash::hash(szUuid.toUtf8(), QCryptographicHash::Sha1);
    quint64 nVolume = 0;
    for (int i = 0; i < 8; ++i)
        nVolume = (nVolume << 8) | quint8(szHash.at(i));
    return nVolume != 0 ? nVolume : 1;
}

} // namespace VolumeIdentity
