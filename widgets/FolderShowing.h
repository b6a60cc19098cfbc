#pragma once

#include "IFileRevealer.h"

#include <QString>

// Asks the file manager to show a file or folder with the application's busy
// cursor up until the revealer has done trying: a file manager that must start
// first, or none that answers, takes seconds with nothing to see meanwhile. The
// cursor blocks nothing; the window keeps answering.
namespace FolderShowing {

// As IFileRevealer::revealFile and openFolder on the installed revealer.
bool revealFile(const QString &szPath, const IFileRevealer::NotShown &fnNotShown);
bool openFolder(const QString &szFolder, const IFileRevealer::NotShown &fnNotShown);

} // namespace FolderShowing
