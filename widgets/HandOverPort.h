#pragma once

#include <QByteArray>
#include <QtGlobal>

// Where a later start finds the running instance's receiver: its port and the
// secret that must open every frame sent there.
struct CHandOverAddress
{
    static constexpr int kSecretSize = 32;

    quint16 nPort = 0;
    QByteArray stSecret;

    bool isValid() const { return nPort != 0 && stSecret.size() == kSecretSize; }
};

// The running instance's hand-over address, published in the small shared
// memory named after the application ("<name>Shared", guarded by
// "<name><name>SharedMtx"): the port as an unsigned 16-bit little-endian
// number, then the secret. The block is this user's alone, so only this
// user's processes learn the secret.

// Publishes stAddress (taking over a block left by an ended instance); false
// when the block cannot be had.
bool publishHandOverAddress(const CHandOverAddress &stAddress);
// Clears the published address when it still holds nPort (a later instance may
// have published its own since).
void withdrawHandOverAddress(quint16 nPort);
// The published address; port 0 when none is published or the block cannot be
// opened.
CHandOverAddress readHandOverAddress();
