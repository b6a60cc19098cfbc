#include "HandOverSending.h"

#include <QEventLoop>

#include <thread>

EmHandOverResult sendWhileServing(const CHandOverAddress &stAddress, const QStringList &stArguments, int nTimeoutMs,
                                  CHandOverCounts *lpCounts)
{
    EmHandOverResult emResult = EmHandOverResult::NotReached;
    QEventLoop stLoop;
    std::thread stSender([&] {
        emResult = sendArguments(stAddress, stArguments, nTimeoutMs, lpCounts);
        QMetaObject::invokeMethod(&stLoop, "quit", Qt::QueuedConnection);
    });
    stLoop.exec();
    stSender.join();
    return emResult;
}
