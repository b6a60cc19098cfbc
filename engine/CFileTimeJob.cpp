#include "CFileTimeJob.h"

#include "CFileRowBatcher.h"
#include "COperatorJobContext.h"
#include "CWorkerJob.h"
#include "FileTableLayout.h"
#include "FileSystem.h"
#include "FileTimes.h"
#include "IFileSystem.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RecordAccess.h"
#include "WinError.h"

using namespace FileTableLayout;

namespace {
constexpr int kCreatedColumn = Time::Created;
constexpr int kModifiedColumn = Time::Modified;
} // namespace

CFileTimeJob::CFileTimeJob(const COperatorJobContext &stContext)
    : m_context(stContext)
    , m_rec(dynamic_cast<TimeAttrOperParam *>(stContext.job.rec))
    , m_statusColumn(FileTableLayout::statusColumn(stContext.job.businessType))
{
}

QVector<CFileCellKey> CFileTimeJob::rowKeys()
{
    return {{Time::Name, PathRole},
            {kCreatedColumn, TypedTimeRole}, {kCreatedColumn, EditStampRole},
            {kModifiedColumn, TypedTimeRole}, {kModifiedColumn, EditStampRole}};
}

void CFileTimeJob::run()
{
    if (!m_rec || m_statusColumn < 0)
        return;
    {
        const CRecordLock locker(*m_rec);
        if (m_rec->ruleFlags != RuleFlags(EmRuleFlag::Times))
            return;
        m_runId = m_rec->runId;
        m_timeFlags = m_rec->timeAttrFlags;
        m_createdStamp = m_rec->createdEditStamp;
        m_modifiedStamp = m_rec->modifiedEditStamp;
        m_createdTime = m_rec->createdTime;
        m_modifiedTime = m_rec->modifiedTime;
        m_accessedTime = m_rec->accessedTime;
    }
    const int nRows = m_context.job.rows.rowCount();
    m_context.setTotal(nRows);
    for (int i = 0; i < nRows && m_context.keepGoing(); ++i)
        runRow(i);
    // Rows changed again later in the run, and records of earlier runs, keep
    // finding their entries.
    m_renewals.renew(m_batch);
    m_renewals.renewStack(*m_rec);
    pushUndoBatch(*m_rec, m_batch);
}

QDateTime CFileTimeJob::timeFor(int nViewRow, int nColumn, int nStamp, bool blOption,
                                const QDateTime &dtOption) const
{
    // Only a cell that holds a stamp was edited: an unedited one must not pass
    // for "edited before this run" when the stamps started at zero.
    const QVariant stamp = m_context.job.rows.value(nViewRow, nColumn, EditStampRole);
    bool blStamped = false;
    const uint nCellStamp = stamp.isValid() && !stamp.isNull() ? stamp.toUInt(&blStamped) : 0;
    if (blStamped && nCellStamp == uint(nStamp - 1))
        return m_context.job.rows.value(nViewRow, nColumn, TypedTimeRole).toDateTime();
    return blOption ? dtOption : QDateTime();
}

void CFileTimeJob::runRow(int nViewRow)
{
    const int nModelRow = m_context.job.rows.row(nViewRow).modelRow;
    const QString szPath = m_context.job.rows.value(nViewRow, Time::Name, PathRole).toString();
    m_context.batcher.setCell(nModelRow, m_statusColumn, RunIdRole, m_runId);

    FileInfo info;
    const bool blListed = findListed(*m_rec, szPath, info);
    const QDateTime dtCreated = timeFor(nViewRow, kCreatedColumn, m_createdStamp,
                                        m_timeFlags.testFlag(EmTimeAttr::Created), m_createdTime);
    const QDateTime dtModified = timeFor(nViewRow, kModifiedColumn, m_modifiedStamp,
                                         m_timeFlags.testFlag(EmTimeAttr::Modified), m_modifiedTime);
    const bool blGiven = dtCreated.isValid() || dtModified.isValid();

    CTimesChange stChange;
    int nCode = WinError::Success;
    QString szFailure;
    if (!blListed) {
        // Without its record the old times could not be restored: leave the entry alone.
        szFailure = unknownErrorText();
    } else if (m_undecodable.contains(szPath)) {
        // Its text leads elsewhere or nowhere: the entry is never touched.
        nCode = kUndecodableName;
    } else if (blGiven) {
        // The times to restore are those on disk now, not those seen when the entry was listed.
        info.refreshFrom(szPath);
        nCode = setFileTimes(szPath, dtCreated, dtModified,
                             m_timeFlags.testFlag(EmTimeAttr::Accessed) ? m_accessedTime : QDateTime(), &stChange);
    }

    if (nCode != WinError::Success)
        szFailure = operatorErrorText(nCode, TextSetTime);

    m_context.count(m_context.processedCount);
    if (!szFailure.isEmpty()) {
        m_context.batcher.setCell(nModelRow, m_statusColumn, Qt::DisplayRole, szFailure);
        m_context.batcher.setCell(nModelRow, m_statusColumn, StatusRole, StatusFailure);
        m_context.count(m_context.failedCount);
    } else {
        m_context.batcher.setCell(nModelRow, m_statusColumn, StatusRole, StatusSuccess);
        if (blGiven) {
            m_batch.append(info);
            CEntryStatus stAfter;
            fileSystem().entryStatus(szPath, stAfter);
            info.setStatus(stAfter);
            // The undo finds the entry by its identity after the change: where a
            // change copies the entry up (overlay file systems) it is a new one.
            // The times went to what the path leads to, a link's target: the undo
            // checks and writes that one, known by its generation or change time
            // too, so that one made anew on its inode is never taken for it.
            m_batch.last().id = info.id;
            m_batch.last().madeEntry = stChange.after.isNull() ? stAfter.targetId : stChange.after;
            m_renewals.note(stChange);
            m_context.batcher.setCell(nModelRow, kCreatedColumn, ShownTimeRole, info.birthTime);
            m_context.batcher.setCell(nModelRow, kModifiedColumn, ShownTimeRole, info.lastModified);
            storeListed(*m_rec, szPath, info);
        }
    }
    m_context.batcher.endRow();
}
