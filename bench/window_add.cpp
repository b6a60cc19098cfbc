// Adding a folder of N files (default 100000) to the real window through
// addFolders, until its result is taken and the rows have settled (the
// new-name column filled, the next run forecast, the ring closed, and what
// that left for the event loop done: WindowRows.h's actAndWait),
// against the gathering benchmark's engine-only path on the same tree (run as
// bench_gather in a child process, so this process's peak memory is the
// window's own). A 10 ms timer measures the longest time the GUI thread keeps
// away from its event loop during the add (beyond the timer's own period).
//   bench_window_add [N]
// Last line: window_add_vs_gather=R window_peak_mb=M gui_max_stall_ms=S
#include "CFramelessWindow.h"
#include "FileInfoParser.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/GatherTree.h"
#include "support/PeakMemory.h"
#include "support/StallMeter.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"

#include <QApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The engine path's seconds from bench_gather beside this program, on szRoot.
double gatherSeconds(const QString &szRoot, int nFiles)
{
    QProcess stGather;
    QProcessEnvironment stEnv = QProcessEnvironment::systemEnvironment();
    stEnv.insert("VELMO_GATHER_TREE", szRoot);
    stGather.setProcessEnvironment(stEnv);
    stGather.start(QCoreApplication::applicationDirPath() + "/bench_gather", {QString::number(nFiles)});
    if (!stGather.waitForFinished(-1) || stGather.exitCode() != 0)
        return -1;
    const QString szOut = QString::fromUtf8(stGather.readAllStandardOutput());
    const QRegularExpressionMatch stMatch = QRegularExpression("gather_s=([0-9.]+)").match(szOut);
    return stMatch.hasMatch() ? stMatch.captured(1).toDouble() : -1;
}

} // namespace

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nFiles = argc > 1 ? QString(argv[1]).toInt() : 100000;
    QTemporaryDir tempDir;
    const QString szRoot = tempDir.path() + "/tree";
    if (nFiles <= 0 || !tempDir.isValid() || !makeGatherTree(szRoot, nFiles)) {
        std::fprintf(stderr, "cannot make the tree\n");
        return 1;
    }
    gatherSeconds(szRoot, nFiles); // warms the cache
    const double dGather = gatherSeconds(szRoot, nFiles);

    CFramelessWindow window;
    window.resize(1304, 820);
    window.show();
    operParamStore().businessType = BusinessRenameFile;
    settleWindow(app, window);
    CStallMeter stStalls;
    // The worker's result comes first; the rows settle after it.
    bool blDone = false;
    QObject::connect(window.fileParser(), &FileInfoParser::finished, &app, [&] { blDone = true; },
                     Qt::QueuedConnection);
    const double dWindow = actAndWait(
        app, stStalls, [&] { window.addFolders({szRoot}); }, [&] { return blDone && windowSettled(window); });

    const QAbstractItemModel *lpView = window.currentProxyModel();
    const int nRows = lpView->rowCount();
    const QString szLast = nRows ? lpView->index(nRows - 1, FileTableLayout::Rename::NewName).data().toString() : "";
    if (!blDone || nRows != nFiles || szLast.isEmpty()) {
        std::fprintf(stderr, "added %d rows of %d files, last new name %s\n", nRows, nFiles, qPrintable(szLast));
        return 1;
    }
    std::printf("files=%d gather_s=%.3f window_add_s=%.3f last_new_name=%s\n", nFiles, dGather, dWindow,
                qPrintable(szLast));
    std::printf("window_add_vs_gather=%.2f window_peak_mb=%.0f gui_max_stall_ms=%lld\n",
                dGather > 0 ? dWindow / dGather : -1.0, peakMb(), static_cast<long long>(stStalls.maxStallMs()));
    return 0;
}
