#pragma once

#include "EntryId.h"

#include <QString>

// The automatic sub-folders this program made, each with the identity it had
// when made. A run that finds one still there (the same folder) may leave it to
// its undo to remove once empty, as the run that made it would: which of the
// two runs is undone first must not decide whether an empty folder stays.
namespace MadeFolders {

void note(const QString &szPath, const CEntryId &stId);
// Whether the program made the folder at szPath that has the identity stId now.
bool isMade(const QString &szPath, const CEntryId &stId);

} // namespace MadeFolders
