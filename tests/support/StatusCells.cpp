/*
 * Collects one status for each model row, in row order; the run id is read from Qt::UserRole + 1
 * and the status from Qt::UserRole.
 */
#include "StatusCells.h"

#include <QStandardItemModel>

namespace StatusCells {

QList<int> rowStatuses(const QStandardItemModel &stModel, int nStatusColumn, quint32 nRunId)
{
    QList<int> stStatuses;
    for (int i = 0; i < stModel.rowCount(); ++i) {
        const QStandardItem *lpItem = stModel.item(i, nStatusColumn);
        const bool blThisRun = lpItem && lpItem->data(Qt::UserRole + 1).toUInt() == nRunId;
        stStatuses.append(blThisRun ? lpItem->data(Qt::UserRole).toInt() : 1);
    }
    return stStatuses;
}

} // namespace StatusCells
