// What a session at N rows (default 100000) leaves behind in the real window
// once both of its lists are cleared: a folder of N files added to the rename
// list, renamed in place to a typed name and undone, twice; the same folder added to
// the export list and exported as .xlsx, .docx and .txt; then both lists
// cleared (clearAllFiles, as its confirmation does) and the window settled.
// The resident size is read once the window is first shown and settled, at
// the height of the session and after the clear: what the rows, the undo's
// records and the exports held goes back to the system once they are gone.
// The heap's bytes still in use are printed beside, fresh and cleared.
//   bench_window_session [N]
// Last line: rss_fresh_mb=A rss_session_mb=B rss_cleared_mb=C session_cleared_vs_fresh=R
#include "CFramelessWindow.h"
#include "OperParamStore.h"
#include "platform/FilePickers.h"
#include "support/CountArgument.h"
#include "support/PeakMemory.h"
#include "support/RawRename.h"
#include "support/StallMeter.h"
#include "support/WindowProcess.h"
#include "support/WindowRows.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThreadPool>
#include <QtTest>

#include <cstdio>

namespace {

// Does fnAct and waits until the window has settled, its result dialogs closed.
void actAndSettle(QApplication &stApp, CFramelessWindow &stWindow, const std::function<void()> &fnAct)
{
    CStallMeter stStalls;
    actAndWait(stApp, stStalls, fnAct, [&] { return windowSettled(stWindow); });
    closeRunResults();
}

bool addRows(QApplication &stApp, CFramelessWindow &stWindow, const QString &szFolder, int nCount)
{
    actAndSettle(stApp, stWindow, [&] { stWindow.addFolders({szFolder}); });
    if (stWindow.currentProxyModel()->rowCount() == nCount)
        return true;
    std::fprintf(stderr, "added %d rows of %d files\n", stWindow.currentProxyModel()->rowCount(), nCount);
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    CWindowBenchApp app(argc, argv);
    const int nCount = countArgument(argc, argv);
    if (nCount == 0)
        return 2;
    QTemporaryDir dir;
    const QString szOutput = dir.filePath(QStringLiteral("out"));
    if (!makeRoundFiles(dir, nCount, "a") || !QDir().mkpath(szOutput))
        return 1;
    setFilePickerAnswerer([szOutput](const CFilePickerRequest &) { return QStringList{szOutput}; });

    CFramelessWindow window;
    window.resize(1304, 820);
    window.show();
    settleWindow(app, window);
    const double dFresh = residentMb();
    const double dFreshHeap = heapInUseMb();

    // The rename list: renamed in place, and undone, twice.
    windowWidget<QPushButton>(window, "btnPageFileRename")->click();
    if (!addRows(app, window, dir.path(), nCount))
        return 1;
    // A custom name, numbered after it, typed as a user types it.
    windowWidget<QRadioButton>(window, "radioSeqNumPosEnd")->click();
    auto *lpName = windowWidget<QTextEdit>(window, "editBaseNameNew");
    lpName->clear();
    lpName->setFocus();
    lpName->insertPlainText(QStringLiteral("n"));
    settleWindow(app, window);
    auto *lpStart = windowWidget<QPushButton>(window, "btnStartOperation");
    lpStart->setEnabled(true);
    for (int nRound = 0; nRound < 2; ++nRound) {
        actAndSettle(app, window, [&] { QTest::mouseClick(lpStart, Qt::LeftButton); });
        if (QFileInfo::exists(benchEntryPath(dir.path(), 'a', nCount - 1))) {
            std::fprintf(stderr, "the window did not rename the files: %s\n",
                         qPrintable(window.currentProxyModel()->index(0, 1).data().toString()));
            return 1;
        }
        actAndSettle(app, window, [&] { window.undoOperation(); });
        if (!QFileInfo::exists(benchEntryPath(dir.path(), 'a', nCount - 1))) {
            std::fprintf(stderr, "the window did not undo the rename\n");
            return 1;
        }
    }

    // The export list: the same folder, exported in each format.
    windowWidget<QPushButton>(window, "btnPageExtractFileName")->click();
    operParamStore().autoCreateDir = false;
    window.selectExtractNameDstDir();
    for (const char *szBox : {"checkExtractFilePath", "checkExtractFileCreateTime", "checkExtractFileModificationTime"}) {
        auto *lpBox = windowWidget<QCheckBox>(window, szBox);
        if (!lpBox->isChecked())
            lpBox->click();
    }
    if (!addRows(app, window, dir.path(), nCount))
        return 1;
    auto *lpFormat = windowWidget<QComboBox>(window, "comboExtractOutputFileFormat");
    for (const QString &szExt : {QStringLiteral("xlsx"), QStringLiteral("docx"), QStringLiteral("txt")}) {
        lpFormat->setCurrentIndex(lpFormat->findText(szExt));
        actAndSettle(app, window, [&] { QTest::mouseClick(lpStart, Qt::LeftButton); });
    }
    const double dSession = residentMb();

    // Both lists cleared, and what they freed given back (returnFreedMemory).
    actAndSettle(app, window, [&] { window.clearAllFiles(); });
    windowWidget<QPushButton>(window, "btnPageFileRename")->click();
    actAndSettle(app, window, [&] { window.clearAllFiles(); });
    QThreadPool::globalInstance()->waitForDone();
    const double dCleared = residentMb();
    const double dClearedHeap = heapInUseMb();
    // Of what stays, the heap's part still in use: the rest is freed memory
    // the C library could not give back.
    std::printf("rows=%d heap_in_use_fresh_mb=%.0f heap_in_use_cleared_mb=%.0f\n", nCount, dFreshHeap, dClearedHeap);
    std::printf("rss_fresh_mb=%.0f rss_session_mb=%.0f rss_cleared_mb=%.0f session_cleared_vs_fresh=%.2f\n", dFresh,
                dSession, dCleared, dFresh > 0 ? dCleared / dFresh : -1.0);
    return 0;
}
