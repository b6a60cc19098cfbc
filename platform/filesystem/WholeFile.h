#pragma once

#include "EntryId.h"

#include <QByteArray>
#include <QString>

#include <functional>

// Replaces the file at szPath by one holding szData at once (replaceWholeFileBy,
// the new file written with writeFile).
int replaceWholeFile(const QString &szPath, const QByteArray &szData);

// replaceWholeFile for a file only this user may read and write (0600, as
// every file of the program's data folder): the new file is closed to others
// (makePrivateFile) before anything is written into it.
int replacePrivateWholeFile(const QString &szPath, const QByteArray &szData);

// The one way a file of the program's own is replaced at once: a reader finds the
// old content or the new, never a part. A new file is made beside szPath under a
// name of its own through the installed file system, fnFill fills it (given its
// path and identity; 0 or the failure code), and it is renamed over szPath through
// the file system (a link there is replaced, its target left alone). 0 or the
// failure code; after a failure szPath is as it was and nothing is left beside it.
using WholeFileFill = std::function<int(const QString &szNew, const CEntryId &stMade)>;
int replaceWholeFileBy(const QString &szPath, const WholeFileFill &fnFill);

// Removes what the program left in szFolder when it was killed while it wrote:
// the entries fnOwnName accepts that are this user's regular files (and given
// blFolders, this user's folders holding only such files), in a folder of this
// user alone (nobody else can have put anything there), unchanged for a minute
// (another running instance may be writing one), each proven so once set aside
// (removeStaleOwnedFiles). Links and anything else stay. How many went.
int removeOwnLeftovers(const QString &szFolder, const std::function<bool(const QString &)> &fnOwnName,
                       bool blFolders = false);

// Removes what replaceWholeFileBy of szPath left beside it when the program was
// killed while it wrote: files named as it names its new files there
// (removeOwnLeftovers). Links, folders and anything else stay. How many went.
int removeWholeFileLeftovers(const QString &szPath);
