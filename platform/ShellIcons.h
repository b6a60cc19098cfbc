#pragma once

#include <QPixmap>
#include <QString>

// Icons of the desktop shell, large (32 pixels), for the file table. Call from the GUI thread.

// The icon of a file of that name, judged by its extension alone (the disk is not
// touched); null when the desktop has none.
QPixmap shellFileIcon(const QString &szName);
// The icon of a folder; null when the desktop has none.
QPixmap shellFolderIcon();
// Icons drawn by the program itself for when the desktop has none: 1 a plain
// document, 4 a folder; null for any other id.
QPixmap builtinShellIcon(int nId);
