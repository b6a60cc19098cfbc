#pragma once

#include "EntryId.h"

#include <QString>
#include <QStringList>

// The folders this program made for its output, each with the identity it had
// when made. A run that finds one still there (the same folder) may leave it to
// its undo to remove once empty, as the run that made it would: which of the
// two runs is undone first must not decide whether an empty folder stays.
namespace MadeFolders {

void note(const QString &szPath, const CEntryId &stId);
// Whether the program made the folder at szPath that has the identity stId now.
bool isMade(const QString &szPath, const CEntryId &stId);

// Makes szPath a folder: each missing level on its own, exclusively, from the
// nearest one there down, and notes each made here; a level someone else makes
// meanwhile is theirs. lpMade, when given, gets the folders made here, outermost
// first. 0 when szPath is a folder afterwards, else the failure code.
int makePath(const QString &szPath, QStringList *lpMade = nullptr);

// Removes szFolder, then its parent, and so on up, each only while it is a folder
// the program made (the same one), and empty: removing never takes anything with
// it, so a folder holding anything, the user's or another run's, stays and so do
// those above it.
void removeWhileEmpty(const QString &szFolder);

} // namespace MadeFolders
