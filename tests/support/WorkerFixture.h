#pragma once

#include "FileInfoOperator.h"
#include "RuleCodes.h"
#include "WorkerTestSupport.h"

#include <QScopedPointer>
#include <QString>
#include <QTemporaryDir>

class CFileTable;

// What a test of the worker's runs on one table sets up: the store's tables
// and a worker, made once, and for each test function a new temporary folder
// and its table emptied. A test class derives from it (after QObject) and
// calls these from its own initTestCase(), init() and cleanup().
class CWorkerFixture
{
protected:
    // From initTestCase().
    void makeTablesAndWorker();
    // From init(): a new folder, and the table of emType emptied as the test's
    // table; false when no folder can be made.
    [[nodiscard]] bool startOn(EmBusinessType emType);
    // From cleanup(): the folder's entries removed by their names on disk, as
    // names that are not UTF-8 are beyond the folder's own removal; false when
    // one stays.
    [[nodiscard]] bool clearFolder() const;
    // Works in a new folder under szRoot instead (a mount's); false when none
    // can be made there.
    bool workUnder(const QString &szRoot);
    QString path(const QString &szRelative) const { return m_dir->filePath(szRelative); }

    QScopedPointer<QTemporaryDir> m_dir;
    QScopedPointer<WorkerTestSupport::CTestTables> m_tables;
    CFileTable *m_table = nullptr; // the table the test works on
    QScopedPointer<FileInfoOperator> m_worker;
};
