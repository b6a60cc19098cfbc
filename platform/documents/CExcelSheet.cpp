#include "CExcelSheet.h"

#include "XlsxLimits.h"
#include "XlsxWriter.h"

#include <QThread>

#include <algorithm>

CExcelSheet::CExcelSheet(const QString &szName, std::unique_ptr<CSheetCells> lpCells)
    : m_szName(szName), m_lpCells(std::move(lpCells))
{
}

const QString *CExcelSheet::writtenAt(int nRow, int nCol) const
{
    if (nRow < 0 || nRow >= m_written.size() || nCol < 0 || nCol >= m_written[nRow].size())
        return nullptr;
    const QString &szText = m_written[nRow][nCol];
    return szText.isNull() ? nullptr : &szText;
}

int CExcelSheet::cellType(int nRow, int nCol) const
{
    if (writtenAt(nRow, nCol))
        return CellString;
    const CSheetCells::Cell *lpCell = m_lpCells ? m_lpCells->find(nRow, nCol) : nullptr;
    return lpCell ? int(lpCell->type) : int(CellEmpty);
}

double CExcelSheet::readNum(int nRow, int nCol) const
{
    const CSheetCells::Cell *lpCell = m_lpCells ? m_lpCells->find(nRow, nCol) : nullptr;
    return lpCell && lpCell->type == CellNumber && !writtenAt(nRow, nCol) ? lpCell->num : 0.0;
}

QString CExcelSheet::readStr(int nRow, int nCol) const
{
    if (const QString *lpText = writtenAt(nRow, nCol))
        return *lpText;
    const CSheetCells::Cell *lpCell = m_lpCells ? m_lpCells->find(nRow, nCol) : nullptr;
    return lpCell ? m_lpCells->text(*lpCell) : QString();
}

int CExcelSheet::lastRow() const
{
    const int nPacked = m_packed.empty() ? 0 : m_packed.back().to;
    return std::max({m_lpCells ? m_lpCells->lastRow() : 0, int(m_written.size()), nPacked});
}

int CExcelSheet::firstCol() const
{
    const bool blRead = m_lpCells && m_lpCells->cellCount() > 0;
    if (m_nWrittenFirstCol < 0)
        return blRead ? m_lpCells->firstCol() : 0;
    return blRead ? std::min(m_lpCells->firstCol(), m_nWrittenFirstCol) : m_nWrittenFirstCol;
}

bool CExcelSheet::fits(int nRow, int nCol, const QString &szText)
{
    return nRow >= 0 && nRow < XlsxLimits::kMaxRows && nCol >= 0 && nCol < XlsxLimits::kMaxCols
           && szText.size() <= XlsxLimits::kMaxCellChars;
}

bool CExcelSheet::isFinal(int nRow) const
{
    const auto it = std::upper_bound(m_packed.begin(), m_packed.end(), nRow,
                                     [](int n, const CPackedRows &stPacked) { return n < stPacked.to; });
    return it != m_packed.end() && it->final && nRow >= it->from;
}

bool CExcelSheet::writeStr(int nRow, int nCol, const QString &szText)
{
    if (!fits(nRow, nCol, szText) || isFinal(nRow))
        return false;
    // Rows packed ahead that this write changes are packed again with the sheet.
    const auto it = std::find_if(m_packed.begin(), m_packed.end(),
                                 [nRow](const CPackedRows &stPacked) { return nRow >= stPacked.from && nRow < stPacked.to; });
    if (it != m_packed.end())
        m_packed.erase(it);
    if (nRow >= m_written.size())
        m_written.resize(nRow + 1);
    QStringList &stRow = m_written[nRow];
    if (nCol >= stRow.size()) {
        // A new row is likely as wide as the one above: one allocation, not one per cell.
        if (stRow.isEmpty() && nRow > 0)
            stRow.reserve(qMax(nCol + 1, m_written.at(nRow - 1).size()));
        while (stRow.size() <= nCol)
            stRow.append(QString());
    }
    // A written empty text still counts as written, so keep it non-null.
    stRow[nCol] = szText.isNull() ? QStringLiteral("") : szText;
    if (m_nWrittenFirstCol < 0 || nCol < m_nWrittenFirstCol)
        m_nWrittenFirstCol = nCol;
    return true;
}

bool CExcelSheet::takesWhole(int nRow, const QStringList &stTexts) const
{
    bool blWhole = !stTexts.isEmpty() && (nRow >= m_written.size() || m_written.at(nRow).isEmpty());
    for (int c = 0; blWhole && c < stTexts.size(); ++c)
        blWhole = !stTexts.at(c).isNull() && fits(nRow, c, stTexts.at(c));
    return blWhole;
}

int CExcelSheet::writeRow(int nRow, const QStringList &stTexts)
{
    // A row not written before, every text of which fits, takes the list as it
    // is, shared: a long list goes in without a copy of each text.
    if (isFinal(nRow))
        return 0;
    if (!takesWhole(nRow, stTexts)) {
        int nWritten = 0;
        for (int c = 0; c < stTexts.size(); ++c)
            nWritten += writeStr(nRow, c, stTexts.at(c)) ? 1 : 0;
        return nWritten;
    }
    return putWhole(nRow, stTexts);
}

int CExcelSheet::putWhole(int nRow, const QStringList &stTexts)
{
    if (nRow >= m_written.size())
        m_written.resize(nRow + 1);
    m_written[nRow] = stTexts;
    m_nWrittenFirstCol = 0;
    return stTexts.size();
}

bool CExcelSheet::takeWhole(int nFirstRow, const QVector<QStringList> &stRows) const
{
    // Read cells would have to be merged into the rows' XML: such a sheet packs
    // them when it is packed.
    bool blWhole = (!m_lpCells || m_lpCells->cellCount() == 0) && !stRows.isEmpty()
                   && (m_packed.empty() || m_packed.back().to <= nFirstRow);
    for (int i = 0; blWhole && i < stRows.size(); ++i)
        blWhole = takesWhole(nFirstRow + i, stRows.at(i));
    return blWhole;
}

void CExcelSheet::packAhead(int nFirstRow, const QVector<QStringList> &stRows, bool blFinal)
{
    // The rows' part of the sheet is made now, from the rows as given (shared,
    // never changed: a later write into the sheet's own copy makes it its own).
    // At most one block a core is packed at once: a writer faster than the
    // packing waits for the block that many before.
    const size_t nMost = size_t(qBound(2, QThread::idealThreadCount(), 8));
    if (m_packed.size() >= nMost)
        m_packed[m_packed.size() - nMost].piece.wait();
    m_packed.push_back({nFirstRow, nFirstRow + stRows.size(), blFinal,
                        std::async(std::launch::async, XlsxWriter::writtenRowsPiece, nFirstRow, stRows).share()});
}

QVector<int> CExcelSheet::writeRows(int nFirstRow, const QVector<QStringList> &stRows)
{
    QVector<int> stWritten(stRows.size(), 0);
    if (!takeWhole(nFirstRow, stRows)) {
        for (int i = 0; i < stRows.size(); ++i)
            stWritten[i] = writeRow(nFirstRow + i, stRows.at(i));
        return stWritten;
    }
    const int nEnd = nFirstRow + stRows.size();
    if (nEnd > m_written.size())
        m_written.resize(nEnd);
    for (int i = 0; i < stRows.size(); ++i)
        stWritten[i] = putWhole(nFirstRow + i, stRows.at(i));
    packAhead(nFirstRow, stRows, false);
    return stWritten;
}

QVector<int> CExcelSheet::writeFinalRows(int nFirstRow, const QVector<QStringList> &stRows)
{
    if (!takeWhole(nFirstRow, stRows))
        return writeRows(nFirstRow, stRows);
    QVector<int> stWritten;
    stWritten.reserve(stRows.size());
    for (const QStringList &stRow : stRows)
        stWritten.append(stRow.size());
    m_nWrittenFirstCol = 0;
    packAhead(nFirstRow, stRows, true);
    return stWritten;
}
