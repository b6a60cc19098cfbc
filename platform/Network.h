#pragma once

#include <QtGlobal>

// A local TCP port that is free at the moment of the call (IPv4, any address), 0 when
// none can be had.
quint16 freeLocalTcpPort();
