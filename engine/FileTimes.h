#pragma once

#include <QDateTime>
#include <QString>

// Sets the given times of a file or folder (null ones stay as they are); each time is
// taken by its fields as local time, milliseconds dropped. 0 or the Windows error code;
// a creation time other than the present one fails (50) where it cannot be written.
int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                 const QDateTime &dtLastAccess);
