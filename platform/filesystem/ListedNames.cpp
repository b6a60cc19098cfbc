#include "ListedNames.h"

#include "WinError.h"

#include <QHash>
#include <climits>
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
        ++i;
    }
    return false;
}

// Writes the UTF-8 of szName, which holds no half pair, at lpOut (room for
// three bytes a character); gives the bytes written.
int putUtf8(QStringView szName, char *lpOut)
{
    char *p = lpOut;
    for (int i = 0; i < szName.size(); ++i) {
        uint c = szName.at(i).unicode();
        if (c < 0x80) {
            *p++ = char(c);
        } else if (c < 0x800) {
            *p++ = char(0xC0 | (c >> 6));
            *p++ = char(0x80 | (c & 0x3F));
        } else if (!QChar::isHighSurrogate(c)) {
            *p++ = char(0xE0 | (c >> 12));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        } else {
            c = QChar::surrogateToUcs4(ushort(c), szName.at(++i).unicode());
            *p++ = char(0xF0 | (c >> 18));
            *p++ = char(0x80 | ((c >> 12) & 0x3F));
            *p++ = char(0x80 | ((c >> 6) & 0x3F));
            *p++ = char(0x80 | (c & 0x3F));
        }
    }
    return int(p - lpOut);
}

} // namespace

CListedNames::CListedNames(const QVector<QStringView> &stNames)
    : m_starts(size_t(stNames.size()), -1)
    , m_lengths(size_t(stNames.size()), 0)
    , m_next(size_t(stNames.size()), -1)
{
    if (stNames.isEmpty())
        return;
    // At most half full, so that a probe for a name not looked for ends soon.
    quint32 nSlots = 16;
    while (nSlots < quint32(stNames.size()) * 2)
        nSlots *= 2;
    m_mask = nSlots - 1;
    m_slots.assign(nSlots, -1);
    // Room for the longest UTF-8 of every name, in one array: a name past what
    // it can hold is not looked for.
    qsizetype nBytes = 0;
    for (const QStringView szName : stNames)
        nBytes += szName.size() * 3;
    m_bytes.resize(int(qMin<qsizetype>(nBytes, INT_MAX)));
    int nUsed = 0;
    for (int i = 0; i < stNames.size(); ++i) {
        const QStringView szName = stNames.at(i);
        if (holdsHalfPair(szName) || nUsed + szName.size() * 3 > m_bytes.size())
            continue;
        const int nLength = putUtf8(szName, m_bytes.data() + nUsed);
        const char *lpName = m_bytes.constData() + nUsed;
        m_starts[size_t(i)] = nUsed;
        m_lengths[size_t(i)] = nLength;
        nUsed += nLength;
        for (quint32 s = hashOf(lpName, nLength) & m_mask;; s = (s + 1) & m_mask) {
            int &nSlot = m_slots[size_t(s)];
            if (nSlot < 0) {
                nSlot = i;
                break;
            }
            if (sameBytes(nSlot, lpName, nLength)) {
                // The same name again: chained behind the first, in order.
                int j = nSlot;
                while (m_next[size_t(j)] >= 0)
                    j = m_next[size_t(j)];
                m_next[size_t(j)] = i;
                break;
            }
        }
    }
    m_bytes.truncate(nUsed);
}

quint32 CListedNames::hashOf(const char *lpName, int nLength)
{
    return quint32(XXH3_64bits(lpName, size_t(nLength)));
}

bool CListedNames::sameBytes(int i, const char *lpName, int nLength) const
{
    return m_lengths[size_t(i)] == nLength
           && std::memcmp(m_bytes.constData() + m_starts[size_t(i)], lpName, size_t(nLength)) == 0;
}

int kindsFromListing(IDirStream &stStream, const QVector<QStringView> &stNames, int nMostEntries,
                     QVector<EmEntryKind> &stKinds)
{
    stKinds.fill(EmEntryKind::None, stNames.size());
    QList<CDirEntry> stEntries;
    while (stEntries.size() <= nMostEntries && stStream.read(4096, stEntries)) {
    }
    if (stEntries.size() > nMostEntries || stStream.code() != WinError::Success)
        return stStream.code();
    QHash<QString, EmEntryKind> stListed;
    stListed.reserve(stEntries.size());
    for (const CDirEntry &stEntry : qAsConst(stEntries)) {
        if (!stEntry.undecodable)
            stListed.insert(stEntry.name, stEntry.kind);
    }
    for (int i = 0; i < stNames.size(); ++i)
        stKinds[i] = stListed.value(stNames.at(i).toString(), EmEntryKind::None);
    return WinError::Success;
}
