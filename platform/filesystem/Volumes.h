#pragma once

#include <QString>

// Windows drive types of a volume's root.
enum EmDriveType {
    DriveUnknown = 0,
    DriveNoRootDir = 1,
    DriveRemovable = 2,
    DriveFixed = 3,
    DriveRemote = 4,
    DriveCdRom = 5,
    DriveRamDisk = 6,
};

// The drive type of the volume mounted at szRootPath, judged by its file system and
// device; DriveNoRootDir when nothing is mounted there.
EmDriveType driveType(const QString &szRootPath);
