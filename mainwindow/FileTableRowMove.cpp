/*
 * Turns a row drag into a chain of neighbour swaps and picks the row a drop lands on. A plain
 * model has its item data exchanged cell by cell, while the file table's proxy is asked to swap
 * the rows itself. Either way a move that starts or ends outside the rows does nothing.
 */
#include "FileTableRowMove.h"

#include "CQFileTableSortFilterProxyModel.h"

#include <QAbstractItemModel>

int dropTargetRow(int nRowAtPoint, int nRowCount)
{
    return nRowAtPoint >= 0 ? nRowAtPoint : nRowCount - 1;
}

namespace {

void swapRows(QAbstractItemModel &stModel, int nRow, int nOther)
{
    for (int c = 0; c < stModel.columnCount(); ++c) {
        const QModelIndex stA = stModel.index(nRow, c);
        const QModelIndex stB = stModel.index(nOther, c);
        // Copied first, because the next line overwrites this cell.
        const QMap<int, QVariant> stDataA = stModel.itemData(stA);
        stModel.setItemData(stA, stModel.itemData(stB));
        stModel.setItemData(stB, stDataA);
    }
}

} // namespace

void moveRowBySwaps(QAbstractItemModel &stModel, int nFrom, int nTo)
{
    const int nRows = stModel.rowCount();
    if (nFrom < 0 || nTo < 0 || nFrom >= nRows || nTo >= nRows)
        return;
    // At most one of the two loops runs: 1 to 3 swaps 1-2, then 2-3, so old rows 2 and 3 end at 1
    // and 2.
    for (int i = nFrom; i < nTo; ++i)
        swapRows(stModel, i, i + 1);
    for (int i = nFrom; i > nTo; --i)
        swapRows(stModel, i, i - 1);
}

void moveFileTableRow(QAbstractItemModel &stModel, int nFrom, int nTo)
{
    auto *lpProxy = qobject_cast<CQFileTableSortFilterProxyModel *>(&stModel);
    if (!lpProxy) {
        moveRowBySwaps(stModel, nFrom, nTo);
        return;
    }
    const int nRows = lpProxy->rowCount();
    if (nFrom < 0 || nTo < 0 || nFrom >= nRows || nTo >= nRows)
        return;
    for (int i = nFrom; i < nTo; ++i)
        lpProxy->swapRows(i, i + 1);
    for (int i = nFrom; i > nTo; --i)
        lpProxy->swapRows(i, i - 1);
}
