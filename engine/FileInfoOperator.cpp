#include "FileInfoOperator.h"

#include "CFileRowBatcher.h"
#include "CFileTimeJob.h"
#include "CFileTimeUndoJob.h"
#include "COperatorJobContext.h"
#include "CRenameJob.h"
#include "CRenameUndoJob.h"
#include "FolderTree.h"

FileInfoOperator::FileInfoOperator()
{
    connect(this, &FileInfoOperator::sig_rename, this, &FileInfoOperator::renameImpl);
    connect(this, &FileInfoOperator::sig_undo, this, &FileInfoOperator::undoImpl);
    connect(this, &FileInfoOperator::sig_redo, this, &FileInfoOperator::redoImpl);
    connect(this, &FileInfoOperator::sig_changeFileAttr, this, &FileInfoOperator::changeFileAttrImpl);
    connect(this, &FileInfoOperator::sig_undoChangeFileAttr, this, &FileInfoOperator::undoChangeFileAttrImpl);
    connect(this, &FileInfoOperator::sig_extractName, this, &FileInfoOperator::extractNameImpl);
    startThread();
}

FileInfoOperator::~FileInfoOperator()
{
    quit();
}

QVector<CFileCellKey> FileInfoOperator::rowKeys()
{
    // The entry's path, the key into OperParam::files.
    return {{0, Qt::UserRole}};
}

CWorkerJob FileInfoOperator::beginCountedJob()
{
    setCounter(m_processedCount, 0);
    setCounter(m_failedCount, 0);
    CWorkerJob job = beginJob();
    setCounter(m_totalCount, 0);
    return job;
}

// Rename, undo and time jobs: each body runs one job class over the job taken
// at the request, then flushes its row results before the result signal.

void FileInfoOperator::renameImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CRenameJob(jobContext(job, batcher), m_clashNumbers).run();
    }
    emit renameFinished();
    endJob();
}

int FileInfoOperator::copyDir(QString szSrcDir, QString szDstDir)
{
    return copyFolderTree(szSrcDir, szDstDir, [this]() { return keepGoing(); });
}

int FileInfoOperator::removeDir(QString szDir)
{
    return removeFolderTree(szDir, [this]() { return keepGoing(); });
}

void FileInfoOperator::undoImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CRenameUndoJob(jobContext(job, batcher)).run();
    }
    emit undoFinished();
    endJob();
}

void FileInfoOperator::redoImpl()
{
    // Nothing to redo: no counter, record or signal changes.
    beginJob();
    endJob();
}

void FileInfoOperator::changeFileAttrImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CFileTimeJob(jobContext(job, batcher)).run();
    }
    m_clashNumbers.clear();
    emit changeFileAttrFinished();
    endJob();
}

void FileInfoOperator::undoChangeFileAttrImpl()
{
    const CWorkerJob job = beginCountedJob();
    {
        CFileRowBatcher batcher(job.applier);
        CFileTimeUndoJob(jobContext(job, batcher)).run();
    }
    emit undoChangeFileAttrFinished();
    endJob();
}

COperatorJobContext FileInfoOperator::jobContext(const CWorkerJob &stJob, CFileRowBatcher &stBatcher)
{
    return {stJob, stBatcher, [this]() { return keepGoing(); }, m_processedCount, m_totalCount, m_failedCount};
}

void FileInfoOperator::extractNameImpl()
{
    const CWorkerJob job = beginCountedJob();
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    emit extractNameFinished(QString());
    endJob();
}

void FileInfoOperator::extractNameToExcel(QString szDstPath)
{
    Q_UNUSED(szDstPath);
}

void FileInfoOperator::extractNameToWord(QString szDstPath)
{
    Q_UNUSED(szDstPath);
}

void FileInfoOperator::extractNameToText(QString szDstPath)
{
    Q_UNUSED(szDstPath);
}

void FileInfoOperator::rename()
{
    if (pushJob(CWorkerJob::capture(rowKeys())))
        emit sig_rename();
}

void FileInfoOperator::undo()
{
    // The undo works on the record's batch, not on the rows.
    if (pushJob(CWorkerJob::capture()))
        emit sig_undo();
}

void FileInfoOperator::redo()
{
    if (pushJob(CWorkerJob::capture()))
        emit sig_redo();
}

void FileInfoOperator::changeFileAttr()
{
    if (pushJob(CWorkerJob::capture(CFileTimeJob::rowKeys())))
        emit sig_changeFileAttr();
}

void FileInfoOperator::undoChangeFileAttr()
{
    if (pushJob(CWorkerJob::capture()))
        emit sig_undoChangeFileAttr();
}

void FileInfoOperator::extractName()
{
    if (pushJob(CWorkerJob::capture(rowKeys())))
        emit sig_extractName();
}

void FileInfoOperator::disableOperation()
{
    disableJobs();
}

void FileInfoOperator::enableOperation()
{
    enableJobs();
}
