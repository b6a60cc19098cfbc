#include "CQFileTableApplier.h"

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

    // One insertion for all new rows rather than one per row.
    int nLastRow = -1;
    for (const CFileCellWrite &write : stBatch)
        nLastRow = qMax(nLastRow, write.row);
    if (nLastRow >= m_model->rowCount())
        m_model->insertRows(m_model->rowCount(), nLastRow + 1 - m_model->rowCount());

    for (int i = 0; i < stBatch.size();) {
        const CFileCellWrite &first = stBatch.at(i);
        QStandardItem *lpItem = m_model->item(first.row, first.column);
        if (lpItem) {
            lpItem->setData(first.value, first.role);
            ++i;
            continue;
        }
        // A new item gets all its consecutive writes before it enters the
        // model, so the model reports it once.
        lpItem = new QStandardItem;
        for (; i < stBatch.size() && stBatch.at(i).row == first.row && stBatch.at(i).column == first.column; ++i)
            lpItem->setData(stBatch.at(i).value, stBatch.at(i).role);
        m_model->setItem(first.row, first.column, lpItem);
    }

    emit updatesPaused(false);
}
