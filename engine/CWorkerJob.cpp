#include "CWorkerJob.h"

#include "CQFileTableApplier.h"

CWorkerJob CWorkerJob::capture(CFileTable &stTable, const QVector<CFileCellKey> &stKeys)
{
    CWorkerJob job;
    job.businessType = stTable.businessType();
    job.rec = &stTable.record();
    job.applier = CQFileTableApplier::of(stTable.model());
    job.rows = CFileTableSnapshot::take(stTable.model(), stTable.proxy(), stKeys);
    job.ruleCheckApplier = CQFileTableApplier::of(stTable.currentRuleCheckModel());
    job.settings = stTable.jobSettings();
    return job;
}
