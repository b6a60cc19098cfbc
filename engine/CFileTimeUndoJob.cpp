#include "CFileTimeUndoJob.h"

#include "COperatorJobContext.h"
#include "CWorkerJob.h"
#include "FileTimes.h"
#include "FolderTree.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RecordAccess.h"
#include "WinError.h"

CFileTimeUndoJob::CFileTimeUndoJob(const COperatorJobContext &stContext)
    : m_context(stContext)
    // Only time batches: read as one, a rename batch would write old times back.
    , m_rec(dynamic_cast<TimeAttrOperParam *>(stContext.job.rec))
{
}

void CFileTimeUndoJob::run()
{
    if (!m_rec)
        return;
    runUndoBatch(*m_rec, m_context, [this](const FileInfo &stInfo) { return restoreItem(stInfo); });
    // The restores moved the change times that the runs below know their entries by.
    m_renewals.renewStack(*m_rec);
}

QPair<QString, UndoResult> CFileTimeUndoJob::restoreItem(const FileInfo &stInfo)
{
    const QString &szPath = stInfo.absoluteFilePath;
    if (!isListed(*m_rec, szPath))
        return {szPath, UndoResult{UndoNotListed, {QString(), szPath}}};
    // Only the entry the run changed: another one put at its path since, or a
    // link's target replaced, is left; on a disk whose numbers do not last, the
    // name with the size and the times the run left prove it. Both times go back
    // exactly, also one the change left alone.
    CTimesChange stChange;
    const int nCode = stInfo.madeEntry.isNull()
        ? kReplacedSince
        : restoreFileTimes(szPath, stInfo, m_renewals.renewed(stInfo.madeEntry), &stChange);
    if (nCode == WinError::Success)
        m_renewals.note(stChange);
    m_context.count(m_context.processedCount);
    // An entry nothing proves either way (a stick plugged in again) is left, and
    // so is its undo, for later.
    const bool blWaits = isUnproven(nCode);
    if (blWaits)
        m_context.countWaiting(undoWaitReason(nCode));
    if (nCode != WinError::Success)
        return {szPath, UndoResult{UndoFailed, {operatorErrorText(nCode, TextSetTime), szPath}, false, blWaits}};
    storeListed(*m_rec, szPath, stInfo);
    return {szPath, UndoResult{UndoRestored, {QString(), szPath}}};
}
