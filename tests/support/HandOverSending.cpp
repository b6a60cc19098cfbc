/*
 * Prepares a test to play the running instance while later starts hand their arguments to it.
 * homeForStarts and lockAsTheRunningInstance change this process's environment, so they have to
 * come before a program is started, which copies the environment as it starts. The sending and
 * waiting functions run an event loop on the calling thread, since a receiver living there can
 * answer only while that loop runs.
 */
#include "HandOverSending.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QLockFile>
#include <QProcess>

#include <thread>

void homeForStarts(const QString &szHome)
{
    qputenv("HOME", szHome.toLocal8Bit());
    qputenv("XDG_DATA_HOME", (szHome + "/data").toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (szHome + "/config").toLocal8Bit());
    QCoreApplication::setApplicationName("Velmo");
}

std::unique_ptr<QLockFile> lockAsTheRunningInstance(const QString &szHome)
{
    const QString szRuntime = szHome + "/runtime";
    if (!QDir().mkpath(szRuntime)
        || !QFile::setPermissions(szRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        return nullptr;
    qputenv("XDG_RUNTIME_DIR", szRuntime.toLocal8Bit());
    auto lpLock = std::make_unique<QLockFile>(szRuntime + "/Velmo.lock");
    // tryLock(0) does not wait for another holder. The caller has to keep the pointer, as a
    // QLockFile unlocks when it is destroyed.
    return lpLock->tryLock(0) ? std::move(lpLock) : nullptr;
}

CPathsReceiver::CPathsReceiver()
{
    // Taken on the receiver's own thread, as the window takes them: the paths are
    // sent from the thread that serves the later start, while the test reads them here.
    QObject::connect(&receiver, &CommandLineArgParser::sig_openPaths, &receiver,
                     [this](const QStringList &stPaths) { opened.append(stPaths); });
}

CPathsReceiver::~CPathsReceiver()
{
    if (m_blPublished)
        withdrawHandOverAddress(receiver.address());
}

bool CPathsReceiver::start()
{
    m_blPublished = receiver.start() && publishHandOverAddress(receiver.address());
    return m_blPublished;
}

EmHandOverResult sendWhileServing(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs,
                                  CHandOverCounts *lpCounts)
{
    EmHandOverResult emResult = EmHandOverResult::NotReached;
    QEventLoop stLoop;
    std::thread stSender([&] {
        emResult = sendArguments(stAddress, stArguments, nTimeoutMs, lpCounts);
        // Queued, so that a send that finishes before exec() is not lost: the event waits for this
        // thread until its loop runs.
        QMetaObject::invokeMethod(&stLoop, "quit", Qt::QueuedConnection);
    });
    stLoop.exec();
    // Joined before emResult is read and before the locals the thread captured by reference go
    // away.
    stSender.join();
    return emResult;
}

int waitServing(QProcess &stProcess)
{
    // A receiver on this thread answers while the other process runs.
    QEventLoop stLoop;
    QObject::connect(&stProcess, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &stLoop,
                     &QEventLoop::quit);
    // A crash also emits finished, but a failed start does not and would leave the loop running.
    QObject::connect(&stProcess, &QProcess::errorOccurred, &stLoop, [&stLoop](QProcess::ProcessError emError) {
        if (emError == QProcess::FailedToStart)
            stLoop.quit();
    });
    // A process that has already ended emits nothing more, so the loop is entered only while one
    // is starting or running.
    if (stProcess.state() != QProcess::NotRunning)
        stLoop.exec();
    if (stProcess.state() != QProcess::NotRunning || stProcess.exitStatus() != QProcess::NormalExit)
        return -1;
    return stProcess.exitCode();
}

int runProgramServing(const QStringList &stArguments, const QString &szFolder, QByteArray *lpErrors)
{
    QProcess stProgram;
    if (!szFolder.isEmpty())
        stProgram.setWorkingDirectory(szFolder);
    stProgram.start(QStringLiteral(VELMO_BIN_DIR) + "/Velmo", stArguments);
    const int nExit = waitServing(stProgram);
    *lpErrors = stProgram.readAllStandardError();
    return nExit;
}
