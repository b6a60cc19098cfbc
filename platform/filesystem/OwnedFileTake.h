#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Reads and removes a file that another program of this user left in one of
// this user's folders for the program to pick up. strName must be a plain file
// name (no separator, not "." or ".."); the file must be a regular file of
// this user, reached without following a link, of at most nMaxBytes. Anything
// else is refused and left where it is. Returns false when nothing was read.
bool takeOwnedFile(const QString &strFolder, const QString &strName, qint64 nMaxBytes, QByteArray *lpData);

// Reads at most the first nMaxBytes of a file of this user, opened like the
// files above (a regular file, no link followed, never waiting on a pipe).
// False, with nothing read, for anything else.
bool readOwnedFile(const QString &strPath, qint64 nMaxBytes, QByteArray *lpData);

// Removes what failed hand-overs left behind: the regular files of this user
// directly inside strFolder whose names fnOwnName accepts and that were last
// changed more than nMinAgeSecs ago, each set aside and proven so first
// (EntryAside, "~velmo-stale-"). Given blFolders, such folders of this user go
// too, once emptied of such files (any name): one holding anything else stays.
// Links, other users' entries and other names stay. Returns how many went.
int removeStaleOwnedFiles(const QString &strFolder, const std::function<bool(const QString &)> &fnOwnName,
                          qint64 nMinAgeSecs, bool blFolders = false);
