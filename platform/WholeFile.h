#pragma once

#include <QByteArray>
#include <QString>

// Writes szData as the whole content of the file at szPath through the installed
// file system, never through a link at the path: into a new file or the regular
// file there. 0 or the failure code.
int saveWholeFile(const QString &szPath, const QByteArray &szData);

// Replaces the file at szPath by one holding szData at once: a reader finds the old
// content or the new, never a part. The new file is written beside it under a name
// of its own through the installed file system, then renamed over szPath (a link
// there is replaced, its target left alone). 0 or the failure code; after a failure
// szPath is as it was and nothing is left beside it.
int replaceWholeFile(const QString &szPath, const QByteArray &szData);
