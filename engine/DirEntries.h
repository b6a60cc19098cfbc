#pragma once

#include <QString>
#include <QStringList>

// Paths of the entries of a folder, hidden ones included, each folder's in natural name
// order (NaturalOrder.h); a folder's own entries come before those of its sub-folders.
// Empty when szPath is no folder or both blFiles and blFolders are asked for. Links to
// folders are never followed, special files (pipes, sockets, devices) and dangling links
// are left out.
QStringList listDirEntries(const QString &szPath, bool blFiles, bool blFolders, bool blRecursive);
