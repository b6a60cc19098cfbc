#pragma once

#include "HandOverFrame.h"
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

// What a receiver refused of one later start's command line, and why.
struct CHandOverRefusal
{
    QStringList stMissing; // plain paths where nothing is
    int nNotUnderstood = 0; // arguments that are neither a command nor an absolute path
    int nTooMany = 0;       // tasks beyond what one start or the queue may hold

    bool isEmpty() const { return stMissing.isEmpty() && nNotUnderstood == 0 && nTooMany == 0; }
};
Q_DECLARE_METATYPE(CHandOverRefusal)
class QIODevice;
class QLocalServer;
class QTcpServer;
class QTimer;

// Receives the command lines of later starts: listens on a local socket in the
// private runtime folder (this user's processes only, checked again with the
// peer's credentials), or on 127.0.0.1 where no such socket can be had; takes
// one frame per connection on the GUI thread, decodes the arguments on a
// thread of its own, and turns each "-rightmenu" argument, and the plain paths
// together, into a task that a second thread carries out: it takes a
// command's list file out of the list folder and emits sig_rightMenuTask with
// its paths, or emits sig_openPaths, tasks strictly in the order they were
// confirmed. Each sender is offered the count of its tasks, how many would be
// taken and how many are refused, and its tasks are queued only when it
// confirms the offer (HandOverFrame.h). Only a connection that opens with a
// hello showing the secret is heard (HandOverProof.h); one that shows another
// is closed at once, a closed one stops counting at once, and those that have
// shown nothing yet are kept apart from the senders' connections, so that they
// cannot crowd them out.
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
    // How long an offer waits for its sender's word; senders give up far sooner.
    static constexpr qint64 kOfferWaitMs = 30000;

    // Port 0 takes any free port; port() tells which one once started.
    explicit CommandLineArgParser(quint16 nPort, QObject *parent = nullptr);
    ~CommandLineArgParser() override;

    // The port on 127.0.0.1; 0 while the receiver listens on its local socket.
    quint16 port() const { return m_nPort; }
    // Where a sender reaches this receiver and the secret it needs; the secret
    // is made anew for every receiver.
    CHandOverAddress address() const;
    // The folder of the list files; by default the service component's per-user "temp".
    void setListFolder(const QString &szFolder) { m_szListFolder = szFolder; }
    // The local socket's path, by default handOverSocketPath(); empty listens
    // on 127.0.0.1 only. Takes effect at start.
    void setLocalPath(const QString &szPath) { m_szLocalPath = szPath; }
    // False when nothing could be listened on; the threads run either way.
    bool start();
    // Queues the tasks of the instance's own command line, as if a later start
    // had handed them over, within the same limits; what was taken and refused.
    // Its paths where nothing is are queued all the same: the window says so.
    CHandOverCounts takeOwnArguments(const QStringList &stArguments);

signals:
    void sig_rightMenuTask(int emCmd, QStringList stPaths);
    void sig_openPaths(QStringList stPaths);
    // What was refused of a later start that confirmed its offer, so that the
    // window says which and why: the start itself only hears how many, and
    // ends at once.
    void sig_refused(CHandOverRefusal stRefusal);

public slots:
    void newClientConnected();
    void checkSocketTimeout();
    void analyMsgThread();
    void doCmdTaskThread();
    void quit();

private:
    struct CConnection;
    struct CFrame
    {
        quint64 nConnection;
        QByteArray stPayload;
    };

    bool listenLocal();
    void newLocalConnection();
    void addConnection(QIODevice *lpSocket);
    void readFrame(QIODevice *lpSocket);
    void readWordToGo(QIODevice *lpSocket, CConnection &stConnection);
    void socketClosed(QIODevice *lpSocket);
    void dropSocket(QIODevice *lpSocket);
    void makeRoomForUnproven(QIODevice *lpNewcomer);
    bool takeFrame(quint64 nConnection, const QByteArray &stPayload);
    void offerTasks(quint64 nConnection, const CHandOverCounts &stCounts, const QList<CRightMenuTask> &stTasks,
                    const CHandOverRefusal &stRefusal);
    // Sets room aside for the tasks of stArguments that fit (they go to
    // stTasks); the counts of taken and refused. With blRefuseMissing, plain
    // paths where nothing is are refused (a later start's sender hears of
    // them); the instance's own start leaves them to the window, which says so.
    // What was refused goes to lpRefusal, when given.
    CHandOverCounts reserveTasks(const QStringList &stArguments, QList<CRightMenuTask> &stTasks, bool blRefuseMissing,
                                 CHandOverRefusal *lpRefusal = nullptr);
    void commitTasks(const QList<CRightMenuTask> &stTasks);
    void releaseTasks(int nTasks);
    void runTask(const CRightMenuTask &stTask);

    quint16 m_nPort;
    QByteArray m_stSecret;
    QString m_szLocalPath;
    QLocalServer *m_lpLocalServer = nullptr;
    QTcpServer *m_lpServer = nullptr;
    QTimer *m_lpSweepTimer = nullptr;
    QString m_szListFolder;
    QHash<QIODevice *, std::shared_ptr<CConnection>> m_stSockets;
    quint64 m_nNextConnection = 0;

    std::atomic<bool> m_blStopped{true};
    std::mutex m_stFrameMutex;
    std::condition_variable m_stFrameWake;
    QList<CFrame> m_stFrames;
    std::thread m_stDecoder;

    std::mutex m_stTaskMutex;
    std::condition_variable m_stTaskWake;
    QList<CRightMenuTask> m_stTasks;
    // Tasks offered to senders that have not confirmed yet.
    int m_nReserved = 0;
    std::thread m_stTaskRunner;
};
