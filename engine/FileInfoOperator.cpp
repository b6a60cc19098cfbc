#include "FileInfoOperator.h"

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
    setCounter(m_totalCount, job.rows.rowCount());
    return job;
}

void FileInfoOperator::renameImpl()
{
    const CWorkerJob job = beginCountedJob();
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    emit renameFinished();
    endJob();
}

int FileInfoOperator::copyDir(QString szSrcDir, QString szDstDir)
{
    Q_UNUSED(szSrcDir);
    Q_UNUSED(szDstDir);
    return -1;
}

int FileInfoOperator::removeDir(QString szDir)
{
    Q_UNUSED(szDir);
    return -1;
}

void FileInfoOperator::undoImpl()
{
    const CWorkerJob job = beginCountedJob();
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    emit undoFinished();
    endJob();
}

void FileInfoOperator::redoImpl()
{
    const CWorkerJob job = beginCountedJob();
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    endJob();
}

void FileInfoOperator::changeFileAttrImpl()
{
    const CWorkerJob job = beginCountedJob();
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    emit changeFileAttrFinished();
    endJob();
}

void FileInfoOperator::undoChangeFileAttrImpl()
{
    const CWorkerJob job = beginCountedJob();
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    emit undoChangeFileAttrFinished();
    endJob();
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
    if (pushJob(CWorkerJob::capture(rowKeys())))
        emit sig_undo();
}

void FileInfoOperator::redo()
{
    if (pushJob(CWorkerJob::capture(rowKeys())))
        emit sig_redo();
}

void FileInfoOperator::changeFileAttr()
{
    if (pushJob(CWorkerJob::capture(rowKeys())))
        emit sig_changeFileAttr();
}

void FileInfoOperator::undoChangeFileAttr()
{
    if (pushJob(CWorkerJob::capture(rowKeys())))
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
