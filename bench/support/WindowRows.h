#pragma once

#include "FileInfo.h"

#include <functional>

class CFramelessWindow;
class QApplication;
class CStallMeter;

// Lists nCount entries as rows of the window's rename table, as a gathering
// leaves them (its proxy detached while they go in): fnEntry gives entry i.
void listRenameRows(CFramelessWindow &stWindow, int nCount, const std::function<FileInfo(int)> &fnEntry);

// Does fnAct, then turns the event loop until fnDone holds, the stall meter
// ticking from before the act to the end; gives the seconds it all took.
double actAndWait(QApplication &stApp, CStallMeter &stStalls, const std::function<void()> &fnAct,
                  const std::function<bool()> &fnDone);
