#include "FileCreator.h"

FileCreator::FileCreator()
{
    connect(this, &FileCreator::sig_create, this, &FileCreator::createImpl);
    startThread();
}

FileCreator::~FileCreator()
{
    quit();
}

void FileCreator::createImpl()
{
    setCounter(m_processedCount, 0);
    setCounter(m_failedCount, 0);
    const CWorkerJob job = beginJob();
    setCounter(m_totalCount, job.rows.rowCount());
    for (int i = 0; i < job.rows.rowCount() && keepGoing(); ++i) {
    }
    emit createFinished(QString());
    endJob();
}

void FileCreator::create()
{
    // Target path, folder flag, numbers used and new base name of each row.
    const QVector<CFileCellKey> stKeys = {
        {0, Qt::DisplayRole}, {0, Qt::UserRole}, {0, Qt::UserRole + 1},
        {0, Qt::UserRole + 2}, {0, Qt::UserRole + 3}, {0, Qt::UserRole + 4}, {1, Qt::DisplayRole}};
    if (pushJob(CWorkerJob::capture(stKeys)))
        emit sig_create();
}

void FileCreator::disableOperation()
{
    disableJobs();
}

void FileCreator::enableOperation()
{
    enableJobs();
}
