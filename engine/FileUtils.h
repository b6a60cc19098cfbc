#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QList>
#include <QPixmap>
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

// Whether the workers may give an entry the name szName: valid with the reserved-name and
// length checks, and not made of dots alone ("." and ".." name a folder, not an entry), so
// that a name can never lead out of its folder.
bool isPlainFileName(const QString &szName);

// Entries of a folder, hidden ones included, unsorted; a folder's own entries come before
// those of its sub-folders. Empty when szPath is no folder or both blFiles and blFolders are
// asked for. Links to folders are never followed, special files (pipes, sockets, devices)
// and dangling links are left out.
QList<QFileInfo> listDirEntries(const QString &szPath, bool blFiles, bool blFolders,
                                bool blRecursive);

// Sets the given times of a file or folder (null ones stay as they are); each time is
// taken by its fields as local time, milliseconds dropped. 0 or the Windows error code;
// a creation time other than the present one fails (50) where it cannot be written.
int setFileTimes(const QString &szPath, const QDateTime &dtCreation, const QDateTime &dtLastWrite,
                 const QDateTime &dtLastAccess);

// Deletes a file; when that is denied because the owner may not write it, grants the
// owner write and tries once more. 0 or the Windows error code.
int deleteFileForce(const QString &szPath);

// A local TCP port free at the moment of the call, 0 when none can be had.
quint16 findFreeTcpPort();

// Icons for the file table (GUI thread). A file's icon follows its extension ("txt" and
// "a.txt" both work) and falls back to the plain document icon, so it is never null.
QPixmap fileTypeIcon(const QString &szName);
QPixmap folderIcon();
// The program's own stand-in icons by id (1 document, 4 folder), null for others.
QPixmap shell32Icon(int nId);

// The file and folder pickers need widgets and live in platform/FilePickers.h.
