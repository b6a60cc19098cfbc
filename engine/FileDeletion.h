#pragma once

#include <QString>

// Deletes a file; when that is denied because the owner may not write it, grants the
// owner write and tries once more. 0 or the Windows error code.
int deleteFileForce(const QString &szPath);

class CEntryId;
// Deletes the file at szPath as deleteFileForce does (a link as it is), only while it is the
// entry stChecked (the same entry, CEntryId ==) that the caller found there. It is
// first renamed aside, within its folder and without replacing anything, and
// looked at under that name no one else uses: another entry put in its place
// since the caller looked is never deleted, but put back (WinError::EntryReplaced).
int deleteIfStill(const QString &szPath, const CEntryId &stChecked);
