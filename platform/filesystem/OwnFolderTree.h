#pragma once

#include <QString>

struct stat;

// Why an entry, looked at without following it, is not this user's own: a
// link, another user's, a folder group or others may write, read or enter
// (with blFolderToo), a file with any of nFileBits (group and others' read
// and write bits) or a second name, or anything but a regular file (or
// folder, with blFolderToo); null when it is.
const char *notOwnEntryReason(const struct stat &stInfo, bool blFolderToo, unsigned nFileBits = 022);

// Why the folder held as fdFolder, or anything at any depth below it, is not
// this user's own (notOwnEntryReason), with the path of the first such entry
// below it ("Default/GPUCache inside it is a link"); empty when all of it is.
// Its files were made by the web engine under this process's umask: only the
// read and write bits the umask takes away make one another's.
// Looked at through descriptors only (fstat, and fstatat/openat relative to a
// held folder, never following a link), so no name checked can be swapped for
// another under the walk. What vanishes meanwhile is passed over.
QString notOwnFolderTreeReason(int fdFolder);
