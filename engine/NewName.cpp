/*
 * Builds an entry's new name from a record of rules, with base name and extension worked on as two
 * strings and joined only at the end. Each part passes through its text rule, swap, pinyin and
 * numbering; trimming of blanks, Chinese script and letter case follow, so these also act on what
 * the earlier steps put in. computeNewName reads the record without changing it and reports the
 * running numbers it used. applyNewName stores the name in the entry and moves the record's
 * counters on, so entries have to be applied in the order they are to be numbered.
 */
#include "NewName.h"

#include "ChineseConversions.h"
#include "OperParamStore.h"
#include "RandomText.h"

#include <QRegExp>
#include <algorithm>
#include <limits>

// A rule's numDateFormat is an index into this table, so moving a row changes what existing rules
// produce. In a Qt date format two single quotes stand for one literal quote, which gives
// 16'00'00.
const DateFormatChoice DateFormatChoices[kDateFormatCount] = {
    {"yyyy-MM-dd", "2000-01-01"},
    {"yyyy年M月d日", "2000年1月1日"},
    {"yyyyMMdd", "20000101"},
    {"yyyy-MM-dd hh''mm''ss", "2000-01-01 16'00'00"},
    {"yyyy-MM-dd-hh-mm-ss", "2000-01-01-16-00-00"},
    {"yyyy年MM月dd日 hh时mm分ss秒", "2000年1月1日 16时00分00秒"},
    {"yyyyMMddhhmmss", "20000101160000"},
};

namespace {

const char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz";

// nA + nB without overflow: the result stops at the ends of the range, and never lands on
// kNoNumber, which means "no number handed out yet".
qint64 addClamped(qint64 nA, qint64 nB)
{
    constexpr qint64 nMax = std::numeric_limits<qint64>::max();
    // The limit is moved to the other side of the comparison, so the sum is formed only once it is
    // known to fit.
    if (nB > 0 && nA > nMax - nB)
        return nMax;
    if (nB < 0 && nA < kNoNumber - nB)
        return kNoNumber + 1;
    const qint64 nSum = nA + nB;
    // A sum that lands exactly on kNoNumber passes both tests above and would make the next entry
    // start again at numStart.
    return nSum == kNoNumber ? kNoNumber + 1 : nSum;
}

void applyTextRule(QString &szText, const NamePartRules &stRule, const QString &szImportedName)
{
    switch (stRule.ruleKind) {
    case EmRuleKind::Insert: {
        int nPos = 0;
        // Any mode but End and AtIndex leaves nPos at 0 and inserts at the front. An index past
        // the end appends.
        if (stRule.posMode == EmPosMode::End)
            nPos = szText.size();
        else if (stRule.posMode == EmPosMode::AtIndex)
            nPos = std::min(stRule.posIndex, szText.size());
        // A negative posIndex comes through std::min unchanged and inserts nothing.
        if (nPos >= 0)
            szText.insert(nPos, stRule.insertText);
        break;
    }
    case EmRuleKind::NewText:
        szText = stRule.newText;
        break;
    case EmRuleKind::FindReplace:
        // With an empty search text QString::replace would put the new text around every
        // character.
        if (!stRule.findText.isEmpty())
            szText.replace(stRule.findText, stRule.newText, Qt::CaseSensitive);
        break;
    case EmRuleKind::DeleteByPosition: {
        // posIndex is the number of units skipped from the side posMode names. An index at or past
        // the far end leaves nothing to remove.
        const int nPos = std::min(stRule.posIndex, szText.size());
        const bool blFromStart = stRule.posMode == EmPosMode::Start;
        if (nPos < 0 || stRule.count <= 0 || (!blFromStart && stRule.posMode != EmPosMode::End))
            break;
        const int nCount = std::min(stRule.count, szText.size() - nPos);
        if (blFromStart) {
            szText.remove(nPos, nCount);
        } else {
            // Reversing lets the same removal count from the end: "abcdef" with index 1 and count
            // 2 becomes "fedcba", then "fcba", then "abcf".
            std::reverse(szText.begin(), szText.end());
            szText.remove(nPos, nCount);
            std::reverse(szText.begin(), szText.end());
        }
        break;
    }
    case EmRuleKind::DeleteText:
        if (!stRule.findText.isEmpty())
            szText.remove(stRule.findText, Qt::CaseSensitive);
        break;
    case EmRuleKind::DeletePattern: {
        const QRegExp stPattern(stRule.findText);
        // An invalid pattern leaves the text as it is.
        if (!stRule.findText.isEmpty() && stPattern.isValid())
            szText.remove(stPattern);
        break;
    }
    case EmRuleKind::Imported:
        szText = szImportedName;
        break;
    default:
        break;
    }
}

// The first part moves to the end: "A--B" with "--" gives "B--A".
void swapParts(QString &szText, const QString &szSeparator)
{
    if (szSeparator.isEmpty())
        return;
    // Empty parts are kept so that no separator gets lost: "A--" with "--" gives "--A".
    const QStringList stParts = szText.split(szSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (stParts.size() <= 1)
        return;
    // Only the first part moves, the others keep their order: "A-B-C" with "-" gives "B-C-A".
    QString szResult = stParts.at(1);
    for (int i = 2; i < stParts.size(); ++i)
        szResult += szSeparator + stParts.at(i);
    szResult += szSeparator + stParts.at(0);
    szText = szResult;
}

// Each digit is drawn on its own, so leading zeros occur and two entries may get the same digits.
// nWidth must not be negative, which the caller's clamp ensures.
QString randomDigits(int nWidth)
{
    QString szDigits(nWidth, Qt::Uninitialized);
    for (QChar &ch : szDigits)
        ch = QLatin1Char(char('0' + randomBounded(10)));
    return szDigits;
}

QString dateText(const FileInfo &stInfo, const OperParam &stRec, int nDateFormat)
{
    // An index outside the table or an unknown source gives an empty text. placeText treats it
    // like any other: Add then changes nothing, while Replace empties the part.
    if (nDateFormat < 0 || nDateFormat >= kDateFormatCount)
        return QString();
    const QString szFormat = QString::fromUtf8(DateFormatChoices[nDateFormat].format);
    switch (stRec.numDateSource) {
    case EmDateSource::Reference:
        return stRec.refDateTime.toString(szFormat);
    case EmDateSource::Created:
        return stInfo.birthTime.toString(szFormat);
    case EmDateSource::Modified:
        return stInfo.lastModified.toString(szFormat);
    default:
        return QString();
    }
}

// Numbers szText by stRule. A running number is the fixed one where given;
// otherwise the number handed out is reported through lpUsed and lpNumber.
void applyNumbering(QString &szText, const NamePartRules &stRule, const FileInfo &stInfo,
                    const OperParam &stRec, const std::optional<qint64> &stFixedNumber, bool &blUsed,
                    qint64 &nUsedNumber)
{
    switch (stRule.numType) {
    case EmNumType::Decimal:
    case EmNumType::Letters: {
        // numCurrent is the number last handed out, not the next one: with start 5 and step 2 the
        // first entry gets 5 and, once applyNewName has stored that, the second gets 7.
        qint64 nNumber = stRule.numCurrent == kNoNumber ? stRule.numStart
                                                        : addClamped(stRule.numCurrent, stRule.numStep);
        // A fixed number leaves blUsed false, so the running sequence does not move on for this
        // entry.
        if (stFixedNumber) {
            nNumber = *stFixedNumber;
        } else {
            blUsed = true;
            nUsedNumber = nNumber;
        }
        szText = formatSequenceNumber(szText, nNumber, stRule.numPlacement, stRule.numType, stRule.numPos,
                                      stRule.numWidth, stRule.numIndex);
        break;
    }
    case EmNumType::Random: {
        const int nWidth = std::clamp(stRule.numWidth, 0, kMaxNumberWidth);
        const QString szRandom = stRule.numRandomType == EmRandomType::Digits
                                     ? randomDigits(nWidth)
                                     : randomString(nWidth, stRule.numRandomType != EmRandomType::Letters);
        szText = placeText(szText, szRandom, stRule.numPlacement, stRule.numPos, stRule.numIndex);
        break;
    }
    case EmNumType::Date:
        szText = placeText(szText, dateText(stInfo, stRec, stRule.numDateFormat), stRule.numPlacement,
                           stRule.numPos, stRule.numIndex);
        break;
    default:
        break;
    }
}

// Same as removing the match of "\s* +$": trailing white space whose last unit is a blank.
void removeTrailingBlanks(QString &szText)
{
    int nEnd = szText.size();
    // The last unit decides: "a", tab, blank is cut to "a", but "a", blank, tab stays whole.
    if (nEnd == 0 || szText.at(nEnd - 1) != QLatin1Char(' '))
        return;
    while (nEnd > 0 && szText.at(nEnd - 1).isSpace())
        --nEnd;
    szText.truncate(nEnd);
}

void applyChineseScript(QString &szText, const NamePartRules &stRule)
{
    // Pinyin excludes a script conversion; applyPartRules has already dealt with it. Where both
    // script flags are set, Traditional wins.
    if (!stRule.options.testFlag(EmTextOption::Chinese) || stRule.chineseMode.testFlag(EmChineseMode::Pinyin))
        return;
    if (stRule.chineseMode.testFlag(EmChineseMode::Traditional))
        szText = convertToTraditional(szText);
    else if (stRule.chineseMode.testFlag(EmChineseMode::Simplified))
        szText = convertToSimplified(szText);
}

bool wantsPinyin(const NamePartRules &stRule)
{
    return stRule.options.testFlag(EmTextOption::Chinese) && stRule.chineseMode.testFlag(EmChineseMode::Pinyin);
}

// A non-ASCII word unit as QRegExp's \w and \b see it.
bool isWordUnit(QChar ch)
{
    return ch.isLetterOrNumber() || ch.isMark();
}

// Changes the first unit of every word, as a left-to-right replace of "\b(\w)(\w*)\b" would.
// Works in place: a word start whose case form is one unit (nearly all) is overwritten.
void changeWordStarts(QString &szText, bool blUpper)
{
    bool blInWord = false;
    for (int i = 0; i < szText.size(); ++i) {
        const QChar ch = szText.at(i);
        const ushort nUnit = ch.unicode();
        if (nUnit < 0x80) {
            const bool blLower = nUnit >= 'a' && nUnit <= 'z';
            const bool blUpperCase = nUnit >= 'A' && nUnit <= 'Z';
            const bool blWord = blLower || blUpperCase || (nUnit >= '0' && nUnit <= '9') || nUnit == '_';
            // Digits and the underscore count as part of a word, so "2nd" keeps its small "n".
            // Flipping bit 0x20 switches the case of an ASCII letter.
            if (blWord && !blInWord && (blUpper ? blLower : blUpperCase))
                szText[i] = QChar(ushort(nUnit ^ 0x20));
            blInWord = blWord;
            continue;
        }
        const bool blWord = isWordUnit(ch);
        if (blWord && !blInWord) {
            const QString szNew = blUpper ? QString(ch).toUpper() : QString(ch).toLower();
            if (szNew.size() != 1 || szNew.at(0) != ch) {
                // A case form can be longer than one unit: "ß" becomes "SS". The index then skips
                // the added units, so that the loop goes on with the unit after them.
                szText.replace(i, 1, szNew);
                i += szNew.size() - 1;
            }
        }
        blInWord = blWord;
    }
}

void convertCaseInPlace(QString &szText, EmCaseMode emCaseMode)
{
    switch (emCaseMode) {
    case EmCaseMode::WordsUpper:
    case EmCaseMode::WordsLower:
        changeWordStarts(szText, emCaseMode == EmCaseMode::WordsUpper);
        break;
    case EmCaseMode::FirstUpper:
    case EmCaseMode::FirstLower: {
        if (!szText.isEmpty()) {
            const ushort nUnit = szText.at(0).unicode();
            // Only an ASCII first letter is changed; a name starting with "é" or a digit stays as
            // it is.
            if ((nUnit >= 'a' && nUnit <= 'z') || (nUnit >= 'A' && nUnit <= 'Z'))
                szText[0] = emCaseMode == EmCaseMode::FirstUpper ? szText.at(0).toUpper() : szText.at(0).toLower();
        }
        break;
    }
    case EmCaseMode::AllLower:
        // Moving lets Qt convert in the string's own buffer where it is not shared. The result is
        // assigned back, as its length may differ.
        szText = std::move(szText).toLower();
        break;
    case EmCaseMode::AllUpper:
        szText = std::move(szText).toUpper();
        break;
    default:
        break;
    }
}

// Steps 3 to 6 for a base name or an extension: the text rule, the swap,
// pinyin and numbering. lpHints, when given, may hold the pinyin of the text.
void applyPartRules(QString &szText, const NamePartRules &stRule, bool blRule, bool blNumbering,
                    const FileInfo &stInfo, const OperParam &stRec, const QString &szImportedName,
                    const NewNameHints *lpHints, const std::optional<qint64> &stFixedNumber, bool &blUsed,
                    qint64 &nUsedNumber)
{
    if (blRule)
        applyTextRule(szText, stRule, szImportedName);
    if (stRule.options.testFlag(EmTextOption::Swap))
        swapParts(szText, stRule.separator);
    if (wantsPinyin(stRule)) {
        // The hint holds for one exact text, so it is dropped once the rule or the swap has
        // changed the name. The isNull test is needed because a null QString equals an empty one:
        // without it, unset hints would match an empty text.
        const bool blKnown = lpHints && !lpHints->pinyinOf.isNull() && lpHints->pinyinOf == szText;
        szText = blKnown ? lpHints->pinyin : convertToPinyin(szText, false);
    }
    // Numbering comes after pinyin, so the Chinese characters of a date such as "2000年1月1日" are
    // not turned into pinyin.
    if (blNumbering)
        applyNumbering(szText, stRule, stInfo, stRec, stFixedNumber, blUsed, nUsedNumber);
}

} // namespace

QString placeText(const QString &szText, const QString &szPlaced, EmNumPlacement emPlacement, EmNumPos emPosition,
                  int nIndex)
{
    // Replace ignores position and index. Below, an unknown placement or position or a negative
    // index returns szText unchanged, yet a running number counts as used all the same.
    if (emPlacement == EmNumPlacement::Replace)
        return szPlaced;
    if (emPlacement != EmNumPlacement::Add)
        return szText;
    switch (emPosition) {
    case EmNumPos::Before:
        return szPlaced + szText;
    case EmNumPos::After:
        return szText + szPlaced;
    case EmNumPos::AtIndex: {
        if (nIndex < 0)
            return szText;
        QString szResult(szText);
        // An index past the end appends: "abc" with index 10 gives "abc" and then the placed text.
        szResult.insert(std::min(nIndex, szText.size()), szPlaced);
        return szResult;
    }
    default:
        return szText;
    }
}

QString formatSequenceNumber(const QString &szText, qint64 nNumber, EmNumPlacement emPlacement, EmNumType emType,
                             EmNumPos emPosition, int nWidth, int nIndex)
{
    QString szNumber;
    if (emType == EmNumType::Letters)
        szNumber = numberToLetters(addClamped(nNumber, -1));
    else if (emType == EmNumType::Decimal)
        szNumber = QString::number(nNumber);
    // The width is a minimum: a longer number is never cut, and a width of 0 or less adds no
    // zeros. Letters are padded with zeros too, so 1 with width 3 gives "00a".
    const int nDigits = std::min(nWidth, kMaxNumberWidth);
    if (nNumber >= 0) {
        if (szNumber.size() < nDigits)
            szNumber.prepend(QString(nDigits - szNumber.size(), QLatin1Char('0')));
    } else if (szNumber.size() < nDigits + 1) {
        // The sign does not count towards the width, and the zeros go behind it: -5 with width 3
        // gives "-005".
        szNumber = QLatin1Char('-') + QString(nDigits + 1 - szNumber.size(), QLatin1Char('0'))
                   + szNumber.mid(1);
    }
    return placeText(szText, szNumber, emPlacement, emPosition, nIndex);
}

QString numberToLetters(qint64 nNumber)
{
    // Negative numbers count down from -1 as "-a", -2 as "-b". Adding 1 before the sign change
    // keeps the smallest qint64 from overflowing.
    if (nNumber < 0)
        return QLatin1Char('-') + numberToLetters(-(nNumber + 1));
    // The largest qint64 takes 14 letters, so 16 places are enough. The buffer fills from its end
    // and holds no terminator, which is why the length is passed below.
    char szLetters[16];
    int nPos = sizeof(szLetters);
    // The last letter counts from 0, but those before it count from 1, since having none is a case
    // of its own: 25 gives "z", 26 "aa", 701 "zz" and 702 "aaa".
    szLetters[--nPos] = kAlphabet[nNumber % 26];
    nNumber /= 26;
    while (nNumber != 0) {
        szLetters[--nPos] = kAlphabet[(nNumber - 1) % 26];
        nNumber = (nNumber - 1) / 26;
    }
    return QString::fromLatin1(szLetters + nPos, int(sizeof(szLetters)) - nPos);
}

QString convertCase(const QString &szText, EmCaseMode emCaseMode)
{
    QString szResult(szText);
    convertCaseInPlace(szResult, emCaseMode);
    return szResult;
}

NewNameResult computeNewName(const FileInfo &stInfo, const NewNameHints &stHints)
{
    return computeNewName(currentOperParam(), stInfo, stHints);
}

// With lpRec null no rule is applied and the two parts go straight to the joining at the end.
NewNameResult computeNewName(const OperParam *lpRec, const FileInfo &stInfo, const NewNameHints &stHints)
{
    NewNameResult stResult;
    QString &szBase = stResult.baseName;
    QString &szExt = stResult.suffix;
    szBase = stInfo.completeBaseName;
    szExt = stInfo.suffix;
    // A folder has no extension: "v1.2" is put together again as the base name, and the rules for
    // extensions are skipped for it throughout.
    if (stInfo.isDir) {
        if (!szExt.isEmpty())
            szBase += QLatin1Char('.') + szExt;
        szExt.clear();
    }
    const QString szOrigBase = szBase;

    if (lpRec) {
        const OperParam &stRec = *lpRec;
        const RuleFlags flags = stRec.ruleFlags;
        applyPartRules(szBase, stRec.name, flags.testFlag(EmRuleFlag::NameRule),
                       flags.testFlag(EmRuleFlag::NameNumbering), stInfo, stRec, stInfo.importedName,
                       &stHints, stHints.fixedNameNumber, stResult.nameNumberUsed, stResult.nameNumber);
        if (!stInfo.isDir) {
            // The imported name has no meaning for an extension.
            const bool blExtRule = flags.testFlag(EmRuleFlag::ExtRule) && stRec.ext.ruleKind != EmRuleKind::Imported;
            // No hints are passed, as their pinyin belongs to the base name. The extension's
            // number runs separately from the name's.
            applyPartRules(szExt, stRec.ext, blExtRule, flags.testFlag(EmRuleFlag::ExtNumbering), stInfo, stRec,
                           QString(), nullptr, stHints.fixedSuffixNumber, stResult.suffixNumberUsed,
                           stResult.suffixNumber);
        }

        // Only blanks at the end of the whole name are cut, so "a .txt" keeps the one before its
        // dot. Once the extension is empty, the base name is the end.
        if (stInfo.isDir) {
            removeTrailingBlanks(szBase);
        } else {
            removeTrailingBlanks(szExt);
            if (szExt.isEmpty())
                removeTrailingBlanks(szBase);
        }
        // Rules that leave nothing at all give the original base name back, which still goes
        // through script and case below. A file that keeps an extension may end up with an empty
        // base name here.
        if ((stInfo.isDir || szExt.isEmpty()) && szBase.isEmpty())
            szBase = szOrigBase;

        applyChineseScript(szBase, stRec.name);
        if (!stInfo.isDir)
            applyChineseScript(szExt, stRec.ext);

        // Case comes last so that it reaches pinyin and sequence letters as well: a number "a"
        // becomes "A" under AllUpper.
        if (stRec.name.options.testFlag(EmTextOption::Case))
            convertCaseInPlace(szBase, stRec.name.caseMode);
        if (!stInfo.isDir && stRec.ext.options.testFlag(EmTextOption::Case))
            convertCaseInPlace(szExt, stRec.ext.caseMode);
    }

    stResult.name = szExt.isEmpty() ? szBase : szBase + QLatin1Char('.') + szExt;
    return stResult;
}

void applyNewName(OperParam &stRec, FileInfo &stEntry, const NewNameHints &stHints)
{
    NewNameResult stNew = computeNewName(&stRec, stEntry, stHints);
    stEntry.newName = std::move(stNew.name);
    stEntry.newBaseName = std::move(stNew.baseName);
    stEntry.newSuffix = std::move(stNew.suffix);
    // Storing the number is what moves the sequence on for the next entry. Random and date
    // numbering report no number, so they leave numCurrent and the entry's own number alone.
    if (stNew.nameNumberUsed && !stHints.fixedNameNumber)
        stRec.name.numCurrent = stEntry.nameNumber = stNew.nameNumber;
    if (stNew.suffixNumberUsed && !stHints.fixedSuffixNumber)
        stRec.ext.numCurrent = stEntry.suffixNumber = stNew.suffixNumber;
}
