#pragma once

#include "WinError.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cerrno>

// What the parts of CLinuxFileSystem share: paths as the kernel takes them and
// the code of the last failed call.
namespace LinuxPaths {

using Path = QByteArray;

inline Path encode(const QString &szPath)
{
    return QFile::encodeName(szPath);
}

inline int lastCode()
{
    return WinError::fromErrno(errno);
}

} // namespace LinuxPaths
