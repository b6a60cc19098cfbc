/*
 * Turns Chinese text into toneless pinyin, lists the readings of a unit, splits personal names and
 * passes script conversion on to CPhraseScriptConverter. Pinyin lookups go through the shared
 * CPinyinIndex; readingsOfChar also reads the syllable table itself, by the row numbers the index
 * gives. allPinyinReadings calls readingsOfChar for each unit and combines the lists it gets back.
 * The convertTo functions at the end only forward to the functions above them.
 */
#include "ChineseConversions.h"

#include "CPinyinIndex.h"
#include "PinyinTables.h"
#include "CPhraseScriptConverter.h"

namespace {

constexpr char16_t kFirstChineseUnit = 0x311A;
constexpr char16_t kLastChineseUnit = 0xFA29;

// Two-unit surnames that splitChineseName recognises.
const char16_t *const kCompoundSurnames[] = {
    u"欧阳", u"太史", u"端木", u"上官", u"司马", u"东方", u"独孤", u"南宫", u"万俟", u"闻人",
    u"夏侯", u"诸葛", u"尉迟", u"公羊", u"赫连", u"澹台", u"皇甫", u"宗政", u"濮阳", u"公冶",
    u"太叔", u"申屠", u"公孙", u"慕容", u"仲孙", u"钟离", u"长孙", u"宇文", u"司徒", u"鲜于",
    u"司空", u"闾丘", u"子车", u"亓官", u"司寇", u"巫马", u"公西", u"颛孙", u"壤驷", u"公良",
    u"漆雕", u"乐正", u"宰父", u"谷梁", u"拓跋", u"夹谷", u"轩辕", u"令狐", u"段干", u"百里",
    u"呼延", u"东郭", u"南门", u"羊舌", u"微生", u"公户", u"公玉", u"公仪", u"梁丘", u"公仲",
    u"公上", u"公门", u"公山", u"公坚", u"左丘", u"公伯", u"西门", u"公祖", u"第五", u"公乘",
    u"贯丘", u"公皙", u"南荣", u"东里", u"东宫", u"仲长", u"子书", u"子桑", u"即墨", u"达奚",
    u"褚师", u"吴铭", u"纳兰", u"归海", u"东皇", u"泽翁", u"阿扎", u"泽朗", u"索朗", u"邓真",
};

// Reads two units without a length check, so the caller must pass at least two. Only these are
// compared; the rest of the name does not matter.
bool isCompoundSurname(const QChar *lpUnits)
{
    for (const char16_t *lpSurname : kCompoundSurnames) {
        if (lpUnits[0].unicode() == lpSurname[0] && lpUnits[1].unicode() == lpSurname[1])
            return true;
    }
    return false;
}

} // namespace

bool isChineseChar(char16_t nUnit)
{
    // Both ends count as inside. A unit in the range may still have no reading, so callers need a
    // fallback for that.
    return nUnit >= kFirstChineseUnit && nUnit <= kLastChineseUnit;
}

QString charToPinyin(const QString &szChar)
{
    if (szChar.size() >= 2)
        return szChar;
    // An empty text gets unit 0 here, so at(0) is never called on it; the test below then returns
    // it as it is.
    const char16_t nUnit = szChar.isEmpty() ? 0 : szChar.at(0).unicode();
    const CPinyinIndex &stIndex = CPinyinIndex::instance();
    if (szChar.isEmpty() || !stIndex.hasReading(nUnit))
        return szChar;
    return stIndex.reading(nUnit);
}

QString textToPinyin(const QString &szText, bool blSurnameMode)
{
    const CPinyinIndex &stIndex = CPinyinIndex::instance();
    if (blSurnameMode) {
        const char *lpReading = stIndex.surnameReading(szText);
        // A null and an empty reading are treated alike: the text goes on to the unit-by-unit
        // conversion.
        if (lpReading && *lpReading)
            return QString::fromLatin1(lpReading);
    }
    return stIndex.textToPinyin(szText);
}

int readingsOfChar(const QString &szChar, QStringList &stInitials, QStringList &stSyllables)
{
    if (szChar.size() > 1)
        return -1;
    stInitials.clear();
    stSyllables.clear();
    const char16_t nUnit = szChar.isEmpty() ? 0 : szChar.at(0).unicode();
    if (isChineseChar(nUnit)) {
        for (const int nRow : CPinyinIndex::instance().rowsOf(nUnit)) {
            // Both lists grow by one for each row, so equal positions belong to the same reading.
            // Two rows with the same first letter put that letter in stInitials twice.
            const PinyinSyllableRow &stRow = PinyinSyllableTable[nRow];
            stInitials.append(QString(QLatin1Char(stRow.initial)));
            stSyllables.append(QString::fromLatin1(stRow.syllable));
        }
    }
    // With these fallbacks neither list is ever empty on success, and allPinyinReadings relies on
    // that when it takes the first entry of each.
    if (stInitials.isEmpty())
        stInitials.append(szChar);
    if (stSyllables.isEmpty())
        stSyllables.append(szChar);
    return 0;
}

int allPinyinReadings(const QString &szText, QString &szInitials, QString &szSyllables)
{
    // The outputs are cleared before szText is read, so neither may be the same string as szText.
    szInitials.clear();
    szSyllables.clear();
    if (szText.isEmpty())
        return -1;
    const int nCount = szText.size();
    QVector<QStringList> stInitialLists(nCount);
    QVector<QStringList> stSyllableLists(nCount);
    QVector<int> stCounters(nCount, 0);
    QVector<int> stLimits(nCount, 0);
    bool blAnySecond = false;
    for (int i = 0; i < nCount; ++i) {
        readingsOfChar(QString(szText.at(i)), stInitialLists[i], stSyllableLists[i]);
        // The last valid index, not the count: three readings give 2, a single one gives 0. It
        // fits the initials too, as both lists are equally long.
        stLimits[i] = stSyllableLists[i].size() - 1;
        blAnySecond = blAnySecond || stLimits[i] > 0;
    }
    auto appendCombination = [&]() {
        for (int i = 0; i < nCount; ++i) {
            szInitials += stInitialLists[i].at(stCounters[i]);
            szSyllables += stSyllableLists[i].at(stCounters[i]);
        }
    };
    appendCombination();
    // Without this return the loop below would append the only combination a second time before
    // noticing that it is the last.
    if (!blAnySecond)
        return 0;
    // Odometer over the reading lists; a long text could otherwise ask for billions of
    // combinations, so the walk stops after kMaxPinyinCombinations.
    for (int nMade = 1; nMade < kMaxPinyinCombinations; ++nMade) {
        // Moves on to the next combination. With limits 1, 0, 1 the counters go 000, 100, 001,
        // 101: the middle unit has one reading and is skipped.
        for (int i = 0; i < nCount; ++i) {
            if (stLimits[i] == 0)
                continue;
            if (stCounters[i] < stLimits[i]) {
                ++stCounters[i];
                break;
            }
            // This unit has used up its readings: it starts over and the next one moves on.
            stCounters[i] = 0;
        }
        szInitials += QLatin1Char(' ');
        szSyllables += QLatin1Char(' ');
        appendCombination();
        // Stops once every counter is at its limit; another step would wrap round to the first
        // combination.
        bool blLast = true;
        for (int i = 0; i < nCount && blLast; ++i)
            blLast = stCounters[i] == stLimits[i];
        if (blLast)
            break;
    }
    return 0;
}

void splitChineseName(const QString &szName, QString &szSurname, QString &szGivenName)
{
    // A single unit outside the range makes the whole name the given name.
    for (const QChar ch : szName) {
        if (!isChineseChar(ch.unicode())) {
            szSurname.clear();
            szGivenName = szName;
            return;
        }
    }
    szSurname.clear();
    szGivenName.clear();
    const int nSize = szName.size();
    if (nSize == 0)
        return;
    if (nSize == 1) {
        szGivenName = szName;
        return;
    }
    // Three units starting with a listed surname split 2+1, other three-unit names 1+2. Four units
    // split 2+2, listed or not; five units split 1+4 unless the surname is listed.
    int nSurnameSize = 1;
    if (nSize >= 3 && isCompoundSurname(szName.constData()))
        nSurnameSize = 2;
    else if (nSize == 4)
        nSurnameSize = 2;
    szSurname = szName.left(nSurnameSize);
    szGivenName = szName.mid(nSurnameSize);
}

QString toTraditionalChinese(const QString &szText)
{
    return CPhraseScriptConverter::instance().toTraditional(szText);
}

QString toSimplifiedChinese(const QString &szText)
{
    return CPhraseScriptConverter::instance().toSimplified(szText);
}

QString convertToTraditional(const QString &szText)
{
    return toTraditionalChinese(szText);
}

QString convertToSimplified(const QString &szText)
{
    return toSimplifiedChinese(szText);
}

QString convertToPinyin(const QString &szText, bool blSurnameMode)
{
    return textToPinyin(szText, blSurnameMode);
}
