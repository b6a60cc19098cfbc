#pragma once

#include "OperParamStore.h"

#include <QMultiHash>
#include <QPair>
#include <functional>

struct COperatorJobContext;

// Reads and changes of a record that the operating worker's jobs share, each
// under the record's mutex.

// The record listed under szPath into stInfo; false when none is.
bool findListed(OperParam &stRec, const QString &szPath, FileInfo &stInfo);
bool isListed(OperParam &stRec, const QString &szPath);
// Stores stInfo under szPath, first removing szOldKey when given.
void storeListed(OperParam &stRec, const QString &szPath, FileInfo stInfo,
                 const QString &szOldKey = QString());

// Statuses of an undone entry.
enum EmUndoStatus { UndoRestored = 1, UndoFailed = 3, UndoNotListed = 4 };

// The frame of an undo run over the batch on top of the undo stack: its items
// from the last to the first while the job may go on, each through fnUndoItem,
// which gives the key and result of the item (a later result under the same key
// overwrites an earlier one). Handled items leave the batch, failed or not, so a
// stopped undo leaves the rest for the next, with the item it stopped in the midst
// of (its result stopped); items whose result waits stay too, in their order; an
// empty batch leaves the stack, and
// the results are pushed as one hash unless there are none.
void runUndoBatch(OperParam &stRec, const COperatorJobContext &stContext,
                  const std::function<QPair<QString, UndoResult>(const FileInfo &)> &fnUndoItem);
// Entries that runs on the undo stack left that are other entries now, holding
// the same: moved back by copying, across file systems. An undo notes each (a
// null stWas is not noted) and applies them all at its end, in one walk over the
// stack, after which the undo of those runs knows each entry by its new identity.
class CMadeEntryRenewals
{
public:
    void note(const CEntryId &stWas, const CEntryId &stNow);
    void apply(OperParam &stRec) const;

private:
    // Keyed by what the identity compares always (the generation only where both
    // sides know it, the disk by its UUID where known): the first renewal of an
    // entry wins, as when applied at once.
    QMultiHash<QPair<quint64, QPair<quint64, qint64>>, QPair<CEntryId, CEntryId>> m_renewals;
};
// Pushes a run's undo batch unless it is empty.
void pushUndoBatch(OperParam &stRec, const QList<FileInfo> &stBatch);
