/*
 * Looks up many names at once, in two ways. CListedNames packs the names as UTF-8 into one buffer
 * and indexes them with an open-addressed hash table, where a slot holds the index of a name or
 * -1. kindsFromListing() instead reads a directory stream into a hash and answers for each name in
 * the order given.
 */
#include "ListedNames.h"

#include "WinError.h"

#include <QHash>
#include <cstring>
#include <xxhash.h>

namespace {

// Whether szName holds half a surrogate pair, which no name on disk is spelled with.
bool holdsHalfPair(QStringView szName)
{
    for (int i = 0; i < szName.size(); ++i) {
        const QChar ch = szName.at(i);
        if (!ch.isSurrogate())
            continue;
        if (!ch.isHighSurrogate() || i + 1 >= szName.size() || !szName.at(i + 1).isLowSurrogate())
            return true;
        // Steps over the low half, which would otherwise be taken for a lone one.
        ++i;
    }
    return false;
}

} // namespace

CListedNames::CListedNames(const QVector<QStringView> &stNames)
    : m_starts(stNames.size(), -1)
    , m_lengths(stNames.size(), 0)
    , m_next(stNames.size(), -1)
{
    if (stNames.isEmpty())
        return;
    // At most half full, so that a probe for a name not looked for ends soon.
    quint32 nSlots = 16;
    // 100 names need 200 slots, so 16 doubles up to 256; a power of two lets the mask 255 replace
    // a modulo.
    while (nSlots < quint32(stNames.size()) * 2)
        nSlots *= 2;
    m_mask = nSlots - 1;
    m_slots.fill(-1, int(nSlots));
    m_bytes.reserve(stNames.size() * 24);
    for (int i = 0; i < stNames.size(); ++i) {
        // Such a name keeps start -1 and length 0 and enters no slot, so no probe reaches it.
        if (holdsHalfPair(stNames.at(i)))
            continue;
        const QByteArray szBytes = stNames.at(i).toUtf8();
        m_starts[i] = m_bytes.size();
        m_lengths[i] = szBytes.size();
        m_bytes += szBytes;
        for (quint32 s = hashOf(szBytes.constData(), szBytes.size()) & m_mask;; s = (s + 1) & m_mask) {
            int &nSlot = m_slots[int(s)];
            if (nSlot < 0) {
                nSlot = i;
                break;
            }
            if (sameBytes(nSlot, szBytes.constData(), szBytes.size())) {
                // The same name again: chained behind the first, in order.
                int j = nSlot;
                while (m_next.at(j) >= 0)
                    j = m_next.at(j);
                // For the names a, b, a the slot keeps 0 and m_next[0] becomes 2.
                m_next[j] = i;
                break;
            }
        }
    }
}

quint32 CListedNames::hashOf(const char *lpName, int nLength)
{
    return quint32(XXH3_64bits(lpName, size_t(nLength)));
}

bool CListedNames::sameBytes(int i, const char *lpName, int nLength) const
{
    return m_lengths.at(i) == nLength && std::memcmp(m_bytes.constData() + m_starts.at(i), lpName, size_t(nLength)) == 0;
}

int kindsFromListing(IDirStream &stStream, const QVector<QStringView> &stNames, int nMostEntries,
                     QVector<EmEntryKind> &stKinds)
{
    stKinds.fill(EmEntryKind::None, stNames.size());
    QList<CDirEntry> stEntries;
    // Reading goes on at exactly nMostEntries, as only a further entry shows that the listing is
    // too long.
    while (stEntries.size() <= nMostEntries && stStream.read(4096, stEntries)) {
    }
    if (stEntries.size() > nMostEntries || stStream.code() != WinError::Success)
        return stStream.code();
    QHash<QString, EmEntryKind> stListed;
    stListed.reserve(stEntries.size());
    for (const CDirEntry &stEntry : qAsConst(stEntries)) {
        // An undecodable entry is left out, so its text cannot match a name looked for.
        if (!stEntry.undecodable)
            stListed.insert(stEntry.name, stEntry.kind);
    }
    for (int i = 0; i < stNames.size(); ++i)
        stKinds[i] = stListed.value(stNames.at(i).toString(), EmEntryKind::None);
    return WinError::Success;
}
