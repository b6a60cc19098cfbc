#include "HandOverSending.h"

#include <QEventLoop>

#include <thread>

EmHandOverResult sendWhileServing(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs)
{
    EmHandOverResult emResult = EmHandOverResult::NotReached;
    QEventLoop stLoop;
    std::thread stSender([&] {
        emResult = sendArguments(stAddress, stArguments, nTimeoutMs);
        QMetaObject::invokeMethod(&stLoop, "quit", Qt::QueuedConnection);
    });
    stLoop.exec();
    stSender.join();
    return emResult;
}
