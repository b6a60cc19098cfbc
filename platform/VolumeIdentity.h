#pragma once

#include <QString>
#include <QtGlobal>

struct statx;

// Which disk an entry is on, by what lasts: a disk mounted again, or a stick
// plugged in again, gets another device number, never another file system UUID.
// The UUID is read without root where the system offers it: udev's
// /dev/disk/by-uuid links, readable by every user, name it for the device the
// mount table gives as the mount's source; without udev (containers, minimal
// systems) the source's superblock tells it (libblkid), where this user may read
// the device. Mounts with no device behind them (network shares, most FUSE file
// systems, tmpfs) and btrfs and bcachefs, whose subvolumes share one UUID but
// number their entries each on its own, have none.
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

// Whether entries of szFsType (as the mount table names it) get new numbers once forgotten.
bool numbersFleeting(const QString &szFsType);

// The volume of a file system UUID (the text blkid gives).
quint64 volumeOfUuid(const QString &szUuid);

} // namespace VolumeIdentity
