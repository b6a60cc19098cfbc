#pragma once

#include <QString>
#include <memory>

namespace opencc {
class Converter;
}

// Simplified <-> traditional by phrase: the system conversion library's s2t and
// t2s configurations cut a text into the phrases of their dictionaries and
// convert each as a whole (头发 to 頭髮, 皇后 stays 皇后). A phrase whose result is
// not as long as the phrase (in UTF-16 units), and every text the library cannot
// take, goes one unit for one unit through CSimplifiedTraditionalMap instead, so a
// result is always exactly as long as its input.
// Built once on first use (loading the dictionaries takes a few tens of
// milliseconds); its conversions are const and safe from any thread. The stretches
// converted are kept for every thread together (CStretchCache), within
// kCacheByteLimit bytes.
class CPhraseScriptConverter
{
public:
    static const CPhraseScriptConverter &instance();

    QString toTraditional(const QString &szText) const;
    QString toSimplified(const QString &szText) const;
    // Whether both configurations were read; without them every text goes unit by unit.
    bool hasPhrases() const { return m_stToTraditional && m_stToSimplified; }

    // The most the kept stretches of both directions and all threads may hold, and
    // what they hold now, in heap bytes.
    static constexpr qint64 kCacheByteLimit = 48 * 1024 * 1024;
    static qint64 cachedBytes();

private:
    CPhraseScriptConverter();

    std::shared_ptr<opencc::Converter> m_stToTraditional;
    std::shared_ptr<opencc::Converter> m_stToSimplified;
};
