#pragma once

#include <QByteArray>
#include <QString>

// The server end of the start-up animation's pipe: a Unix-domain stream socket
// at a full path, made with plain system calls because it is used before the
// application object (and its event loop) exists. Only the first process that
// creates a name holds it; a name left by an ended process is taken over. One
// client is served: the first one of this user to connect. Reads and writes
// never block and fail quietly before a client has connected.
class NamedPipeHandle
{
public:
    NamedPipeHandle() = default;
    ~NamedPipeHandle();
    NamedPipeHandle(const NamedPipeHandle &) = delete;
    NamedPipeHandle &operator=(const NamedPipeHandle &) = delete;

    bool create(const QString &strPath);
    void close();
    // The listening socket, -1 when none.
    int handle() const { return m_nListen; }

    // Bytes waiting, copied without removing them (at most nMax); -1 on failure.
    int peek(char *lpBuffer, int nMax);
    // Bytes taken out of the pipe; -1 on failure.
    int read(char *lpBuffer, int nMax);
    // Whether all bytes were written.
    bool write(const QByteArray &bytes);

private:
    bool acceptClient();

    int m_nListen = -1;
    int m_nClient = -1;
    QByteArray m_path;
};
