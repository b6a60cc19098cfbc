/*
 * Copies chosen cells of a table model into plain rows that can be read later without the model.
 * The taker fixes the row count and order when it is constructed, readRows() moves m_next forward
 * through rows already allocated, and take() loops until the end and moves the snapshot out, so a
 * taker serves once.
 */
#include "CFileTableSnapshot.h"

#include "CQFileRowStore.h"

#include <QSortFilterProxyModel>

#include <climits>

CFileTableSnapshot CFileTableSnapshot::take(const CQFileRowStore *lpModel,
                                            const QSortFilterProxyModel *lpProxy,
                                            const QVector<CFileCellKey> &stKeys)
{
    CFileTableSnapshotTaker stTaker(lpModel, lpProxy, stKeys);
    return stTaker.take();
}

const QVariant &CFileTableSnapshot::value(int nViewRow, int nColumn, int nRole) const
{
    for (int k = 0; k < m_keys.size(); ++k) {
        if (m_keys.at(k).column == nColumn && m_keys.at(k).role == nRole)
            return m_rows.at(nViewRow).values.at(k);
    }
    // A static, since the function returns a reference that must outlive the call.
    static const QVariant s_none;
    return s_none;
}

// A proxy that sits on another model is ignored, which gives model order.
CFileTableSnapshotTaker::CFileTableSnapshotTaker(const CQFileRowStore *lpModel,
                                                 const QSortFilterProxyModel *lpProxy, QVector<CFileCellKey> stKeys)
    : m_model(lpModel)
    , m_proxy(lpProxy && lpModel && lpProxy->sourceModel() == lpModel ? lpProxy : nullptr)
    , m_viewOrder(m_proxy)
{
    m_snapshot.m_keys = std::move(stKeys);
    if (!lpModel)
        return;
    // Set before the key check, so a snapshot without keys still tells the table's size.
    m_snapshot.m_modelRowCount = lpModel->rowCount();
    if (m_snapshot.m_keys.isEmpty())
        return;
    // A sort proxy makes its mapping as it is first asked; it is kept after.
    m_snapshot.m_rows.resize(m_proxy ? m_proxy->rowCount() : m_snapshot.m_modelRowCount);
}

bool CFileTableSnapshotTaker::readRows(int nRows)
{
    QVector<CFileTableSnapshot::Row> &stRows = m_snapshot.m_rows;
    // A destroyed proxy leaves m_proxy null, which below would mean model order; m_viewOrder stops
    // the two orders from mixing. Cutting the rows to m_next also makes isDone() true.
    if (!m_model || (m_viewOrder && !m_proxy)) {
        stRows.resize(m_next);
        return true;
    }
    const QVector<CFileCellKey> &stKeys = m_snapshot.m_keys;
    // Summed in 64 bits because take() passes INT_MAX; at least one row is read per call, so its
    // loop ends.
    const int nTo = int(qMin<qint64>(stRows.size(), qint64(m_next) + qMax(nRows, 1)));
    for (; m_next < nTo; ++m_next) {
        CFileTableSnapshot::Row &row = stRows[m_next];
        row.modelRow = m_proxy ? m_proxy->mapToSource(m_proxy->index(m_next, 0)).row() : m_next;
        row.values.reserve(stKeys.size());
        for (const CFileCellKey &key : stKeys) {
            row.values.append(m_model->value(row.modelRow, key.column, key.role));
        }
    }
    return isDone();
}

CFileTableSnapshot CFileTableSnapshotTaker::take()
{
    while (!readRows(INT_MAX)) {
    }
    return std::move(m_snapshot);
}
