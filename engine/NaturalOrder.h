#pragma once

#include <QCollatorSortKey>
#include <QString>

#include <vector>

// The one natural order of names, used by the file tables' header sort and by
// every folder listing: runs of digits compare by value (file2 before file10),
// the rest by the system locale's order (the program's own Chinese order when
// the system has no locale), letter case only as the last difference.

// True when a sorts before b; equal texts give false.
bool naturalLessThan(const QString &a, const QString &b);

// The key of szText in that order: keys compare as their texts do, far quicker
// than collating each pair, so long lists are sorted by keys made once.
QCollatorSortKey naturalSortKey(const QString &szText);

// Positions 0..n-1 of the keys [nFrom, nFrom + n) in natural order; equal keys
// keep their order among themselves.
std::vector<int> naturalOrderOfKeys(const std::vector<QCollatorSortKey> &stKeys, int nFrom, int nCount);
