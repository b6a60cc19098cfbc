#pragma once

#include <QString>

// The lengths the system takes for names and paths, in bytes of their encoded
// (UTF-8) form: a longer one is refused with ENAMETOOLONG.

// The longest name the file system holding szFolder takes: pathconf's name limit
// of the folder, or of its nearest existing parent when it is yet to be made;
// NAME_MAX when the system does not say.
int maxNameBytes(const QString &szFolder);

// The longest path a system call takes, without the closing NUL (PATH_MAX - 1).
int maxPathBytes();
