#pragma once

#include <QPixmap>
#include <QString>

// Icons for the file table (GUI thread). A file's icon follows its extension ("txt" and
// "a.txt" both work) and falls back to the plain document icon, so it is never null.
QPixmap fileTypeIcon(const QString &szName);
QPixmap folderIcon();
// The program's own stand-in icons by id (1 document, 4 folder), null for others.
QPixmap shell32Icon(int nId);
