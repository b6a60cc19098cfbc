#pragma once

#include <QString>

// szPath when it is a folder (or leads to one), else its nearest parent that
// is; empty when none is, or for an empty path. Creates nothing: a picker
// that starts here leaves no empty folders behind when it is cancelled.
QString nearestExistingFolder(const QString &szPath);

// The template picker's type filter for a creation type code, empty for folders.
QString createTemplateFilter(int nCreateType);
