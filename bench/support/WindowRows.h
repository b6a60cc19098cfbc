#pragma once

#include "FileInfo.h"

#include <QElapsedTimer>
#include <QString>

#include <cstdio>
#include <cstdlib>

#include <QObject>

#include <functional>

class CFramelessWindow;
class QApplication;
class QTemporaryDir;
class CStallMeter;

// Lists nCount entries as rows of the window's rename table, as a gathering
// leaves them (its proxy detached while they go in): fnEntry gives entry i.
void listRenameRows(CFramelessWindow &stWindow, int nCount, const std::function<FileInfo(int)> &fnEntry);

// Makes nCount empty files of each round in szRounds ("ax": rounds 'a' and
// 'x') in stDir, named as RawRename.h names them; false, said on stderr, when
// the folder or a file could not be made.
bool makeRoundFiles(const QTemporaryDir &stDir, int nCount, const char *szRounds);

// Shows the window with round 'a' of szDir's files as the rename table's rows
// and the rule that gives each the round letter 'b', and waits until the last
// row shows its new name and the window has settled.
void showRoundRows(QApplication &stApp, CFramelessWindow &stWindow, const QString &szDir, int nCount);

// Whether the window's work on its rows is through: nothing holds its busy
// gate, no worker's progress is up and no step of its rows is left (rowsSettled).
bool windowSettled(CFramelessWindow &stWindow);

// Turns the event loop until nothing keeps it busy for 20 ms on end: what the
// window's last step left posted or due (the view's layout and paint, deferred
// deletions, a short timer) has run too. Gives a timer started when the last
// turn that found work to do ended.
QElapsedTimer turnUntilIdle(QApplication &stApp);

// Turns the event loop until the window is settled and the loop idle.
void settleWindow(QApplication &stApp, CFramelessWindow &stWindow);

// Does fnAct, then turns the event loop until fnDone holds and then until the
// loop is idle (turnUntilIdle), the stall meter ticking from before the act to
// the end; gives the seconds from the act to the end of the last turn that
// found work to do.
double actAndWait(QApplication &stApp, CStallMeter &stStalls, const std::function<void()> &fnAct,
                  const std::function<bool()> &fnDone);

// The window's child widget of type T named szName; a benchmark that cannot
// find it says so and ends, as its figures would mean nothing.
template <typename T> T *windowWidget(QObject &stWindow, const char *szName)
{
    T *lpWidget = stWindow.findChild<T *>(QLatin1String(szName));
    if (!lpWidget) {
        std::fprintf(stderr, "no widget %s\n", szName);
        std::exit(1);
    }
    return lpWidget;
}

// Closes the result dialogs a run or an export left open.
void closeRunResults();
