#pragma once

#include <mutex>
#include <utility>

// The result of work done on a thread of its own (QThread::create), read on
// the window's thread once that thread's finished signal arrives there.
//
// The queued signal already orders the write before the read, but inside
// Debian's Qt, which the thread checker cannot see into; a standard mutex it
// does see, so its reports stay with the races that are real.
template <typename T>
class COffThreadResult
{
public:
    void put(T stValue)
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        m_value = std::move(stValue);
    }

    T take()
    {
        const std::lock_guard<std::mutex> locker(m_lock);
        return std::move(m_value);
    }

private:
    std::mutex m_lock;
    T m_value{};
};
