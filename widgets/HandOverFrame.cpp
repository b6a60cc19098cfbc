#include "HandOverFrame.h"

#include "LocalPeer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QLocalSocket>
#include <QTcpSocket>
#include <QtEndian>

#include <memory>

namespace {
void appendU32(QByteArray &stBytes, quint32 nValue)
{
    char stRaw[4];
    qToLittleEndian(nValue, stRaw);
    stBytes.append(stRaw, 4);
}

quint32 u32At(const QByteArray &stBytes, int nOffset)
{
    return qFromLittleEndian<quint32>(stBytes.constData() + nOffset);
}

// Takes as long for any two secrets of the same size, wherever they differ.
bool sameSecret(const QByteArray &stGiven, const QByteArray &stKnown)
{
    if (stGiven.size() != stKnown.size() || stKnown.isEmpty())
        return false;
    unsigned char nDiff = 0;
    for (int i = 0; i < stKnown.size(); ++i)
        nDiff |= static_cast<unsigned char>(stGiven[i] ^ stKnown[i]);
    return nDiff == 0;
}
}

QByteArray encodeHandOverFrame(const QByteArray &szAppName, const QStringList &stArguments)
{
    QByteArray stBody;
    appendU32(stBody, quint32(szAppName.size()));
    stBody.append(szAppName);
    appendU32(stBody, quint32(stArguments.size()));
    for (const QString &szArgument : stArguments) {
        const QByteArray stUtf8 = szArgument.toUtf8();
        appendU32(stBody, quint32(stUtf8.size()));
        stBody.append(stUtf8);
    }
    QByteArray stFrame;
    appendU32(stFrame, quint32(stBody.size() + 4));
    return stFrame + stBody;
}

QStringList decodeHandOverPayload(const QByteArray &stPayload)
{
    QStringList stArguments;
    if (stPayload.size() < 4)
        return stArguments;
    const quint32 nCount = u32At(stPayload, 0);
    int nOffset = 4;
    for (quint32 i = 0; i < nCount; ++i) {
        if (stPayload.size() - nOffset < 4)
            break;
        const quint32 nLength = u32At(stPayload, nOffset);
        nOffset += 4;
        if (quint32(stPayload.size() - nOffset) < nLength)
            break;
        stArguments << QString::fromUtf8(stPayload.constData() + nOffset, int(nLength));
        nOffset += int(nLength);
    }
    return stArguments;
}

QByteArray encodeHandOverAnswer(const CHandOverCounts &stCounts)
{
    QByteArray stAnswer(1, kHandOverTaken);
    appendU32(stAnswer, stCounts.nTaken);
    appendU32(stAnswer, stCounts.nRefused);
    return stAnswer;
}

namespace {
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

bool answerComplete(const QByteArray &stAnswer)
{
    return stAnswer.startsWith(kHandOverBusy) || stAnswer.size() >= kHandOverAnswerSize;
}
}

EmHandOverResult sendArguments(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs,
                               CHandOverCounts *lpCounts)
{
    if (!stAddress.isValid())
        return EmHandOverResult::NotReached;
    const QDeadlineTimer stDeadline(nTimeoutMs);
    const std::unique_ptr<QIODevice> lpSocket = connectToReceiver(stAddress, stDeadline);
    if (!lpSocket)
        return EmHandOverResult::NotReached;
    lpSocket->write(stAddress.stSecret + encodeHandOverFrame(QCoreApplication::applicationName().toUtf8(), stArguments));
    while (lpSocket->bytesToWrite() > 0 && !stDeadline.hasExpired()) {
        if (!lpSocket->waitForBytesWritten(remainingMs(stDeadline)))
            break;
    }
    QByteArray stAnswer;
    for (;;) {
        stAnswer += lpSocket->read(kHandOverAnswerSize - stAnswer.size());
        if (answerComplete(stAnswer) || stDeadline.hasExpired() || !lpSocket->waitForReadyRead(remainingMs(stDeadline)))
            break;
    }
    // What came just before the receiver closed the connection.
    stAnswer += lpSocket->read(kHandOverAnswerSize - stAnswer.size());
    if (stAnswer.startsWith(kHandOverBusy))
        return EmHandOverResult::Busy;
    if (stAnswer.size() < kHandOverAnswerSize || stAnswer[0] != kHandOverTaken)
        return EmHandOverResult::Unanswered;
    const CHandOverCounts stCounts{u32At(stAnswer, 1), u32At(stAnswer, 5)};
    if (lpCounts)
        *lpCounts = stCounts;
    return stCounts.nRefused > 0 ? EmHandOverResult::PartlyTaken : EmHandOverResult::Taken;
}

CHandOverFrameReader::EmState CHandOverFrameReader::feed(const QByteArray &stBytes)
{
    if (m_emState != NeedMore)
        return m_emState;
    m_stBuffer.append(stBytes);
    m_emState = check();
    return m_emState;
}

CHandOverFrameReader::EmState CHandOverFrameReader::check()
{
    if (!m_blAuthenticated) {
        // Nothing is said about a secret before all of it is there.
        if (m_stBuffer.size() < m_stSecret.size())
            return NeedMore;
        if (!sameSecret(m_stBuffer.left(m_stSecret.size()), m_stSecret))
            return Invalid;
        m_blAuthenticated = true;
        m_stBuffer.remove(0, m_stSecret.size());
    }
    if (m_stBuffer.size() < 4)
        return NeedMore;
    const quint32 nTotal = u32At(m_stBuffer, 0);
    if (nTotal < 8 || nTotal > m_nMaxFrame)
        return Invalid;
    if (m_stBuffer.size() < 8)
        return NeedMore;
    const quint32 nNameLength = u32At(m_stBuffer, 4);
    if (nNameLength > kMaxNameLength || nNameLength > nTotal - 8)
        return Invalid;
    const int nNameEnd = 8 + int(nNameLength);
    // The name is checked as far as it has arrived.
    const QByteArray stName = m_stBuffer.mid(8, nNameLength);
    if (!m_szAppName.startsWith(stName) || (m_stBuffer.size() >= nNameEnd && stName != m_szAppName))
        return Invalid;
    if (quint32(m_stBuffer.size()) < nTotal)
        return NeedMore;
    // Bytes after the frame are not part of it.
    m_stBuffer.truncate(int(nTotal));
    return Complete;
}

QByteArray CHandOverFrameReader::payload() const
{
    if (m_emState != Complete)
        return QByteArray();
    return m_stBuffer.mid(8 + int(u32At(m_stBuffer, 4)));
}
