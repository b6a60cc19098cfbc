#pragma once

#include "CommandLineArgParser.h"
#include "HandOverSender.h"

#include <QList>
#include <QStringList>

#include <memory>

class QLockFile;
class QProcess;

// Points HOME and the program's data and settings folders (XDG_DATA_HOME,
// XDG_CONFIG_HOME) into szHome, so that the programs this test starts inherit
// them, and names this application as the program names itself: both find
// the same runtime entries.
void homeForStarts(const QString &szHome);
// Makes szHome/runtime this user's private runtime folder (XDG_RUNTIME_DIR)
// and takes the instance lock in it as a running window holds it, so that
// every program this test starts is a later start: the lock, or null where
// the folder could not be made or the lock taken.
std::unique_ptr<QLockFile> lockAsTheRunningInstance(const QString &szHome);

// The running instance's receiver as a test plays it: listening on its local
// socket where it can, it records every list of paths it opens; start()
// publishes its address, withdrawn when it goes.
class CPathsReceiver
{
public:
    CPathsReceiver();
    ~CPathsReceiver();
    CPathsReceiver(const CPathsReceiver &) = delete;
    CPathsReceiver &operator=(const CPathsReceiver &) = delete;

    // Listening and published.
    bool start();

    CommandLineArgParser receiver{0};
    QList<QStringList> opened;

private:
    bool m_blPublished = false;
};

// Sends as a later start would, from a thread of its own, while this thread's
// event loop runs: a receiver living on this thread answers meanwhile.
EmHandOverResult sendWhileServing(const CHandOverAddress &stAddress, const QStringList &stArguments,
                                  int nTimeoutMs = 10000, CHandOverCounts *lpCounts = nullptr);

// Waits, serving this thread's event loop, for stProcess to end, however long
// a busy machine makes it take (CTest's own limit ends a hang): its exit code,
// or -1 when it crashed or never started.
int waitServing(QProcess &stProcess);
// Runs the program with stArguments in szFolder (this process's own when
// empty) the same way; its error output goes to lpErrors.
int runProgramServing(const QStringList &stArguments, const QString &szFolder, QByteArray *lpErrors);
