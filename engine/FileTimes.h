#pragma once

#include "IFileSystem.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

struct FileInfo;
struct OperParam;

// Sets the given times of a file or folder (null ones stay as they are); each time is
// taken by its fields as local time, milliseconds dropped. 0 or the Windows error code;
// a creation time other than the present one fails (50) where it cannot be written.
// lpChange, when given, gets the entry's identity just before and after the change.
int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                 const QDateTime &dtLastAccess, CTimesChange *lpChange = nullptr);
// Whether setFileTimes can give an entry whose creation time is dtPresent (null where
// none is kept) the creation time dtWanted, taken as setFileTimes takes it.
bool creationTimeSettable(const QDateTime &dtPresent, const QDateTime &dtWanted);

// Writes back the last-write and last-access times that stWas holds, as they were
// read from the disk, to the nanosecond, while szPath leads to the entry the change
// wrote them to (stMade, as the change left it; kReplacedSince, or kChangedSince
// where only its change time tells, otherwise; kUnprovenDisk or kUnprovenEntry
// where nothing proves it either way). The creation time is left: no run
// can have changed it here. 0 or the Windows error code.
int restoreFileTimes(const QString &szPath, const FileInfo &stWas, const CEntryId &stMade,
                     CTimesChange *lpChange = nullptr);

// The change times that the program's own changes moved: time changes and their
// undo, and an undo's renames of a copy aside and back when it kept the copy. A
// record of an entry holds its change time where nothing else tells a reused
// inode apart; every record of an entry the program changed again since is
// renewed from here, so that its undo still finds the entry.
class CTimesRenewals
{
public:
    // The program changed the entry: stChange.before became stChange.after.
    void note(const CTimesChange &stChange);
    // stMade as the changes noted since left it.
    CEntryId renewed(const CEntryId &stMade) const;
    // Renews the entries that the items hold (those a folder copy made inside
    // included), and those of every batch on the record's undo stack (under its lock).
    void renew(QList<FileInfo> &stItems) const;
    void renewStack(OperParam &stRec) const;

private:
    using Key = QPair<QPair<quint64, quint64>, qint64>; // device, inode, change time
    static Key keyOf(const CEntryId &stId);
    QHash<Key, CTimesChange> m_changes; // by the key of what each change found
};
