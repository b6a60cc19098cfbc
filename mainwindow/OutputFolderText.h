#pragma once

#include <QString>

class QLabel;

// An output folder as the window uses and shows it: the record keeps the folder
// the user chose; runs write into its product sub-folder while the automatic
// sub-folder is on.
namespace OutputFolderText {

// szFolder, or, when the automatic sub-folder is on, the product sub-folder in it
// a run would use now (CJobSettings::foreseenOutputFolder: a numbered one where
// the name is someone else's). An empty folder stays empty: no sub-folder is
// ever put at the file system's root for a folder nobody chose.
QString runFolder(const QString &szFolder);

// szRunFolder as shown: absolute and clean, in native separators.
QString shownText(const QString &szRunFolder);

// The label carries the whole text as tool tip and shows it cut in the middle to
// its width less 8 pixels, and less its style sheet's padding where that is more.
void showIn(QLabel *lpLabel, const QString &szText);

// Keeps lpLabel's text cut to its width whenever that changes (a bar that
// gives the field room or takes it away), from the whole text in its tool tip.
void followWidth(QLabel *lpLabel);

} // namespace OutputFolderText
