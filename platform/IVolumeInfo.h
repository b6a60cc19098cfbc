#pragma once

#include "Volumes.h"

#include <QList>
#include <QString>

// One mounted volume: its root path (ending in '/'), its drive type, whether it
// is mounted writable, and the bytes free to the calling user (not the space
// kept for the superuser).
struct VolumeEntry
{
    QString rootPath;
    EmDriveType driveType = DriveUnknown;
    bool writable = true;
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
    // The drive type of the volume holding szPath.
    virtual EmDriveType driveTypeOf(const QString &szPath) const = 0;
    // The longest name, in bytes, the file system holding the folder szFolder
    // reports it takes (PathLimits.h).
    virtual int maxNameBytes(const QString &szFolder) const = 0;
};

// The process-wide volume information. Tests swap in a fake.
IVolumeInfo &volumeInfo();
// Installs lpVolumes (null: the native one) and returns the one installed before.
IVolumeInfo *setVolumeInfo(IVolumeInfo *lpVolumes);
