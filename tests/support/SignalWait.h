#pragma once

class QSignalSpy;

namespace SignalWait {

// Waits until the spy has recorded nCount signals. Unlike QSignalSpy::wait, a
// signal that a fast worker thread emitted before the wait began still counts.
bool forCount(QSignalSpy &stSpy, int nCount = 1, int nTimeoutMs = 20000);

} // namespace SignalWait
