#pragma once

#include <QString>
#include <QStringList>

// Conversions of Chinese text for the rename rules: to toneless pinyin from the
// constant tables, and between simplified and traditional characters.
// Every length and position counts UTF-16 units. All functions are thread-safe
// and keep no state between calls.

// Whether the unit lies in the range the pinyin tables cover (U+311A..U+FA29).
bool isChineseChar(char16_t nUnit);

// Pinyin of a one-unit text; a longer text, or a unit the tables do not hold, comes back unchanged.
QString charToPinyin(const QString &szChar);

// Pinyin of every unit of the text, joined with nothing between; in surname mode a text that
// is exactly a surname of the surname table gets that surname's reading instead.
QString textToPinyin(const QString &szText, bool blSurnameMode);

// Every syllable row holding the unit, in row order (initials and syllables); the text itself
// when none does. -1, lists untouched, for a text of more than one unit.
int readingsOfChar(const QString &szChar, QStringList &stInitials, QStringList &stSyllables);

// Every combination of the units' readings, separated by single blanks (first unit turning
// fastest), at most kMaxPinyinCombinations of them. -1 for an empty text.
constexpr int kMaxPinyinCombinations = 1024;
int allPinyinReadings(const QString &szText, QString &szInitials, QString &szSyllables);

// Splits a Chinese personal name into surname and given name.
void splitChineseName(const QString &szName, QString &szSurname, QString &szGivenName);

// By phrase where the phrase keeps its length, otherwise one unit for one unit
// (CPhraseScriptConverter): the result is always exactly as long as the input.
QString toTraditionalChinese(const QString &szText);
QString toSimplifiedChinese(const QString &szText);

QString convertToTraditional(const QString &szText);
QString convertToSimplified(const QString &szText);
QString convertToPinyin(const QString &szText, bool blSurnameMode);
