#pragma once

#include "HandOverPort.h"

#include <QByteArray>
#include <QStringList>

// The frame a later start sends to the running instance, all integers unsigned
// 32-bit little-endian: total length (itself included), name length, the
// sender's application name in UTF-8, then the payload: argument count and
// per argument its length and its UTF-8 bytes.
QByteArray encodeHandOverFrame(const QByteArray &szAppName, const QStringList &stArguments);

// The arguments of a payload; stops at the first argument whose bytes are not
// all there, keeping the ones before it.
QStringList decodeHandOverPayload(const QByteArray &stPayload);

// The conversation on one connection: the hello, the receiver's proof, the
// frame with its tag (HandOverProof.h). Once the receiver has counted the
// frame's tasks it offers them: kHandOverTaken followed by two u32
// little-endian numbers, the tasks it would take and those it refused; when too
// many frames wait it takes none and answers kHandOverBusy alone. It carries
// the tasks out only when the sender, still within its time, answers the
// offer with kHandOverGo; a sender that has given up says nothing, closes, and
// the tasks are dropped, so what the sender reports is what happens.
inline constexpr char kHandOverTaken = 'K';
inline constexpr char kHandOverBusy = 'B';
inline constexpr char kHandOverGo = 'G';
inline constexpr int kHandOverAnswerSize = 9;

struct CHandOverCounts
{
    quint32 nTaken = 0;
    quint32 nRefused = 0;
};

QByteArray encodeHandOverAnswer(const CHandOverCounts &stCounts);
// The counts of an offer of kHandOverAnswerSize bytes; none for anything else.
CHandOverCounts decodeHandOverAnswer(const QByteArray &stAnswer);

// The exit codes of a later start: it handed its command line over; the
// running instance was not reached or did not take it; it answered but
// refused some or all of its requests.
inline constexpr int kLaterStartHandedOver = 1;
inline constexpr int kLaterStartNotHandedOver = 3;
inline constexpr int kLaterStartRefused = 4;

enum class EmHandOverResult {
    NotReached,  // nothing listens at the address (or none is published)
    Busy,        // the receiver took nothing, too many frames were waiting
    Unanswered,  // reached, but no offer came in time; nothing was carried out
    NotProven,   // what listens there does not know the secret: nothing was sent
    PartlyTaken, // taken, but some of its tasks were refused
    Taken,
};

// Collects one frame from the bytes of one connection as they arrive: first
// the sender's hello, checked once it is all there, then the frame, its header
// checked as soon as it is there, and its tag.
class CHandOverFrameReader
{
public:
    enum EmState { NeedMore, Complete, Invalid };

    static constexpr quint32 kMaxNameLength = 260;

    CHandOverFrameReader(const QByteArray &szAppName, const QByteArray &stSecret, quint32 nMaxFrame)
        : m_szAppName(szAppName)
        , m_stSecret(stSecret)
        , m_nMaxFrame(nMaxFrame)
    {
    }

    // Takes the next bytes; once Complete or Invalid, further bytes change nothing.
    EmState feed(const QByteArray &stBytes);
    EmState state() const { return m_emState; }
    // Whether the connection opened with a hello that shows the secret.
    bool authenticated() const { return m_blAuthenticated; }
    // What the receiver sends back once the hello is there: its own nonce and
    // the proof that it knows the secret.
    QByteArray proof() const { return m_stProof; }
    // Everything after the name, once Complete.
    QByteArray payload() const;

private:
    EmState check();

    QByteArray m_szAppName;
    QByteArray m_stSecret;
    quint32 m_nMaxFrame;
    QByteArray m_stBuffer;
    QByteArray m_stSenderNonce;
    QByteArray m_stReceiverNonce;
    QByteArray m_stProof;
    bool m_blAuthenticated = false;
    EmState m_emState = NeedMore;
};
