/*
 * Stores texts back to back and finds each by its neighbouring offsets: after "ab" and "c" the
 * offsets are 0, 2, 3, so text 1 spans 2 to 3.
 */
#include "CStringPool.h"

quint32 CStringPool::append(const QChar *lpText, int nLength)
{
    const quint32 nIndex = quint32(m_offsets.size() - 1);
    m_chars.append(lpText, nLength);
    m_offsets.append(quint32(m_chars.size()));
    return nIndex;
}

void CStringPool::append(const CStringPool &stOther)
{
    const quint32 nBase = quint32(m_chars.size());
    m_chars.append(stOther.m_chars);
    // Skips the other pool's leading 0, because this pool's last offset already marks where the
    // first added text begins.
    for (int i = 1; i < stOther.m_offsets.size(); ++i)
        m_offsets.append(nBase + stOther.m_offsets[i]);
}

QString CStringPool::at(quint32 nIndex) const
{
    if (nIndex + 1 >= quint32(m_offsets.size()))
        return QString();
    const quint32 nBegin = m_offsets[int(nIndex)];
    return QString(m_chars.constData() + nBegin, int(m_offsets[int(nIndex) + 1] - nBegin));
}

void CStringPool::squeeze()
{
    m_chars.squeeze();
    m_offsets.squeeze();
}
