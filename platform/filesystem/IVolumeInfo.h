#pragma once

#include "Volumes.h"

#include <QList>
#include <QString>

// One place to keep files: its root path (ending in '/'), its drive type,
// whether this user may write there, and the bytes free to the calling user
// (not the space kept for the superuser).
struct VolumeEntry
{
    QString rootPath;
    EmDriveType driveType = DriveUnknown;
    bool writable = true;
    quint64 bytesAvailable = 0;
};

// The places a user keeps files and free space, for the output-folder check.
class IVolumeInfo
{
public:
    virtual ~IVolumeInfo() = default;

    // The places a user keeps files: the home folder first, then the disks
    // mounted for the user (under /media, /run/media and /mnt) in the order
    // the system lists them; never temporary or system mounts. Whether each is
    // writable is asked without writing there. Looked at off the calling
    // thread: a place that has not answered within a time limit (a network or
    // FUSE mount whose server went away) is left out, and never holds the
    // caller longer.
    virtual QList<VolumeEntry> userVolumes() const = 0;
    // Bytes free to the calling user on the volume holding szPath; 0 when it
    // cannot be read (such as a path that does not exist).
    virtual quint64 bytesAvailable(const QString &szPath) const = 0;
    // Whether this user may make entries in the folder szFolder, asked without
    // writing there: its permissions for this user, and its volume not
    // mounted read-only.
    virtual bool mayWriteInto(const QString &szFolder) const = 0;
    // The longest name, in bytes, the file system holding the folder szFolder
    // reports it takes (PathLimits.h).
    virtual int maxNameBytes(const QString &szFolder) const = 0;
};

// The process-wide volume information. Tests swap in a fake.
IVolumeInfo &volumeInfo();
// Installs lpVolumes (null: the native one) and returns the one installed before.
IVolumeInfo *setVolumeInfo(IVolumeInfo *lpVolumes);
