/*
 * Collects the cells of a sheet in one flat array, with the row of each in a parallel array, then
 * turns the rows into an index of where each row starts. Cells come in through the add methods or,
 * for parts read apart, through appendPart(); finish() must follow once, after the last of them,
 * since find() and rowCells() work on the index it builds. Texts are held as pool numbers, and the
 * top bit of a number tells the sheet's own pool from the shared one.
 */
#include "CSheetCells.h"

#include "IExcelBook.h"

#include <algorithm>
#include <numeric>
#include <vector>

CSheetCells::CSheetCells(QSharedPointer<const CStringPool> lpShared) : m_lpShared(std::move(lpShared)) {}

void CSheetCells::add(int nRow, int nCol, const Cell &stCell)
{
    // An equal place counts as out of order too, so that finish() sorts and drops the second cell.
    if (!m_cellRows.isEmpty()) {
        const int nPrevRow = m_cellRows.last();
        if (nRow < nPrevRow || (nRow == nPrevRow && nCol <= m_cells.last().col))
            m_blSorted = false;
    }
    m_cells.append(stCell);
    m_cells.last().col = quint16(nCol);
    m_cellRows.append(nRow);
}

void CSheetCells::addNumber(int nRow, int nCol, double dValue)
{
    Cell stCell;
    stCell.type = CellNumber;
    stCell.num = dValue;
    add(nRow, nCol, stCell);
}

void CSheetCells::addShared(int nRow, int nCol, quint32 nIndex)
{
    Cell stCell;
    stCell.type = CellString;
    stCell.str = nIndex;
    add(nRow, nCol, stCell);
}

void CSheetCells::addText(int nRow, int nCol, const QString &szText)
{
    Cell stCell;
    stCell.type = CellString;
    stCell.str = m_local.append(szText) | kLocal;
    add(nRow, nCol, stCell);
}

void CSheetCells::addOther(int nRow, int nCol, int emType)
{
    Cell stCell;
    stCell.type = quint8(emType);
    add(nRow, nCol, stCell);
}

void CSheetCells::appendPart(const CSheetCells &stPart)
{
    if (stPart.m_cells.isEmpty())
        return;
    if (!m_cellRows.isEmpty()) {
        const int nLastRow = m_cellRows.last();
        const int nNextRow = stPart.m_cellRows.first();
        if (nNextRow < nLastRow || (nNextRow == nLastRow && stPart.m_cells.first().col <= m_cells.last().col))
            m_blSorted = false;
    }
    m_blSorted = m_blSorted && stPart.m_blSorted;
    const int nFirst = m_cells.size();
    // Shared numbers are copied as they are, so both sides must use the same shared pool.
    m_cells.append(stPart.m_cells.constData(), stPart.m_cells.size());
    m_cellRows.append(stPart.m_cellRows.constData(), stPart.m_cellRows.size());
    if (stPart.m_local.size() == 0)
        return;
    // The part's own texts move into this pool, under new numbers.
    const quint32 nBase = quint32(m_local.size());
    m_local.append(stPart.m_local);
    // With 3 texts here already, the part's text 1 becomes 4; the top bit is taken off for the sum
    // and put back.
    for (int i = nFirst; i < m_cells.size(); ++i) {
        Cell &stCell = m_cells[i];
        if (stCell.type == CellString && (stCell.str & kLocal))
            stCell.str = (nBase + (stCell.str & ~kLocal)) | kLocal;
    }
}

void CSheetCells::finish()
{
    if (!m_blSorted) {
        // Rare: rows or cells out of order. Sort by (row, column), keeping the
        // first of two cells at one place.
        std::vector<int> order(size_t(m_cells.size()));
        std::iota(order.begin(), order.end(), 0);
        // The sort goes over positions, and being stable it leaves equal places in the order they
        // were added.
        std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
            return m_cellRows[a] != m_cellRows[b] ? m_cellRows[a] < m_cellRows[b]
                                                  : m_cells[a].col < m_cells[b].col;
        });
        CPodArray<Cell> cells;
        CPodArray<int> rows;
        cells.reserve(int(order.size()));
        rows.reserve(int(order.size()));
        for (int i : order) {
            if (!rows.isEmpty() && rows.last() == m_cellRows[i] && cells.last().col == m_cells[i].col)
                continue;
            cells.append(m_cells[i]);
            rows.append(m_cellRows[i]);
        }
        m_cells.swap(cells);
        m_cellRows.swap(rows);
        m_blSorted = true;
    }
    m_lastRow = m_cellRows.isEmpty() ? 0 : m_cellRows.last() + 1;
    int nFirst = -1;
    for (const Cell &c : qAsConst(m_cells))
        if (nFirst < 0 || c.col < nFirst)
            nFirst = c.col;
    m_firstCol = std::max(nFirst, 0);
    // Each row is counted one slot late, then the counts are summed up: cells in rows 0, 0 and 2
    // give counts 0, 2, 0, 1 and starts 0, 2, 2, 3. Row 1 is then the empty range [2, 2), and the
    // extra last slot ends the last row.
    m_rowStart.assign(m_lastRow + 1, 0);
    for (int nRow : qAsConst(m_cellRows))
        ++m_rowStart[nRow + 1];
    for (int i = 1; i < m_rowStart.size(); ++i)
        m_rowStart[i] += m_rowStart[i - 1];
    // From here on rows are known only through the index, so a second finish() would see an empty
    // sheet.
    m_cellRows.clear();
    m_cells.squeeze();
    m_local.squeeze();
}

qint64 CSheetCells::storedBytes() const
{
    // Sorting takes an order, a buffer of the sort, and new cells and rows.
    constexpr qint64 kSortBytes = sizeof(Cell) + 3 * sizeof(int);
    const qint64 nCells = m_cells.size();
    return nCells * qint64(sizeof(Cell)) + qint64(m_cellRows.size()) * qint64(sizeof(int))
           + qint64(m_rowStart.size()) * qint64(sizeof(quint32)) + (m_blSorted ? 0 : nCells * kSortBytes)
           + m_local.bytes();
}

const CSheetCells::Cell *CSheetCells::find(int nRow, int nCol) const
{
    // A finished sheet has m_lastRow + 1 starts, so nRow + 1 is in range for every row let through
    // here.
    if (nRow < 0 || nRow >= m_lastRow || nCol < 0)
        return nullptr;
    for (quint32 i = m_rowStart[nRow]; i < m_rowStart[nRow + 1]; ++i) {
        if (m_cells[int(i)].col == nCol)
            return &m_cells[int(i)];
    }
    return nullptr;
}

void CSheetCells::rowCells(int nRow, const Cell *&lpBegin, const Cell *&lpEnd) const
{
    lpBegin = lpEnd = nullptr;
    if (nRow < 0 || nRow >= m_lastRow)
        return;
    lpBegin = m_cells.constData() + m_rowStart[nRow];
    lpEnd = m_cells.constData() + m_rowStart[nRow + 1];
}

QString CSheetCells::text(const Cell &stCell) const
{
    if (stCell.type != CellString)
        return QString();
    if (stCell.str & kLocal)
        return m_local.at(stCell.str & ~kLocal);
    return m_lpShared ? m_lpShared->at(stCell.str) : QString();
}
