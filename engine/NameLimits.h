#pragma once

#include "RuleCodes.h"

#include <QHash>
#include <QString>

// New names checked against what the file system they go to takes, before
// anything is tried: the preview shows the row failing, and the run fails it
// with the same text and touches nothing.

// Bytes of szText in UTF-8, counted without encoding it.
int utf8Length(const QString &szText);

// Which of the system's length limits a new entry would pass.
enum class EmNameLimit { Fits, NameTooLong, PathTooLong };

// Names are measured in bytes against the limit of the file system holding
// the folder (asked once per folder, through IVolumeInfo), paths against the
// system's path limit. A file system that reports more than 255 bytes keeps
// names as UTF-16 (FAT's long names and exFAT report 255 units times the six
// bytes a unit was once allowed in UTF-8: 1,530) and takes at most 255 units,
// a character outside the basic plane counting two, as those drivers count:
// there a name is held to 255 UTF-16 units as well.
// Not shared between threads: each job and each table painter has its own.
class CNameLimits
{
public:
    // A new entry szName in the absolute folder szFolder; its name limit is that of
    // szFileSystemOf when given (the existing folder a tree yet to be made goes into).
    EmNameLimit check(const QString &szFolder, const QString &szName, const QString &szFileSystemOf = QString());
    // A new entry at the absolute path szPath, named by its last part.
    EmNameLimit checkPath(const QString &szPath);

private:
    // What a new name in a folder is measured against.
    struct CFolderFigures
    {
        QString folder;
        QString fileSystemOf;
        int maxNameBytes = 0;
        int pathBytes = 0; // of the folder and the separator after it
        bool known = false;
    };

    int maxNameBytes(const QString &szFolder);
    const CFolderFigures &figures(const QString &szFolder, const QString &szFileSystemOf);

    QHash<QString, int> m_maxNameBytes; // by folder
    CFolderFigures m_last;
};

// Why a new name is refused before anything is tried.
enum class EmNameRefusal { None, EmptyBase, Hidden, NameTooLong, PathTooLong, Invalid };

// Whether the program refuses to give an entry named szOldName (empty: one yet
// to be made) the name szNewName in szFolder, in this order: a name it may not
// give (isSafeNewName), one with nothing before its extension or that would hide
// the entry (FileNames.h), one longer than the file system takes. The one check
// of the preview and of every run that gives a name.
EmNameRefusal newNameRefusal(CNameLimits &stLimits, const QString &szFolder, const QString &szOldName,
                             const QString &szNewName, bool blDir);

// The refusal every new name made from szText meets, whatever entry it goes to and
// wherever: a character no name may hold (Invalid), or more units than a rule takes
// and any file system keeps (NameTooLong). None when only the whole name can tell
// ("aux" may become "aux.txt"); an empty text is None too.
EmNameRefusal textRefusal(const QString &szText);

// The refusal of a limit passed (None when it fits).
EmNameRefusal limitRefusal(EmNameLimit emLimit);

// Whether a rename or move of the entry at szPath onto szTarget needs nothing
// done: the target is its own path (a copy still makes one). Such an entry is
// left as it is, and no name of it is refused.
bool staysInPlace(EmSaveAsType emMode, const QString &szPath, const QString &szTarget);

// Whether szPath is within the system's path limit.
bool pathFits(const QString &szPath);

// A folder copy meets an entry inside whose name is too long for the target.
constexpr int kNameTooLong = -10;

// The code of a failure at szFrom (empty for none) and szTo: the system's "too
// long" (PathTooLong) with both paths within the path limit was a name too long for
// the file system (one that reports a larger limit than it keeps): kNameTooLong.
// Any other code is nCode itself.
int lengthFailure(int nCode, const QString &szFrom, const QString &szTo);
