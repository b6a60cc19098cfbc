#pragma once

// The three constant pinyin tables. They are plain aggregates of pointers to
// literals, so they are constant-initialised: they exist before main() and no
// thread ever sees them half built. Every lookup takes the first matching row,
// so row order is part of their content.

constexpr int kPinyinSyllableRowCount = 411;
constexpr int kSurnameReadingRowCount = 554;
constexpr int kPolyphoneReadingRowCount = 708;

// One toneless syllable and the units read with it.
struct PinyinSyllableRow
{
    char initial;               // first letter of the syllable
    const char *syllable;       // lower-case ASCII, "v" for u-umlaut
    const char16_t *characters; // UTF-16 units, each at most once
};

// Default reading of a unit that stands in several syllable rows.
struct PolyphoneReadingRow
{
    char16_t character;
    const char *reading;
};

// Reading of a whole surname (one or two units).
struct SurnameReadingRow
{
    const char16_t *surname;
    const char *reading;
};

extern const PinyinSyllableRow PinyinSyllableTable[kPinyinSyllableRowCount];
extern const PolyphoneReadingRow PolyphoneReadingTable[kPolyphoneReadingRowCount];
extern const SurnameReadingRow SurnameReadingTable[kSurnameReadingRowCount];
