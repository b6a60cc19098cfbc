/*
 * Packs a later start's arguments into one length-prefixed frame and reads them back, and does the
 * same for the receiver's offer of counts. The reader gathers a connection's bytes in one buffer
 * and runs check after each feed, which settles the hello, cuts it off, and then judges the
 * frame's length, name and tag in that order. NeedMore keeps the buffer for the next feed, while
 * Complete and Invalid are final.
 */
#include "HandOverFrame.h"

#include "HandOverProof.h"

#include <QtEndian>

namespace {
void appendU32(QByteArray &stBytes, quint32 nValue)
{
    char stRaw[4];
    qToLittleEndian(nValue, stRaw);
    stBytes.append(stRaw, 4);
}

// The caller makes sure that four bytes are there from nOffset on.
quint32 u32At(const QByteArray &stBytes, int nOffset)
{
    return qFromLittleEndian<quint32>(stBytes.constData() + nOffset);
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
    // The total counts its own four bytes too: the name "App" and one argument "ab" give a body of
    // 4+3+4+4+2 = 17 and a total of 21.
    appendU32(stFrame, quint32(stBody.size() + 4));
    return stFrame + stBody;
}

QStringList decodeHandOverPayload(const QByteArray &stPayload)
{
    QStringList stArguments;
    if (stPayload.size() < 4)
        return stArguments;
    // A count larger than the bytes that follow does no harm, as the loop ends at the first
    // argument that is cut short.
    const quint32 nCount = u32At(stPayload, 0);
    int nOffset = 4;
    for (quint32 i = 0; i < nCount; ++i) {
        if (stPayload.size() - nOffset < 4)
            break;
        const quint32 nLength = u32At(stPayload, nOffset);
        nOffset += 4;
        // Compared with what is left rather than added to nOffset, so that a huge length cannot
        // overflow the sum.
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

CHandOverCounts decodeHandOverAnswer(const QByteArray &stAnswer)
{
    // The lone byte of a busy answer is too short and gives zero counts.
    if (stAnswer.size() < kHandOverAnswerSize || stAnswer[0] != kHandOverTaken)
        return CHandOverCounts();
    return CHandOverCounts{u32At(stAnswer, 1), u32At(stAnswer, 5)};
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
        // Nothing is said about a hello before all of it is there.
        if (m_stBuffer.size() < kHandOverHelloSize)
            return NeedMore;
        m_stSenderNonce = checkedHelloNonce(m_stSecret, m_stBuffer.left(kHandOverHelloSize));
        if (m_stSenderNonce.isEmpty())
            return Invalid;
        m_blAuthenticated = true;
        m_stReceiverNonce = makeHandOverNonce();
        m_stProof = handOverProof(m_stSecret, m_stSenderNonce, m_stReceiverNonce);
        // With the hello gone, the offsets below count from the frame's own start.
        m_stBuffer.remove(0, kHandOverHelloSize);
    }
    if (m_stBuffer.size() < 4)
        return NeedMore;
    const quint32 nTotal = u32At(m_stBuffer, 0);
    // The two length fields alone take 8 bytes; a smaller total would make nTotal - 8 below wrap
    // round.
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
    // For "App", an arrived "Ap" may still grow into the name, "Ax" fails at once, and a whole
    // name "Ap" fails the second test.
    if (!m_szAppName.startsWith(stName) || (m_stBuffer.size() >= nNameEnd && stName != m_szAppName))
        return Invalid;
    if (quint32(m_stBuffer.size()) < nTotal + kHandOverTagSize)
        return NeedMore;
    const QByteArray stFrame = m_stBuffer.left(int(nTotal));
    if (!sameBytes(m_stBuffer.mid(int(nTotal), kHandOverTagSize),
                   handOverFrameTag(m_stSecret, m_stSenderNonce, m_stReceiverNonce, stFrame)))
        return Invalid;
    // Bytes after the frame's tag are not part of it.
    m_stBuffer = stFrame;
    return Complete;
}

QByteArray CHandOverFrameReader::payload() const
{
    if (m_emState != Complete)
        return QByteArray();
    // Skips both length fields and the name: with "App" the payload starts at byte 11.
    return m_stBuffer.mid(8 + int(u32At(m_stBuffer, 4)));
}
