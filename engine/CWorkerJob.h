#pragma once

#include "CFileTable.h"
#include "CFileTableSnapshot.h"

#include <QPointer>
#include <QString>

class CQFileTableApplier;
struct OperParam;

// What a job takes with it when it is requested, on the GUI thread, from the
// table it was asked for: the business type and record, the applier of the
// table's model (where the job's row results go), the rows the job reads and
// the settings it needs. The job never reads the store or the window again.
struct CWorkerJob
{
    EmBusinessType businessType = BusinessNone;
    OperParam *rec = nullptr;                 // change only under rec->mutex
    QPointer<CQFileTableApplier> applier;     // null without a model
    QPointer<CQFileTableApplier> ruleCheckApplier; // of the rule-file error list, or null
    CFileTableSnapshot rows;
    CJobSettings settings;

    // A gathering's filters as they were set when it was requested: the
    // window may set up the next gathering while this one runs.
    struct GatherFilters
    {
        bool skipDirs = false;
        bool skipFiles = false;
        bool recursive = true;
        bool expandDirs = false;
    } gather;

    // GUI thread only. stKeys are the cells the job reads of each row; with no
    // keys no rows are copied (the table's row count is still noted).
    static CWorkerJob capture(CFileTable &stTable, const QVector<CFileCellKey> &stKeys = {});
    // The same with the rows already taken from stTable (a part at a time,
    // CFileTableSnapshotTaker), with the keys the job reads.
    static CWorkerJob capture(CFileTable &stTable, CFileTableSnapshot stRows);
};
