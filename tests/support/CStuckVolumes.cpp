/*
 * Holds looks at a place on a condition variable until release(), and counts looks, checks and
 * answers. Destruction has a fixed order: the earlier volumes are put back, the waiting looks are
 * let go, and then checks are repeated until a new look begins.
 */
#include "CStuckVolumes.h"

#include <QStringList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

// Shared with the looks' threads, which may end after the volumes have gone.
struct CStuckVolumes::State
{
    std::mutex mutex;
    std::condition_variable released;
    bool blReleased = false;
    std::atomic<int> looks{0};
    std::atomic<int> checks{0};
    std::atomic<int> answered{0};
};

CStuckVolumes::CStuckVolumes(int nTimeLimitMs)
    : CStuckVolumes(nTimeLimitMs, std::make_shared<State>())
{
}

// The state comes as an argument because the base class is built before m_state and its look
// function needs it already.
CStuckVolumes::CStuckVolumes(int nTimeLimitMs, const std::shared_ptr<State> &lpState)
    : CLinuxVolumeInfo(QStringList(), nTimeLimitMs,
                       [lpState](const QString &, bool, VolumeEntry &) {
                           ++lpState->looks;
                           std::unique_lock<std::mutex> lock(lpState->mutex);
                           // The condition is tested before sleeping, so a look begun after the
                           // release returns at once.
                           lpState->released.wait(lock, [&lpState] { return lpState->blReleased; });
                           return false;
                       })
    , m_state(lpState)
    , m_lpPrevious(setVolumeInfo(this))
{
}

CStuckVolumes::~CStuckVolumes()
{
    setVolumeInfo(m_lpPrevious);
    release();
    // A place still stuck is not looked at again, by any later check of the
    // process, until its look has ended: that is once a new look begins.
    const auto stUntil = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The count is read before each check, so a higher one after it means a new look began. After
    // 30 seconds the loop gives up.
    for (int nBegun = m_state->looks; std::chrono::steady_clock::now() < stUntil; nBegun = m_state->looks) {
        // Named by its class, so these checks are not counted in checks and answered.
        CLinuxVolumeInfo::userVolumes();
        if (m_state->looks > nBegun)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

int CStuckVolumes::looksBegun() const
{
    return m_state->looks;
}

int CStuckVolumes::checks() const
{
    return m_state->checks;
}

int CStuckVolumes::checksAnswered() const
{
    return m_state->answered;
}

void CStuckVolumes::release()
{
    {
        // Set under the mutex, so a look that has just found the flag false cannot miss the
        // wake-up.
        std::lock_guard<std::mutex> lock(m_state->mutex);
        m_state->blReleased = true;
    }
    m_state->released.notify_all();
}

QList<VolumeEntry> CStuckVolumes::userVolumes() const
{
    ++m_state->checks;
    const QList<VolumeEntry> stVolumes = CLinuxVolumeInfo::userVolumes();
    ++m_state->answered;
    return stVolumes;
}

quint64 CStuckVolumes::bytesAvailable(const QString &) const
{
    return 0;
}
