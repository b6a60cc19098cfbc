/*
 * Makes the nonces and keyed hashes of the hand-over conversation and checks the ones received.
 * Hello, proof and frame tag share one helper and differ by label and message. Both checkers
 * compute the expected tag from the nonce they were given and return that nonce only on a match,
 * so an empty result means refusal.
 */
#include "HandOverProof.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

namespace {
QByteArray tag(const QByteArray &stSecret, const char *szLabel, const QByteArray &stMessage,
               const QByteArray &stMore = QByteArray())
{
    QMessageAuthenticationCode stCode(QCryptographicHash::Sha256, stSecret);
    // The label's closing zero is hashed too (16 bytes for "hand-over hello"), which marks where
    // the label ends and the message begins.
    stCode.addData(szLabel, int(qstrlen(szLabel)) + 1);
    stCode.addData(stMessage);
    stCode.addData(stMore);
    return stCode.result();
}

const char kHelloLabel[] = "hand-over hello";
const char kProofLabel[] = "hand-over receiver";
const char kFrameLabel[] = "hand-over frame";
}

QByteArray handOverRandomBytes(int nSize)
{
    QByteArray stBytes(nSize, Qt::Uninitialized);
    QRandomGenerator::system()->generate(stBytes.begin(), stBytes.end());
    return stBytes;
}

QByteArray makeHandOverNonce()
{
    return handOverRandomBytes(kHandOverNonceSize);
}

QByteArray handOverHello(const QByteArray &stSecret, const QByteArray &stSenderNonce)
{
    return stSenderNonce + tag(stSecret, kHelloLabel, stSenderNonce);
}

QByteArray checkedHelloNonce(const QByteArray &stSecret, const QByteArray &stHello)
{
    // A tag keyed with an empty secret could be made by anyone, so it proves nothing.
    if (stSecret.isEmpty() || stHello.size() != kHandOverHelloSize)
        return QByteArray();
    const QByteArray stNonce = stHello.left(kHandOverNonceSize);
    return sameBytes(stHello.mid(kHandOverNonceSize), tag(stSecret, kHelloLabel, stNonce)) ? stNonce : QByteArray();
}

QByteArray handOverProof(const QByteArray &stSecret, const QByteArray &stSenderNonce, const QByteArray &stReceiverNonce)
{
    // Hashing the sender's nonce as well ties the proof to this connection; one recorded earlier
    // does not fit a new hello.
    return stReceiverNonce + tag(stSecret, kProofLabel, stSenderNonce + stReceiverNonce);
}

QByteArray checkedProofNonce(const QByteArray &stSecret, const QByteArray &stSenderNonce, const QByteArray &stProof)
{
    if (stSecret.isEmpty() || stProof.size() != kHandOverProofSize)
        return QByteArray();
    const QByteArray stNonce = stProof.left(kHandOverNonceSize);
    return sameBytes(stProof.mid(kHandOverNonceSize), tag(stSecret, kProofLabel, stSenderNonce + stNonce))
        ? stNonce
        : QByteArray();
}

QByteArray handOverFrameTag(const QByteArray &stSecret, const QByteArray &stSenderNonce,
                            const QByteArray &stReceiverNonce, const QByteArray &stFrame)
{
    // The nonces have a fixed size, so the frame starts at a known place in the hashed bytes.
    return tag(stSecret, kFrameLabel, stSenderNonce + stReceiverNonce, stFrame);
}

bool sameBytes(const QByteArray &stGiven, const QByteArray &stKnown)
{
    // Two empty arrays count as different, so a missing tag never matches.
    if (stGiven.size() != stKnown.size() || stKnown.isEmpty())
        return false;
    unsigned char nDiff = 0;
    // Differences pile up in nDiff without an early exit: 0x41 against 0x43 sets 0x02, and no
    // later byte clears it.
    for (int i = 0; i < stKnown.size(); ++i)
        nDiff |= static_cast<unsigned char>(stGiven[i] ^ stKnown[i]);
    return nDiff == 0;
}
