#pragma once

#include <QByteArray>
#include <QString>

// Reads and removes a file that another program of this user left in one of
// this user's folders for the program to pick up. strName must be a plain file
// name (no separator, not "." or ".."); the file must be a regular file of
// this user, reached without following a link, of at most nMaxBytes. Anything
// else is refused and left where it is. Returns false when nothing was read.
bool takeOwnedFile(const QString &strFolder, const QString &strName, qint64 nMaxBytes, QByteArray *lpData);
