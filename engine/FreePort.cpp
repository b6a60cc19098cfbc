/*
 * Passes the port search to freeLocalTcpPort and returns its result unchanged, unchecked.
 */
#include "FreePort.h"

#include "Network.h"

quint16 findFreeTcpPort()
{
    return freeLocalTcpPort();
}
