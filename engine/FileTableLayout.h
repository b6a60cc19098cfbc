#pragma once

#include "RuleCodes.h"

#include <QStringList>
#include <Qt>

// The layout of the file tables, written once: the columns of each business
// type, the roles their cells hold and the statuses of a row. The jobs, the
// window's headers and the tests all read it from here.
namespace FileTableLayout {

// Roles of column 0 (every business type).
enum EntryRole : int {
    PathRole = Qt::UserRole,           // full path, the key into OperParam::files
    FolderRole = Qt::UserRole + 1,     // the entry is (creation: makes) a folder
    NameNumberRole = Qt::UserRole + 2, // creation: running number of the base name
    SuffixNumberRole = Qt::UserRole + 3, // creation: running number of the extension
    NewBaseNameRole = Qt::UserRole + 4,  // creation: new base name without extension
    // Rename and time tables: where undo looks the entry up after its undo failed or
    // found it missing; cleared when a rename run finishes.
    UndoPathRole = Qt::UserRole + 2,
};

// The user roles a cell may carry: the ones above plus a reserved few, all of
// which a row takes along when it is moved.
constexpr int FirstUserRole = Qt::UserRole;
constexpr int LastUserRole = Qt::UserRole + 9;

// Roles of the status cell.
enum StatusRole : int {
    StatusRole = Qt::UserRole,    // an EmRowStatus
    RunIdRole = Qt::UserRole + 1, // run id (unsigned) of the run that set it
    // What the preview foresees the next run meeting at the row's target besides
    // its name (a clash: the run's text), empty for nothing.
    NextRunRole = Qt::UserRole + 2,
};

// Roles of the two time cells of the time tables.
enum TimeRole : int {
    ShownTimeRole = Qt::UserRole,     // the time shown (QDateTime)
    TypedTimeRole = Qt::UserRole + 1, // a time the user typed into the cell
    EditStampRole = Qt::UserRole + 2, // the record's edit stamp at that edit
};

// Roles of the operation cell (the last column).
enum OperationRole : int {
    HoveredControlRole = Qt::UserRole, // control under the mouse: 0 none, 1 delete, 2 drag handle, 3 open folder
};

// Status of a row; a status cell whose run id is not the record's reads as pending.
// StatusMissing is written by undo for an entry it no longer found; StatusUnchanged
// by a run for an entry it left as it was (its new name is its name), with the
// cell's own text saying so.
enum EmRowStatus : int {
    StatusPending = 1,
    StatusSuccess = 2,
    StatusFailure = 3,
    StatusMissing = 4,
    StatusUnchanged = 5,
};

// Columns of the rename tables (business types 1 and 2).
namespace Rename {
enum Column : int { OldName, NewName, Location, Status, Operation, ColumnCount };
}
// Columns of the time tables (3 and 4).
namespace Time {
enum Column : int { Name, Created, Modified, Status, Operation, ColumnCount };
}
// Columns of the extraction tables (5 and 6).
namespace Extract {
enum Column : int { Name, Location, Created, Modified, Status, Operation, ColumnCount };
}
// Columns of the creation table (7).
namespace Create {
enum Column : int { Name, Path, Status, Operation, ColumnCount };
}

// Column of the status cell of a business type, -1 outside 1..7.
int statusColumn(EmBusinessType emBusinessType);
// Number of columns of a business type's table, 0 outside 1..7.
int columnCount(EmBusinessType emBusinessType);
// Header texts of a business type's table as translation keys in the context
// "CFramelessWindow" (the window translates them), one per column.
QStringList headerKeys(EmBusinessType emBusinessType);

} // namespace FileTableLayout
