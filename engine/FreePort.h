#pragma once

#include <QtGlobal>

// A local TCP port free at the moment of the call, 0 when none can be had.
quint16 findFreeTcpPort();
