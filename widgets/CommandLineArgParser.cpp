#include "CommandLineArgParser.h"

#include "CQServiceMgr.h"
#include "FileSystem.h"
#include "HandOverProof.h"
#include "IFileSystem.h"
#include "LocalPeer.h"
#include "OwnedFileTake.h"

#include <QAbstractSocket>
#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

struct CommandLineArgParser::CConnection
{
    enum EmStage {
        Reading,  // the hello and the frame are arriving
        Counting, // the frame waits for the decoder, which offers its tasks
        Offered,  // the tasks wait for the sender's word to go
    };

    CConnection(quint64 nIdIn, const CHandOverFrameReader &stReaderIn)
        : nId(nIdIn)
        , nConnectedAt(QDateTime::currentMSecsSinceEpoch())
        , stReader(stReaderIn)
    {
    }

    quint64 nId;
    qint64 nConnectedAt;
    CHandOverFrameReader stReader;
    EmStage emStage = Reading;
    qint64 nOfferedAt = 0;
    QList<CRightMenuTask> stOffered;
    CHandOverRefusal stRefused; // told once the sender confirms
};

namespace {
// Hands what was written to the system before the connection is closed.
void flushSocket(QIODevice *lpSocket)
{
    if (auto *lpTcp = qobject_cast<QAbstractSocket *>(lpSocket))
        lpTcp->flush();
    else if (auto *lpLocal = qobject_cast<QLocalSocket *>(lpSocket))
        lpLocal->flush();
}

// Takes out of the tasks the plain paths where nothing is, and drops a task
// left without paths; the paths taken out. The sender hears of them in the
// offer's count, and the window names them once the sender confirms.
QStringList takeOutMissingPaths(QList<CRightMenuTask> &stTasks)
{
    QStringList stMissing;
    for (auto it = stTasks.begin(); it != stTasks.end();) {
        if (it->nMenu != 0) {
            ++it;
            continue;
        }
        QStringList stThere;
        for (const QString &szPath : qAsConst(it->stPaths)) {
            EmEntryKind emKind = EmEntryKind::None;
            if (fileSystem().entryKind(szPath, emKind) == 0 && emKind != EmEntryKind::None)
                stThere << szPath;
            else
                stMissing << szPath;
        }
        it->stPaths = stThere;
        it = stThere.isEmpty() ? stTasks.erase(it) : it + 1;
    }
    return stMissing;
}
}

CommandLineArgParser::CommandLineArgParser(quint16 nPort, QObject *parent)
    : QObject(parent)
    , m_nPort(nPort)
    , m_stSecret(handOverRandomBytes(CHandOverAddress::kSecretSize))
    , m_szLocalPath(handOverSocketPath())
    , m_lpSweepTimer(new QTimer(this))
{
    connect(m_lpSweepTimer, SIGNAL(timeout()), this, SLOT(checkSocketTimeout()));
    qRegisterMetaType<CHandOverRefusal>();
}

CommandLineArgParser::~CommandLineArgParser()
{
    quit();
}

CHandOverAddress CommandLineArgParser::address() const
{
    CHandOverAddress stAddress{m_nPort, m_stSecret, QString()};
    if (m_lpLocalServer && m_lpLocalServer->isListening())
        stAddress.szLocalPath = m_szLocalPath;
    return stAddress;
}

bool CommandLineArgParser::start()
{
    if (!m_blStopped)
        return (m_lpServer && m_lpServer->isListening()) || (m_lpLocalServer && m_lpLocalServer->isListening());
    m_blStopped = false;
    if (m_szListFolder.isEmpty()) {
        CQServiceMgr *lpServices = CQServiceMgr::instance();
        if (IServicePathProvider *lpPaths = lpServices ? lpServices->pathProvider() : nullptr)
            m_szListFolder = lpPaths->path(CQServiceMgr::kProductId, QStringLiteral("temp"));
    }
    // List files of later starts that reached no one; a younger one may still
    // be on its way.
    if (!m_szListFolder.isEmpty())
        removeStaleOwnedFiles(m_szListFolder, isRightMenuListName, kStaleListFileSecs);
    bool blListening = listenLocal();
    if (blListening) {
        m_nPort = 0;
    } else {
        // No private folder for the socket: 127.0.0.1, where any local user
        // may connect and only the secret is heard.
        m_lpServer = new QTcpServer(this);
        connect(m_lpServer, SIGNAL(newConnection()), this, SLOT(newClientConnected()));
        // The port actually bound is the one to publish: a port found free and
        // bound again later may meanwhile belong to another program.
        blListening = m_lpServer->listen(QHostAddress(QHostAddress::LocalHost), m_nPort);
        if (blListening)
            m_nPort = m_lpServer->serverPort();
    }
    m_lpSweepTimer->start(2000);
    m_stDecoder = std::thread([this] { analyMsgThread(); });
    m_stTaskRunner = std::thread([this] { doCmdTaskThread(); });
    return blListening;
}

bool CommandLineArgParser::listenLocal()
{
    if (m_szLocalPath.isEmpty())
        return false;
    m_lpLocalServer = new QLocalServer(this);
    // Made user-only before it is put in place; the folder is the user's alone.
    m_lpLocalServer->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_lpLocalServer, &QLocalServer::newConnection, this, &CommandLineArgParser::newLocalConnection);
    if (m_lpLocalServer->listen(m_szLocalPath))
        return true;
    delete m_lpLocalServer;
    m_lpLocalServer = nullptr;
    return false;
}

CHandOverCounts CommandLineArgParser::takeOwnArguments(const QStringList &stArguments)
{
    if (m_blStopped)
        return CHandOverCounts();
    // Straight into the queue: no connection that others could crowd out.
    QList<CRightMenuTask> stTasks;
    const CHandOverCounts stCounts = reserveTasks(stArguments, stTasks, false);
    commitTasks(stTasks);
    return stCounts;
}

void CommandLineArgParser::newClientConnected()
{
    while (QTcpSocket *lpSocket = m_lpServer ? m_lpServer->nextPendingConnection() : nullptr) {
        if (!lpSocket->peerAddress().isLoopback()) {
            lpSocket->abort();
            lpSocket->deleteLater();
            continue;
        }
        addConnection(lpSocket);
    }
}

void CommandLineArgParser::newLocalConnection()
{
    while (QLocalSocket *lpSocket = m_lpLocalServer ? m_lpLocalServer->nextPendingConnection() : nullptr) {
        // Only this user can reach the folder; the kernel's word on the peer
        // holds even if the socket's mode were changed.
        if (!isOwnUserPeer(lpSocket->socketDescriptor())) {
            lpSocket->abort();
            lpSocket->deleteLater();
            continue;
        }
        addConnection(lpSocket);
    }
}

void CommandLineArgParser::addConnection(QIODevice *lpSocket)
{
    auto lpConnection = std::make_shared<CConnection>(
        ++m_nNextConnection, CHandOverFrameReader(QCoreApplication::applicationName().toUtf8(), m_stSecret, kMaxFrame));
    m_stSockets.insert(lpSocket, lpConnection);
    connect(lpSocket, &QIODevice::readyRead, this, [this, lpSocket] { readFrame(lpSocket); });
    if (auto *lpTcp = qobject_cast<QAbstractSocket *>(lpSocket))
        connect(lpTcp, &QAbstractSocket::disconnected, this, [this, lpSocket] { socketClosed(lpSocket); });
    else if (auto *lpLocal = qobject_cast<QLocalSocket *>(lpSocket))
        connect(lpLocal, &QLocalSocket::disconnected, this, [this, lpSocket] { socketClosed(lpSocket); });
    // What the peer has sent already is read before the connection is counted:
    // a sender's hello usually comes with it, and a peer that has closed
    // again is gone at once.
    lpSocket->waitForReadyRead(0);
    if (lpSocket->bytesAvailable() > 0)
        readFrame(lpSocket);
    const auto it = m_stSockets.constFind(lpSocket);
    if (it != m_stSockets.constEnd() && !it.value()->stReader.authenticated())
        makeRoomForUnproven(lpSocket);
}

void CommandLineArgParser::makeRoomForUnproven(QIODevice *lpNewcomer)
{
    QIODevice *lpOldest = nullptr;
    qint64 nOldest = 0;
    int nUnproven = 0;
    for (auto it = m_stSockets.cbegin(); it != m_stSockets.cend(); ++it) {
        if (it.value()->stReader.authenticated() || it.key() == lpNewcomer)
            continue;
        ++nUnproven;
        if (!lpOldest || it.value()->nConnectedAt < nOldest) {
            lpOldest = it.key();
            nOldest = it.value()->nConnectedAt;
        }
    }
    if (nUnproven >= kMaxUnproven && lpOldest)
        dropSocket(lpOldest);
}

void CommandLineArgParser::socketClosed(QIODevice *lpSocket)
{
    // A sender's last bytes (its word to go) count even when its end of the
    // connection closed right after them.
    if (lpSocket->bytesAvailable() > 0)
        readFrame(lpSocket);
    if (m_stSockets.contains(lpSocket))
        dropSocket(lpSocket);
}

void CommandLineArgParser::readFrame(QIODevice *lpSocket)
{
    const auto it = m_stSockets.constFind(lpSocket);
    if (it == m_stSockets.constEnd())
        return;
    CConnection &stConnection = *it.value();
    if (stConnection.emStage == CConnection::Offered) {
        readWordToGo(lpSocket, stConnection);
        return;
    }
    // Nothing is expected while the tasks are counted.
    if (stConnection.emStage == CConnection::Counting)
        return;
    CHandOverFrameReader &stReader = stConnection.stReader;
    const bool blWasProven = stReader.authenticated();
    // What has arrived is taken without waiting; the rest of a frame comes with
    // a later readyRead, or the sweep closes the connection.
    while (stReader.state() == CHandOverFrameReader::NeedMore && lpSocket->bytesAvailable() > 0)
        stReader.feed(lpSocket->read(64 * 1024));
    if (!stReader.authenticated()) {
        // A wrong hello: no word back, and nothing more is read.
        if (stReader.state() == CHandOverFrameReader::Invalid)
            dropSocket(lpSocket);
        return;
    }
    if (!blWasProven) {
        int nProven = 0;
        for (const auto &lpConnection : qAsConst(m_stSockets))
            nProven += lpConnection->stReader.authenticated();
        if (nProven > kMaxSockets) {
            dropSocket(lpSocket);
            return;
        }
        // The sender sends its frame only to a receiver that proves it knows the secret.
        lpSocket->write(stReader.proof());
        flushSocket(lpSocket);
    }
    if (stReader.state() == CHandOverFrameReader::NeedMore)
        return;
    if (stReader.state() == CHandOverFrameReader::Invalid) {
        qDebug().noquote() << "recv invalid tcp data";
    } else if (takeFrame(stConnection.nId, stReader.payload())) {
        // The decoder offers the tasks once it has counted them.
        stConnection.emStage = CConnection::Counting;
        return;
    } else {
        // Nothing was taken: the sender may try again.
        lpSocket->write(&kHandOverBusy, 1);
        flushSocket(lpSocket);
    }
    dropSocket(lpSocket);
}

bool CommandLineArgParser::takeFrame(quint64 nConnection, const QByteArray &stPayload)
{
    std::lock_guard<std::mutex> stLock(m_stFrameMutex);
    if (m_stFrames.size() >= kReceiveLimit) {
        qWarning().noquote() << "hand-over frame dropped:" << m_stFrames.size() << "frames are waiting";
        return false;
    }
    m_stFrames.append({nConnection, stPayload});
    m_stFrameWake.notify_one();
    return true;
}

void CommandLineArgParser::offerTasks(quint64 nConnection, const CHandOverCounts &stCounts,
                                      const QList<CRightMenuTask> &stTasks, const CHandOverRefusal &stRefusal)
{
    for (auto it = m_stSockets.cbegin(); it != m_stSockets.cend(); ++it) {
        if (it.value()->nId != nConnection)
            continue;
        QIODevice *lpSocket = it.key();
        CConnection &stConnection = *it.value();
        stConnection.emStage = CConnection::Offered;
        stConnection.nOfferedAt = QDateTime::currentMSecsSinceEpoch();
        stConnection.stOffered = stTasks;
        stConnection.stRefused = stRefusal;
        lpSocket->write(encodeHandOverAnswer(stCounts));
        flushSocket(lpSocket);
        return;
    }
    // The sender has gone: it was told nothing was taken.
    releaseTasks(stTasks.size());
}

void CommandLineArgParser::readWordToGo(QIODevice *lpSocket, CConnection &stConnection)
{
    const QByteArray stWord = lpSocket->read(1);
    if (stWord.isEmpty())
        return;
    CHandOverRefusal stRefused;
    if (stWord[0] == kHandOverGo) {
        commitTasks(stConnection.stOffered);
        stConnection.stOffered.clear();
        stRefused = stConnection.stRefused;
    }
    dropSocket(lpSocket);
    if (!stRefused.isEmpty())
        emit sig_refused(stRefused);
}

void CommandLineArgParser::dropSocket(QIODevice *lpSocket)
{
    const std::shared_ptr<CConnection> lpConnection = m_stSockets.take(lpSocket);
    if (lpConnection)
        releaseTasks(lpConnection->stOffered.size());
    lpSocket->disconnect(this);
    lpSocket->close();
    lpSocket->deleteLater();
}

void CommandLineArgParser::checkSocketTimeout()
{
    const qint64 nNow = QDateTime::currentMSecsSinceEpoch();
    const QList<QIODevice *> stSockets = m_stSockets.keys();
    for (QIODevice *lpSocket : stSockets) {
        const std::shared_ptr<CConnection> lpConnection = m_stSockets.value(lpSocket);
        if (!lpConnection)
            continue;
        switch (lpConnection->emStage) {
        case CConnection::Reading:
            if (nNow - lpConnection->nConnectedAt > 1000)
                dropSocket(lpSocket);
            break;
        case CConnection::Counting:
            // Its offer follows.
            break;
        case CConnection::Offered:
            if (nNow - lpConnection->nOfferedAt <= kOfferWaitMs)
                break;
            // A word to go that has arrived is heard even now (this process
            // may have been stopped for a while).
            lpSocket->waitForReadyRead(0);
            readFrame(lpSocket);
            if (m_stSockets.contains(lpSocket))
                dropSocket(lpSocket);
            break;
        }
    }
}

void CommandLineArgParser::analyMsgThread()
{
    for (;;) {
        CFrame stFrame;
        {
            std::unique_lock<std::mutex> stLock(m_stFrameMutex);
            m_stFrameWake.wait(stLock, [this] { return !m_stFrames.isEmpty() || m_blStopped; });
            if (m_blStopped)
                return;
            stFrame = m_stFrames.takeFirst();
        }
        QList<CRightMenuTask> stTasks;
        CHandOverRefusal stRefusal;
        const CHandOverCounts stCounts =
            reserveTasks(decodeHandOverPayload(stFrame.stPayload), stTasks, true, &stRefusal);
        const quint64 nConnection = stFrame.nConnection;
        QMetaObject::invokeMethod(
            this,
            [this, nConnection, stCounts, stTasks, stRefusal] {
                offerTasks(nConnection, stCounts, stTasks, stRefusal);
            },
            Qt::QueuedConnection);
    }
}

CHandOverCounts CommandLineArgParser::reserveTasks(const QStringList &stArguments, QList<CRightMenuTask> &stTasks,
                                                   bool blRefuseMissing, CHandOverRefusal *lpRefusal)
{
    int nNotTaken = 0;
    QList<CRightMenuTask> stAll = tasksOfArguments(stArguments, nNotTaken);
    const int nNotUnderstood = nNotTaken;
    QStringList stMissing;
    if (blRefuseMissing)
        stMissing = takeOutMissingPaths(stAll);
    nNotTaken += stMissing.size();
    stTasks = stAll.mid(0, kMaxTasksPerFrame);
    const int nOverFrame = stAll.size() - stTasks.size();
    if (nOverFrame > 0)
        qWarning().noquote() << "hand-over:" << nOverFrame << "tasks dropped beyond" << kMaxTasksPerFrame << "in one frame";
    int nOverTotal = 0;
    {
        // Offered tasks hold their room until their sender confirms or goes.
        std::lock_guard<std::mutex> stLock(m_stTaskMutex);
        const int nRoom = qMax(0, kMaxWaitingTasks - m_stTasks.size() - m_nReserved);
        nOverTotal = qMax(0, stTasks.size() - nRoom);
        stTasks.erase(stTasks.end() - nOverTotal, stTasks.end());
        m_nReserved += stTasks.size();
    }
    if (nOverTotal > 0)
        qWarning().noquote() << "hand-over:" << nOverTotal << "tasks dropped," << kMaxWaitingTasks << "are waiting";
    if (lpRefusal)
        *lpRefusal = {stMissing, nNotUnderstood, nOverFrame + nOverTotal};
    CHandOverCounts stCounts;
    stCounts.nTaken = quint32(stTasks.size());
    stCounts.nRefused = quint32(nNotTaken + nOverFrame + nOverTotal);
    return stCounts;
}

void CommandLineArgParser::commitTasks(const QList<CRightMenuTask> &stTasks)
{
    std::lock_guard<std::mutex> stLock(m_stTaskMutex);
    m_stTasks.append(stTasks);
    m_nReserved -= stTasks.size();
    m_stTaskWake.notify_one();
}

void CommandLineArgParser::releaseTasks(int nTasks)
{
    std::lock_guard<std::mutex> stLock(m_stTaskMutex);
    m_nReserved -= nTasks;
}

void CommandLineArgParser::doCmdTaskThread()
{
    for (;;) {
        CRightMenuTask stTask;
        {
            std::unique_lock<std::mutex> stLock(m_stTaskMutex);
            m_stTaskWake.wait(stLock, [this] { return !m_stTasks.isEmpty() || m_blStopped; });
            if (m_blStopped)
                return;
            stTask = m_stTasks.takeFirst();
        }
        runTask(stTask);
    }
}

void CommandLineArgParser::runTask(const CRightMenuTask &stTask)
{
    if (stTask.nMenu == 0) {
        emit sig_openPaths(stTask.stPaths);
        return;
    }
    const auto itCmd = stTask.stItems.constFind(QStringLiteral("cmd"));
    const auto itList = stTask.stItems.constFind(QStringLiteral("filelist"));
    if (itCmd == stTask.stItems.constEnd() || itList == stTask.stItems.constEnd())
        return;
    const int nCmd = itCmd.value().toInt();
    // The list file's name comes from any local process: only a file of this
    // user, directly inside the list folder, is read and removed.
    QByteArray stContent;
    if (!takeOwnedFile(m_szListFolder, itList.value(), kMaxListFile, &stContent))
        return;
    emit sig_rightMenuTask(nCmd, decodeRightMenuList(stContent));
}

void CommandLineArgParser::quit()
{
    if (m_lpServer) {
        m_lpServer->close();
        m_lpServer->deleteLater();
        m_lpServer = nullptr;
    }
    if (m_lpLocalServer) {
        m_lpLocalServer->close();
        m_lpLocalServer->deleteLater();
        m_lpLocalServer = nullptr;
    }
    m_lpSweepTimer->stop();
    // Senders waiting for an offer or holding one hear that nothing was taken.
    const QList<QIODevice *> stSockets = m_stSockets.keys();
    for (QIODevice *lpSocket : stSockets)
        dropSocket(lpSocket);
    {
        std::lock_guard<std::mutex> stFrames(m_stFrameMutex);
        std::lock_guard<std::mutex> stTasks(m_stTaskMutex);
        m_blStopped = true;
    }
    for (auto stQueue : {std::make_pair(&m_stFrameWake, &m_stDecoder), std::make_pair(&m_stTaskWake, &m_stTaskRunner)}) {
        stQueue.first->notify_all();
        if (stQueue.second->joinable())
            stQueue.second->join();
    }
    m_stFrames.clear();
    m_stTasks.clear();
    m_nReserved = 0;
}
