#pragma once

#include "CHeldFolder.h"
#include "EntryId.h"

#include <QByteArray>
#include <QString>
#include <QVector>

// A folder this program made for its output: where, the identity it had when
// made, the mark of its run it carries (empty where the file system keeps none,
// IFileSystem::markHeldDir) and, only while the run that made it lasts, a hold on
// it (IFileSystem::makeHeldDirIn). Undo records keep it without the hold: a held
// folder keeps its disk from being unmounted.
struct CMadeFolder
{
    QString path;
    CEntryId id;
    QByteArray mark;
    CHeldFolder held;
};
using CMadeFolders = QVector<CMadeFolder>;

// The folders this program made for its output. A run that finds one still there
// (the same folder) may leave it to its undo to remove once empty, as the run that
// made it would: which of the two runs is undone first must not decide whether an
// empty folder stays. A folder is the one made while its run holds it and the path
// leads to it; later, where the folder at the path has the identity it had and
// carries its mark, or, where none could be set, a creation time that tells a
// folder made again on the freed inode. Else it is left, as one whose identity is
// not proven.
namespace MadeFolders {

// Makes szPath a folder the one way folders are made (FolderPath::make: each
// missing level on its own, exclusively, through a hold on the one above it; a
// level someone else makes meanwhile used only while it is a folder of this
// user's, else 183 with that level in lpRefused, when given), szPath itself,
// when there, taken as the path leads to it (the folder a user chose), and
// notes, holds and marks each level made here. lpMade, when given, gets the folders made
// here, innermost first, as removeWhileEmpty takes them: the only holds kept on
// them, gone with lpMade. lpHeld, when given, gets a hold on szPath, the folder a
// run then acts in by name. 0 when szPath is a folder afterwards, else the failure code.
int makePath(const QString &szPath, CMadeFolders *lpMade = nullptr, QString *lpRefused = nullptr,
             CHeldFolder *lpHeld = nullptr);

// Makes szParent (as makePath does) and in it a folder szName of this user's
// own: the one there when it is a folder of this user's (not a link), else a new
// one, or, while the name is taken by anything else (another user's folder, a
// link, a file), the next free of szName(1), szName(2) ...: in a folder others
// may write, whatever they put under the name never receives this user's files.
// szFolder gets the folder to use, made or judged through a hold on szParent,
// and lpHeld, when given, a hold on it. lpMade and lpRefused as makePath gives
// them (lpRefused also szParent/szName when no name was free).
int makeOwnSubFolder(const QString &szParent, const QString &szName, QString &szFolder,
                     CMadeFolders *lpMade = nullptr, QString *lpRefused = nullptr, CHeldFolder *lpHeld = nullptr);

// The folder makeOwnSubFolder would use now, looked at and nothing made: the
// first of szName, szName(1) ... in szParent that is missing or a folder of
// this user's own, for the rows to show before the run where the files will go.
QString foreseeOwnSubFolder(const QString &szParent, const QString &szName);

// szFolder and each folder above it, while each is a folder the program made and
// still that folder, innermost first, without holds: what an undo record keeps to
// remove them again. Empty when szFolder itself is not one.
CMadeFolders madeFrom(const QString &szFolder);

// What of the folders removeWhileEmpty kept the user is told of.
enum class EmKeptFolder {
    None,     // none, or only folders holding something
    Unproven, // an empty folder nothing could prove the one made or another (no hold, no mark, no fine creation time)
    Aside,    // one filled by someone else while set aside, its name taken meanwhile: it stays under its aside
              // name ("name~velmo-made-…", WinError::FolderKeptAside)
};

// Removes the folders of stMade, innermost first, each only while it is still
// the folder made and empty, stopping at the first that stays: removing never
// takes anything with it, so a folder holding anything, the user's or another
// run's, stays and so do those above it. Which one it stopped at, where the
// user is told it was kept.
EmKeptFolder removeWhileEmpty(const CMadeFolders &stMade);

} // namespace MadeFolders
