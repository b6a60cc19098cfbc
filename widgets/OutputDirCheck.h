#pragma once

#include <QString>

// Checks an output folder before a run: it must exist or be possible to make
// (its nearest existing parent is a folder), be writable and have at least
// nMinFreeBytes free for the user. A missing folder is left to the run to make.
// When it falls short, a place the user keeps files with more room (the home
// folder, a fixed disk mounted for the user) may be recommended in a modal
// dialog; nothing is written there to find out. Returns the folder to use, cleaned, or empty to cancel the run.
QString checkOutputDir(const QString &szDir, quint64 nMinFreeBytes, const QString &szSuffix);

// Name of the probe file created (exclusively) and removed to test writing.
QString outputProbeFileName();
