#pragma once

#include "OperParamStore.h"

#include <QMap>
#include <QString>

// What the records hold before any setting is read or after a reset.

// The extension each create type writes until a template says otherwise.
QMap<EmCreateType, QString> defaultCreateExtensions();
// Where outputs go until the user picks a folder: the desktop, with '/'.
QString defaultOutputFolder();
// The start values of the store: renaming files current, numbering on in the
// file rename record, the desktop as every output folder, exports to Excel,
// and creation of folders named szNewFileName.
void applyStartDefaults(OperParamStore &stStore, const QString &szNewFileName);
