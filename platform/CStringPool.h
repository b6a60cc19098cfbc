#pragma once

#include "CPodArray.h"

#include <QString>

// Many short texts in one buffer: a sheet of a million names costs one
// allocation instead of a million.
class CStringPool
{
public:
    CStringPool() { m_offsets.append(0); }

    quint32 append(const QChar *lpText, int nLength);
    quint32 append(const QString &szText) { return append(szText.constData(), szText.size()); }
    // Appends every text of another pool, in order.
    void append(const CStringPool &stOther);
    QString at(quint32 nIndex) const;
    int size() const { return m_offsets.size() - 1; }
    void reserve(int nCount) { m_offsets.reserve(nCount + 1); }
    void squeeze();
    // Bytes the texts and their positions take.
    qint64 bytes() const { return qint64(m_chars.size()) * qint64(sizeof(QChar)) + qint64(m_offsets.size()) * 4; }

private:
    QString m_chars;
    CPodArray<quint32> m_offsets; // where each text ends, after a leading 0
};
