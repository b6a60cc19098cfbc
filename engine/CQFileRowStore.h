#pragma once

#include <QAbstractTableModel>
#include <QVariant>
#include <QVector>

#include <vector>

// The rows of one file table, kept by the program in two large blocks instead
// of one heap item per cell: a table of 100,000 rows holds half a million
// cells, and scattered small items would leave the freed heap pinned after a
// clear. Each cell keeps its display value; the other roles a row's cells
// carry (paths, flags, status, run ids, times) lie together in one short list
// per row. A cell "is there" once anything was written into it (hasCell()),
// as a job or the window writes every cell it means a row to have.
// GUI thread only, like any model a view shows.
class CQFileRowStore : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit CQFileRowStore(QObject *parent = nullptr);
    CQFileRowStore(int nRows, int nColumns, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Qt::EditRole is the display role; an invalid value takes the role away.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    // Every role the cell holds, so a moved row keeps its paths, flags and run ids.
    QMap<int, QVariant> itemData(const QModelIndex &index) const override;
    // The cell then holds exactly these roles (the others go): two cells
    // exchange their contents through itemData() and setItemData().
    bool setItemData(const QModelIndex &index, const QMap<int, QVariant> &roles) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
    bool insertColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
    Qt::DropActions supportedDropActions() const override;

    void setColumnCount(int nColumns);
    void setRowCount(int nRows);

    // Direct reads and writes for the program's own code, without an index.
    // value() of a cell outside the table is invalid.
    QVariant value(int nRow, int nColumn, int nRole = Qt::DisplayRole) const;
    QString text(int nRow, int nColumn) const { return value(nRow, nColumn).toString(); }
    bool hasCell(int nRow, int nColumn) const;
    // Writes one role of a cell inside the table and announces it (dataChanged).
    void setValue(int nRow, int nColumn, const QVariant &stValue, int nRole = Qt::DisplayRole);
    // The same without a signal: the caller announces the rows it wrote
    // (a writer of many cells sends one dataChanged per run of rows).
    void writeQuietly(int nRow, int nColumn, const QVariant &stValue, int nRole = Qt::DisplayRole);
    // Takes away every role of a cell and announces it.
    void clearCell(int nRow, int nColumn);

private:
    struct CRoleValue
    {
        int column;
        int role;
        QVariant value;
    };
    // The roles other than the display role of one row's cells, and which of
    // its cells were written (one bit per column, the first 32).
    struct CRow
    {
        QVector<CRoleValue> roles;
        quint32 written = 0;
    };

    bool inside(int nRow, int nColumn) const;
    static int storedRole(int nRole) { return nRole == Qt::EditRole ? int(Qt::DisplayRole) : nRole; }
    static quint32 columnBit(int nColumn) { return nColumn < 32 ? quint32(1) << nColumn : 0; }
    // Stores a value quietly and notes the cell written; true when it changed.
    bool store(int nRow, int nColumn, const QVariant &stValue, int nRole);
    void dropCell(int nRow, int nColumn);

    int m_columns = 0;
    std::vector<QVariant> m_display; // row-major, m_columns per row
    std::vector<CRow> m_rows;        // one per row
    QVector<QVariant> m_headers;     // horizontal header texts, one per column
};
