/*
 * Hashes bytes with XXH3 as they arrive: CDigester wraps one streaming state, and ofOpenFile feeds
 * it a descriptor's bytes in reads of up to 64 KiB. The seed differs between processes, so digests
 * compare only within one run.
 */
#include "BytesDigest.h"

#include "LinuxPaths.h"
#include "WinError.h"

#include <QRandomGenerator>

#include <cerrno>
#include <unistd.h>
#include <xxhash.h>

namespace {

// The key of this process's digests: drawn once, never written anywhere.
XXH64_hash_t processSeed()
{
    static const XXH64_hash_t s_seed = QRandomGenerator::system()->generate64();
    return s_seed;
}

} // namespace

namespace BytesDigest {

CDigester::CDigester()
    : m_state(XXH3_createState(), [](XXH3_state_s *lpState) { XXH3_freeState(lpState); })
{
    if (!m_state)
        throw std::bad_alloc();
    // A newly created state holds no usable start values, so this must precede the first update.
    XXH3_128bits_reset_withSeed(m_state.get(), processSeed());
}

CDigester::~CDigester() = default;

void CDigester::add(const char *lpData, qint64 nSize)
{
    XXH3_128bits_update(m_state.get(), lpData, size_t(nSize));
}

CBytesDigest CDigester::digest() const
{
    // Leaves the state as it is, so more bytes can be added afterwards.
    const XXH128_hash_t stHash = XXH3_128bits_digest(m_state.get());
    CBytesDigest stDigest;
    stDigest.low = stHash.low64;
    stDigest.high = stHash.high64;
    return stDigest;
}

int ofOpenFile(int fd, CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing)
{
    // Cleared first, so a cancelled or failed read leaves no stale digest behind.
    stDigest = CBytesDigest();
    char stBuffer[1 << 16];
    CDigester stDigester;
    for (;;) {
        if (fnKeepGoing && !fnKeepGoing())
            return WinError::Cancelled;
        const ssize_t n = ::read(fd, stBuffer, sizeof stBuffer);
        // Interrupted by a signal before any byte came: asked and read again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return LinuxPaths::lastCode();
        if (n == 0)
            break;
        stDigester.add(stBuffer, n);
    }
    stDigest = stDigester.digest();
    return WinError::Success;
}

} // namespace BytesDigest
