#pragma once

#include "NewName.h"

#include <QHash>
#include <QString>

class CQFileRowStore;
class QSortFilterProxyModel;
struct FileInfo;
struct OperParam;
struct UndoResult;

// The rows of a file table brought up to date after a run or an undo, on the GUI
// thread once the worker has finished. Each walks the rows in view order; the
// caller holds nothing locked.
namespace RunRows {

// Rename tables after a run: bookkeeping of unmatched and longest names started
// anew, each listed row's remembered undo path cleared and its new name
// renumbered from the first number; a row the run reached keeps showing the
// name the run gave it.
void refreshAfterRename(const QSortFilterProxyModel &stProxy, OperParam &stRec);
// The same for view rows nFrom to nTo - 1 only, so that a long table can be done
// in slices; the bookkeeping starts anew with row 0.
void refreshAfterRename(const QSortFilterProxyModel &stProxy, OperParam &stRec, int nFrom, int nTo);

// The status of model row nRow after an undo, in its cell of nStatusColumn: the
// undo's result under szPath, or under the path remembered in its cell of
// nNameColumn when the entry had gone missing, else pending. lpResults is the
// top result table (null for none).
void applyUndoStatus(CQFileRowStore &stModel, int nRow, int nNameColumn, int nStatusColumn, const QString &szPath,
                     const QHash<QString, UndoResult> *lpResults);

// Rename tables after an undo: every listed row rebuilt from its restored entry
// (names, folder, renumbered new name, status) and the record's entries keyed
// anew by path through stScratch, which is left empty. Entries without a row drop out.
void rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch);
// The same for view rows nFrom to nTo - 1 only, so that a long table can be done
// in slices, stScratch gathering the entries from row 0 on. True once the last
// row is done: the record then holds the new entries and stScratch the old ones,
// for the caller to free.
bool rebuildAfterRenameUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec,
                            QHash<QString, FileInfo> &stScratch, int nFrom, int nTo);

// Time tables after an undo: each row's shown times from its restored entry and its status.
void rebuildAfterTimeUndo(const QSortFilterProxyModel &stProxy, OperParam &stRec);

} // namespace RunRows
