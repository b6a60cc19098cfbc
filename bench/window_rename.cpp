// Renaming N files in place through the real window: from the click on the
// start button until the rows have settled (recomputed, progress closed, and
// what that left for the event loop done: WindowRows.h's actAndWait), against a bare rename(2) loop over the same number of files in the
// same folder and run. A 10 ms timer measures the longest time the GUI thread
// stays away from its event loop meanwhile. Each part prints where its threads
// spent their time: the bare loop runs on the GUI thread too.
//   bench_window_rename [N]   (default 100000)
// Last line: window_rename_vs_raw=R gui_max_stall_ms=M
#include "CFramelessWindow.h"
#include "OperParamStore.h"
#include "support/CountArgument.h"
#include "support/RawRename.h"
#include "support/StallMeter.h"
#include "support/ThreadTimes.h"
#include "support/WindowRows.h"
#include "support/WindowProcess.h"

#include <QApplication>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir dir;
    if (!makeRoundFiles(dir, nCount, "ax"))
        return 1;
    std::printf("bare rename loop:\n");
    const double dRaw = rawRenamePass(dir.path(), nCount, 'x', 'y');
    if (dRaw < 0) {
        std::fprintf(stderr, "bare rename failed\n");
        return 1;
    }

    CFramelessWindow window;
    showRoundRows(app, window, dir.path(), nCount);
    auto *lpStart = window.findChild<QPushButton *>(QStringLiteral("btnStartOperation"));
    lpStart->setEnabled(true);
    app.processEvents();

    CStallMeter stStalls;
    const ThreadTimesById stBefore = threadTimes();
    const double dWindow = actAndWait(
        app, stStalls, [&] { QTest::mouseClick(lpStart, Qt::LeftButton); }, [&] { return windowSettled(window); });
    std::printf("the window's run:\n");
    printThreadTimes(stBefore, threadTimes());

    if (!QFileInfo::exists(benchEntryPath(dir.path(), 'b', nCount - 1))
        || QFileInfo::exists(benchEntryPath(dir.path(), 'a', 0))) {
        std::fprintf(stderr, "the window did not rename the files\n");
        return 1;
    }
    std::printf("files=%d raw_s=%.3f window_s=%.3f\n", nCount, dRaw, dWindow);
    std::printf("window_rename_vs_raw=%.2f gui_max_stall_ms=%lld\n", dRaw / dWindow,
                static_cast<long long>(stStalls.maxStallMs()));
    return 0;
}
