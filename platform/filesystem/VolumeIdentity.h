#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

struct statx;

// Which disk an entry is on, by what lasts: a disk mounted again, or a stick
// plugged in again, gets another device number, never another file system UUID.
// A mount has the UUID of a block device only where the mount's own device number
// (the mount table's major:minor, an entry's st_dev) is that block device's: the
// source text the table gives is whatever the mounter chose (another user's FUSE
// mount may name the team disk's device) and is never followed. The UUID is read
// without root where the system offers it: udev's /dev/disk/by-uuid links,
// readable by every user, each checked to lead to that very device; without udev
// (containers, minimal systems) the device's superblock tells it (libblkid),
// reached by the kernel's name for it, where this user may read the device.
// Mounts with no device behind them (network shares, FUSE file systems other
// than fuseblk, tmpfs, overlay) and btrfs and bcachefs, whose subvolumes share
// one UUID but number their entries each on its own, have none.
struct CVolumeOf
{
    quint64 volume = 0; // from the UUID, never 0 when known
    // The file system numbers its entries anew once it forgets them (FAT, exFAT,
    // FUSE and network file systems), so an inode number read later proves nothing.
    bool inodeFleeting = false;
};

namespace VolumeIdentity {

// What to ask statx for, besides the rest, so that volumeOf can answer.
unsigned mountMask();

// The volume of the mount stx (read with mountMask) is on; nothing known when stx
// holds no mount id (an older kernel).
CVolumeOf volumeOf(const struct statx &stx);

// The volume of the mount of device nMajor:nMinor in the mount table now, looked
// up afresh.
CVolumeOf volumeOfDevice(quint32 nMajor, quint32 nMinor);

// Stands in, while it lives, the mount table (lines as /proc/self/mountinfo gives
// them) and udev's folder of links by UUID that volumes are looked up in: tests.
// What was looked up before, and while it lived, is forgotten.
class CMountTableStandIn
{
public:
    CMountTableStandIn(const QStringList &stLines, const QString &szByUuid);
    ~CMountTableStandIn();
    CMountTableStandIn(const CMountTableStandIn &) = delete;
    CMountTableStandIn &operator=(const CMountTableStandIn &) = delete;

private:
    const QStringList m_lines;
};

// Whether entries of szFsType (as the mount table names it) get new numbers once forgotten.
bool numbersFleeting(const QString &szFsType);

// The volume of a file system UUID (the text blkid gives).
quint64 volumeOfUuid(const QString &szUuid);

} // namespace VolumeIdentity
