/*
 * Converts text between the two scripts one UTF-16 unit at a time, through two tables indexed by
 * the unit's value. Each table starts as the identity and is overlaid with one OpenCC character
 * dictionary, so units the dictionary lacks, or all units when it cannot be read, map to
 * themselves. One unit always gives one unit, so a result is as long as its input.
 */
#include "CSimplifiedTraditionalMap.h"

#include <QFile>
#include <QStandardPaths>

#include <Exception.hpp>
#include <Lexicon.hpp>
#include <MarisaDict.hpp>

#include <cstdio>
#include <exception>

namespace {

constexpr int kUnitCount = 0x10000;

// The single BMP character that a UTF-8 text holds, or 0.
char16_t singleUnit(const std::string &szUtf8)
{
    const QString szText = QString::fromUtf8(szUtf8.data(), int(szUtf8.size()));
    // A character above U+FFFF decodes to two units and so gives 0, which makes the loader skip
    // its entry.
    if (szText.size() != 1 || szText.at(0).isSurrogate())
        return 0;
    return szText.at(0).unicode();
}

// Fills stMap from one character dictionary; false when it cannot be read.
bool loadDictionary(const char *lpFileName, std::vector<char16_t> &stMap)
{
    const QString szPath = CSimplifiedTraditionalMap::dataFilePath(lpFileName);
    if (szPath.isEmpty())
        return false;
    FILE *lpFile = std::fopen(QFile::encodeName(szPath).constData(), "rb");
    if (!lpFile)
        return false;
    bool blOk = false;
    // Filled as a copy and swapped in only after the last entry, so an exception midway leaves
    // stMap unchanged.
    std::vector<char16_t> stLoaded(stMap);
    try {
        const opencc::MarisaDictPtr stDict = opencc::MarisaDict::NewFromFile(lpFile);
        for (const auto &lpEntry : *stDict->GetLexicon()) {
            if (lpEntry->NumValues() == 0)
                continue;
            const char16_t nFrom = singleUnit(lpEntry->Key());
            // Where a character has several candidates, only the first is used.
            const char16_t nTo = singleUnit(lpEntry->Values().front());
            if (nFrom && nTo)
                stLoaded[nFrom] = nTo;
        }
        stMap.swap(stLoaded);
        blOk = true;
    } catch (const opencc::Exception &) {
        // The library's own exceptions do not derive from std::exception.
        blOk = false;
    } catch (const std::exception &) {
        blOk = false;
    }
    std::fclose(lpFile);
    return blOk;
}

std::vector<char16_t> identityMap()
{
    std::vector<char16_t> stMap(kUnitCount);
    for (int i = 0; i < kUnitCount; ++i)
        stMap[i] = char16_t(i);
    return stMap;
}

} // namespace

QString CSimplifiedTraditionalMap::dataFilePath(const char *lpFileName)
{
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("opencc/") + QLatin1String(lpFileName));
}

const CSimplifiedTraditionalMap &CSimplifiedTraditionalMap::instance()
{
    static const CSimplifiedTraditionalMap stMap;
    return stMap;
}

CSimplifiedTraditionalMap::CSimplifiedTraditionalMap()
    : m_stToTraditional(identityMap())
    , m_stToSimplified(identityMap())
{
    // Both loads run before the results are combined, so one failing does not keep the other
    // direction from loading.
    const bool blTraditional = loadDictionary("STCharacters.ocd2", m_stToTraditional);
    const bool blSimplified = loadDictionary("TSCharacters.ocd2", m_stToSimplified);
    m_blLoaded = blTraditional && blSimplified;
}

QString CSimplifiedTraditionalMap::map(const QString &szText, const std::vector<char16_t> &stMap)
{
    QString szResult(szText);
    // data() detaches the shared copy, so szText keeps its units.
    QChar *lpUnit = szResult.data();
    for (int i = 0; i < szResult.size(); ++i)
        lpUnit[i] = QChar(stMap[lpUnit[i].unicode()]);
    return szResult;
}
