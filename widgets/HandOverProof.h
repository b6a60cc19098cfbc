#pragma once

#include <QByteArray>

// The proofs that keep the receiver's secret off the wire. Each side makes a
// fresh nonce for every connection and shows that it knows the secret by a
// keyed hash (HMAC-SHA-256, the secret as the key) over the nonces:
//
//   sender   -> receiver  hello: the sender's nonce, then its tag
//   receiver -> sender    proof: the receiver's nonce, then its tag over both nonces
//   sender   -> receiver  the frame, then a tag over both nonces and the frame
//
// Whoever holds the port without the secret learns neither the secret nor the
// frame, and cannot pass a frame of its own; each tag carries its own label,
// so one side's tag never serves as the other's.
inline constexpr int kHandOverNonceSize = 32;
inline constexpr int kHandOverTagSize = 32;
inline constexpr int kHandOverHelloSize = kHandOverNonceSize + kHandOverTagSize;
inline constexpr int kHandOverProofSize = kHandOverNonceSize + kHandOverTagSize;

// nSize bytes from the system's random source: nonces and the secret.
QByteArray handOverRandomBytes(int nSize);
QByteArray makeHandOverNonce();
QByteArray handOverHello(const QByteArray &stSecret, const QByteArray &stSenderNonce);
// The sender's nonce of a hello that shows the secret; empty otherwise.
QByteArray checkedHelloNonce(const QByteArray &stSecret, const QByteArray &stHello);
QByteArray handOverProof(const QByteArray &stSecret, const QByteArray &stSenderNonce, const QByteArray &stReceiverNonce);
// The receiver's nonce of a proof made with the secret for this sender's
// nonce; empty otherwise.
QByteArray checkedProofNonce(const QByteArray &stSecret, const QByteArray &stSenderNonce, const QByteArray &stProof);
QByteArray handOverFrameTag(const QByteArray &stSecret, const QByteArray &stSenderNonce,
                            const QByteArray &stReceiverNonce, const QByteArray &stFrame);
// Takes as long for any two byte strings of the same size, wherever they differ.
bool sameBytes(const QByteArray &stGiven, const QByteArray &stKnown);
