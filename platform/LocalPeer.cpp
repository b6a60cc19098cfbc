/*
 * Compares the peer's user id with this process's effective one; a failed query or an answer of
 * another size gives false.
 */
#include "LocalPeer.h"

#include <sys/socket.h>
#include <unistd.h>

bool isOwnUserPeer(qintptr nSocket)
{
    if (nSocket < 0)
        return false;
    ucred stCred{};
    socklen_t nLength = sizeof(stCred);
    return ::getsockopt(int(nSocket), SOL_SOCKET, SO_PEERCRED, &stCred, &nLength) == 0 && nLength == sizeof(stCred)
        && stCred.uid == ::geteuid();
}
