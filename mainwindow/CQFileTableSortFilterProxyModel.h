#pragma once

#include "RuleCodes.h"

#include <QCollatorSortKey>
#include <QSortFilterProxyModel>
#include <QVector>

#include <vector>

// Sort proxy over one file table; its row order is the order in which the
// workers process the entries. Names sort in natural order (file2 before
// file10); rows the user drags keep their place through a manual order that
// lies on top of the sorted one until the next sort or a new source model.
class CQFileTableSortFilterProxyModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit CQFileTableSortFilterProxyModel(QObject *parent = nullptr);

    // True when a sorts before b in the natural order of names (NaturalOrder.h).
    static bool naturalLessThan(const QString &a, const QString &b);

    // Exchanges the source rows shown at proxy rows nRowA and nRowB without a
    // model signal (the caller repaints); false when either row is outside.
    bool swapRows(int nRowA, int nRowB);

    // True while the rows stand in the order of the last sort: rows added
    // (at the end, the proxy does not sort them in), a new source model, a
    // manual move or a new value in the sorted column that puts its row out
    // of order end it. Cells announced without a new value there (a new name
    // written beside a sorted name) leave it.
    bool rowsInSortOrder() const { return m_blSorted; }

    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    void setSourceModel(QAbstractItemModel *sourceModel) override;
    QModelIndex mapToSource(const QModelIndex &proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex &sourceIndex) const override;

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    // What a cell sorts by: its display data, or for a time column of the time
    // tables the file's current time as fixed-width text.
    QVariant sortValue(const QModelIndex &index) const;
    EmBusinessType businessType() const;
    // Sorted row of proxy row nRow under the manual order, and back.
    int baseRow(int nRow) const;
    int manualRow(int nBaseRow) const;
    void clearManualOrder();
    void followRemovedRows(int nFirst, int nLast);
    void followInsertedRows(int nFirst, int nLast);
    void repaintManualRows(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void followSourceChange(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void followSourceRemoval(int nFirst, int nLast);
    // Whether proxy rows nUpper and nUpper + 1 stand in the sort order.
    bool pairInOrder(int nUpper) const;

    // Proxy row -> sorted row and its inverse; empty while the order is the sorted one.
    QVector<int> m_stToBase;
    QVector<int> m_stFromBase;
    // Collation keys of the column being sorted, per source row, for the length of one sort.
    struct SortKey {
        bool blString; // the value is a text (others compare as the base proxy does)
        QCollatorSortKey stKey;
    };
    std::vector<SortKey> m_stSortKeys;
    // The sorted column's values per source row at the last sort, kept while
    // the rows stay in its order.
    QVector<QVariant> m_stSortedValues;
    QMetaObject::Connection m_stSourceChanged;
    QMetaObject::Connection m_stSourceRemoved;
    bool m_blRepainting = false;
    bool m_blSorted = false;
    void setSorted(bool blSorted);
};
