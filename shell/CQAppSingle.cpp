#include "CQAppSingle.h"

#include "HandOverPort.h"
#include "RuntimeFolder.h"
#include "WindowSearch.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

namespace {
const char kWindowClass[] = "Qt5152QWindowIcon";
const int kWindowSearchMs = 3000;
}

CQAppSingle::CQAppSingle(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_strServerName(QFileInfo(QCoreApplication::applicationFilePath()).fileName())
{
}

CQAppSingle::~CQAppSingle()
{
    if (m_lpServer)
        m_lpServer->close();
    // Only the instance that won the lock owns the socket name.
    if (m_lpMutex && !serverPath().isEmpty())
        QLocalServer::removeServer(serverPath());
    m_lpMutex.reset();
}

QString CQAppSingle::serverPath() const
{
    return runtimeEntryPath(m_strServerName);
}

void CQAppSingle::checkRunning()
{
    m_bRunning = false;
    // Another user's socket or lock left in the folder is gone before either is looked at.
    // QLockFile takes "<lock>.rmlock" beside it to clear a stale lock.
    const QString strLockPath = runtimeEntryPath(m_strServerName + QStringLiteral(".lock"), {QStringLiteral(".rmlock")});
    if (serverPath().isEmpty() || strLockPath.isEmpty()) {
        // No private folder for the lock: nothing can tell another instance,
        // and no lock is taken in a folder others can reach.
        if (runtimeFolder().isEmpty())
            qWarning("no private runtime folder: the single-instance check is skipped");
        else
            qWarning("every name for the instance lock or socket in %s is blocked: the single-instance check is skipped",
                     qPrintable(runtimeFolder()));
        return;
    }
    {
        QLocalSocket socket;
        socket.connectToServer(serverPath(), QIODevice::ReadWrite);
        if (socket.waitForConnected(m_nConnectTimeoutMs)) {
            m_bRunning = true;
            return;
        }
    }
    // The lock is taken in one step, so of two simultaneous first starts only
    // one wins; a lock left by a process that no longer runs is stale.
    auto lpLock = std::make_unique<QLockFile>(strLockPath);
    lpLock->setStaleLockTime(0); // a long-running instance's lock never ages out
    if (!lpLock->tryLock(0) && lpLock->error() == QLockFile::LockFailedError) {
        m_bRunning = true;
        if (const WindowId nWindow = findWindowWithTimeout(QString::fromLatin1(kWindowClass), m_strWindowTitle, kWindowSearchMs))
            bringWindowToTop(nWindow, 0);
        return;
    }
    if (lpLock->isLocked()) {
        m_lpMutex = std::move(lpLock);
        // An instance that ended without withdrawing its hand-over address
        // left it behind; from now on later starts wait for this one's.
        clearHandOverAddress();
    }
    startInstanceServer();
}

void CQAppSingle::startInstanceServer()
{
    m_lpServer = new QLocalServer(this);
    m_lpServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_lpServer, SIGNAL(newConnection()), this, SLOT(sltNewLocalConnection()));
    if (m_lpServer->listen(serverPath()) || m_lpServer->serverError() != QAbstractSocket::AddressInUseError)
        return;
    // A name left by an ended instance: removed only by the lock's owner, so a
    // running instance's socket is never taken away.
    if (m_lpMutex) {
        QLocalServer::removeServer(serverPath());
        m_lpServer->listen(serverPath());
    }
}

void CQAppSingle::sltNewLocalConnection()
{
    if (QLocalSocket *lpSocket = m_lpServer ? m_lpServer->nextPendingConnection() : nullptr) {
        lpSocket->close();
        delete lpSocket;
    }
    activateMainWindow();
}

void CQAppSingle::activateMainWindow()
{
    if (!m_lpMainWindow)
        return;
    m_lpMainWindow->setWindowState((m_lpMainWindow->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    m_lpMainWindow->show();
    m_lpMainWindow->raise();
    m_lpMainWindow->activateWindow();
}
