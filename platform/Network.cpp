/*
 * Lets the kernel pick a free TCP port by binding a short-lived socket, and returns its number, or
 * 0 when a call fails.
 */
#include "Network.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

quint16 freeLocalTcpPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    struct sockaddr_in stAddr{};
    stAddr.sin_family = AF_INET;
    stAddr.sin_addr.s_addr = htonl(INADDR_ANY);
    stAddr.sin_port = 0;
    quint16 nPort = 0;
    socklen_t nLen = sizeof stAddr;
    // getsockname() overwrites stAddr with the port bind() chose.
    if (::bind(fd, reinterpret_cast<struct sockaddr *>(&stAddr), sizeof stAddr) == 0
        && ::getsockname(fd, reinterpret_cast<struct sockaddr *>(&stAddr), &nLen) == 0)
        nPort = ntohs(stAddr.sin_port);
    ::close(fd);
    return nPort;
}
