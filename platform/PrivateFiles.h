#pragma once

#include <QString>

// Folders and files of this user that others must not read: folders 0700,
// files 0600.

// Makes strPath (and any missing parent) a folder only this user may enter;
// an existing folder of this user open to others is closed. False when the
// path is a link, not a folder, or another user's.
bool makePrivateFolder(const QString &strPath);

// Makes strPath a file only this user may read and write: created empty when
// missing, an existing regular file of this user closed to others, its
// content left alone. No link is followed. False for anything else.
bool makePrivateFile(const QString &strPath);

// Appends data to strPath, a file only this user may read and write: created
// 0600 when missing; no link is followed, and anything but this user's regular
// file is refused. False when nothing or not all of it was written.
bool appendToPrivateFile(const QString &strPath, const QByteArray &data);
