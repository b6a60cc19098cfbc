#pragma once

#include <QString>

// The folders the program made for its context-menu entries, remembered with
// their identities in a record of its own, so that once its entries are gone it
// removes exactly those it made that are empty again: never a folder it did not
// make (a file manager's, the user's), nor one holding anything.

// Makes szFolder, a folder under szData, with the folders it lacks below szData;
// each one it made is remembered in szRecord (nothing is, where szRecord is
// empty or cannot be written). Whether szFolder is a folder now.
bool makeEntryFolder(const QString &szData, const QString &szFolder, const QString &szRecord);

// Removes the folders remembered in szRecord that are empty now, the deepest
// first. Those gone, or standing there as another folder, are forgotten; those
// holding something are kept in mind for a later try.
void removeEmptyEntryFolders(const QString &szRecord);
