#pragma once

#include <QChar>
#include <QHash>
#include <QString>
#include <vector>

// Lookup index over the constant pinyin tables, built once on first use.
// It answers exactly as the first-match scans of the tables would, in constant
// time per unit: for each unit its default reading (the polyphone table first,
// then the first syllable row holding it) and every syllable row holding it.
class CPinyinIndex
{
public:
    // Row numbers (0-based) of the syllable rows holding one unit, in row order.
    struct RowList
    {
        const quint16 *lpBegin;
        const quint16 *lpEnd;
        const quint16 *begin() const { return lpBegin; }
        const quint16 *end() const { return lpEnd; }
    };

    static const CPinyinIndex &instance();

    bool hasReading(char16_t nUnit) const { return m_stReadingOf[nUnit] != 0; }
    // The default reading of a unit that hasReading.
    QString reading(char16_t nUnit) const;
    // Every unit replaced by its reading; units without one are copied.
    QString textToPinyin(const QString &szText) const;
    // Syllable rows holding the unit; empty outside the tables' range.
    RowList rowsOf(char16_t nUnit) const;
    // Reading of the first surname row equal to the whole text, or null.
    const char *surnameReading(const QString &szText) const;

private:
    CPinyinIndex();

    std::vector<quint16> m_stReadingOf;       // unit -> reading id, 0 none
    std::vector<QLatin1String> m_stReadings;  // reading id -> text
    std::vector<quint32> m_stRowStart;        // unit offset -> start in m_stRows
    std::vector<quint16> m_stRows;
    QHash<QString, const char *> m_stSurnames;
};
