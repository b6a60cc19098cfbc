#pragma once

#include <QList>

class QStandardItemModel;

namespace StatusCells {

// The status of every row's status cell as shown for the run: the cell's status
// when it carries the run id, else 1 (pending).
QList<int> rowStatuses(const QStandardItemModel &stModel, int nStatusColumn, quint32 nRunId);

} // namespace StatusCells
