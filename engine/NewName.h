#pragma once

#include "FileInfo.h"
#include "FileNames.h"
#include "RuleCodes.h"

#include <QString>
#include <optional>

struct OperParam;

// New-name computation: one entry and the rules of a record give the entry's new
// name, new base name and new extension. Pure string work; nothing is written back.

// One date style: the QDateTime format and the example text the window shows for it.
struct DateFormatChoice
{
    const char *format;  // UTF-8
    const char *example; // UTF-8
};
constexpr int kDateFormatCount = 7;
extern const DateFormatChoice DateFormatChoices[kDateFormatCount];

// Zero padding and random texts are limited to this many units: a longer name
// fails the file-name check anyway, and a width of up to 999999999 would otherwise
// cost gigabytes per row.
constexpr int kMaxNumberWidth = kMaxPathUnits;

// What computeNewName gives for one entry.
struct NewNameResult
{
    QString name;     // the new name: base name, then "." and the extension when there is one
    QString baseName; // the new base name (a folder's whole name)
    QString suffix;   // the new extension, empty for a folder
    // Running numbers handed out (never for a fixed number, a random or a date number).
    bool nameNumberUsed = false;
    bool suffixNumberUsed = false;
    qint64 nameNumber = 0;
    qint64 suffixNumber = 0;
};

// What a caller may already know of an entry.
struct NewNameHints
{
    // Used instead of the next running number: recomputing a name keeps the sequence where it is.
    std::optional<qint64> fixedNameNumber;
    std::optional<qint64> fixedSuffixNumber;
    // A pinyin conversion the caller has made already: pinyin is
    // convertToPinyin(pinyinOf), used when the base name's pinyin rule meets that text.
    QString pinyinOf;
    QString pinyin;
};

// The new name of stInfo under the rules of the current business type; see the
// fields of OperParam for the rules applied. Nothing is written back: a caller
// that takes a running number stores it as the record's numCurrent.
NewNameResult computeNewName(const FileInfo &stInfo, const NewNameHints &stHints = {});

// The same with the rules of lpRec (null: no rules), for a job that holds its
// own record whatever business type is current by the time it runs.
NewNameResult computeNewName(const OperParam *lpRec, const FileInfo &stInfo, const NewNameHints &stHints = {});

// Gives stEntry its new name from stRec's rules; the running numbers it used go
// to the entry and become the record's counters, unless stHints fixed them.
void applyNewName(OperParam &stRec, FileInfo &stEntry, const NewNameHints &stHints = {});

// Placement Add: szPlaced before, after or at nIndex (limited to the length; a negative
// index places nothing). Placement Replace: szPlaced alone. Otherwise szText unchanged.
QString placeText(const QString &szText, const QString &szPlaced, EmNumPlacement emPlacement, EmNumPos emPosition,
                  int nIndex);

// Decimal, or letters (nNumber 1 is "a"), padded with zeros to nWidth digits, then placed
// as placeText does.
QString formatSequenceNumber(const QString &szText, qint64 nNumber, EmNumPlacement emPlacement, EmNumType emType,
                             EmNumPos emPosition, int nWidth, int nIndex);

// Bijective base 26 with 0 as "a"; a negative value gives a minus sign and the letters of
// -(value + 1), so -1 is "-a".
QString numberToLetters(qint64 nNumber);

// Words' or the name's first letter upper or lower (the name's only when it is an ASCII
// letter), or the whole text lower or upper.
QString convertCase(const QString &szText, EmCaseMode emCaseMode);
