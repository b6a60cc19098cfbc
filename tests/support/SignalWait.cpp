/*
 * Polls a signal spy in waits of 5 ms, which keep events running, until enough signals or the
 * timeout.
 */
#include "SignalWait.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

namespace SignalWait {

bool forCount(QSignalSpy &stSpy, int nCount, int nTimeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    while (stSpy.count() < nCount && timer.elapsed() < nTimeoutMs)
        QTest::qWait(5);
    return stSpy.count() >= nCount;
}

} // namespace SignalWait
