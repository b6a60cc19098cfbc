#pragma once

#include <QString>

// What tests put into a stand-in mount table (VolumeIdentity::CMountTableStandIn).
namespace StandInMounts {

// The device number of the file system szPath is on (st_dev); 0 when it cannot be read.
quint64 deviceOf(const QString &szPath);

// A block device's node in /dev: that of device nDevice where there is one, else
// the first found; empty when there is none.
QString blockDeviceNode(quint64 nDevice);
// A block device's node in /dev whose device is not nDevice; empty when there is none.
QString otherBlockDeviceNode(quint64 nDevice);

// A line of /proc/self/mountinfo for a mount of device nDevice at szMountPoint,
// of the file system type szFsType and the source szSource.
QString mountLine(quint64 nDevice, const QString &szMountPoint, const QString &szFsType, const QString &szSource);

} // namespace StandInMounts
