#pragma once

#include "LinuxPaths.h"

#include <functional>

struct stat;

// Byte comparison for CLinuxFileSystem::sameContents.
namespace ContentCompare {

// Opens the regular file at szPath for reading, a link not followed; -1 with errno
// set, EINVAL for another kind.
int openRegular(const LinuxPaths::Path &szPath, struct stat &st);
// The same of szName in the folder fdDir.
int openRegularAt(int fdDir, const QByteArray &szName, struct stat &st);

// Whether two open regular files hold the same bytes, fnKeepGoing (when given)
// asked before each piece: 0, 1223 when it said no, or the code of a failed read.
int sameBytes(int fdA, int fdB, bool &blSame, const std::function<bool()> &fnKeepGoing);

} // namespace ContentCompare
