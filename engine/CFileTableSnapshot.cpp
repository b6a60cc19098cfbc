#include "CFileTableSnapshot.h"

#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QThread>

#include <future>
#include <vector>

namespace {
// A table is read on several threads from this many rows a thread on, by at most this many.
constexpr int kRowsPerPart = 8192;
constexpr int kMostParts = 8;
} // namespace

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
    // The view's order is read here: a sort proxy makes its mapping as it is asked.
    snapshot.m_rows.resize(nRows);
    for (int i = 0; i < nRows; ++i)
        snapshot.m_rows[i].modelRow = blProxy ? lpProxy->mapToSource(lpProxy->index(i, 0)).row() : i;
    // The cells are read in parts on other threads, each cell a few steps
    // through memory: the model is only read meanwhile, as this thread waits.
    Row *const lpRows = snapshot.m_rows.data();
    const auto fnRead = [lpRows, lpModel, &stKeys](int nFrom, int nTo) {
        for (int i = nFrom; i < nTo; ++i) {
            Row &row = lpRows[i];
            row.values.reserve(stKeys.size());
            for (const CFileCellKey &key : stKeys) {
                const QStandardItem *lpItem = lpModel->item(row.modelRow, key.column);
                row.values.append(lpItem ? lpItem->data(key.role) : QVariant());
            }
        }
    };
    const int nParts = qBound(1, qMin(QThread::idealThreadCount(), nRows / kRowsPerPart), kMostParts);
    std::vector<std::future<void>> stParts;
    for (int p = 1; p < nParts; ++p)
        stParts.push_back(std::async(std::launch::async, fnRead, int(qint64(nRows) * p / nParts),
                                     int(qint64(nRows) * (p + 1) / nParts)));
    fnRead(0, nRows / nParts);
    for (std::future<void> &stPart : stParts)
        stPart.get();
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
