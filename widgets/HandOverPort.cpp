#include "HandOverPort.h"

#include "CNamedSharedMemory.h"

#include <QCoreApplication>
#include <QtEndian>

namespace {
CNamedSharedMemory *handOverMemory()
{
    const QString szName = QCoreApplication::applicationName();
    const QString szMapping = szName + QStringLiteral("Shared");
    return CNamedSharedMemory::instance(szMapping, szName + szMapping + QStringLiteral("Mtx"));
}
}

bool publishHandOverPort(quint16 nPort)
{
    CNamedSharedMemory *lpMemory = handOverMemory();
    if (!lpMemory->open(2, false))
        return false;
    lpMemory->lock();
    qToLittleEndian(nPort, lpMemory->data());
    lpMemory->unlock();
    return true;
}

void withdrawHandOverPort(quint16 nPort)
{
    CNamedSharedMemory *lpMemory = handOverMemory();
    if (!lpMemory->isOpen())
        return;
    lpMemory->lock();
    if (qFromLittleEndian<quint16>(lpMemory->data()) == nPort)
        qToLittleEndian(quint16(0), lpMemory->data());
    lpMemory->unlock();
}

quint16 readHandOverPort()
{
    CNamedSharedMemory *lpMemory = handOverMemory();
    if (!lpMemory->open(2, true))
        return 0;
    lpMemory->lock();
    const quint16 nPort = qFromLittleEndian<quint16>(lpMemory->data());
    lpMemory->unlock();
    return nPort;
}
