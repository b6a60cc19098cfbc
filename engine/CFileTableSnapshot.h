#pragma once

#include <QPointer>
#include <QVariant>
#include <QVector>

class CQFileRowStore;
class QSortFilterProxyModel;

// One cell value a job reads: column and role (Qt::DisplayRole for the text).
struct CFileCellKey
{
    int column = 0;
    int role = 0;
};

// Copy of the rows of a file table that a job reads, taken on the GUI thread
// when the job is requested: the model belongs to the GUI thread, the job only
// ever reads this copy. Rows are in view order (the order of the sort proxy).
class CFileTableSnapshot
{
public:
    struct Row
    {
        int modelRow = -1;       // row of the source model, where results go back
        QVector<QVariant> values; // one per key, in the order of keys()
    };

    // Reads the keyed cells of every row of lpModel in the order of lpProxy
    // (model order when lpProxy is null), all at once. No keys gives an empty
    // row list. A large table is better read in parts (CFileTableSnapshotTaker).
    static CFileTableSnapshot take(const CQFileRowStore *lpModel,
                                   const QSortFilterProxyModel *lpProxy,
                                   const QVector<CFileCellKey> &stKeys);

    int modelRowCount() const { return m_modelRowCount; }
    int rowCount() const { return m_rows.size(); }
    const Row &row(int nViewRow) const { return m_rows.at(nViewRow); }
    const QVector<CFileCellKey> &keys() const { return m_keys; }
    // Value of a keyed cell of a view row; invalid when the key was not taken.
    const QVariant &value(int nViewRow, int nColumn, int nRole) const;

private:
    friend class CFileTableSnapshotTaker;

    QVector<CFileCellKey> m_keys;
    QVector<Row> m_rows;
    int m_modelRowCount = 0;
};

// Takes a table's snapshot a part of its rows at a time, on the GUI thread,
// which alone may read the model and its proxy: read at once, 100,000 rows
// would keep that thread from its events for long. Between two parts nothing
// may change the rows or their order; the window's row steps see to that.
class CFileTableSnapshotTaker
{
public:
    // The row count and view order are those of now. No keys: nothing to read.
    CFileTableSnapshotTaker(const CQFileRowStore *lpModel, const QSortFilterProxyModel *lpProxy,
                            QVector<CFileCellKey> stKeys);

    // Reads up to nRows more rows; true once every row is read. A model gone
    // meanwhile ends the reading with the rows read so far.
    bool readRows(int nRows);
    bool isDone() const { return m_next >= m_snapshot.m_rows.size(); }
    // The snapshot, once done (read to the end first otherwise).
    CFileTableSnapshot take();

private:
    QPointer<const CQFileRowStore> m_model;
    QPointer<const QSortFilterProxyModel> m_proxy; // null for model order
    bool m_viewOrder = false; // read through a proxy
    CFileTableSnapshot m_snapshot;
    int m_next = 0;
};
