#pragma once

#include "RuleCodes.h"

#include <QString>
#include <QVariant>
#include <optional>

// How the settings file's values read back, and the files that lie beside it.

// A switch as stored: an empty text, "0" and "false" are off, anything else on.
bool storedSwitch(const QVariant &stValue);
// A whole number as stored, none when the value is not one.
std::optional<int> storedInt(const QVariant &stValue);

// The extension a template of emCreateType may carry: Word "doc"/"docx", Excel
// "xls"/"xlsx", PowerPoint "ppt"/"pptx", PDF "pdf", text "txt", Other any;
// compared case-sensitively. Folders take no template.
bool templateSuffixFits(EmCreateType emCreateType, const QString &szSuffix);
// The suffix of a saved template that can be restored for emCreateType: the
// path names an existing regular file whose suffix fits; none otherwise.
std::optional<QString> restorableTemplateSuffix(const QString &szPath, EmCreateType emCreateType);
// Whether szPath names an existing regular file (links followed).
bool isExistingFile(const QString &szPath);

// The marker "hide_context_menu" beside the settings file exists exactly while
// the context-menu entry is switched off; this brings it in line, only where the
// folder is (or can be made) this user's alone.
QString contextMenuMarkerPath(const QString &szSettingsFile);
void syncContextMenuMarker(const QString &szSettingsFile, bool blContextMenuItem);
// The marker and the file managers' entries (FileManagerEntries.h), which start
// the right-menu starter beside the program, follow the switch together.
void applyContextMenuSwitch(const QString &szSettingsFile, bool blContextMenuItem);
