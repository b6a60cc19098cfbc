#pragma once

#include "FileInfo.h"

#include <QString>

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
// row shows its new name.
void showRoundRows(QApplication &stApp, CFramelessWindow &stWindow, const QString &szDir, int nCount);

// Does fnAct, then turns the event loop until fnDone holds, the stall meter
// ticking from before the act to the end; gives the seconds it all took.
double actAndWait(QApplication &stApp, CStallMeter &stStalls, const std::function<void()> &fnAct,
                  const std::function<bool()> &fnDone);
