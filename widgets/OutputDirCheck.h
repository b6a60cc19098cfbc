#pragma once

#include <QString>

#include <functional>

class QObject;

// Checks an output folder before a run: it must exist or be possible to make
// (its nearest existing parent is a folder), be writable and have at least
// nMinFreeBytes free for the user. A missing folder is left to the run to make.
// When it falls short, a place the user keeps files with more room (the home
// folder, a fixed disk mounted for the user) may be recommended in a modal
// dialog; nothing is written there to find out. fnDone gets the folder to use,
// cleaned, or empty to cancel the run: before the call returns when the folder
// serves; else the places are looked at off the calling thread, whose event
// loop keeps turning (a disk that does not answer is given up after a while),
// and fnDone is called from lpContext's event loop once the user answered the
// dialog, never once lpContext is gone.
void checkOutputDir(const QString &szDir, quint64 nMinFreeBytes, const QString &szSuffix, QObject *lpContext,
                    std::function<void(const QString &)> fnDone);

// Name of the probe file created (exclusively) and removed to test writing.
QString outputProbeFileName();
