#include "CQFileTableApplier.h"

#include <QPair>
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

    // The shape changes first, in one insertion each: the model's setItem()
    // would announce a layout change per cell, which makes a sort proxy map
    // every row again.
    if (nLastColumn >= m_model->columnCount())
        m_model->setColumnCount(nLastColumn + 1);
    const int nLastRow = stRuns.constLast().second;
    if (nLastRow >= m_model->rowCount())
        m_model->insertRows(m_model->rowCount(), nLastRow + 1 - m_model->rowCount());

    {
        // The cells are then written quietly and announced per run of rows.
        const QSignalBlocker blocker(m_model);
        // A cell's roles come one after another, for one row or a run of rows
        // alike: each item is looked up once for them.
        for (int i = 0; i < stBatch.size();) {
            const CFileCellWrite &first = stBatch.at(i);
            int nEnd = i + 1;
            while (nEnd < stBatch.size() && stBatch.at(nEnd).row == first.row && stBatch.at(nEnd).rows == first.rows
                   && stBatch.at(nEnd).column == first.column)
                ++nEnd;
            for (int r = first.row; lands(first) && r < first.row + first.rows; ++r) {
                // itemFromIndex() makes a missing item without a layout change.
                QStandardItem *lpItem = m_model->itemFromIndex(m_model->index(r, first.column));
                for (int k = i; lpItem && k < nEnd; ++k)
                    lpItem->setData(stBatch.at(k).value, stBatch.at(k).role);
            }
            i = nEnd;
        }
    }
    const int nLastCol = m_model->columnCount() - 1;
    for (const QPair<int, int> &stRun : stRuns)
        emit m_model->dataChanged(m_model->index(stRun.first, 0), m_model->index(stRun.second, nLastCol));

    emit updatesPaused(false);
}
