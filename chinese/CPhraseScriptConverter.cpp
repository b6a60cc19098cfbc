#include "CPhraseScriptConverter.h"

#include "CSimplifiedTraditionalMap.h"
#include "CStretchCache.h"

#include <QFile>
#include <QStringRef>

#include <Config.hpp>
#include <ConversionChain.hpp>
#include <Converter.hpp>
#include <Exception.hpp>
#include <Segmentation.hpp>
#include <Segments.hpp>

#include <exception>
#include <string>

namespace {

using FnUnitMap = QString (CSimplifiedTraditionalMap::*)(const QString &) const;

// The phrase dictionaries hold Han characters and CJK symbols only, none below
// U+3000, so no phrase reaches across such a unit and the stretches between them
// go to the library alone. Lone surrogates, which UTF-8 cannot carry, split them too.
constexpr char16_t kFirstPhraseUnit = 0x3000;

// Units the character at i takes in a stretch the library converts: 1, 2 for a
// surrogate pair, 0 when it cannot be part of one.
int phraseUnits(const QString &szText, int i)
{
    const QChar ch = szText.at(i);
    if (ch.unicode() < kFirstPhraseUnit || ch.isLowSurrogate())
        return 0;
    if (!ch.isHighSurrogate())
        return 1;
    return i + 1 < szText.size() && szText.at(i + 1).isLowSurrogate() ? 2 : 0;
}

std::shared_ptr<opencc::Converter> loadConverter(opencc::Config &stConfig, const char *lpFileName)
{
    const QString szPath = CSimplifiedTraditionalMap::dataFilePath(lpFileName);
    if (szPath.isEmpty())
        return {};
    try {
        return stConfig.NewFromFile(QFile::encodeName(szPath).toStdString());
    } catch (const opencc::Exception &) {
        return {};
    } catch (const std::exception &) {
        return {};
    }
}

// The library's phrases of one stretch, each kept where its result is as long as the
// phrase and mapped unit by unit where not; the whole stretch mapped unit by unit
// when it could not be cut into phrases that give it back.
QString convertStretch(const opencc::Converter &stConverter, const QString &szStretch, FnUnitMap fnMap)
{
    const CSimplifiedTraditionalMap &stMap = CSimplifiedTraditionalMap::instance();
    try {
        const QByteArray szUtf8 = szStretch.toUtf8();
        const opencc::SegmentsPtr stPhrases =
            stConverter.GetSegmentation()->Segment(std::string(szUtf8.constData(), size_t(szUtf8.size())));
        const opencc::SegmentsPtr stConverted = stConverter.GetConversionChain()->Convert(stPhrases);
        if (stConverted->Length() != stPhrases->Length())
            return (stMap.*fnMap)(szStretch);
        QString szConverted;
        szConverted.reserve(szStretch.size());
        int nPos = 0;
        for (size_t i = 0; i < stPhrases->Length(); ++i) {
            const QString szPhrase = QString::fromUtf8(stPhrases->At(i));
            if (szStretch.midRef(nPos, szPhrase.size()) != szPhrase)
                return (stMap.*fnMap)(szStretch);
            const QString szPhraseResult = QString::fromUtf8(stConverted->At(i));
            szConverted += szPhraseResult.size() == szPhrase.size() ? szPhraseResult : (stMap.*fnMap)(szPhrase);
            nPos += szPhrase.size();
        }
        return nPos == szStretch.size() ? szConverted : (stMap.*fnMap)(szStretch);
    } catch (const opencc::Exception &) {
    } catch (const std::exception &) {
    }
    return (stMap.*fnMap)(szStretch);
}

CStretchCache &stretchCache()
{
    static CStretchCache s_cache(CPhraseScriptConverter::kCacheByteLimit);
    return s_cache;
}

QString cachedStretch(const opencc::Converter &stConverter, CStretchCache::EmDirection emDirection,
                      const QString &szStretch, FnUnitMap fnMap)
{
    CStretchCache &stCache = stretchCache();
    QString szConverted;
    if (stCache.find(emDirection, szStretch, szConverted))
        return szConverted;
    return stCache.keep(emDirection, szStretch, convertStretch(stConverter, szStretch, fnMap));
}

QString convertByPhrase(const opencc::Converter *lpConverter, CStretchCache::EmDirection emDirection,
                        const QString &szText, FnUnitMap fnMap)
{
    const CSimplifiedTraditionalMap &stMap = CSimplifiedTraditionalMap::instance();
    if (!lpConverter)
        return (stMap.*fnMap)(szText);
    QString szResult;
    szResult.reserve(szText.size());
    const int nSize = szText.size();
    int i = 0;
    while (i < nSize) {
        int nStart = i;
        while (i < nSize && phraseUnits(szText, i) == 0)
            ++i;
        if (i > nStart)
            szResult += (stMap.*fnMap)(szText.mid(nStart, i - nStart));
        nStart = i;
        for (int nUnits = 0; i < nSize && (nUnits = phraseUnits(szText, i)) > 0;)
            i += nUnits;
        if (i > nStart) {
            // A phrase has two characters at least; one alone is the character map's.
            const QString szStretch = szText.mid(nStart, i - nStart);
            szResult += szStretch.size() == 1 ? (stMap.*fnMap)(szStretch)
                                              : cachedStretch(*lpConverter, emDirection, szStretch, fnMap);
        }
    }
    return szResult;
}

} // namespace

const CPhraseScriptConverter &CPhraseScriptConverter::instance()
{
    static const CPhraseScriptConverter stConverter;
    return stConverter;
}

CPhraseScriptConverter::CPhraseScriptConverter()
{
    opencc::Config stConfig;
    m_stToTraditional = loadConverter(stConfig, "s2t.json");
    m_stToSimplified = loadConverter(stConfig, "t2s.json");
}

QString CPhraseScriptConverter::toTraditional(const QString &szText) const
{
    return convertByPhrase(m_stToTraditional.get(), CStretchCache::ToTraditional, szText, &CSimplifiedTraditionalMap::toTraditional);
}

QString CPhraseScriptConverter::toSimplified(const QString &szText) const
{
    return convertByPhrase(m_stToSimplified.get(), CStretchCache::ToSimplified, szText, &CSimplifiedTraditionalMap::toSimplified);
}

qint64 CPhraseScriptConverter::cachedBytes()
{
    return stretchCache().bytes();
}
