#include "CNaturalKeys.h"

#include "NaturalOrder.h"

namespace {
// Texts per block, and blocks made at once.
constexpr size_t kBlock = 2048;
constexpr size_t kAhead = 4;
} // namespace

CNaturalKeys::~CNaturalKeys()
{
    for (auto &stBlock : m_stBlocks)
        stBlock.wait();
}

void CNaturalKeys::add(const QString &szText)
{
    m_stPending.push_back(szText);
    ++m_nCount;
    if (m_stPending.size() >= kBlock)
        startBlock();
}

std::vector<QCollatorSortKey> CNaturalKeys::take()
{
    // A short list is keyed here: a thread would cost more than it saves.
    if (m_stBlocks.empty()) {
        for (const QString &szText : m_stPending)
            m_stKeys.push_back(naturalSortKey(szText));
        m_stPending.clear();
    } else {
        startBlock();
    }
    while (!m_stBlocks.empty())
        takeOldestBlock();
    m_nCount = 0;
    return std::move(m_stKeys);
}

void CNaturalKeys::startBlock()
{
    if (m_stPending.empty())
        return;
    if (m_stBlocks.size() >= kAhead)
        takeOldestBlock();
    // Each thread keys with its own collator.
    m_stBlocks.push_back(std::async(std::launch::async, [stTexts = std::move(m_stPending)] {
        std::vector<QCollatorSortKey> stKeys;
        stKeys.reserve(stTexts.size());
        for (const QString &szText : stTexts)
            stKeys.push_back(naturalSortKey(szText));
        return stKeys;
    }));
    m_stPending.clear();
}

void CNaturalKeys::takeOldestBlock()
{
    const std::vector<QCollatorSortKey> stBlock = m_stBlocks.front().get();
    m_stBlocks.pop_front();
    m_stKeys.insert(m_stKeys.end(), stBlock.begin(), stBlock.end());
}
