#pragma once

#include "CFileRowBatch.h"

#include <QObject>

class CQFileRowStore;
class QAbstractItemModel;
class QStandardItemModel;

// Writes row-result batches of the workers into one table on the GUI thread:
// the rows of a file table (CQFileRowStore) or a rule-file error list (a
// QStandardItemModel). One applier per model, a child of the model (so a
// batch still queued when the model goes away is dropped with it). Obtain it
// with of().
class CQFileTableApplier : public QObject
{
    Q_OBJECT

public:
    // The applier of lpModel, created on first use; null for a null model or
    // one of another kind. GUI thread only.
    static CQFileTableApplier *of(QAbstractItemModel *lpModel);

    QAbstractItemModel *model() const { return m_model; }

    // Applies one batch: rows past the end are inserted at once, then every
    // write is stored quietly in its cell, and each run of changed rows is
    // announced by one dataChanged() over all columns (an error list's
    // itemChanged() is not emitted for these writes). A write of a run of
    // rows lands in each of them. Writes with a negative row or column, or no
    // rows, are ignored. Emits updatesPaused(true) before and
    // updatesPaused(false) after, so a view can stop painting meanwhile.
    void apply(const CFileRowBatch &stBatch);

signals:
    void updatesPaused(bool blPaused);

private:
    CQFileTableApplier(QAbstractItemModel *lpModel, CQFileRowStore *lpRows, QStandardItemModel *lpList);
    void writeRows(const CFileRowBatch &stBatch);
    void writeList(const CFileRowBatch &stBatch);

    QAbstractItemModel *m_model;
    CQFileRowStore *m_rows;    // the model as a file table's rows, or null
    QStandardItemModel *m_list; // the model as an error list, or null
};
