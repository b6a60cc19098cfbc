#pragma once

#include <QtGlobal>

// Whether the process at the other end of the connected local (Unix-domain)
// socket nSocket runs as this user, as the kernel tells it (SO_PEERCRED).
bool isOwnUserPeer(qintptr nSocket);
