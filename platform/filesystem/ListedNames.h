#pragma once

#include "IFileSystem.h"

#include <QByteArray>
#include <QStringView>
#include <QVector>
#include <vector>

// Names looked for in one folder's listing, kept as the bytes the disk holds
// them under, so that an entry read from the listing is matched by its bytes
// and no entry's name is decoded into text. A name the disk cannot hold as
// given (half a surrogate pair) is not looked for.
class CListedNames
{
public:
    explicit CListedNames(const QVector<QStringView> &stNames);

    // Calls fnFound(i) for each name i spelled exactly as the nLength bytes at lpName.
    template <typename Found>
    void forEachNamed(const char *lpName, int nLength, Found fnFound) const
    {
        if (m_slots.empty())
            return;
        for (quint32 s = hashOf(lpName, nLength) & m_mask;; s = (s + 1) & m_mask) {
            const int i = m_slots[s];
            if (i < 0)
                return;
            if (sameBytes(i, lpName, nLength)) {
                for (int j = i; j >= 0; j = m_next[size_t(j)])
                    fnFound(j);
                return;
            }
        }
    }

private:
    static quint32 hashOf(const char *lpName, int nLength);
    bool sameBytes(int i, const char *lpName, int nLength) const;

    QByteArray m_bytes;     // every name's bytes, one after another
    std::vector<int> m_starts; // where name i begins in m_bytes; -1 for one not looked for
    std::vector<int> m_lengths;
    std::vector<int> m_next;   // the next name of the same bytes, -1 for none
    std::vector<int> m_slots; // open addressing: the first name of its bytes, -1 for an empty slot
    quint32 m_mask = 0;
};

// What one listing says of stNames, read entry by entry from lpStream (see
// IFileSystem::listKindsOf): for file systems that list decoded names.
int kindsFromListing(IDirStream &stStream, const QVector<QStringView> &stNames, int nMostEntries,
                     QVector<EmEntryKind> &stKinds);
