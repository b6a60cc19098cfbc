#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The one rule of "the user's own": an entry looked at (stat or statx) is this
// user's when the effective user owns it, and, given a kind (S_IFDIR, S_IFREG,
// S_IFLNK), only when it is of that kind. Only such an entry is known to change
// by this user's own processes alone, or to be theirs to remove.
namespace OwnEntry {

inline bool isOwn(const struct stat &st, mode_t nKind = 0)
{
    return st.st_uid == ::geteuid() && (nKind == 0 || (st.st_mode & S_IFMT) == nKind);
}

inline bool isOwn(const struct statx &stx, mode_t nKind = 0)
{
    return stx.stx_uid == ::geteuid() && (nKind == 0 || (stx.stx_mode & S_IFMT) == nKind);
}

} // namespace OwnEntry
