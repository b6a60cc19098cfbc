#pragma once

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
// the folder (asked once per folder), paths against the system's path limit.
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
    int maxNameBytes(const QString &szFolder);

    QHash<QString, int> m_maxNameBytes; // by folder
};

// Why a new name is refused before anything is tried.
enum class EmNameRefusal { None, EmptyBase, Hidden, NameTooLong, PathTooLong };

// Whether the program refuses to give an entry named szOldName (empty: one yet
// to be made) the name szNewName in szFolder: a name with nothing before its
// extension or that would hide the entry (FileNames.h), or one longer than the
// file system takes.
EmNameRefusal newNameRefusal(CNameLimits &stLimits, const QString &szFolder, const QString &szOldName,
                             const QString &szNewName, bool blDir);

// The refusal of a limit passed (None when it fits).
EmNameRefusal limitRefusal(EmNameLimit emLimit);

// A folder copy meets an entry inside whose name is too long for the target.
constexpr int kNameTooLong = -10;
