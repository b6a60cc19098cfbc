#include "CQFileTableApplier.h"

#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVector>
#include <algorithm>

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
    // The rows written, each once: a job writes a row's cells together, and
    // in the model's order unless the view was sorted, so sorting is left to
    // the batches that need it.
    QVector<int> stRows;
    stRows.reserve(stBatch.size());
    int nLastColumn = -1;
    bool blAscending = true;
    for (const CFileCellWrite &write : stBatch) {
        if (write.row >= 0 && write.column >= 0) {
            if (stRows.isEmpty() || stRows.constLast() != write.row) {
                blAscending = blAscending && (stRows.isEmpty() || stRows.constLast() < write.row);
                stRows.append(write.row);
            }
            nLastColumn = qMax(nLastColumn, write.column);
        }
    }
    if (stRows.isEmpty())
        return;
    if (!blAscending) {
        std::sort(stRows.begin(), stRows.end());
        stRows.erase(std::unique(stRows.begin(), stRows.end()), stRows.end());
    }
    emit updatesPaused(true);

    // The shape changes first, in one insertion each: the model's setItem()
    // would announce a layout change per cell, which makes a sort proxy map
    // every row again.
    if (nLastColumn >= m_model->columnCount())
        m_model->setColumnCount(nLastColumn + 1);
    if (stRows.last() >= m_model->rowCount())
        m_model->insertRows(m_model->rowCount(), stRows.last() + 1 - m_model->rowCount());

    {
        // The cells are then written quietly and announced per run of rows.
        const QSignalBlocker blocker(m_model);
        // A cell's roles come one after another: its item is looked up once for them.
        QStandardItem *lpItem = nullptr;
        int nItemRow = -1, nItemColumn = -1;
        for (const CFileCellWrite &write : stBatch) {
            if (write.row != nItemRow || write.column != nItemColumn) {
                // itemFromIndex() makes a missing item without a layout change.
                lpItem = m_model->itemFromIndex(m_model->index(write.row, write.column));
                nItemRow = write.row;
                nItemColumn = write.column;
            }
            if (lpItem)
                lpItem->setData(write.value, write.role);
        }
    }
    const int nLastCol = m_model->columnCount() - 1;
    for (int i = 0; i < stRows.size();) {
        int j = i;
        while (j + 1 < stRows.size() && stRows.at(j + 1) == stRows.at(j) + 1)
            ++j;
        emit m_model->dataChanged(m_model->index(stRows.at(i), 0), m_model->index(stRows.at(j), nLastCol));
        i = j + 1;
    }

    emit updatesPaused(false);
}
