#include "NewName.h"

#include "ChineseConversions.h"
#include "RandomText.h"
#include "OperParamStore.h"

#include <QRegExp>
#include <algorithm>
#include <limits>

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

// The fields of one text rule, for the name or for the extension.
struct TextRule
{
    int nKind;
    int nPosMode;
    int nPosIndex;
    int nCount;
    const QString &szInsertText;
    const QString &szFindText;
    const QString &szNewText;
};

// The fields of one numbering rule, for the name or for the extension.
struct NumberRule
{
    int nType;
    int nRandomType;
    int nDateFormat;
    int nPlacement;
    int nPos;
    int nWidth;
    int nIndex;
    qint64 nStart;
    qint64 nStep;
    qint64 nCurrent;
};

// nA + nB without overflow: the result stops at the ends of the range, and never lands on
// kNoNumber, which means "no number handed out yet".
qint64 addClamped(qint64 nA, qint64 nB)
{
    constexpr qint64 nMax = std::numeric_limits<qint64>::max();
    if (nB > 0 && nA > nMax - nB)
        return nMax;
    if (nB < 0 && nA < kNoNumber - nB)
        return kNoNumber + 1;
    const qint64 nSum = nA + nB;
    return nSum == kNoNumber ? kNoNumber + 1 : nSum;
}

void applyTextRule(QString &szText, const TextRule &stRule, const QString &szImportedName)
{
    switch (stRule.nKind) {
    case 1: {
        int nPos = 0;
        if (stRule.nPosMode == 2)
            nPos = szText.size();
        else if (stRule.nPosMode == 3)
            nPos = std::min(stRule.nPosIndex, szText.size());
        if (nPos >= 0)
            szText.insert(nPos, stRule.szInsertText);
        break;
    }
    case 2:
        szText = stRule.szNewText;
        break;
    case 4:
        if (!stRule.szFindText.isEmpty())
            szText.replace(stRule.szFindText, stRule.szNewText, Qt::CaseSensitive);
        break;
    case 6: {
        const int nPos = std::min(stRule.nPosIndex, szText.size());
        if (nPos < 0 || stRule.nCount <= 0 || (stRule.nPosMode != 1 && stRule.nPosMode != 2))
            break;
        const int nCount = std::min(stRule.nCount, szText.size() - nPos);
        if (stRule.nPosMode == 1) {
            szText.remove(nPos, nCount);
        } else {
            std::reverse(szText.begin(), szText.end());
            szText.remove(nPos, nCount);
            std::reverse(szText.begin(), szText.end());
        }
        break;
    }
    case 7:
        if (!stRule.szFindText.isEmpty())
            szText.remove(stRule.szFindText, Qt::CaseSensitive);
        break;
    case 8: {
        const QRegExp stPattern(stRule.szFindText);
        if (!stRule.szFindText.isEmpty() && stPattern.isValid())
            szText.remove(stPattern);
        break;
    }
    case 9:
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
    const QStringList stParts = szText.split(szSeparator, Qt::KeepEmptyParts, Qt::CaseSensitive);
    if (stParts.size() <= 1)
        return;
    QString szResult = stParts.at(1);
    for (int i = 2; i < stParts.size(); ++i)
        szResult += szSeparator + stParts.at(i);
    szResult += szSeparator + stParts.at(0);
    szText = szResult;
}

QString randomDigits(int nWidth)
{
    QString szDigits(nWidth, Qt::Uninitialized);
    for (QChar &ch : szDigits)
        ch = QLatin1Char(char('0' + randomBounded(10)));
    return szDigits;
}

QString dateText(const FileInfo &stInfo, const OperParam &stRec, int nDateFormat)
{
    if (nDateFormat < 0 || nDateFormat >= kDateFormatCount)
        return QString();
    const QString szFormat = QString::fromUtf8(DateFormatChoices[nDateFormat].format);
    switch (stRec.numDateSource) {
    case 1:
        return stRec.refDateTime.toString(szFormat);
    case 2:
        return stInfo.birthTime.toString(szFormat);
    case 3:
        return stInfo.lastModified.toString(szFormat);
    default:
        return QString();
    }
}

void applyNumbering(QString &szText, const NumberRule &stRule, const FileInfo &stInfo,
                    const OperParam &stRec, const qint64 *lpFixedNumber, bool *lpUsed,
                    qint64 *lpNumber)
{
    switch (stRule.nType) {
    case 1:
    case 2: {
        qint64 nNumber = stRule.nCurrent == kNoNumber ? stRule.nStart
                                                      : addClamped(stRule.nCurrent, stRule.nStep);
        if (lpFixedNumber) {
            nNumber = *lpFixedNumber;
        } else if (lpUsed) {
            *lpUsed = true;
            if (lpNumber)
                *lpNumber = nNumber;
        }
        szText = formatSequenceNumber(szText, nNumber, stRule.nPlacement, stRule.nType, stRule.nPos,
                                      stRule.nWidth, stRule.nIndex);
        break;
    }
    case 3: {
        const int nWidth = std::clamp(stRule.nWidth, 0, kMaxNumberWidth);
        const QString szRandom = stRule.nRandomType == 2 ? randomDigits(nWidth)
                                                         : randomString(nWidth, stRule.nRandomType != 3);
        szText = placeText(szText, szRandom, stRule.nPlacement, stRule.nPos, stRule.nIndex);
        break;
    }
    case 4:
        szText = placeText(szText, dateText(stInfo, stRec, stRule.nDateFormat), stRule.nPlacement,
                           stRule.nPos, stRule.nIndex);
        break;
    default:
        break;
    }
}

// Same as removing the match of "\s* +$": trailing white space whose last unit is a blank.
void removeTrailingBlanks(QString &szText)
{
    int nEnd = szText.size();
    if (nEnd == 0 || szText.at(nEnd - 1) != QLatin1Char(' '))
        return;
    while (nEnd > 0 && szText.at(nEnd - 1).isSpace())
        --nEnd;
    szText.truncate(nEnd);
}

void applyChineseScript(QString &szText, int nOptions, int nChineseMode)
{
    if (!(nOptions & 2) || (nChineseMode & 4))
        return;
    if (nChineseMode & 1)
        szText = convertToTraditional(szText);
    else if (nChineseMode & 2)
        szText = convertToSimplified(szText);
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
            if (blWord && !blInWord && (blUpper ? blLower : blUpperCase))
                szText[i] = QChar(ushort(nUnit ^ 0x20));
            blInWord = blWord;
            continue;
        }
        const bool blWord = isWordUnit(ch);
        if (blWord && !blInWord) {
            const QString szNew = blUpper ? QString(ch).toUpper() : QString(ch).toLower();
            if (szNew.size() != 1 || szNew.at(0) != ch) {
                szText.replace(i, 1, szNew);
                i += szNew.size() - 1;
            }
        }
        blInWord = blWord;
    }
}

void convertCaseInPlace(QString &szText, int nCaseMode)
{
    switch (nCaseMode) {
    case 1:
    case 3:
        changeWordStarts(szText, nCaseMode == 1);
        break;
    case 2:
    case 4: {
        if (!szText.isEmpty()) {
            const ushort nUnit = szText.at(0).unicode();
            if ((nUnit >= 'a' && nUnit <= 'z') || (nUnit >= 'A' && nUnit <= 'Z'))
                szText[0] = nCaseMode == 2 ? szText.at(0).toUpper() : szText.at(0).toLower();
        }
        break;
    }
    case 5:
        szText = std::move(szText).toLower();
        break;
    case 6:
        szText = std::move(szText).toUpper();
        break;
    default:
        break;
    }
}

} // namespace

QString placeText(const QString &szText, const QString &szPlaced, int nPlacement, int nPosition,
                  int nIndex)
{
    if (nPlacement == 2)
        return szPlaced;
    if (nPlacement != 1)
        return szText;
    switch (nPosition) {
    case 1:
        return szPlaced + szText;
    case 2:
        return szText + szPlaced;
    case 3: {
        if (nIndex < 0)
            return szText;
        QString szResult(szText);
        szResult.insert(std::min(nIndex, szText.size()), szPlaced);
        return szResult;
    }
    default:
        return szText;
    }
}

QString formatSequenceNumber(const QString &szText, qint64 nNumber, int nPlacement, int nType,
                             int nPosition, int nWidth, int nIndex)
{
    QString szNumber;
    if (nType == 2)
        szNumber = numberToLetters(addClamped(nNumber, -1));
    else if (nType == 1)
        szNumber = QString::number(nNumber);
    const int nDigits = std::min(nWidth, kMaxNumberWidth);
    if (nNumber >= 0) {
        if (szNumber.size() < nDigits)
            szNumber.prepend(QString(nDigits - szNumber.size(), QLatin1Char('0')));
    } else if (szNumber.size() < nDigits + 1) {
        szNumber = QLatin1Char('-') + QString(nDigits + 1 - szNumber.size(), QLatin1Char('0'))
                   + szNumber.mid(1);
    }
    return placeText(szText, szNumber, nPlacement, nPosition, nIndex);
}

QString numberToLetters(qint64 nNumber)
{
    if (nNumber < 0)
        return QLatin1Char('-') + numberToLetters(-(nNumber + 1));
    char szLetters[16];
    int nPos = sizeof(szLetters);
    szLetters[--nPos] = kAlphabet[nNumber % 26];
    nNumber /= 26;
    while (nNumber != 0) {
        szLetters[--nPos] = kAlphabet[(nNumber - 1) % 26];
        nNumber = (nNumber - 1) / 26;
    }
    return QString::fromLatin1(szLetters + nPos, int(sizeof(szLetters)) - nPos);
}

QString convertCase(const QString &szText, int nCaseMode)
{
    QString szResult(szText);
    convertCaseInPlace(szResult, nCaseMode);
    return szResult;
}

QString computeNewName(const FileInfo &stInfo, QString *lpNewBaseName, QString *lpNewSuffix,
                       const qint64 *lpFixedNameNumber, const qint64 *lpFixedSuffixNumber,
                       bool *lpNameNumberUsed, bool *lpSuffixNumberUsed, qint64 *lpNameNumber,
                       qint64 *lpSuffixNumber)
{
    return computeNewName(currentOperParam(), stInfo, lpNewBaseName, lpNewSuffix, lpFixedNameNumber,
                          lpFixedSuffixNumber, lpNameNumberUsed, lpSuffixNumberUsed, lpNameNumber, lpSuffixNumber);
}

QString computeNewName(const OperParam *lpRec, const FileInfo &stInfo, QString *lpNewBaseName,
                       QString *lpNewSuffix, const qint64 *lpFixedNameNumber, const qint64 *lpFixedSuffixNumber,
                       bool *lpNameNumberUsed, bool *lpSuffixNumberUsed, qint64 *lpNameNumber,
                       qint64 *lpSuffixNumber)
{
    QString szBase = stInfo.completeBaseName;
    QString szOrigBase = szBase;
    QString szExt = stInfo.suffix;
    if (lpNewBaseName)
        lpNewBaseName->clear();
    if (lpNewSuffix)
        lpNewSuffix->clear();
    if (lpNameNumberUsed)
        *lpNameNumberUsed = false;
    if (lpSuffixNumberUsed)
        *lpSuffixNumberUsed = false;

    if (stInfo.isDir) {
        if (!szExt.isEmpty())
            szBase += QLatin1Char('.') + szExt;
        szOrigBase = szBase;
        szExt.clear();
    }

    if (lpRec) {
        const OperParam &stRec = *lpRec;
        if (stRec.ruleFlags & 1) {
            applyTextRule(szBase,
                          {stRec.nameRuleKind, stRec.namePosMode, stRec.namePosIndex, stRec.nameCount,
                           stRec.nameInsertText, stRec.nameFindText, stRec.nameNewText},
                          stInfo.importedName);
        }
        if (stRec.nameOptions & 4)
            swapParts(szBase, stRec.nameSeparator);
        if ((stRec.nameOptions & 2) && (stRec.nameChineseMode & 4))
            szBase = convertToPinyin(szBase, false);
        if (stRec.ruleFlags & 2) {
            applyNumbering(szBase,
                           {stRec.numType, stRec.numRandomType, stRec.numDateFormat, stRec.numPlacement,
                            stRec.numPos, stRec.numWidth, stRec.numIndex, stRec.numStart, stRec.numStep,
                            stRec.numCurrent},
                           stInfo, stRec, lpFixedNameNumber, lpNameNumberUsed, lpNameNumber);
        }

        if (!stInfo.isDir) {
            // Kind 9 and 10 have no meaning for an extension.
            if ((stRec.ruleFlags & 4) && stRec.extRuleKind != 9) {
                applyTextRule(szExt,
                              {stRec.extRuleKind, stRec.extPosMode, stRec.extPosIndex, stRec.extCount,
                               stRec.extInsertText, stRec.extFindText, stRec.extNewText},
                              QString());
            }
            if (stRec.extOptions & 4)
                swapParts(szExt, stRec.extSeparator);
            if ((stRec.extOptions & 2) && (stRec.extChineseMode & 4))
                szExt = convertToPinyin(szExt, false);
            if (stRec.ruleFlags & 8) {
                applyNumbering(szExt,
                               {stRec.extNumType, stRec.extNumRandomType, stRec.extNumDateFormat,
                                stRec.extNumPlacement, stRec.extNumPos, stRec.extNumWidth,
                                stRec.extNumIndex, stRec.extNumStart, stRec.extNumStep,
                                stRec.extNumCurrent},
                               stInfo, stRec, lpFixedSuffixNumber, lpSuffixNumberUsed, lpSuffixNumber);
            }
        }

        if (stInfo.isDir) {
            removeTrailingBlanks(szBase);
        } else {
            removeTrailingBlanks(szExt);
            if (szExt.isEmpty())
                removeTrailingBlanks(szBase);
        }
        if ((stInfo.isDir || szExt.isEmpty()) && szBase.isEmpty())
            szBase = szOrigBase;

        applyChineseScript(szBase, stRec.nameOptions, stRec.nameChineseMode);
        if (!stInfo.isDir)
            applyChineseScript(szExt, stRec.extOptions, stRec.extChineseMode);

        if (stRec.nameOptions & 1)
            convertCaseInPlace(szBase, stRec.nameCaseMode);
        if (!stInfo.isDir && (stRec.extOptions & 1))
            convertCaseInPlace(szExt, stRec.extCaseMode);
    }

    if (lpNewBaseName)
        *lpNewBaseName = szBase;
    if (lpNewSuffix)
        *lpNewSuffix = szExt;
    if (szExt.isEmpty())
        return szBase;
    return szBase + QLatin1Char('.') + szExt;
}
