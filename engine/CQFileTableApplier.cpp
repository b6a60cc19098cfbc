#include "CQFileTableApplier.h"

#include "CQFileRowStore.h"

#include <QPair>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QVector>
#include <algorithm>

CQFileTableApplier::CQFileTableApplier(QAbstractItemModel *lpModel, CQFileRowStore *lpRows,
                                       QStandardItemModel *lpList)
    : QObject(lpModel)
    , m_model(lpModel)
    , m_rows(lpRows)
    , m_list(lpList)
{
}

CQFileTableApplier *CQFileTableApplier::of(QAbstractItemModel *lpModel)
{
    auto *lpRows = qobject_cast<CQFileRowStore *>(lpModel);
    auto *lpList = qobject_cast<QStandardItemModel *>(lpModel);
    if (!lpRows && !lpList)
        return nullptr;
    auto *lpApplier = lpModel->findChild<CQFileTableApplier *>(QString(), Qt::FindDirectChildrenOnly);
    return lpApplier ? lpApplier : new CQFileTableApplier(lpModel, lpRows, lpList);
}

namespace {
// Writes that apply: rows from 0 on, a column, and at least one row.
bool lands(const CFileCellWrite &stWrite)
{
    return stWrite.row >= 0 && stWrite.column >= 0 && stWrite.rows > 0;
}

// First and last row of each run of rows written, in the model's order, runs
// that meet or overlap made one.
using CRowSpans = QVector<QPair<int, int>>;
CRowSpans writtenRows(const CFileRowBatch &stBatch)
{
    // A job writes a row's cells together, and in the model's order unless the
    // view was sorted, so sorting is left to the batches that need it.
    CRowSpans stSpans;
    bool blAscending = true;
    for (const CFileCellWrite &write : stBatch) {
        if (!lands(write))
            continue;
        const QPair<int, int> stSpan(write.row, write.row + write.rows - 1);
        if (!stSpans.isEmpty() && stSpans.constLast() == stSpan)
            continue;
        blAscending = blAscending && (stSpans.isEmpty() || stSpans.constLast().second < stSpan.first);
        stSpans.append(stSpan);
    }
    if (!blAscending)
        std::sort(stSpans.begin(), stSpans.end());
    CRowSpans stRuns;
    for (const QPair<int, int> &stSpan : qAsConst(stSpans)) {
        if (!stRuns.isEmpty() && stSpan.first <= stRuns.constLast().second + 1)
            stRuns.last().second = qMax(stRuns.constLast().second, stSpan.second);
        else
            stRuns.append(stSpan);
    }
    return stRuns;
}
} // namespace

void CQFileTableApplier::apply(const CFileRowBatch &stBatch)
{
    const CRowSpans stRuns = writtenRows(stBatch);
    if (stRuns.isEmpty())
        return;
    int nLastColumn = -1;
    for (const CFileCellWrite &write : stBatch)
        if (lands(write))
            nLastColumn = qMax(nLastColumn, write.column);
    emit updatesPaused(true);

    // The shape changes first, in one insertion each, so a sort proxy maps
    // its rows once.
    if (nLastColumn >= m_model->columnCount())
        m_model->insertColumns(m_model->columnCount(), nLastColumn + 1 - m_model->columnCount());
    const int nLastRow = stRuns.constLast().second;
    if (nLastRow >= m_model->rowCount())
        m_model->insertRows(m_model->rowCount(), nLastRow + 1 - m_model->rowCount());

    // The cells are then written quietly and announced per run of rows.
    if (m_rows)
        writeRows(stBatch);
    else
        writeList(stBatch);
    const int nLastCol = m_model->columnCount() - 1;
    for (const QPair<int, int> &stRun : stRuns)
        emit m_model->dataChanged(m_model->index(stRun.first, 0), m_model->index(stRun.second, nLastCol));

    emit updatesPaused(false);
}

void CQFileTableApplier::writeRows(const CFileRowBatch &stBatch)
{
    for (const CFileCellWrite &write : stBatch) {
        for (int r = write.row; lands(write) && r < write.row + write.rows; ++r)
            m_rows->writeQuietly(r, write.column, write.value, write.role);
    }
}

void CQFileTableApplier::writeList(const CFileRowBatch &stBatch)
{
    const QSignalBlocker blocker(m_list);
    for (const CFileCellWrite &write : stBatch) {
        for (int r = write.row; lands(write) && r < write.row + write.rows; ++r) {
            // itemFromIndex() makes a missing item without a layout change.
            if (QStandardItem *lpItem = m_list->itemFromIndex(m_list->index(r, write.column)))
                lpItem->setData(write.value, write.role);
        }
    }
}
