#pragma once

#include "CFileTableSnapshot.h"

#include <QPointer>
#include <QString>

class CQFileTableApplier;
struct OperParam;

// What a job takes with it when it is requested, on the GUI thread: the
// business type and record current at that moment, the applier of the current
// file table (where the job's row results go) and the rows the job reads.
struct CWorkerJob
{
    int businessType = 0;
    OperParam *rec = nullptr;                 // change only under rec->mutex
    QPointer<CQFileTableApplier> applier;     // null without a window or table
    QPointer<CQFileTableApplier> ruleCheckApplier; // of the rule-file error list, or null
    CFileTableSnapshot rows;
    int settingTypeId = -1;                   // checked setting type of the business type
    QString productFolder;                    // the window's name of the product sub-folder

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
    static CWorkerJob capture(const QVector<CFileCellKey> &stKeys = {});
};
