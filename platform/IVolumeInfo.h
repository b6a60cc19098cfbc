#pragma once

#include <QList>
#include <QString>

// Drive types in the terms of the Windows drive-type query.
enum EmDriveType {
    kDriveUnknown = 0,
    kDriveNoRootDir = 1,
    kDriveRemovable = 2,
    kDriveFixed = 3,
    kDriveRemote = 4,
    kDriveCdRom = 5,
    kDriveRamDisk = 6,
};

// One mounted volume: its root path (ending in '/'), its drive type and the
// bytes free to the calling user (not the space kept for the superuser).
struct VolumeEntry
{
    QString rootPath;
    int driveType = kDriveUnknown;
    quint64 bytesAvailable = 0;
};

// Mounted volumes and free space, for the output-folder check.
class IVolumeInfo
{
public:
    virtual ~IVolumeInfo() = default;

    // Mounted volumes in the order the system lists them.
    virtual QList<VolumeEntry> mountedVolumes() const = 0;
    // Bytes free to the calling user on the volume holding szPath; 0 when it
    // cannot be read (such as a path that does not exist).
    virtual quint64 bytesAvailable(const QString &szPath) const = 0;
    // The user's home folder, ending in '/'.
    virtual QString homePath() const = 0;
};

// The process-wide volume information. Tests swap in a fake.
IVolumeInfo &volumeInfo();
// Installs lpVolumes (null: the native one) and returns the one installed before.
IVolumeInfo *setVolumeInfo(IVolumeInfo *lpVolumes);
