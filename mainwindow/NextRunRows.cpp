/*
 * Turns changes to a rename table into batches of cell writes and hands them to the table's
 * applier. For a refresh, CNextRunSteps works out the writes under the record lock, and they are
 * applied once the lock is gone. The pending helpers need no record: they read status cells from
 * the model and queue the same pair of writes for each row they pick.
 */
#include "NextRunRows.h"

#include "CFileRowBatch.h"
#include "CFileTable.h"
#include "CNextRunSteps.h"
#include "CQFileTableApplier.h"
#include "FileTableCells.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"

#include <QVector>

using namespace FileTableLayout;

namespace NextRunRows {

void show(const CFileTable &stTable, EmChange emChange)
{
    CNextRunSteps stSteps(stTable, emChange);
    // Declared outside the locked block so that the writes outlive the lock: whatever the model's
    // change sets off then runs without this function holding the record.
    CFileRowBatch stBatch;
    {
        const CRecordLock locker(stTable.record());
        stSteps.finishLocked();
        stBatch = stSteps.takeWrites();
    }
    if (!stBatch.isEmpty())
        CQFileTableApplier::of(stTable.model())->apply(stBatch);
}

void appendPending(CFileRowBatch &stBatch, int nRow, int nStatusColumn)
{
    stBatch.append({nRow, nStatusColumn, StatusRole, int(StatusPending)});
    // The text goes with the status, or a row reading as pending would still show the earlier
    // run's message.
    stBatch.append({nRow, nStatusColumn, Qt::DisplayRole, QString()});
}

bool holdsRunOutcome(const CQFileRowStore &stModel, int nRow, int nStatusColumn, quint32 nRunId)
{
    return !FileTableCells::isPending(stModel.value(nRow, nStatusColumn, StatusRole).toInt(),
                                      stModel.value(nRow, nStatusColumn, RunIdRole).toUInt(), nRunId);
}

void makePending(CQFileRowStore &stModel, int nRow, int nStatusColumn)
{
    CFileRowBatch stBatch;
    appendPending(stBatch, nRow, nStatusColumn);
    CQFileTableApplier::of(&stModel)->apply(stBatch);
}

namespace {
// Every row whose status fnWhich takes made pending.
template <typename Which> void makePendingWhere(CQFileRowStore &stModel, int nStatusColumn, Which fnWhich)
{
    CFileRowBatch stBatch;
    for (int i = 0; i < stModel.rowCount(); ++i) {
        if (stModel.hasCell(i, nStatusColumn) && fnWhich(stModel.value(i, nStatusColumn, StatusRole).toInt()))
            appendPending(stBatch, i, nStatusColumn);
    }
    CQFileTableApplier::of(&stModel)->apply(stBatch);
}
}

void makeAllPending(CQFileRowStore &stModel, int nStatusColumn)
{
    // Rows already pending are passed over, so they add no writes to the batch.
    makePendingWhere(stModel, nStatusColumn, [](int nStatus) { return nStatus != StatusPending; });
}

void makeFailedPending(CQFileRowStore &stModel, int nStatusColumn)
{
    makePendingWhere(stModel, nStatusColumn, [](int nStatus) { return nStatus == StatusFailure; });
}

} // namespace NextRunRows
