#pragma once

#include "FileInfo.h"

#include <QString>
#include <QStringList>

class CFileTable;
class CQFileRowStore;
struct CreateOperParam;

// What the creation table's preview builds its rows from.

// The folder the created items go into, as the table shows it: the record's
// folder, or the product sub-folder in it the run would use now when the
// automatic sub-folder is on, absolute, in native separators and ending in one
// separator.
QString createFolderText(const CreateOperParam &stRec);

// The entry one creation row stands for before its name is computed: a folder
// or a file of the record's type, named by the record's custom name, with the
// extension of that type.
FileInfo createScratchEntry(const CreateOperParam &stRec);

// The creation rows as the next run will take them, in model order (the run's
// order): a row whose target an earlier row, or an entry already in the
// creation folder, takes shows the numbered name the run will make it under
// where the run numbers clashes, else the run's failure in its status cell's
// NextRunRole, foreseen by the rename preview's own forecast (CClashForecast).
// The folder is listed once. Each row's NewBaseNameRole keeps the rules' base
// name, from which the run numbers a target that is taken on the disk.
void showCreateNextRun(const CFileTable &stTable);

// What each creation row makes, in model order: its path, a folder's with a
// trailing '/', so that a row given another name, folder or type tells apart.
QStringList createTargets(const CQFileRowStore &stModel);

// An earlier run's outcome stands beside the target it was for: each row whose
// target is no longer its entry of stWas (createTargets before a change; every
// row past its end) reads as pending.
void pendMovedCreateRows(CQFileRowStore &stModel, const QStringList &stWas);
