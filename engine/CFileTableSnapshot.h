#pragma once

#include <QVariant>
#include <QVector>

class QStandardItemModel;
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
    // (model order when lpProxy is null). No keys gives an empty row list.
    static CFileTableSnapshot take(const QStandardItemModel *lpModel,
                                   const QSortFilterProxyModel *lpProxy,
                                   const QVector<CFileCellKey> &stKeys);

    int modelRowCount() const { return m_modelRowCount; }
    int rowCount() const { return m_rows.size(); }
    const Row &row(int nViewRow) const { return m_rows.at(nViewRow); }
    const QVector<CFileCellKey> &keys() const { return m_keys; }
    // Value of a keyed cell of a view row; invalid when the key was not taken.
    const QVariant &value(int nViewRow, int nColumn, int nRole) const;

private:
    QVector<CFileCellKey> m_keys;
    QVector<Row> m_rows;
    int m_modelRowCount = 0;
};
