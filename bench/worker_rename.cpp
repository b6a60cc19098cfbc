// Renames N files in place through FileInfoOperator (rows in the real window's
// table, results applied on the GUI thread, undo batch kept) and through a bare
// rename(2) loop over the same number of files, in the same folder and run (and a
// loop that also reads each renamed entry, as the worker must to prove later what
// it left there); then undoes the worker's run and compares that with the bare loop.
// Both wall times swing with the machine's other load, so the rounds alternate
// bare loop, worker run and undo on the same folder, and the figures are the
// medians of the rounds.
//   bench_worker_rename [N] [ROUNDS]   (default 100000 files, 5 rounds)
// Last line: worker_rename_vs_raw=R undo_vs_raw=U raw_stat_vs_raw=S
// worker_rename_vs_raw_stat=W; W, the worker against the loop that makes the same
// two system calls per file, is held at 0.7 or more.
#include "CFileTable.h"
#include "CFramelessWindow.h"
#include "FileInfoOperator.h"
#include "FileSystem.h"
#include "IFileSystem.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"
#include "support/RawRename.h"
#include "support/TimedJob.h"
#include "support/WindowProcess.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>
#include <QVector>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// Lists every file of round chFrom as a row of the rename table, new name in round chTo.
void listRows(CFramelessWindow &stWindow, const QString &szDir, int nCount, char chFrom, char chTo)
{
    CQFileRowStore *lpModel = stWindow.fileModel(BusinessRenameFile);
    OperParam &rec = renameFileParam();
    // The sort proxy would remap on every single new item: it meets the full table at once.
    QSortFilterProxyModel *lpProxy = stWindow.proxyModel(BusinessRenameFile);
    lpProxy->setSourceModel(nullptr);
    // The last round's rows go first in one removal.
    lpModel->setRowCount(0);
    lpModel->setRowCount(nCount);
    lpModel->setColumnCount(5);
    for (int i = 0; i < nCount; ++i) {
        FileInfo info = FileInfo::fromPath(benchEntryPath(szDir, chFrom, i));
        info.newName = QFileInfo(benchEntryPath(szDir, chTo, i)).fileName();
        info.newBaseName = info.newName.chopped(4);
        info.newSuffix = QStringLiteral("txt");
        lpModel->writeQuietly(i, 0, info.fileName);
        lpModel->writeQuietly(i, 0, info.absoluteFilePath, Qt::UserRole);
        lpModel->writeQuietly(i, 0, false, Qt::UserRole + 1);
        lpModel->writeQuietly(i, 1, info.newName);
        lpModel->writeQuietly(i, 2, szDir + '/');
        lpModel->writeQuietly(i, 3, 1, Qt::UserRole);
        rec.files.insert(info.absoluteFilePath, info);
    }
    lpProxy->setSourceModel(lpModel);
}

double median(QVector<double> stValues)
{
    std::sort(stValues.begin(), stValues.end());
    return stValues.at(stValues.size() / 2);
}

} // namespace

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    const int nRounds = argc > 2 ? std::atoi(argv[2]) : 5;
    if (nCount == 0 || nRounds < 1)
        return 2;
    QTemporaryDir tmp;
    if (!tmp.isValid())
        return 1;
    for (int i = 0; i < nCount; ++i) {
        if (fileSystem().createNewFile(benchEntryPath(tmp.path(), 'a', i)) != 0)
            return 1;
    }

    registerFileInfoMetaTypes();
    CFramelessWindow window;
    operParamStore().businessType = BusinessRenameFile;
    OperParam &rec = renameFileParam();
    rec.ruleFlags = EmRuleFlag::NameRule;
    FileInfoOperator worker;
    CFileTable &stTable = *operParamStore().table(BusinessRenameFile);

    QVector<double> stRaw, stRawStat, stWorker, stUndo;
    for (int nRound = 0; nRound < nRounds; ++nRound) {
        // The bare loop there and back, so the worker starts from the same names;
        // the way back also reads each renamed entry, as the worker does.
        const double dRaw = rawRenamePass(tmp.path(), nCount, 'a', 'b');
        const double dRawStat = rawRenamePass(tmp.path(), nCount, 'b', 'a', RawPass::RenameThenStat);
        if (dRaw < 0 || dRawStat < 0)
            return 1;
        rec.files.clear();
        listRows(window, tmp.path(), nCount, 'a', 'c');

        ++rec.runId;
        const double dWorker = timedJob(worker, &FileInfoOperator::rename, stTable, &FileInfoOperator::renameFinished);
        const int nFailed = worker.failedCount();
        const int nBatch = rec.undoStack.isEmpty() ? 0 : rec.undoStack.top().size();
        const int nLastStatus = window.fileModel(BusinessRenameFile)->value(nCount - 1, 3, Qt::UserRole).toInt();
        ++rec.runId;
        const double dUndo = timedJob(worker, &FileInfoOperator::undo, stTable, &FileInfoOperator::undoFinished);
        const bool blBack = QFileInfo::exists(benchEntryPath(tmp.path(), 'a', nCount - 1));
        if (nFailed != 0 || nBatch != nCount || nLastStatus != 2 || !rec.undoStack.isEmpty() || !blBack) {
            std::fprintf(stderr, "worker run incomplete: failed=%d batch=%d last_status=%d back=%d\n", nFailed,
                         nBatch, nLastStatus, int(blBack));
            return 1;
        }
        std::printf("round %d: raw_rename_s=%.3f raw_rename_stat_s=%.3f worker_rename_s=%.3f worker_undo_s=%.3f\n",
                    nRound + 1, dRaw, dRawStat, dWorker, dUndo);
        stRaw.append(dRaw);
        stRawStat.append(dRawStat);
        stWorker.append(dWorker);
        stUndo.append(dUndo);
    }

    const double dRaw = median(stRaw), dRawStat = median(stRawStat), dWorker = median(stWorker),
                 dUndo = median(stUndo);
    std::printf("files=%d rounds=%d raw_rename_s=%.3f raw_rename_stat_s=%.3f worker_rename_s=%.3f "
                "worker_undo_s=%.3f (medians)\n",
                nCount, nRounds, dRaw, dRawStat, dWorker, dUndo);
    std::printf("raw_per_s=%.0f worker_per_s=%.0f undo_per_s=%.0f\n", nCount / dRaw, nCount / dWorker, nCount / dUndo);
    std::printf("worker_rename_vs_raw=%.2f undo_vs_raw=%.2f raw_stat_vs_raw=%.2f worker_rename_vs_raw_stat=%.2f\n",
                dRaw / dWorker, dRaw / dUndo, dRaw / dRawStat, dRawStat / dWorker);
    return 0;
}
