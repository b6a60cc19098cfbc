#include "CStretchCache.h"

namespace {

// What the allocator takes for a block of nSize bytes: its header and the
// rounding to 16 bytes.
qint64 heapBlock(qint64 nSize)
{
    return (nSize + 8 + 15) & ~qint64(15);
}

qint64 textBytes(const QString &szText)
{
    return heapBlock(qint64(sizeof(QArrayData)) + (qint64(szText.capacity()) + 1) * qint64(sizeof(QChar)));
}

} // namespace

CStretchCache::CStretchCache(qint64 nByteLimit)
    : m_nByteLimit(nByteLimit)
{
}

qint64 CStretchCache::entryBytes(const QString &szStretch, const QString &szResult)
{
    // A node holds the next pointer, the hash and the two strings; the bucket table
    // holds up to two pointers an entry once it has grown.
    constexpr qint64 kNode = sizeof(void *) + sizeof(uint) + 4 + 2 * sizeof(QString);
    constexpr qint64 kBuckets = 2 * sizeof(void *);
    const qint64 nTexts = textBytes(szStretch) + (szResult.isSharedWith(szStretch) ? 0 : textBytes(szResult));
    return heapBlock(kNode) + kBuckets + nTexts;
}

CStretchCache::CShard &CStretchCache::shardOf(const QString &szStretch)
{
    return m_shards[qHash(szStretch) % kShards];
}

bool CStretchCache::find(EmDirection emDirection, const QString &szStretch, QString &szResult)
{
    CShard &stShard = shardOf(szStretch);
    const std::lock_guard<std::mutex> locker(stShard.mutex);
    const QHash<QString, QString> &stEntries = stShard.entries[emDirection];
    const auto it = stEntries.constFind(szStretch);
    if (it == stEntries.constEnd())
        return false;
    szResult = it.value();
    return true;
}

QString CStretchCache::keep(EmDirection emDirection, const QString &szStretch, QString szResult)
{
    // A result equal to its stretch shares the stretch's text: held once.
    if (szResult == szStretch)
        szResult = szStretch;
    const qint64 nEntry = entryBytes(szStretch, szResult);
    const qint64 nShareLimit = m_nByteLimit / kShards;
    if (nEntry > nShareLimit)
        return szResult;
    CShard &stShard = shardOf(szStretch);
    const std::lock_guard<std::mutex> locker(stShard.mutex);
    QHash<QString, QString> &stEntries = stShard.entries[emDirection];
    // Another thread may have kept the same stretch since the look: the first stays.
    if (stEntries.contains(szStretch))
        return szResult;
    if (stShard.bytes.load(std::memory_order_relaxed) + nEntry > nShareLimit)
        clearShard(stShard);
    stEntries.insert(szStretch, szResult);
    stShard.bytes.fetch_add(nEntry, std::memory_order_relaxed);
    return szResult;
}

void CStretchCache::clearShard(CShard &stShard)
{
    // Swapped out, so the tables give back their buckets too.
    for (QHash<QString, QString> &stDirection : stShard.entries)
        QHash<QString, QString>().swap(stDirection);
    stShard.bytes.store(0, std::memory_order_relaxed);
}

qint64 CStretchCache::bytes() const
{
    qint64 nBytes = 0;
    for (const CShard &stShard : m_shards)
        nBytes += stShard.bytes.load(std::memory_order_relaxed);
    return nBytes;
}

void CStretchCache::clear()
{
    for (CShard &stShard : m_shards) {
        const std::lock_guard<std::mutex> locker(stShard.mutex);
        clearShard(stShard);
    }
}
