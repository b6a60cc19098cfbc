/*
 * Keeps one worker and one set of tables for a whole test class while the folder changes per test;
 * makeTablesAndWorker() has to run before startOn(), which dereferences m_tables.
 */
#include "WorkerFixture.h"

#include "FileInfo.h"
#include "TestFiles.h"

void CWorkerFixture::makeTablesAndWorker()
{
    registerFileInfoMetaTypes();
    m_tables.reset(new WorkerTestSupport::CTestTables);
    m_worker.reset(new FileInfoOperator);
}

bool CWorkerFixture::startOn(EmBusinessType emType)
{
    m_dir.reset(new QTemporaryDir);
    if (!m_dir->isValid())
        return false;
    m_table = &m_tables->table(emType);
    WorkerTestSupport::resetTable(*m_table);
    return true;
}

bool CWorkerFixture::clearFolder() const
{
    return TestFiles::clearRaw(m_dir->path());
}

bool CWorkerFixture::workUnder(const QString &szRoot)
{
    // Replacing the pointer deletes the former temporary folder, so paths taken earlier from
    // path() are stale.
    m_dir.reset(new QTemporaryDir(szRoot + QStringLiteral("/velmo-work-XXXXXX")));
    return m_dir->isValid();
}
