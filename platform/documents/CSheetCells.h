#pragma once

#include "CPodArray.h"
#include "CStringPool.h"

#include <QSharedPointer>

// The cells of one read sheet, compact and immutable once finished: a row index
// into one array of cells, texts in string pools.
class CSheetCells
{
public:
    struct Cell
    {
        double num = 0;
        quint32 str = 0; // pool index; kLocal marks the sheet's own pool
        quint16 col = 0;
        quint8 type = 0; // EmCellType
    };
    static constexpr quint32 kLocal = 0x80000000u;

    explicit CSheetCells(QSharedPointer<const CStringPool> lpShared = {});

    // Build phase, cells in any order.
    void addNumber(int nRow, int nCol, double dValue);
    void addShared(int nRow, int nCol, quint32 nIndex);
    void addText(int nRow, int nCol, const QString &szText);
    void addOther(int nRow, int nCol, int emType);
    // Appends the cells of a part read separately (not finished), its texts included.
    void appendPart(const CSheetCells &stPart);
    void finish();

    const Cell *find(int nRow, int nCol) const;
    // The cells of a row in column order, as [lpBegin, lpEnd).
    void rowCells(int nRow, const Cell *&lpBegin, const Cell *&lpEnd) const;
    QString text(const Cell &stCell) const;
    int lastRow() const { return m_lastRow; }
    int firstCol() const { return m_firstCol; }
    int cellCount() const { return m_cells.size(); }
    QSharedPointer<const CStringPool> sharedStrings() const { return m_lpShared; }
    // Bytes the cells and the sheet's own texts take, with what finish() will
    // need on top to sort cells that came out of order.
    qint64 storedBytes() const;

private:
    void add(int nRow, int nCol, const Cell &stCell);

    QSharedPointer<const CStringPool> m_lpShared;
    CStringPool m_local;
    CPodArray<Cell> m_cells;
    CPodArray<int> m_cellRows; // build phase only
    CPodArray<quint32> m_rowStart;
    bool m_blSorted = true;
    int m_lastRow = 0;
    int m_firstCol = 0;
};

Q_DECLARE_TYPEINFO(CSheetCells::Cell, Q_PRIMITIVE_TYPE);
