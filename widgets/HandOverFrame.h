#pragma once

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

// Connects to 127.0.0.1 at nPort (waiting up to 1000 ms), sends one frame with
// the application name and the arguments, and waits up to 1000 ms for it to be
// written. False when no connection was made (always for port 0).
bool sendArguments(quint16 nPort, const QStringList &stArguments);

// Collects one frame from the bytes of one connection as they arrive, checking
// its header as soon as it is there.
class CHandOverFrameReader
{
public:
    enum EmState { NeedMore, Complete, Invalid };

    static constexpr quint32 kMaxNameLength = 260;

    CHandOverFrameReader(const QByteArray &szAppName, quint32 nMaxFrame)
        : m_szAppName(szAppName)
        , m_nMaxFrame(nMaxFrame)
    {
    }

    // Takes the next bytes; once Complete or Invalid, further bytes change nothing.
    EmState feed(const QByteArray &stBytes);
    EmState state() const { return m_emState; }
    // Everything after the name, once Complete.
    QByteArray payload() const;

private:
    EmState check();

    QByteArray m_szAppName;
    quint32 m_nMaxFrame;
    QByteArray m_stBuffer;
    EmState m_emState = NeedMore;
};
