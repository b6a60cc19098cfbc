#pragma once

#include <QString>
#include <QStringList>

// Folders and files of this user that others must not read: folders 0700,
// files 0600.

// Makes strPath (and any missing parent) a folder only this user may enter;
// an existing folder of this user open to others is closed. False when the
// path is a link, not a folder, or another user's.
bool makePrivateFolder(const QString &strPath);

// Closes the folder strPath to others when it is a folder of this user (a link
// not followed), through the folder opened itself: the look and the change of
// mode are of one entry. False for anything else, or where the mode stays open.
bool closeOwnFolder(const QString &strPath);

// Makes strPath a file only this user may read and write: created empty when
// missing, an existing regular file of this user closed to others, its
// content left alone. No link is followed. False for anything else, a file
// with a second name (a hard link) included.
bool makePrivateFile(const QString &strPath);

// Appends data to strPath, a file only this user may read and write: created
// 0600 when missing; no link is followed, and anything but this user's regular
// file with no other name that neither group nor others may read or write is
// refused (one they could read once may still be open to them: closing it
// would not keep later entries from them). False when nothing or not all of it
// was written.
bool appendToPrivateFile(const QString &strPath, const QByteArray &data);
// Appends data to strPath, a file of the data folder, once keepOnlyOwnAppendFile
// has set aside anything there that is not the user's own; false when nothing
// was written.
bool appendToOwnFile(const QString &strPath, const QByteArray &data);
// keepOnlyOwnFile for a file the program adds to: a file group or others may
// read is set aside too, and a new one begun, since a descriptor they opened
// while they could would read every later entry. Where it went is kept for
// takeSetAsideAppendFiles.
bool keepOnlyOwnAppendFile(const QString &strPath);
// Where keepOnlyOwnAppendFile has set files aside since the last call, once.
QStringList takeSetAsideAppendFiles();

// Whether strPath, a file in a folder of this user alone, may be read or
// added to: true when it is this user's regular file with no other name that
// neither group nor others may write (looked at through a descriptor, no link
// followed), or when nothing is there. Anything else there (another user's
// file, a link, a pipe, a folder, a hard link, a file others could change) was
// not made by this program for this user: it is renamed aside to
// "<name>.set-aside-<time>", never read, with a warning, and the name is free
// again (true). The folder, when it is this user's, is closed to others first:
// only for files of the data folder.
// False, with a warning, when the folder is not this user's (another user's, a
// link) or what is there cannot be set aside. lpSetAside, when given, tells
// whether something was set aside.
bool keepOnlyOwnFile(const QString &strPath, bool *lpSetAside = nullptr);

// Makes strPath a folder only this user may enter (makePrivateFolder); when
// its folder already is this user's alone, anything else in its place
// (another user's folder, a link, a file) is first set aside as
// keepOnlyOwnFile does. False when it cannot be had.
bool keepOnlyOwnFolder(const QString &strPath);

// Makes strPath a folder only this user may enter, for what the program can
// make again (the web pages' cache, cookies and storage), in a folder of this
// user's that nobody else may write. Where it is not this user's own, or
// anything at any depth inside it is not (a link, another user's entry, a
// folder others may write, read or enter, a file others may write or read
// that this process would not have made so, a file with a second name),
// nothing in it is trusted: inside a folder of this user's alone it is set
// aside whole as keepOnlyOwnFile does, with a warning, and made anew, empty;
// elsewhere it is not used. lpSetAsideAs, when given, receives where it went
// (empty when nothing was set aside); lpStuck, when given, whether it had to
// be set aside and could not be (every name for it taken). False when it
// cannot be had.
bool keepOnlyOwnFolderTree(const QString &strPath, QString *lpSetAsideAs = nullptr, bool *lpStuck = nullptr);
