#pragma once

#include <QString>

struct FileInfo;
struct OperParam;

// The longest listed names, which the position spin boxes are bounded by.

// The part of an entry's name that is measured: a folder's whole name, a
// file's complete base name.
const QString &measuredName(const FileInfo &stInfo);

// Raises the record's longest name and longest pinyin (with their paths) to
// this entry's when it is longer; szPinyin is the pinyin of measuredName.
// The caller holds the record's mutex.
void noteNameLengths(OperParam &stRec, const FileInfo &stInfo, const QString &szPinyin);
