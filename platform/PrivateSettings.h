#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class QSettings;

// Saves the INI settings file strPath, kept in a folder only this user may
// enter: the keys it holds now, changed by fnWrite, are made into the file's
// text by QSettings itself in a folder of its own under the private "temp"
// beside strPath (removed again), written into a new private file beside it and
// renamed over strPath (replaceWholeFile, through the installed file system).
// A link at strPath is replaced by the file and its target left as it was;
// nothing is ever written through a link. False, with a warning logged that
// names the system's reason and strPath as it was, when the folder cannot be
// made private or a step fails.
bool savePrivateSettings(const QString &strPath, const std::function<void(QVariantMap &)> &fnWrite);

// Removes the scratch folders that saves of the settings file strPath killed
// halfway left in its private "temp" (removeOwnLeftovers: this user's, unchanged
// for a minute, holding only files). How many went.
int removePrivateSettingsLeftovers(const QString &strPath);

// Hands fnRead the settings of the INI file strPath when keepOnlyOwnFile
// admits it (this user's own file in a folder of this user alone; anything
// else there is set aside), and settings that hold nothing otherwise, so that
// the defaults apply. False when the file could not be read as the user's own.
bool readPrivateSettings(const QString &strPath, const std::function<void(QSettings &)> &fnRead);
