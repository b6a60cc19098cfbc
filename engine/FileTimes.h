#pragma once

#include <QDateTime>
#include <QString>

struct FileInfo;

// Sets the given times of a file or folder (null ones stay as they are); each time is
// taken by its fields as local time, milliseconds dropped. 0 or the Windows error code;
// a creation time other than the present one fails (50) where it cannot be written.
int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                 const QDateTime &dtLastAccess);

// Writes back the last-write and last-access times that stWas holds, as they were
// read from the disk, to the nanosecond, while szPath leads to the entry the change
// wrote them to (stWas.madeEntry; kReplacedSince otherwise). The creation time is
// left: no run can have changed it here. 0 or the Windows error code.
int restoreFileTimes(const QString &szPath, const FileInfo &stWas);
