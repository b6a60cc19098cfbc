#pragma once

#include <QString>
#include <QtGlobal>

// Whether the process with this id still runs; one that has ended but not yet
// been collected by its parent counts as ended.
bool isProcessRunning(qint64 nPid);

// The effective user id of this process (0 for root).
uint effectiveUserId();

// Lets this process open as many files as the system allows it (the soft limit
// raised to the hard one). A walk through a copied tree holds one folder open
// per level, and a desktop's default of 1024 would end it in a deep tree.
// The soft limit after the call.
quint64 raiseOpenFileLimit();

// Starts the program file szProgram on its own, with no arguments, in its own
// folder, and returns at once; true when it started. Only an absolute path of
// an executable file is started, as it stands: no shell reads it and nothing
// is looked up in PATH or the current folder.
bool startProgramAgain(const QString &szProgram);
