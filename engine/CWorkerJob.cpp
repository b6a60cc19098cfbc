/*
 * Fills a job from its table: the overload taking keys copies the rows first, then hands them to
 * the other.
 */
#include "CWorkerJob.h"

#include "CQFileTableApplier.h"

CWorkerJob CWorkerJob::capture(CFileTable &stTable, const QVector<CFileCellKey> &stKeys)
{
    return capture(stTable, CFileTableSnapshot::take(stTable.model(), stTable.proxy(), stKeys));
}

CWorkerJob CWorkerJob::capture(CFileTable &stTable, CFileTableSnapshot stRows)
{
    CWorkerJob job;
    job.businessType = stTable.businessType();
    // An address, not a copy: the record must outlive every use through the job.
    job.rec = &stTable.record();
    job.applier = CQFileTableApplier::of(stTable.model());
    job.rows = std::move(stRows);
    job.ruleCheckApplier = CQFileTableApplier::of(stTable.currentRuleCheckModel());
    job.settings = stTable.jobSettings();
    return job;
}
