/*
 * Counts live holds in one atomic, so threads may make and drop them at once.
 */
#include "CHeldFolder.h"

#include <atomic>

namespace {

std::atomic<int> s_held{0};

} // namespace

CHeldFolder::Hold::Hold()
{
    ++s_held;
}

CHeldFolder::Hold::Hold(const Proof &stProof)
    : m_proof(stProof)
{
    ++s_held;
}

CHeldFolder::Hold::~Hold()
{
    --s_held;
}

int CHeldFolder::heldCount()
{
    return s_held.load();
}

const CHeldFolder::Proof &CHeldFolder::proof() const
{
    // Static, since the returned reference must outlive this call.
    static const Proof s_none;
    return m_hold ? m_hold->proof() : s_none;
}
