#pragma once

class CFileTable;
class QStandardItemModel;

// The rows of a rename table as the next run will take them, written after
// every change of their new names (the preview, an edit, a run, an undo) and of
// what decides the run's targets (the way to rename, the output folder, the
// automatic renumbering): each row's new-name cell shows the name the run will
// give (numbered on a clash when renumbering is on), its status cell what the
// run will meet at the target (CClashForecast). The outcome of an earlier run
// stays beside a name that has not changed since; a row whose name changes
// reads as pending again, and so shows what the next run will do.
namespace NextRunRows {

// blKeepOutcomes: the names changed with the run or undo that set the statuses
// (an entry renamed, its new name computed again), not since: no row is made pending.
void show(const CFileTable &stTable, bool blKeepOutcomes = false);

// The status of model row nRow made pending: an earlier run's outcome no longer
// tells what the next run will do with the row.
void makePending(QStandardItemModel &stModel, int nRow, int nStatusColumn);

} // namespace NextRunRows
