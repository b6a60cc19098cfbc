#pragma once

#include <QString>
#include <vector>

// One-unit-to-one-unit maps between simplified and traditional characters, read
// once from the character dictionaries of the system's conversion library (first
// candidate, Basic Multilingual Plane only). Units without an entry stay as they are,
// so a result is always exactly as long as its input; without the dictionaries every
// text comes back unchanged.
class CSimplifiedTraditionalMap
{
public:
    static const CSimplifiedTraditionalMap &instance();

    QString toTraditional(const QString &szText) const { return map(szText, m_stToTraditional); }
    QString toSimplified(const QString &szText) const { return map(szText, m_stToSimplified); }
    bool isLoaded() const { return m_blLoaded; }
    // Path of the conversion library's installed data file lpFileName (dictionary
    // or configuration); empty when it is not installed.
    static QString dataFilePath(const char *lpFileName);

private:
    CSimplifiedTraditionalMap();
    static QString map(const QString &szText, const std::vector<char16_t> &stMap);

    std::vector<char16_t> m_stToTraditional;
    std::vector<char16_t> m_stToSimplified;
    bool m_blLoaded = false;
};
