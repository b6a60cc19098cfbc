#pragma once

#include "FileInfo.h"

#include <QString>

struct CreateOperParam;

// What the creation table's preview builds its rows from.

// The folder the created items go into, as the table shows it: the record's
// folder, or its product sub-folder when the automatic sub-folder is on,
// absolute, in native separators and ending in one separator.
QString createFolderText(const CreateOperParam &stRec);

// The entry one creation row stands for before its name is computed: a folder
// or a file of the record's type, named by the record's custom name, with the
// extension of that type.
FileInfo createScratchEntry(const CreateOperParam &stRec);
