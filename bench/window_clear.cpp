// Clearing the list of N rows (default 100000) in the real window: a folder of
// N files added through addFolders, as a user adds one, then 清空列表 as its
// confirmation does (clearAllFiles), timed until the rows have settled and the
// event loop is idle. A 10 ms timer measures the longest time the GUI thread
// stays away from its event loop meanwhile. The resident size is read when
// the window is first shown, once the rows are in, and once they are cleared:
// what the rows held goes back to the system once they are gone: G is the
// share of what the add took that the clear gave back (near 1 where the freed
// pages are returned, near 0 where the C library keeps them in its heaps).
//   bench_window_clear [N]
// Last line: window_clear_s=S rss_start_mb=A rss_added_mb=B rss_cleared_mb=C
//            cleared_vs_start=R given_back=G gui_max_stall_ms=T
#include "CFramelessWindow.h"
#include "CWorkerProgress.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"
#include "support/GatherTree.h"
#include "support/PeakMemory.h"
#include "support/StallMeter.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QThreadPool>

#include <cstdio>

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir dir;
    const QString szRoot = dir.path() + QStringLiteral("/tree");
    if (!dir.isValid() || !makeGatherTree(szRoot, nCount)) {
        std::fprintf(stderr, "cannot make the tree\n");
        return 1;
    }
    CFramelessWindow window;
    operParamStore().businessType = BusinessRenameFile;
    window.resize(1304, 820);
    window.show();
    settleWindow(app, window);
    const double dStart = residentMb();

    window.addFolders({szRoot});
    settleWindow(app, window);
    const QAbstractItemModel *lpRows = window.currentProxyModel();
    if (lpRows->rowCount() != nCount) {
        std::fprintf(stderr, "added %d rows of %d files\n", lpRows->rowCount(), nCount);
        return 1;
    }
    const double dAdded = residentMb();

    CStallMeter stStalls;
    const double dClear = actAndWait(
        app, stStalls, [&] { window.clearAllFiles(); }, [&] { return windowSettled(window); });
    if (lpRows->rowCount() != 0 || window.currentFileModel()->rowCount() != 0) {
        std::fprintf(stderr, "the list still holds %d rows\n", lpRows->rowCount());
        return 1;
    }
    // The pages freed go back on a thread of the pool (returnFreedMemory).
    QThreadPool::globalInstance()->waitForDone();
    const double dCleared = residentMb();
    std::printf("files=%d window_clear_s=%.3f\n", nCount, dClear);
    const double dTaken = dAdded - dStart;
    std::printf("window_clear_s=%.3f rss_start_mb=%.0f rss_added_mb=%.0f rss_cleared_mb=%.0f cleared_vs_start=%.2f "
                "given_back=%.2f gui_max_stall_ms=%lld\n",
                dClear, dStart, dAdded, dCleared, dStart > 0 ? dCleared / dStart : -1.0,
                dTaken > 0 ? (dAdded - dCleared) / dTaken : -1.0, static_cast<long long>(stStalls.maxStallMs()));
    return 0;
}
