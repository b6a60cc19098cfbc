#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <atomic>
#include <mutex>

// Converted stretches of text kept for every thread and both directions together,
// within a fixed number of bytes counted from what each entry holds on the heap.
// The window converts every row again on each change of the rules, nearly always
// the same stretches, and the conversion library takes some microseconds for each;
// a lookup costs a fraction of that. The entries are spread over shards, each with
// its own lock and its share of the bytes; a shard that would outgrow its share
// forgets what it holds and starts again, so a working set within the limit stays
// whole while one beyond it costs no more than converting without the cache.
// Safe from any thread; nothing is kept per thread, so a thread that ends leaves
// nothing behind.
class CStretchCache
{
public:
    enum EmDirection { ToTraditional = 0, ToSimplified = 1 };

    explicit CStretchCache(qint64 nByteLimit);

    // The kept result of szStretch in emDirection, into szResult; false when none is kept.
    bool find(EmDirection emDirection, const QString &szStretch, QString &szResult);
    // Keeps szResult as the result of szStretch in emDirection (unless it alone would
    // take more than a shard's share) and gives it back.
    QString keep(EmDirection emDirection, const QString &szStretch, QString szResult);

    // The bytes the kept entries hold now, and the most they may hold.
    qint64 bytes() const;
    qint64 byteLimit() const { return m_nByteLimit; }
    // Forgets every entry.
    void clear();

    // Heap bytes one entry takes: its node, its share of the bucket table and the
    // texts it holds (a result that shares the stretch's text is not counted twice).
    static qint64 entryBytes(const QString &szStretch, const QString &szResult);

private:
    static constexpr int kShards = 16;

    struct CShard
    {
        std::mutex mutex;
        std::array<QHash<QString, QString>, 2> entries; // by direction
        std::atomic<qint64> bytes{0};
    };

    CShard &shardOf(const QString &szStretch);
    // Forgets what the shard holds; its lock is held.
    static void clearShard(CShard &stShard);

    const qint64 m_nByteLimit;
    std::array<CShard, kShards> m_shards;
};
