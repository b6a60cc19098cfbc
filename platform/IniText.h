#pragma once

#include <QByteArray>
#include <QVariantMap>

// The whole text of an INI settings file holding stKeys, made in memory so
// that it can be written like any other whole file: a QSettings in IniFormat
// reading it finds every key with the value it would have found had it
// written the keys itself (texts in any script, lists, numbers, byte arrays
// and other values Qt can stream). Keys with a "/" go into the section named
// by their first part, the others into [General], as QSettings places them.
QByteArray iniText(const QVariantMap &stKeys);
