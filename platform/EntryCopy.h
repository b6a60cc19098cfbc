#pragma once

#include "EntryId.h"
#include "LinuxPaths.h"

// Copying for CLinuxFileSystem: the data, and for a move what mv keeps besides it
// (owner, mode, times, extended attributes, access list).
namespace EntryCopy {

// What copyRegular keeps besides the data, owner, mode and times.
enum class EmKeep { Basics, AsMoved };

// Copies a regular file to a new path: the target is made exclusively and removed
// again on any failure. Pipes, sockets and devices are refused unopened (5).
int copyRegular(const LinuxPaths::Path &szSrc, const LinuxPaths::Path &szDst, CEntryId *lpMade = nullptr,
                EmKeep emKeep = EmKeep::Basics);

} // namespace EntryCopy
