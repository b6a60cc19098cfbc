// Undoing the in-place rename of N files (default 100000) through the real
// window: from the undo's request (its question answered) until the rows have
// settled (rebuilt, the next run forecast, the progress closed, and what that
// left for the event loop done: WindowRows.h's actAndWait). A
// 10 ms timer measures the longest time the GUI thread stays away from its
// event loop meanwhile.
//   bench_window_undo [N]
// Last line: window_undo_s=S window_peak_mb=M gui_max_stall_ms=T
#include "CFramelessWindow.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"
#include "support/PeakMemory.h"
#include "support/RawRename.h"
#include "support/StallMeter.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

using namespace FileTableLayout;

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir dir;
    if (!makeRoundFiles(dir, nCount, "a"))
        return 1;
    CFramelessWindow window;
    // The run gives each name the round letter 'b'; the undo gives 'a' back.
    showRoundRows(app, window, dir.path(), nCount);
    const QAbstractItemModel *lpRows = window.proxyModel(BusinessRenameFile);
    const auto fnLastNew = [&] { return lpRows->index(nCount - 1, Rename::NewName).data().toString(); };
    const auto fnLastName = [&] { return lpRows->index(nCount - 1, Rename::OldName).data().toString(); };
    const QString szRenamed = QFileInfo(benchEntryPath(dir.path(), 'b', nCount - 1)).fileName();
    auto *lpStart = window.findChild<QPushButton *>(QStringLiteral("btnStartOperation"));
    lpStart->setEnabled(true);
    QTest::mouseClick(lpStart, Qt::LeftButton);
    settleWindow(app, window);
    if (!QFileInfo::exists(benchEntryPath(dir.path(), 'b', nCount - 1)) || fnLastName() != szRenamed) {
        std::fprintf(stderr, "the window did not rename the files\n");
        return 1;
    }

    CStallMeter stStalls;
    const double dUndo = actAndWait(
        app, stStalls, [&] { window.undoOperation(); }, [&] { return windowSettled(window); });
    const QString szBack = QFileInfo(benchEntryPath(dir.path(), 'a', nCount - 1)).fileName();
    if (!QFileInfo::exists(benchEntryPath(dir.path(), 'a', nCount - 1)) || fnLastName() != szBack) {
        std::fprintf(stderr, "the window did not undo the run: last row %s\n", qPrintable(fnLastName()));
        return 1;
    }
    std::printf("files=%d last_row=%s last_new_name=%s\n", nCount, qPrintable(fnLastName()), qPrintable(fnLastNew()));
    std::printf("window_undo_s=%.3f window_peak_mb=%.0f gui_max_stall_ms=%lld\n", dUndo, peakMb(),
                static_cast<long long>(stStalls.maxStallMs()));
    return 0;
}
