#pragma once

#include "CFileRowBatch.h"

#include <QObject>

class QStandardItemModel;

// Writes row-result batches of the workers into one table model on the GUI
// thread. One applier per model, a child of the model (so a batch still queued
// when the model goes away is dropped with it). Obtain it with of().
class CQFileTableApplier : public QObject
{
    Q_OBJECT

public:
    // The applier of lpModel, created on first use; null for a null model.
    // GUI thread only.
    static CQFileTableApplier *of(QStandardItemModel *lpModel);

    QStandardItemModel *model() const { return m_model; }

    // Applies one batch: rows past the end are inserted at once, then every
    // write lands in its item (made when missing) with the model's signals
    // blocked, and each run of changed rows is announced by one dataChanged()
    // over all columns; the model's itemChanged() is not emitted for these
    // writes. A write of a run of rows lands in each of them. Writes with a
    // negative row or column, or no rows, are ignored. Emits
    // updatesPaused(true) before and updatesPaused(false) after, so a view can
    // stop painting meanwhile.
    void apply(const CFileRowBatch &stBatch);

signals:
    void updatesPaused(bool blPaused);

private:
    explicit CQFileTableApplier(QStandardItemModel *lpModel);

    QStandardItemModel *m_model;
};
