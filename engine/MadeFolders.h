#pragma once

#include "CHeldFolder.h"
#include "EntryId.h"

#include <QString>
#include <QVector>

// A folder this program made for its output: where, the identity it had when
// made, and a hold on it (IFileSystem::makeHeldDir) for as long as anyone may
// still remove it again.
struct CMadeFolder
{
    QString path;
    CEntryId id;
    CHeldFolder held;
};
using CMadeFolders = QVector<CMadeFolder>;

// The folders this program made for its output. A run that finds one still there
// (the same folder) may leave it to its undo to remove once empty, as the run that
// made it would: which of the two runs is undone first must not decide whether an
// empty folder stays. A folder is the one made only while it is held and the path
// leads to it, or, not held, where its creation time tells a folder made again on
// the freed inode (it is held only where no such time does); else it is left, as
// one whose identity is not proven.
namespace MadeFolders {

// At most this many made folders are held at once (each costs a descriptor).
constexpr int kMaxHeld = 64;

// Makes szPath a folder: each missing level on its own, exclusively, from the
// nearest one there down, noting and holding each made here; a level someone else
// makes meanwhile is theirs. lpMade, when given, gets the folders made here,
// innermost first, as removeWhileEmpty takes them: the only holds kept on them.
// 0 when szPath is a folder afterwards, else the failure code.
int makePath(const QString &szPath, CMadeFolders *lpMade = nullptr);

// szFolder and each folder above it, while each is a folder the program made and
// still that folder, innermost first, with their holds: what an undo record keeps
// to remove them again. Empty when szFolder itself is not one.
CMadeFolders madeFrom(const QString &szFolder);

// Removes the folders of stMade, innermost first, each only while it is still
// the folder made and empty, stopping at the first that stays: removing never
// takes anything with it, so a folder holding anything, the user's or another
// run's, stays and so do those above it.
void removeWhileEmpty(const CMadeFolders &stMade);

} // namespace MadeFolders
