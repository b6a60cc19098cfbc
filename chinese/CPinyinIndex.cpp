#include "CPinyinIndex.h"

#include "ChineseConversions.h"
#include "PinyinTables.h"


namespace {
constexpr int kUnitCount = 0x10000;
}

const CPinyinIndex &CPinyinIndex::instance()
{
    // Function-local static: built once, and a second thread waits until it is complete.
    static const CPinyinIndex stIndex;
    return stIndex;
}

CPinyinIndex::CPinyinIndex()
    : m_stReadingOf(kUnitCount, 0)
    , m_stRowStart(kUnitCount + 1, 0)
{
    // Reading ids: 0 none, then one per syllable row, then one per polyphone row.
    m_stReadings.emplace_back(QLatin1String());
    for (const PinyinSyllableRow &stRow : PinyinSyllableTable)
        m_stReadings.emplace_back(QLatin1String(stRow.syllable));
    const quint16 nFirstPolyphoneId = quint16(m_stReadings.size());
    for (const PolyphoneReadingRow &stRow : PolyphoneReadingTable)
        m_stReadings.emplace_back(QLatin1String(stRow.reading));

    // Rows per unit, in row order; only units inside the range are ever looked up.
    std::vector<std::vector<quint16>> stRowsOf(kUnitCount);
    for (int nRow = 0; nRow < kPinyinSyllableRowCount; ++nRow) {
        for (const char16_t *lpUnit = PinyinSyllableTable[nRow].characters; *lpUnit; ++lpUnit) {
            std::vector<quint16> &stRows = stRowsOf[*lpUnit];
            if (isChineseChar(*lpUnit) && (stRows.empty() || stRows.back() != nRow))
                stRows.push_back(quint16(nRow));
        }
    }
    for (int nUnit = 0; nUnit < kUnitCount; ++nUnit) {
        m_stRowStart[nUnit] = quint32(m_stRows.size());
        m_stRows.insert(m_stRows.end(), stRowsOf[nUnit].begin(), stRowsOf[nUnit].end());
        if (!stRowsOf[nUnit].empty())
            m_stReadingOf[nUnit] = quint16(stRowsOf[nUnit].front() + 1);
    }
    m_stRowStart[kUnitCount] = quint32(m_stRows.size());


    // The polyphone table wins over the syllable rows; its first row for a unit wins over later ones.
    for (int nRow = kPolyphoneReadingRowCount - 1; nRow >= 0; --nRow)
        m_stReadingOf[PolyphoneReadingTable[nRow].character] = quint16(nFirstPolyphoneId + nRow);

    for (const SurnameReadingRow &stRow : SurnameReadingTable) {
        const QString szSurname = QString::fromUtf16(stRow.surname);
        if (!m_stSurnames.contains(szSurname))
            m_stSurnames.insert(szSurname, stRow.reading);
    }
}

QString CPinyinIndex::reading(char16_t nUnit) const
{
    return m_stReadings[m_stReadingOf[nUnit]];
}

CPinyinIndex::RowList CPinyinIndex::rowsOf(char16_t nUnit) const
{
    const quint16 *lpRows = m_stRows.data();
    return {lpRows + m_stRowStart[nUnit], lpRows + m_stRowStart[nUnit + 1]};
}

QString CPinyinIndex::textToPinyin(const QString &szText) const
{
    // Measured first, then written through a pointer: one allocation of the exact size.
    int nLength = 0;
    for (const QChar ch : szText) {
        const quint16 nId = m_stReadingOf[ch.unicode()];
        nLength += nId == 0 ? 1 : m_stReadings[nId].size();
    }
    QString szResult(nLength, Qt::Uninitialized);
    QChar *lpOut = szResult.data();
    for (const QChar ch : szText) {
        const quint16 nId = m_stReadingOf[ch.unicode()];
        if (nId == 0) {
            *lpOut++ = ch;
            continue;
        }
        for (const char c : m_stReadings[nId])
            *lpOut++ = QLatin1Char(c);
    }
    return szResult;
}

const char *CPinyinIndex::surnameReading(const QString &szText) const
{
    return m_stSurnames.value(szText, nullptr);
}
