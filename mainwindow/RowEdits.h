#pragma once

#include <QString>

struct FileInfo;

// What an in-cell name edit does to an entry.

// Applies the text of the name editor to the entry's new name: a folder or a
// file without extension takes the text without its trailing blanks as its
// whole new name; a file with an extension takes it as its new base name
// beside the new extension. A text that is empty (after trimming) changes
// nothing, so a file never becomes ".ext". True when the entry took the text.
bool applyEditedName(FileInfo &stInfo, const QString &szText);
