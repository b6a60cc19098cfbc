/*
 * Fills the main window's rename table for a benchmark and times actions on it. makeRoundFiles()
 * creates the files, showRoundRows() lists them, sets a find-and-replace rule and waits for the
 * previewed names, and actAndWait() then times one action under a stall meter. Waiting has two
 * stages: a condition is met, then the loop is turned until no more work turns up. The waits turn
 * the event loop themselves, so they belong on the GUI thread.
 */
#include "WindowRows.h"

#include "CFramelessWindow.h"
#include "CQDlgRunResult.h"
#include "CWorkerProgress.h"
#include "FileTableLayout.h"
#include "OperParamStore.h"
#include "RawRename.h"
#include "StallMeter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSortFilterProxyModel>
#include <QTemporaryDir>

#include <cstdio>

using namespace FileTableLayout;

void listRenameRows(CFramelessWindow &stWindow, int nCount, const std::function<FileInfo(int)> &fnEntry)
{
    CQFileRowStore *lpModel = stWindow.fileModel(BusinessRenameFile);
    QSortFilterProxyModel *lpProxy = stWindow.proxyModel(BusinessRenameFile);
    OperParam &rec = renameFileParam();
    // The proxy is detached while the rows are written and attached again at the end, so it maps
    // the finished table once instead of following each change.
    lpProxy->setSourceModel(nullptr);
    lpModel->setRowCount(nCount);
    for (int i = 0; i < nCount; ++i) {
        const FileInfo info = fnEntry(i);
        lpModel->writeQuietly(i, Rename::OldName, info.fileName);
        lpModel->writeQuietly(i, Rename::OldName, info.absoluteFilePath, PathRole);
        lpModel->writeQuietly(i, Rename::OldName, false, FolderRole);
        lpModel->writeQuietly(i, Rename::NewName, info.fileName);
        lpModel->writeQuietly(i, Rename::Location, info.absolutePath + QLatin1Char('/'));
        lpModel->writeQuietly(i, Rename::Status, int(StatusPending), StatusRole);
        rec.files.insert(info.absoluteFilePath, info);
    }
    lpProxy->setSourceModel(lpModel);
}

bool makeRoundFiles(const QTemporaryDir &stDir, int nCount, const char *szRounds)
{
    // Each letter of szRounds is one round: "ab" with nCount 3 makes six files. Opening for
    // writing creates the file, the temporary QFile closes it at once, and the first failure ends
    // both loops.
    bool blMade = stDir.isValid();
    for (const char *lpRound = szRounds; blMade && *lpRound; ++lpRound) {
        for (int i = 0; blMade && i < nCount; ++i)
            blMade = QFile(benchEntryPath(stDir.path(), *lpRound, i)).open(QIODevice::WriteOnly);
    }
    if (!blMade)
        std::fprintf(stderr, "cannot make the files\n");
    return blMade;
}

void showRoundRows(QApplication &stApp, CFramelessWindow &stWindow, const QString &szDir, int nCount)
{
    operParamStore().businessType = BusinessRenameFile;
    stWindow.resize(1304, 820);
    stWindow.show();
    stApp.processEvents();
    listRenameRows(stWindow, nCount, [&](int i) { return FileInfo::fromPath(benchEntryPath(szDir, 'a', i)); });
    OperParam &rec = renameFileParam();
    rec.ruleFlags = EmRuleFlag::NameRule;
    rec.name = NamePartRules();
    rec.name.ruleKind = EmRuleKind::FindReplace;
    rec.name.findText = QStringLiteral("a");
    rec.name.newText = QStringLiteral("b");
    rec.name.numCurrent = kNoNumber;
    stWindow.updatePreview(true);
    // The wait ends when the last row shows its new name: with 1000 rows, a000999.txt has become
    // b000999.txt. nCount must be at least 1, or no row can match.
    const QString szLastNew = QFileInfo(benchEntryPath(szDir, 'b', nCount - 1)).fileName();
    const QAbstractItemModel *lpRows = stWindow.proxyModel(BusinessRenameFile);
    while (lpRows->index(nCount - 1, Rename::NewName).data().toString() != szLastNew)
        stApp.processEvents(QEventLoop::WaitForMoreEvents);
    // The forecast's steps too: what the benchmark times must not take them.
    settleWindow(stApp, stWindow);
}

bool windowSettled(CFramelessWindow &stWindow)
{
    return stWindow.rowsSettled() && !stWindow.busy()->isBusy() && !stWindow.parseProgress()->isRunning()
           && !stWindow.operationProgress()->isRunning() && !stWindow.createProgress()->isRunning()
           && !stWindow.ruleParseProgress()->isRunning();
}

QElapsedTimer turnUntilIdle(QApplication &stApp)
{
    // A turn that takes longer than this found work to do; the loop is idle
    // once none has for kQuietNs. The turns do not wait, so a timer due
    // within that span is met too.
    constexpr qint64 kBusyTurnNs = 2'000'000;
    constexpr qint64 kQuietNs = 20'000'000;
    QElapsedTimer stQuiet;
    stQuiet.start();
    while (stQuiet.nsecsElapsed() < kQuietNs) {
        QElapsedTimer stTurn;
        stTurn.start();
        // processEvents() alone does not deliver deferred deletions when no outer event loop runs,
        // so they are sent by hand.
        stApp.sendPostedEvents(nullptr, QEvent::DeferredDelete);
        stApp.processEvents(QEventLoop::AllEvents);
        if (stTurn.nsecsElapsed() > kBusyTurnNs)
            stQuiet.start();
    }
    // Started at the end of the last busy turn, or on entry without one, so a caller can take the
    // quiet span off its own time.
    return stQuiet;
}

void settleWindow(QApplication &stApp, CFramelessWindow &stWindow)
{
    while (!windowSettled(stWindow))
        stApp.processEvents(QEventLoop::WaitForMoreEvents);
    turnUntilIdle(stApp);
}

double actAndWait(QApplication &stApp, CStallMeter &stStalls, const std::function<void()> &fnAct,
                  const std::function<bool()> &fnDone)
{
    QElapsedTimer stTimer;
    stTimer.start();
    stStalls.start();
    fnAct();
    while (!fnDone())
        stApp.processEvents(QEventLoop::WaitForMoreEvents);
    const QElapsedTimer stIdle = turnUntilIdle(stApp);
    stStalls.stop();
    // Both clocks are read at nearly the same moment: 520 ms in all with 20 ms of quiet gives 0.5
    // s.
    return double(stTimer.nsecsElapsed() - stIdle.nsecsElapsed()) / 1e9;
}

void closeRunResults()
{
    // Hidden dialogs are still listed among the top-level widgets, so the visible ones are picked
    // out.
    for (QWidget *lpWidget : QApplication::topLevelWidgets()) {
        if (qobject_cast<CQDlgRunResult *>(lpWidget) && lpWidget->isVisible())
            lpWidget->close();
    }
}
