#include "NamedPipeHandle.h"

#include "LinuxPaths.h"
#include "LocalPeer.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {
bool fillAddress(const QByteArray &path, sockaddr_un &address)
{
    std::memset(&address, 0, sizeof(address));
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || path.size() >= int(sizeof(address.sun_path)))
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// Whether some process listens on the path. The check never waits: a listener
// whose queue is full (it does not accept any more) is busy, not gone.
bool someoneListens(const sockaddr_un &address)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return true;
    const bool bListens = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) == 0 || errno != ECONNREFUSED;
    ::close(fd);
    return bListens;
}
}

NamedPipeHandle::~NamedPipeHandle()
{
    close();
}

bool NamedPipeHandle::create(const QString &strPath)
{
    close();
    const QByteArray path = LinuxPaths::encode(strPath);
    sockaddr_un address;
    if (!fillAddress(path, address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return false;
    int nResult = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    if (nResult != 0 && errno == EADDRINUSE && !someoneListens(address)) {
        ::unlink(path.constData());
        nResult = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address));
    }
    if (nResult != 0 || ::chmod(path.constData(), S_IRUSR | S_IWUSR) != 0 || ::listen(fd, 1) != 0) {
        if (nResult == 0)
            ::unlink(path.constData());
        ::close(fd);
        return false;
    }
    m_nListen = fd;
    m_path = path;
    return true;
}

void NamedPipeHandle::close()
{
    if (m_nClient >= 0)
        ::close(m_nClient);
    if (m_nListen >= 0) {
        ::close(m_nListen);
        ::unlink(m_path.constData());
    }
    m_nClient = -1;
    m_nListen = -1;
    m_path.clear();
}

bool NamedPipeHandle::acceptClient()
{
    if (m_nClient >= 0)
        return true;
    if (m_nListen < 0)
        return false;
    for (;;) {
        const int fd = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            return false;
        // Only a process of this user may speak to us; a client that has hung
        // up already (another process checking whether the name is in use)
        // is not served.
        char ch;
        if (isOwnUserPeer(fd) && ::recv(fd, &ch, 1, MSG_PEEK | MSG_DONTWAIT) != 0) {
            m_nClient = fd;
            return true;
        }
        ::close(fd);
    }
}

int NamedPipeHandle::peek(char *lpBuffer, int nMax)
{
    if (!acceptClient() || nMax <= 0)
        return -1;
    const ssize_t n = ::recv(m_nClient, lpBuffer, size_t(nMax), MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
        return 0;
    if (n == 0) {
        // The client has gone: the next one that connects is served instead.
        ::close(m_nClient);
        m_nClient = -1;
    }
    return int(n);
}

int NamedPipeHandle::read(char *lpBuffer, int nMax)
{
    if (!acceptClient() || nMax <= 0)
        return -1;
    return int(::recv(m_nClient, lpBuffer, size_t(nMax), MSG_DONTWAIT));
}

bool NamedPipeHandle::write(const QByteArray &bytes)
{
    if (!acceptClient())
        return false;
    // No SIGPIPE when the helper has gone: the write just fails.
    return ::send(m_nClient, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL | MSG_DONTWAIT) == bytes.size();
}
