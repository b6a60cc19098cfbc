/*
 * Adds one row at the end of a row store, widening the store first when the row has more cells
 * than there are columns.
 */
#include "RowStoreRows.h"

namespace RowStoreRows {

int appendRow(CQFileRowStore &stModel, const QVector<CTestCell> &stCells)
{
    const int nRow = stModel.rowCount();
    // The column count only grows: 2 cells in a store of 5 columns leave columns 2 to 4 unwritten.
    if (stCells.size() > stModel.columnCount())
        stModel.setColumnCount(stCells.size());
    stModel.insertRows(nRow, 1);
    for (int c = 0; c < stCells.size(); ++c) {
        const CTestCell &stCell = stCells.at(c);
        // Every cell given is there, an empty one too.
        stModel.writeQuietly(nRow, c, QVariant());
        if (stCell.text.isValid())
            stModel.setValue(nRow, c, stCell.text);
        for (auto it = stCell.roles.cbegin(); it != stCell.roles.cend(); ++it)
            stModel.setValue(nRow, c, it.value(), it.key());
    }
    return nRow;
}

} // namespace RowStoreRows
