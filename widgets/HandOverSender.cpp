#include "HandOverSender.h"

#include "HandOverProof.h"
#include "LocalPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QThread>

#include <functional>
#include <memory>

namespace {
// How long the first try waits to be connected; each further try waits twice
// as long. A connection the system dropped unseen (the receiver's queue full
// under a flood of others' connections) is made anew rather than waited for.
// Once connected, a try waits for the receiver as long as the sender's time
// lasts, unless the receiver closes the connection.
constexpr int kFirstConnectWaitMs = 750;
// The pause before the next try: short when the receiver closed on us (it
// makes room under a flood), longer when nothing listens or it is busy.
constexpr int kQuickRetryMs = 20;
constexpr int kRetryMs = 100;
// Writing the one byte that commits is not held to the sender's time.
constexpr int kGoWriteMs = 1000;
// How often a try that waits for the receiver's proof reads the published
// address again: an ended instance's port may hold a listener that never
// answers, and the instance that follows publishes its own address.
constexpr int kAddressCheckMs = 100;

int remainingMs(const QDeadlineTimer &stDeadline)
{
    return int(qMax<qint64>(1, stDeadline.remainingTime()));
}

// The receiver's local socket when it listens there and runs as this user,
// else its port on 127.0.0.1; none when neither is reached in time.
std::unique_ptr<QIODevice> connectToReceiver(const CHandOverAddress &stAddress, const QDeadlineTimer &stDeadline)
{
    if (!stAddress.szLocalPath.isEmpty()) {
        auto lpLocal = std::make_unique<QLocalSocket>();
        lpLocal->connectToServer(stAddress.szLocalPath, QIODevice::ReadWrite);
        if (lpLocal->waitForConnected(remainingMs(stDeadline)) && isOwnUserPeer(lpLocal->socketDescriptor()))
            return lpLocal;
    }
    if (stAddress.nPort == 0)
        return nullptr;
    auto lpTcp = std::make_unique<QTcpSocket>();
    lpTcp->connectToHost(QHostAddress(QHostAddress::LocalHost), stAddress.nPort, QIODevice::ReadWrite);
    if (!lpTcp->waitForConnected(remainingMs(stDeadline)))
        return nullptr;
    return lpTcp;
}

bool writeAll(QIODevice *lpSocket, const QByteArray &stBytes, const QDeadlineTimer &stDeadline)
{
    if (lpSocket->write(stBytes) != stBytes.size())
        return false;
    while (lpSocket->bytesToWrite() > 0) {
        if (stDeadline.hasExpired() || !lpSocket->waitForBytesWritten(remainingMs(stDeadline)))
            return false;
    }
    return true;
}

bool isConnected(QIODevice *lpSocket)
{
    if (auto *lpTcp = qobject_cast<QAbstractSocket *>(lpSocket))
        return lpTcp->state() == QAbstractSocket::ConnectedState;
    return static_cast<QLocalSocket *>(lpSocket)->state() == QLocalSocket::ConnectedState;
}

bool sameAddress(const CHandOverAddress &stOne, const CHandOverAddress &stOther)
{
    return stOne.nPort == stOther.nPort && stOne.stSecret == stOther.stSecret
        && stOne.szLocalPath == stOther.szLocalPath;
}

// Reads until stBytes holds nSize bytes; false when the time is up, the
// connection closed first (what came stays in stBytes), or fnGiveUp, asked
// every kAddressCheckMs while nothing comes, says the wait is in vain.
bool readUpTo(QIODevice *lpSocket, int nSize, const QDeadlineTimer &stDeadline, QByteArray &stBytes,
              const std::function<bool()> &fnGiveUp = {})
{
    for (;;) {
        stBytes += lpSocket->read(nSize - stBytes.size());
        if (stBytes.size() >= nSize)
            return true;
        if (stDeadline.hasExpired())
            break;
        const int nWaitMs = fnGiveUp ? qMin(kAddressCheckMs, remainingMs(stDeadline)) : remainingMs(stDeadline);
        if (!lpSocket->waitForReadyRead(nWaitMs) && (!fnGiveUp || !isConnected(lpSocket) || fnGiveUp()))
            break;
    }
    // What came just before the receiver closed the connection.
    stBytes += lpSocket->read(nSize - stBytes.size());
    return stBytes.size() >= nSize;
}

// Nothing still buffered goes out once the sender has decided not to go.
void abortSocket(QIODevice *lpSocket)
{
    if (auto *lpTcp = qobject_cast<QAbstractSocket *>(lpSocket))
        lpTcp->abort();
    else if (auto *lpLocal = qobject_cast<QLocalSocket *>(lpSocket))
        lpLocal->abort();
}

EmHandOverResult tryOnce(const HandOverAddressSource &fnAddress, const CHandOverAddress &stAddress,
                         const QByteArray &stFrame, const QDeadlineTimer &stConnectDeadline,
                         const QDeadlineTimer &stDeadline, CHandOverCounts *lpCounts)
{
    const std::unique_ptr<QIODevice> lpSocket = connectToReceiver(stAddress, stConnectDeadline);
    if (!lpSocket)
        return EmHandOverResult::NotReached;
    const QByteArray stNonce = makeHandOverNonce();
    QByteArray stProof;
    // A receiver slow to answer (under a flood of others' connections) is
    // waited for while its address stands; once another is published, what
    // listens here is not the running instance any more.
    const auto addressChanged = [&fnAddress, &stAddress] { return !sameAddress(fnAddress(), stAddress); };
    if (!writeAll(lpSocket.get(), handOverHello(stAddress.stSecret, stNonce), stDeadline)
        || !readUpTo(lpSocket.get(), kHandOverProofSize, stDeadline, stProof, addressChanged))
        return stProof.isEmpty() ? EmHandOverResult::Unanswered : EmHandOverResult::NotProven;
    const QByteArray stReceiverNonce = checkedProofNonce(stAddress.stSecret, stNonce, stProof);
    if (stReceiverNonce.isEmpty())
        return EmHandOverResult::NotProven;
    // Only a receiver that knows the secret gets the frame.
    if (!writeAll(lpSocket.get(), stFrame + handOverFrameTag(stAddress.stSecret, stNonce, stReceiverNonce, stFrame),
                  stDeadline))
        return EmHandOverResult::Unanswered;
    QByteArray stAnswer;
    readUpTo(lpSocket.get(), 1, stDeadline, stAnswer);
    if (stAnswer.startsWith(kHandOverBusy))
        return EmHandOverResult::Busy;
    if (!stAnswer.startsWith(kHandOverTaken) || !readUpTo(lpSocket.get(), kHandOverAnswerSize, stDeadline, stAnswer))
        return EmHandOverResult::Unanswered;
    // Out of time: the caller is told the request was not taken, and the
    // receiver, never told to go, drops it.
    if (stDeadline.hasExpired() || !writeAll(lpSocket.get(), QByteArray(1, kHandOverGo), QDeadlineTimer(kGoWriteMs))) {
        abortSocket(lpSocket.get());
        return EmHandOverResult::Unanswered;
    }
    const CHandOverCounts stCounts = decodeHandOverAnswer(stAnswer);
    if (lpCounts)
        *lpCounts = stCounts;
    return stCounts.nRefused > 0 ? EmHandOverResult::PartlyTaken : EmHandOverResult::Taken;
}
}

EmHandOverResult sendArguments(const HandOverAddressSource &fnAddress, const QStringList &stArguments, int nTimeoutMs,
                               CHandOverCounts *lpCounts)
{
    const QDeadlineTimer stDeadline(nTimeoutMs);
    const QByteArray stFrame = encodeHandOverFrame(QCoreApplication::applicationName().toUtf8(), stArguments);
    int nConnectWaitMs = kFirstConnectWaitMs;
    // The last answer that took nothing (busy, or no proof) and where it came from.
    EmHandOverResult emHeard = EmHandOverResult::NotReached;
    CHandOverAddress stHeardAt;
    // A try that the sender's own time cut short learnt nothing new: what the
    // same receiver answered last stands.
    const auto outcome = [&emHeard, &stHeardAt](EmHandOverResult emResult, const CHandOverAddress &stAddress) {
        const bool blCutShort = emResult == EmHandOverResult::NotReached || emResult == EmHandOverResult::Unanswered;
        return blCutShort && emHeard != EmHandOverResult::NotReached && sameAddress(stHeardAt, stAddress) ? emHeard
                                                                                                         : emResult;
    };
    for (;;) {
        const CHandOverAddress stAddress = fnAddress();
        EmHandOverResult emResult = EmHandOverResult::NotReached;
        if (stAddress.isValid()) {
            const QDeadlineTimer stConnectDeadline(qMin(nConnectWaitMs, remainingMs(stDeadline)));
            emResult = tryOnce(fnAddress, stAddress, stFrame, stConnectDeadline, stDeadline, lpCounts);
            nConnectWaitMs = qMin(2 * nConnectWaitMs, nTimeoutMs);
        }
        if (emResult == EmHandOverResult::Taken || emResult == EmHandOverResult::PartlyTaken)
            return emResult;
        if (stDeadline.hasExpired())
            return outcome(emResult, stAddress);
        if (emResult == EmHandOverResult::Busy || emResult == EmHandOverResult::NotProven) {
            emHeard = emResult;
            stHeardAt = stAddress;
        }
        const bool blQuick = emResult == EmHandOverResult::Unanswered || emResult == EmHandOverResult::NotProven;
        QThread::msleep(ulong(qMin(blQuick ? kQuickRetryMs : kRetryMs, remainingMs(stDeadline))));
        if (stDeadline.hasExpired())
            return outcome(emResult, stAddress);
    }
}

EmHandOverResult sendArguments(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs,
                               CHandOverCounts *lpCounts)
{
    return sendArguments([stAddress] { return stAddress; }, stArguments, nTimeoutMs, lpCounts);
}
