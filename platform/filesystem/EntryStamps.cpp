#include "EntryStamps.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr qint64 kSecondNs = 1000000000;
constexpr qint64 kMilliNs = 1000000;
// FAT keeps last-write times in whole two seconds.
constexpr qint64 kFatTickNs = 2 * kSecondNs;
// How far the kernel's stamps may lag behind the real-time clock: a few ticks of
// its coarse clock.
constexpr qint64 kStampLagNs = 20000000;

} // namespace

qint64 stampTickNs(qint64 nStampNs)
{
    // The part below the second also of a time before 1970 (the remainder is negative there).
    const qint64 nSubSecond = (nStampNs % kSecondNs + kSecondNs) % kSecondNs;
    if (nSubSecond % kMilliNs != 0)
        return 0;
    if (nSubSecond == 0)
        return kFatTickNs;
    // A clock ticking every g nanoseconds (g dividing the second) gives stamps on
    // multiples of g only: the longest such g this stamp falls on.
    return std::gcd(nSubSecond, kSecondNs);
}

bool stampsTellChangesAfter(qint64 nStampNs, qint64 nNowNs)
{
    const qint64 nTick = stampTickNs(nStampNs);
    return nTick == 0 || nNowNs >= nStampNs + nTick + kStampLagNs;
}

bool sameStampAtTick(qint64 nStampNs, qint64 nOtherNs)
{
    if (nStampNs == nOtherNs)
        return true;
    const qint64 nTick = std::max(stampTickNs(nStampNs), stampTickNs(nOtherNs));
    if (nTick == 0)
        return false;
    // The tick each falls in, also for times before 1970.
    const auto tickOf = [nTick](qint64 nNs) { return nNs / nTick - (nNs % nTick < 0 ? 1 : 0); };
    return tickOf(nStampNs) == tickOf(nOtherNs);
}
