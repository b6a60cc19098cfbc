/*
 * Keeps the running instance's port and secret in a shared block named after the application,
 * where later starts read them. Publishing, withdrawing and reading touch the bytes only between
 * lock and unlock. The socket path is not stored there; the reader works it out from the runtime
 * folder.
 */
#include "HandOverPort.h"

#include "CNamedSharedMemory.h"
#include "RuntimeFolder.h"

#include <QCoreApplication>
#include <QtEndian>

#include <cstring>

namespace {
// Two bytes of port and 32 of secret, 34 in all.
constexpr int kBlockSize = 2 + CHandOverAddress::kSecretSize;

QString mappingName()
{
    return QCoreApplication::applicationName() + QStringLiteral("Shared");
}

CNamedSharedMemory *handOverMemory()
{
    return CNamedSharedMemory::instance(mappingName());
}

char *block(CNamedSharedMemory *lpMemory)
{
    return static_cast<char *>(lpMemory->data());
}
}

bool publishHandOverAddress(const CHandOverAddress &stAddress)
{
    // The copy below takes exactly kSecretSize bytes, so a shorter secret would be read past its
    // end.
    if (stAddress.stSecret.size() != CHandOverAddress::kSecretSize)
        return false;
    CNamedSharedMemory *lpMemory = handOverMemory();
    if (!lpMemory->open(kBlockSize, false))
        return false;
    lpMemory->lock();
    qToLittleEndian(stAddress.nPort, block(lpMemory));
    std::memcpy(block(lpMemory) + 2, stAddress.stSecret.constData(), CHandOverAddress::kSecretSize);
    lpMemory->unlock();
    return true;
}

bool clearHandOverAddress()
{
    // A publisher's open fills the block with zeros.
    return handOverMemory()->open(kBlockSize, false);
}

void withdrawHandOverAddress(const CHandOverAddress &stAddress)
{
    CNamedSharedMemory *lpMemory = handOverMemory();
    if (!lpMemory->isOpen() || stAddress.stSecret.size() != CHandOverAddress::kSecretSize)
        return;
    lpMemory->lock();
    // Comparing and clearing under one lock keeps a later instance from publishing in between and
    // losing its address.
    if (qFromLittleEndian<quint16>(block(lpMemory)) == stAddress.nPort
        && std::memcmp(block(lpMemory) + 2, stAddress.stSecret.constData(), CHandOverAddress::kSecretSize) == 0)
        std::memset(block(lpMemory), 0, kBlockSize);
    lpMemory->unlock();
}

CHandOverAddress readHandOverAddress()
{
    CHandOverAddress stAddress;
    CNamedSharedMemory *lpMemory = handOverMemory();
    // A block of an older layout is too small to open: nothing is published.
    if (!lpMemory->open(kBlockSize, true))
        return stAddress;
    lpMemory->lock();
    stAddress.nPort = qFromLittleEndian<quint16>(block(lpMemory));
    // Copies the secret out while the lock is held, so the result does not depend on the block
    // afterwards. A cleared block yields zeros, which isValid refuses.
    stAddress.stSecret = QByteArray(block(lpMemory) + 2, CHandOverAddress::kSecretSize);
    lpMemory->unlock();
    stAddress.szLocalPath = handOverSocketPath();
    return stAddress;
}

bool handOverBlockNamed()
{
    return !runtimeEntryPath(mappingName()).isEmpty();
}

QString handOverSocketPath()
{
    return runtimeEntryPath(QCoreApplication::applicationName() + QStringLiteral(".handover"));
}
