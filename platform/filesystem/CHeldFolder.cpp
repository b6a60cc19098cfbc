#include "CHeldFolder.h"

#include <atomic>

namespace {

std::atomic<int> s_held{0};

} // namespace

CHeldFolder::Hold::Hold()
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
