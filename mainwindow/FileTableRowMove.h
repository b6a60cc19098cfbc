#pragma once

class QAbstractItemModel;

// Row moves of a file table by drag and drop.

// The row a drop lands on: the row under the drop point, or the last row when
// the point lies below all rows (nRowAtPoint -1).
int dropTargetRow(int nRowAtPoint, int nRowCount);

// Moves row nFrom to row nTo one neighbour swap at a time, each swap exchanging
// the item data of every column; the rows between shift by one toward nFrom.
void moveRowBySwaps(QAbstractItemModel &stModel, int nFrom, int nTo);

// Moves a file table's row from view row nFrom to view row nTo: through the sort
// proxy's own order when stModel is the file table's proxy (the entries keep
// their source rows and no model signal is sent), by moveRowBySwaps otherwise.
void moveFileTableRow(QAbstractItemModel &stModel, int nFrom, int nTo);
