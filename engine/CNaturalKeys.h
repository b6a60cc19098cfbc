#pragma once

#include <QCollatorSortKey>
#include <QString>

#include <deque>
#include <future>
#include <vector>

// Natural-order keys (NaturalOrder.h) of texts handed in one by one: they are
// made in blocks on other threads while the caller goes on (reading the next
// folder), so keying a long listing costs the caller little.
class CNaturalKeys
{
public:
    CNaturalKeys() = default;
    CNaturalKeys(const CNaturalKeys &) = delete;
    CNaturalKeys &operator=(const CNaturalKeys &) = delete;
    ~CNaturalKeys();

    void add(const QString &szText);
    // Number of texts handed in so far.
    int count() const { return m_nCount; }
    // The keys of all texts handed in, in their order; waits for the blocks still being made.
    std::vector<QCollatorSortKey> take();

private:
    void startBlock();
    void takeOldestBlock();

    std::vector<QString> m_stPending;
    std::deque<std::future<std::vector<QCollatorSortKey>>> m_stBlocks;
    std::vector<QCollatorSortKey> m_stKeys;
    int m_nCount = 0;
};
