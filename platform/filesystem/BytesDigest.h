#pragma once

#include "EntryId.h"

#include <functional>
#include <memory>

struct XXH3_state_s;

// Digests of files' bytes (CBytesDigest): XXH3's 128 bits, fast enough to take
// while a copy's bytes pass through memory anyway. Keyed with a seed each
// process draws once from the system's random source, so a file can be made
// to match a digest only by holding the very bytes it was taken of.
namespace BytesDigest {

// A digest taken piece by piece, as bytes pass.
class CDigester
{
public:
    CDigester();
    ~CDigester();
    CDigester(const CDigester &) = delete;
    CDigester &operator=(const CDigester &) = delete;

    void add(const char *lpData, qint64 nSize);
    // The digest of every byte added so far.
    CBytesDigest digest() const;

private:
    std::unique_ptr<XXH3_state_s, void (*)(XXH3_state_s *)> m_state;
};

// The digest of what the open file fd holds from its current offset to its end,
// fnKeepGoing (when given) asked before each piece: 0, 1223 when it said no, or
// the code of a failed read.
int ofOpenFile(int fd, CBytesDigest &stDigest, const std::function<bool()> &fnKeepGoing);

} // namespace BytesDigest
