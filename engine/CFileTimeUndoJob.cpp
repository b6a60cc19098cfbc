#include "CFileTimeUndoJob.h"

#include "COperatorJobContext.h"
#include "CWorkerJob.h"
#include "FileSystem.h"
#include "FileTimes.h"
#include "FolderTree.h"
#include "IFileSystem.h"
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
    if (m_rec)
        runUndoBatch(*m_rec, m_context, [this](const FileInfo &stInfo) { return restoreItem(stInfo); });
}

QPair<QString, UndoResult> CFileTimeUndoJob::restoreItem(const FileInfo &stInfo)
{
    const QString &szPath = stInfo.absoluteFilePath;
    if (!isListed(*m_rec, szPath))
        return {szPath, UndoResult{UndoNotListed, {QString(), szPath}}};
    // Only the entry the run changed: another one put at its path since is left.
    CEntryId id;
    int nCode = fileSystem().entryId(szPath, id);
    if (nCode == WinError::Success && id != stInfo.id)
        nCode = kReplacedSince;
    // Both times go back exactly, also one the change left alone.
    if (nCode == WinError::Success)
        nCode = restoreFileTimes(szPath, stInfo);
    m_context.count(m_context.processedCount);
    if (nCode != WinError::Success)
        return {szPath, UndoResult{UndoFailed, {operatorErrorText(nCode, TextSetTime), szPath}}};
    storeListed(*m_rec, szPath, stInfo);
    return {szPath, UndoResult{UndoRestored, {QString(), szPath}}};
}
