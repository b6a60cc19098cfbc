#include "CFileTableSnapshot.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>

CFileTableSnapshot CFileTableSnapshot::take(const QStandardItemModel *lpModel,
                                            const QSortFilterProxyModel *lpProxy,
                                            const QVector<CFileCellKey> &stKeys)
{
    CFileTableSnapshot snapshot;
    snapshot.m_keys = stKeys;
    if (!lpModel)
        return snapshot;
    snapshot.m_modelRowCount = lpModel->rowCount();
    if (stKeys.isEmpty())
        return snapshot;

    const bool blProxy = lpProxy && lpProxy->sourceModel() == lpModel;
    const int nRows = blProxy ? lpProxy->rowCount() : snapshot.m_modelRowCount;
    snapshot.m_rows.reserve(nRows);
    for (int i = 0; i < nRows; ++i) {
        Row row;
        row.modelRow = blProxy ? lpProxy->mapToSource(lpProxy->index(i, 0)).row() : i;
        row.values.reserve(stKeys.size());
        for (const CFileCellKey &key : stKeys) {
            const QStandardItem *lpItem = lpModel->item(row.modelRow, key.column);
            row.values.append(lpItem ? lpItem->data(key.role) : QVariant());
        }
        snapshot.m_rows.append(std::move(row));
    }
    return snapshot;
}

const QVariant &CFileTableSnapshot::value(int nViewRow, int nColumn, int nRole) const
{
    for (int k = 0; k < m_keys.size(); ++k) {
        if (m_keys.at(k).column == nColumn && m_keys.at(k).role == nRole)
            return m_rows.at(nViewRow).values.at(k);
    }
    static const QVariant s_none;
    return s_none;
}
