#include "CommandLineArgParser.h"

#include "CQServiceMgr.h"
#include "HandOverFrame.h"
#include "OwnedFileTake.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QtDebug>

struct CommandLineArgParser::CConnection
{
    qint64 nConnectedAt;
    CHandOverFrameReader stReader;
};

namespace {
QByteArray makeSecret()
{
    QByteArray stSecret(CHandOverAddress::kSecretSize, Qt::Uninitialized);
    QRandomGenerator::system()->generate(stSecret.begin(), stSecret.end());
    return stSecret;
}
}

CommandLineArgParser::CommandLineArgParser(quint16 nPort, QObject *parent)
    : QObject(parent)
    , m_nPort(nPort)
    , m_stSecret(makeSecret())
    , m_lpSweepTimer(new QTimer(this))
{
    connect(m_lpSweepTimer, SIGNAL(timeout()), this, SLOT(checkSocketTimeout()));
}

CommandLineArgParser::~CommandLineArgParser()
{
    quit();
}

bool CommandLineArgParser::start()
{
    if (!m_blStopped)
        return m_lpServer && m_lpServer->isListening();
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
    m_lpServer = new QTcpServer(this);
    connect(m_lpServer, SIGNAL(newConnection()), this, SLOT(newClientConnected()));
    // The port actually bound is the one to publish: a port found free and bound
    // again later may meanwhile belong to another program.
    const bool blListening = m_lpServer->listen(QHostAddress(QHostAddress::LocalHost), m_nPort);
    if (blListening)
        m_nPort = m_lpServer->serverPort();
    m_lpSweepTimer->start(2000);
    m_stDecoder = std::thread([this] { analyMsgThread(); });
    m_stTaskRunner = std::thread([this] { doCmdTaskThread(); });
    return blListening;
}

void CommandLineArgParser::sendToSelf(const QStringList &stArguments)
{
    if (m_stSelfSend.joinable() || m_blStopped)
        return;
    const CHandOverAddress stAddress = address();
    m_stSelfSend = std::thread([stAddress, stArguments] { sendArguments(stAddress, stArguments, 5000); });
}

void CommandLineArgParser::newClientConnected()
{
    while (QTcpSocket *lpSocket = m_lpServer ? m_lpServer->nextPendingConnection() : nullptr) {
        if (!lpSocket->peerAddress().isLoopback()) {
            lpSocket->abort();
            lpSocket->deleteLater();
            continue;
        }
        makeRoomForUnproven();
        auto lpConnection = std::make_shared<CConnection>(
            CConnection{QDateTime::currentMSecsSinceEpoch(),
                        CHandOverFrameReader(QCoreApplication::applicationName().toUtf8(), m_stSecret, kMaxFrame)});
        m_stSockets.insert(lpSocket, lpConnection);
        connect(lpSocket, &QTcpSocket::readyRead, this, [this, lpSocket] { readFrame(lpSocket); });
        // Bytes that came with the connection.
        if (lpSocket->bytesAvailable() > 0)
            readFrame(lpSocket);
    }
}

void CommandLineArgParser::makeRoomForUnproven()
{
    QTcpSocket *lpOldest = nullptr;
    qint64 nOldest = 0;
    int nUnproven = 0;
    for (auto it = m_stSockets.cbegin(); it != m_stSockets.cend(); ++it) {
        if (it.value()->stReader.authenticated())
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

void CommandLineArgParser::readFrame(QTcpSocket *lpSocket)
{
    const auto it = m_stSockets.constFind(lpSocket);
    if (it == m_stSockets.constEnd())
        return;
    CHandOverFrameReader &stReader = it.value()->stReader;
    const bool blWasProven = stReader.authenticated();
    // What has arrived is taken without waiting; the rest of a frame comes with
    // a later readyRead, or the sweep closes the connection.
    while (stReader.state() == CHandOverFrameReader::NeedMore && lpSocket->bytesAvailable() > 0)
        stReader.feed(lpSocket->read(64 * 1024));
    if (!stReader.authenticated()) {
        // A wrong secret: no word back, and nothing more is read.
        if (stReader.state() == CHandOverFrameReader::Invalid)
            dropSocket(lpSocket);
        return;
    }
    if (!blWasProven && stReader.state() == CHandOverFrameReader::NeedMore) {
        int nProven = 0;
        for (const auto &lpConnection : qAsConst(m_stSockets))
            nProven += lpConnection->stReader.authenticated();
        if (nProven > kMaxSockets) {
            dropSocket(lpSocket);
            return;
        }
    }
    if (stReader.state() == CHandOverFrameReader::NeedMore)
        return;
    if (stReader.state() == CHandOverFrameReader::Invalid)
        qDebug().noquote() << "recv invalid tcp data";
    else if (takeFrame(stReader.payload())) {
        // The sender waits for this byte to know its command arrived; it goes
        // out now, before the connection is closed.
        lpSocket->write(&kHandOverTaken, 1);
        lpSocket->flush();
    }
    dropSocket(lpSocket);
}

bool CommandLineArgParser::takeFrame(const QByteArray &stPayload)
{
    std::lock_guard<std::mutex> stLock(m_stFrameMutex);
    if (m_stFrames.size() >= kReceiveLimit) {
        qWarning().noquote() << "hand-over frame dropped:" << m_stFrames.size() << "frames are waiting";
        return false;
    }
    m_stFrames.append(stPayload);
    m_stFrameWake.notify_one();
    return true;
}

void CommandLineArgParser::dropSocket(QTcpSocket *lpSocket)
{
    m_stSockets.remove(lpSocket);
    lpSocket->disconnect(this);
    lpSocket->close();
    lpSocket->deleteLater();
}

void CommandLineArgParser::checkSocketTimeout()
{
    const qint64 nNow = QDateTime::currentMSecsSinceEpoch();
    const QList<QTcpSocket *> stSockets = m_stSockets.keys();
    for (QTcpSocket *lpSocket : stSockets) {
        if (nNow - m_stSockets.value(lpSocket)->nConnectedAt > 1000)
            dropSocket(lpSocket);
    }
}

void CommandLineArgParser::analyMsgThread()
{
    for (;;) {
        QByteArray stPayload;
        {
            std::unique_lock<std::mutex> stLock(m_stFrameMutex);
            m_stFrameWake.wait(stLock, [this] { return !m_stFrames.isEmpty() || m_blStopped; });
            if (m_blStopped)
                return;
            stPayload = m_stFrames.takeFirst();
        }
        queueTasks(decodeHandOverPayload(stPayload));
    }
}

void CommandLineArgParser::queueTasks(const QStringList &stArguments)
{
    QList<CRightMenuTask> stNew;
    int nOverFrame = 0;
    for (const QString &szArgument : stArguments) {
        CRightMenuTask stTask;
        if (!parseRightMenuArgument(szArgument, stTask))
            continue;
        if (stNew.size() < kMaxTasksPerFrame)
            stNew << stTask;
        else
            ++nOverFrame;
    }
    if (nOverFrame > 0)
        qWarning().noquote() << "hand-over:" << nOverFrame << "tasks dropped beyond" << kMaxTasksPerFrame << "in one frame";
    if (stNew.isEmpty())
        return;
    int nOverTotal = 0;
    {
        std::lock_guard<std::mutex> stLock(m_stTaskMutex);
        for (const CRightMenuTask &stTask : qAsConst(stNew)) {
            if (m_stTasks.size() >= kMaxWaitingTasks) {
                ++nOverTotal;
                continue;
            }
            m_stTasks.append(stTask);
            m_stTaskWake.notify_one();
        }
    }
    if (nOverTotal > 0)
        qWarning().noquote() << "hand-over:" << nOverTotal << "tasks dropped," << kMaxWaitingTasks << "are waiting";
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
    m_lpSweepTimer->stop();
    // The own arguments' sender may be waiting for an answer only this thread
    // could give: its connection goes first, and it stops waiting.
    const QList<QTcpSocket *> stSockets = m_stSockets.keys();
    for (QTcpSocket *lpSocket : stSockets)
        dropSocket(lpSocket);
    if (m_stSelfSend.joinable())
        m_stSelfSend.join();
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
}
