#include "CQFileTableApplier.h"

#include <QSignalBlocker>
#include <QStandardItemModel>

CQFileTableApplier::CQFileTableApplier(QStandardItemModel *lpModel)
    : QObject(lpModel)
    , m_model(lpModel)
{
}

CQFileTableApplier *CQFileTableApplier::of(QStandardItemModel *lpModel)
{
    if (!lpModel)
        return nullptr;
    auto *lpApplier = lpModel->findChild<CQFileTableApplier *>(QString(), Qt::FindDirectChildrenOnly);
    return lpApplier ? lpApplier : new CQFileTableApplier(lpModel);
}

void CQFileTableApplier::apply(const CFileRowBatch &stBatch)
{
    if (stBatch.isEmpty())
        return;
    emit updatesPaused(true);

    int nFirstRow = stBatch.first().row;
    int nLastRow = nFirstRow;
    int nLastColumn = 0;
    for (const CFileCellWrite &write : stBatch) {
        nFirstRow = qMin(nFirstRow, write.row);
        nLastRow = qMax(nLastRow, write.row);
        nLastColumn = qMax(nLastColumn, write.column);
    }
    // The shape changes first, in one insertion each: the model's setItem()
    // would announce a layout change per cell, which makes a sort proxy map
    // every row again.
    if (nLastColumn >= m_model->columnCount())
        m_model->setColumnCount(nLastColumn + 1);
    if (nLastRow >= m_model->rowCount())
        m_model->insertRows(m_model->rowCount(), nLastRow + 1 - m_model->rowCount());

    {
        // The cells are then written quietly and announced as one change.
        const QSignalBlocker blocker(m_model);
        for (const CFileCellWrite &write : stBatch) {
            // itemFromIndex() makes a missing item without a layout change.
            if (QStandardItem *lpItem = m_model->itemFromIndex(m_model->index(write.row, write.column)))
                lpItem->setData(write.value, write.role);
        }
    }
    emit m_model->dataChanged(m_model->index(nFirstRow, 0), m_model->index(nLastRow, m_model->columnCount() - 1));

    emit updatesPaused(false);
}
