#pragma once

#include <QFileInfo>
#include <QList>
#include <QString>

// Free helpers shared by the engine, the workers and the main window.
// Failures come back as values (a Windows error code, an empty list); nothing throws.

// Every line break ("\n" or "\r\n") becomes one blank.
QString replaceLineBreaks(const QString &szText);

// Uniform in nLowest <= v < nHighest; nLowest when the range is empty. Thread-safe.
int randomBounded(int nLowest, int nHighest);
int randomBounded(int nHighest);

// nLength random letters (each class, upper, lower and digits when allowed, equally likely).
QString randomString(int nLength, bool blDigits);

// Whether szName may be used as a file name: no control character, none of / \ < > : " | ? *,
// optionally not a reserved device name, no trailing blank, at most 260 UTF-16 units.
bool isValidFileName(const QString &szName, bool blCheckReserved, bool blCheckTrailingBlank,
                     bool blCheckLength);

// Entries of a folder, hidden ones included, unsorted; a folder's own entries come before
// those of its sub-folders. Empty when szPath is no folder or both blFiles and blFolders are
// asked for. Links to folders are never followed, special files (pipes, sockets, devices)
// and dangling links are left out.
QList<QFileInfo> listDirEntries(const QString &szPath, bool blFiles, bool blFolders,
                                bool blRecursive);
