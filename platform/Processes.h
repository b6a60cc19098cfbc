#pragma once

#include <QString>
#include <QtGlobal>

// Whether the process with this id still runs; one that has ended but not yet
// been collected by its parent counts as ended.
bool isProcessRunning(qint64 nPid);

// The effective user id of this process (0 for root).
uint effectiveUserId();

// Starts the program file szProgram on its own, with no arguments, in its own
// folder, and returns at once; true when it started. Only an absolute path of
// an executable file is started, as it stands: no shell reads it and nothing
// is looked up in PATH or the current folder.
bool startProgramAgain(const QString &szProgram);
