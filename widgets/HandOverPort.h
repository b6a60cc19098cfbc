#pragma once

#include <QtGlobal>

// The running instance's hand-over port, published in the small shared memory
// named after the application ("<name>Shared", guarded by "<name><name>SharedMtx")
// as an unsigned 16-bit little-endian number.

// Publishes nPort (taking over a block left by an ended instance); false when
// the block cannot be had.
bool publishHandOverPort(quint16 nPort);
// Clears the published port when it is still nPort (a later instance may have
// published its own since).
void withdrawHandOverPort(quint16 nPort);
// The published port; 0 when none is published or the block cannot be opened.
quint16 readHandOverPort();
