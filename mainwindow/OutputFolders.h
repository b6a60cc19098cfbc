#pragma once

#include <QString>

// szPath when it is a folder (or leads to one), else its nearest parent that
// is; empty when none is, or for an empty path. Creates nothing: a picker
// that starts here leaves no empty folders behind when it is cancelled.
QString nearestExistingFolder(const QString &szPath);

// Makes the output folder shown as szShown (a chosen folder, followed by the
// product sub-folder where blSubFolder) for its open button, by the rules of a
// run (MadeFolders): each missing level made through the one checked above it,
// the sub-folder only a folder of this user's (no link), else a numbered other
// of it. The folder to open: the one made or taken, szShown where none could be.
QString makeShownFolder(const QString &szShown, bool blSubFolder);

// The template picker's type filter for a creation type code, empty for folders.
QString createTemplateFilter(int nCreateType);
