#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Where a later start finds the running instance's receiver: a local socket in
// the private runtime folder that only this user can reach, or, where that
// cannot be had, a port on 127.0.0.1; and the secret that must open every
// frame sent there.
struct CHandOverAddress
{
    static constexpr int kSecretSize = 32;

    CHandOverAddress(quint16 nPortIn = 0, const QByteArray &stSecretIn = QByteArray(),
                     const QString &szLocalPathIn = QString())
        : nPort(nPortIn)
        , stSecret(stSecretIn)
        , szLocalPath(szLocalPathIn)
    {
    }

    quint16 nPort;
    QByteArray stSecret;
    QString szLocalPath;

    // A secret of zeros is a withdrawn one.
    bool isValid() const
    {
        return stSecret.size() == kSecretSize && stSecret.count('\0') != kSecretSize
            && (nPort != 0 || !szLocalPath.isEmpty());
    }
};

// The running instance's hand-over address, published in the small shared
// memory named after the application ("<name>Shared", guarded by
// "<name><name>SharedMtx"): the port as an unsigned 16-bit little-endian
// number (0 when the receiver listens on its local socket only), then the
// secret. The block is this user's alone, so only this user's processes learn
// the secret.

// Publishes stAddress (taking over a block left by an ended instance); false
// when the block cannot be had.
bool publishHandOverAddress(const CHandOverAddress &stAddress);
// Clears whatever address is published, taking over a block left by an ended
// instance; for the start that has just become the running instance, so that
// no later start reads an ended instance's address while this one is still
// starting (that port may belong to another user's program by now).
bool clearHandOverAddress();
// Clears the published address when it is still stAddress (a later instance
// may have published its own since).
void withdrawHandOverAddress(const CHandOverAddress &stAddress);
// The published address with the local socket's path; invalid when none is
// published or the block cannot be opened.
CHandOverAddress readHandOverAddress();
// Whether the shared block has a name in the runtime folder; without one no
// address can ever be published or read (no runtime folder, every name blocked).
bool handOverBlockNamed();
// Where a receiver listens for this user's later starts ("<name>.handover" in
// the runtime folder); empty without a runtime folder.
QString handOverSocketPath();
