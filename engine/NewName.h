#pragma once

#include "FileInfo.h"

#include <QString>

struct OperParam;

// New-name computation: one entry and the rules of the current business type give
// the entry's new name, new base name and new extension. Pure string work on the
// record that currentOperParam() returns; nothing is written back.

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
constexpr int kMaxNumberWidth = 260;

// The new name of stInfo; see the fields of OperParam for the rules applied.
// A fixed number, where given, is used instead of the next running number; otherwise
// the number handed out is reported through the used flag and the out number.
QString computeNewName(const FileInfo &stInfo, QString *lpNewBaseName = nullptr,
                       QString *lpNewSuffix = nullptr, const qint64 *lpFixedNameNumber = nullptr,
                       const qint64 *lpFixedSuffixNumber = nullptr, bool *lpNameNumberUsed = nullptr,
                       bool *lpSuffixNumberUsed = nullptr, qint64 *lpNameNumber = nullptr,
                       qint64 *lpSuffixNumber = nullptr);

// The same with the rules of lpRec (null: no rules), for a job that holds its
// own record whatever business type is current by the time it runs.
QString computeNewName(const OperParam *lpRec, const FileInfo &stInfo, QString *lpNewBaseName = nullptr,
                       QString *lpNewSuffix = nullptr, const qint64 *lpFixedNameNumber = nullptr,
                       const qint64 *lpFixedSuffixNumber = nullptr, bool *lpNameNumberUsed = nullptr,
                       bool *lpSuffixNumberUsed = nullptr, qint64 *lpNameNumber = nullptr,
                       qint64 *lpSuffixNumber = nullptr);

// Placement 1: szPlaced before (position 1), after (2) or at nIndex (3, limited to the length;
// a negative index places nothing). Placement 2: szPlaced alone. Otherwise szText unchanged.
QString placeText(const QString &szText, const QString &szPlaced, int nPlacement, int nPosition,
                  int nIndex);

// Number type 1 decimal, 2 letters (nNumber 1 is "a"), padded with zeros to nWidth digits,
// then placed as placeText does.
QString formatSequenceNumber(const QString &szText, qint64 nNumber, int nPlacement, int nType,
                             int nPosition, int nWidth, int nIndex);

// Bijective base 26 with 0 as "a"; a negative value gives a minus sign and the letters of
// -(value + 1), so -1 is "-a".
QString numberToLetters(qint64 nNumber);

// 1 every word's first letter upper, 2 the name's first ASCII letter upper, 3 and 4 the same
// lower, 5 all lower, 6 all upper; anything else unchanged.
QString convertCase(const QString &szText, int nCaseMode);
