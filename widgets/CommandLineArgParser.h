#pragma once

#include "HandOverPort.h"
#include "RightMenuTask.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class CHandOverFrameReader;
class QTcpServer;
class QTcpSocket;
class QTimer;

// Receives the command lines of later starts: listens on 127.0.0.1, takes one
// frame per connection on the GUI thread, decodes the arguments on a thread of
// its own, and turns each "-rightmenu" argument into a task that a second
// thread carries out: it takes the task's list file out of the list folder and
// emits sig_rightMenuTask with its paths, tasks strictly in arrival order.
// Only a connection that opens with the receiver's secret is heard; one that
// shows another is closed at once, and those that have shown nothing yet are
// kept apart from the senders' connections, so that they cannot crowd them out.
class CommandLineArgParser : public QObject
{
    Q_OBJECT

public:
    static constexpr int kReceiveLimit = 20;
    static constexpr quint32 kMaxFrame = 1 << 20;
    static constexpr int kMaxSockets = 64;
    // Connections that have not shown the secret yet; the oldest goes first.
    static constexpr int kMaxUnproven = 64;
    static constexpr int kMaxTasksPerFrame = 20;
    static constexpr int kMaxWaitingTasks = 100;
    static constexpr qint64 kMaxListFile = 16 << 20;
    static constexpr qint64 kStaleListFileSecs = 60;

    // Port 0 takes any free port; port() tells which one once started.
    explicit CommandLineArgParser(quint16 nPort, QObject *parent = nullptr);
    ~CommandLineArgParser() override;

    quint16 port() const { return m_nPort; }
    // The port and the secret a sender needs; made anew for every receiver.
    CHandOverAddress address() const { return {m_nPort, m_stSecret}; }
    // The folder of the list files; by default the service component's per-user "temp".
    void setListFolder(const QString &szFolder) { m_szListFolder = szFolder; }
    // False when the port could not be bound; the threads run either way.
    bool start();
    // Sends stArguments to this receiver from a thread of its own, as a later
    // start would; quit() waits for it.
    void sendToSelf(const QStringList &stArguments);

signals:
    void sig_rightMenuTask(int emCmd, QStringList stPaths);

public slots:
    void newClientConnected();
    void checkSocketTimeout();
    void analyMsgThread();
    void doCmdTaskThread();
    void quit();

private:
    struct CConnection;

    void readFrame(QTcpSocket *lpSocket);
    void dropSocket(QTcpSocket *lpSocket);
    void makeRoomForUnproven();
    bool takeFrame(const QByteArray &stPayload);
    void queueTasks(const QStringList &stArguments);
    void runTask(const CRightMenuTask &stTask);

    quint16 m_nPort;
    QByteArray m_stSecret;
    QTcpServer *m_lpServer = nullptr;
    QTimer *m_lpSweepTimer = nullptr;
    QString m_szListFolder;
    QHash<QTcpSocket *, std::shared_ptr<CConnection>> m_stSockets;

    std::atomic<bool> m_blStopped{true};
    std::mutex m_stFrameMutex;
    std::condition_variable m_stFrameWake;
    QList<QByteArray> m_stFrames;
    std::thread m_stDecoder;

    std::mutex m_stTaskMutex;
    std::condition_variable m_stTaskWake;
    QList<CRightMenuTask> m_stTasks;
    std::thread m_stTaskRunner;

    std::thread m_stSelfSend;
};
