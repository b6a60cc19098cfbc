// Moves N files through FileInfoOperator to another file system (/dev/shm, so
// each move is a copy and a deletion) and undoes the run, which brings each file
// back by copying again; prints both times and how the undo compares with the
// move (rows in a plain table model, results applied on the GUI thread).
//   bench_undo_move [N]   (default 100000)
#include "CFileTable.h"
#include "FileInfoOperator.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "OperParamStore.h"
#include "support/WorkerTestSupport.h"
#include "support/CountArgument.h"
#include "support/RawRename.h"
#include "support/TimedJob.h"
#include "support/WindowProcess.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

using namespace WorkerTestSupport;

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir here;
    QTemporaryDir other(QStringLiteral("/dev/shm/velmo-bench-XXXXXX"));
    CEntryId idHere, idOther;
    if (!here.isValid() || !other.isValid() || fileSystem().entryId(here.path(), idHere) != 0
        || fileSystem().entryId(other.path(), idOther) != 0 || idHere.device == idOther.device) {
        std::fprintf(stderr, "needs %s and /dev/shm on two file systems\n", qPrintable(here.path()));
        return 1;
    }
    for (int i = 0; i < nCount; ++i) {
        if (fileSystem().createNewFile(benchEntryPath(here.path(), 'a', i)) != 0)
            return 1;
    }

    registerFileInfoMetaTypes();
    CTestTables tables;
    CFileTable &stTable = tables.table(BusinessRenameFile);
    resetTable(stTable);
    OperParam &rec = renameFileParam();
    rec.ruleFlags = EmRuleFlag::NameRule;
    // The sort proxy would remap on every single new row: it meets the full table at once.
    tables.proxy(BusinessRenameFile).setSourceModel(nullptr);
    for (int i = 0; i < nCount; ++i) {
        const QString szPath = benchEntryPath(here.path(), 'a', i);
        listEntry(stTable, szPath, QFileInfo(szPath).fileName());
    }
    tables.proxy(BusinessRenameFile).setSourceModel(&tables.model(BusinessRenameFile));
    rec.saveAsType = EmSaveAsType::Move;
    rec.saveToDir = other.path();

    FileInfoOperator worker;
    ++rec.runId;
    const double dMove = timedJob(worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished);
    takeOverRecord(stTable);
    const int nFailed = worker.failedCount();
    const int nBatch = rec.undoStack.isEmpty() ? 0 : rec.undoStack.top().size();
    const bool blMoved = QFileInfo::exists(benchEntryPath(other.path(), 'a', nCount - 1));
    ++rec.runId;
    const double dUndo = timedJob(worker, &FileInfoOperator::undo, stTable, &FileInfoOperator::undoFinished);
    takeOverRecord(stTable);
    const bool blBack = QFileInfo::exists(benchEntryPath(here.path(), 'a', nCount - 1))
                        && !QFileInfo::exists(benchEntryPath(other.path(), 'a', nCount - 1));
    if (nFailed != 0 || nBatch != nCount || !blMoved || !rec.undoStack.isEmpty() || !blBack) {
        std::fprintf(stderr, "run incomplete: failed=%d batch=%d moved=%d back=%d\n", nFailed, nBatch, int(blMoved),
                     int(blBack));
        return 1;
    }
    std::printf("files=%d from=%s to=%s\n", nCount, qPrintable(here.path()), qPrintable(other.path()));
    std::printf("move_per_s=%.0f undo_per_s=%.0f\n", nCount / dMove, nCount / dUndo);
    std::printf("move_s=%.3f undo_s=%.3f undo_vs_move=%.2f\n", dMove, dUndo, dUndo / dMove);
    return 0;
}
