#include "VolumeIdentity.h"

#include "LinuxPaths.h"
#include "MountLines.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPair>

#include <blkid/blkid.h>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#ifndef STATX_MNT_ID
#define STATX_MNT_ID 0x00001000U
#endif
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace {

// The UUID of the file system on szSource (a device path), "" when none is found.
QString uuidOfSource(const QString &szSource)
{
    if (!szSource.startsWith(QLatin1String("/dev/")))
        return QString();
    const QString szDevice = QFileInfo(szSource).canonicalFilePath();
    if (szDevice.isEmpty())
        return QString();
    const QDir stByUuid(QStringLiteral("/dev/disk/by-uuid"));
    for (const QString &szUuid : stByUuid.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (QFileInfo(stByUuid.filePath(szUuid)).canonicalFilePath() == szDevice)
            return szUuid;
    }
    // Only the superblock is read: the probe neither writes nor opens the device exclusively.
    QString szUuid;
    blkid_probe lpProbe = blkid_new_probe_from_filename(LinuxPaths::encode(szDevice).constData());
    if (!lpProbe)
        return szUuid;
    blkid_probe_enable_superblocks(lpProbe, 1);
    blkid_probe_set_superblocks_flags(lpProbe, BLKID_SUBLKS_UUID);
    const char *lpValue = nullptr;
    if (blkid_do_safeprobe(lpProbe) == 0 && blkid_probe_lookup_value(lpProbe, "UUID", &lpValue, nullptr) == 0
        && lpValue)
        szUuid = QString::fromUtf8(lpValue);
    blkid_free_probe(lpProbe);
    return szUuid;
}

// The volume of the mount of device nDevice, from the mount table now.
CVolumeOf lookUp(quint32 nMajor, quint32 nMinor)
{
    CVolumeOf stVolume;
    const QString szDevice = QStringLiteral("%1:%2").arg(nMajor).arg(nMinor);
    for (const QString &szLine : MountLines::current()) {
        CMountLine stLine;
        if (!MountLines::parse(szLine, stLine) || stLine.device != szDevice)
            continue;
        stVolume.inodeFleeting = VolumeIdentity::numbersFleeting(stLine.fsType);
        if (stLine.fsType != QLatin1String("btrfs") && stLine.fsType != QLatin1String("bcachefs"))
            stVolume.volume = VolumeIdentity::volumeOfUuid(uuidOfSource(stLine.source));
        break;
    }
    return stVolume;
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
        const std::lock_guard<std::mutex> lock(m_mutex);
        if (!blUnique && mountsChanged())
            m_volumes.clear();
        const QPair<quint64, quint64> stKey{nMount, (quint64(nMajor) << 32) | nMinor};
        auto it = m_volumes.constFind(stKey);
        if (it == m_volumes.constEnd())
            it = m_volumes.insert(stKey, lookUp(nMajor, nMinor));
        return *it;
    }

private:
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
    int m_fdMounts = -1;
    QHash<QPair<quint64, quint64>, CVolumeOf> m_volumes;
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
