#include "CRenameUndoJob.h"

#include "COperatorJobContext.h"
#include "CWorkerJob.h"
#include "FileSystem.h"
#include "FileDeletion.h"
#include "FileNames.h"
#include "FolderTree.h"
#include "IFileSystem.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "RecordAccess.h"
#include "WinError.h"

CRenameUndoJob::CRenameUndoJob(const COperatorJobContext &stContext)
    : m_context(stContext)
    , m_rec(stContext.job.rec)
{
}

void CRenameUndoJob::run()
{
    // Only rename batches: read as one, a time batch would move entries about.
    if (m_rec && isRenameBusiness(m_context.job.businessType))
        runUndoBatch(*m_rec, m_context, [this](const FileInfo &stInfo) { return undoItem(stInfo); });
}

QPair<QString, UndoResult> CRenameUndoJob::undoItem(const FileInfo &stInfo)
{
    const bool blCopy = stInfo.saveAsType == 2;
    const QString &szOld = stInfo.absoluteFilePath;
    const QString szBase = stInfo.saveAsType != 0 ? stInfo.saveToDir : stInfo.absolutePath;
    const QString szNow = szBase + QLatin1Char('/') + stInfo.newName;

    if (!blCopy && !isListed(*m_rec, szNow))
        return {szNow, UndoResult{UndoNotListed, {QString(), szOld}}};

    int nCode = WinError::Success;
    QString szText;
    if (stInfo.saveAsType == 1)
        fileSystem().makePath(stInfo.absolutePath);
    if (szOld.size() >= kMaxPathUnits) {
        nCode = WinError::PathTooLong;
        szText = pathTooLongText();
    } else {
        if (!blCopy)
            nCode = fileSystem().moveFile(szNow, szOld);
        else if (stInfo.isDir)
            nCode = removeFolderTree(szNow, m_context.keepGoing);
        else
            nCode = deleteFileForce(szNow);
        // -1 of a move is a name the system finds too long, of a deletion a folder still there.
        if (nCode == WinError::PathTooLong && !blCopy)
            szText = pathTooLongText();
        else if (nCode != WinError::Success)
            szText = operatorErrorText(nCode, TextSetUndo);
    }

    // The record describes the entry at its old path again; the window re-keys it.
    if (!blCopy && nCode == WinError::Success)
        storeListed(*m_rec, szNow, stInfo);
    m_context.count(m_context.processedCount);
    return {blCopy ? szOld : szNow, UndoResult{nCode == WinError::Success ? UndoRestored : UndoFailed, {szText, szOld}}};
}
