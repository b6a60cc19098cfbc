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

// On the connection every frame comes after the receiver's secret. Once the
// receiver has counted the frame's tasks it answers kHandOverTaken followed by
// two u32 little-endian numbers, the tasks it took and the tasks it refused;
// when too many frames wait it takes none and answers kHandOverBusy alone.
inline constexpr char kHandOverTaken = 'K';
inline constexpr char kHandOverBusy = 'B';
inline constexpr int kHandOverAnswerSize = 9;

struct CHandOverCounts
{
    quint32 nTaken = 0;
    quint32 nRefused = 0;
};

QByteArray encodeHandOverAnswer(const CHandOverCounts &stCounts);

// The exit codes of a later start: it handed its command line over; the
// running instance did not take it; it took it but refused some of its tasks.
inline constexpr int kLaterStartHandedOver = 1;
inline constexpr int kLaterStartNotHandedOver = 3;
inline constexpr int kLaterStartPartlyHandedOver = 4;

enum class EmHandOverResult {
    NotReached,  // nothing listens at the address (or none is published)
    Busy,        // the receiver took nothing, too many frames were waiting
    Unanswered,  // sent, but the receiver did not say what it took
    PartlyTaken, // taken, but some of its tasks were refused
    Taken,
};

// Connects to the address's local socket (a receiver of this user only), or
// where nothing listens there to 127.0.0.1 at its port, sends the secret and
// one frame with the application name and the arguments, and waits for the
// receiver's answer, all within nTimeoutMs. The answer's counts go to lpCounts.
EmHandOverResult sendArguments(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs,
                               CHandOverCounts *lpCounts = nullptr);

// Collects one frame from the bytes of one connection as they arrive: first
// the secret, compared in constant time once it is all there, then the frame,
// its header checked as soon as it is there.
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
    // Whether the connection has shown the secret.
    bool authenticated() const { return m_blAuthenticated; }
    // Everything after the name, once Complete.
    QByteArray payload() const;

private:
    EmState check();

    QByteArray m_szAppName;
    QByteArray m_stSecret;
    quint32 m_nMaxFrame;
    QByteArray m_stBuffer;
    bool m_blAuthenticated = false;
    EmState m_emState = NeedMore;
};
