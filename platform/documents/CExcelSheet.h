#pragma once

#include "CSheetCells.h"
#include "IExcelBook.h"

#include "ZipWriter.h"

#include <QVector>
#include <future>
#include <memory>
#include <vector>

// A sheet of one of our books: the cells read from the file, plus the texts
// written since (which win over read cells).
class CExcelSheet : public IExcelSheet
{
public:
    CExcelSheet(const QString &szName, std::unique_ptr<CSheetCells> lpCells);

    QString name() const override { return m_szName; }
    int cellType(int nRow, int nCol) const override;
    double readNum(int nRow, int nCol) const override;
    QString readStr(int nRow, int nCol) const override;
    int lastRow() const override;
    int firstCol() const override;
    bool writeStr(int nRow, int nCol, const QString &szText) override;
    int writeRow(int nRow, const QStringList &stTexts) override;
    // Rows not written before, into a sheet read from no file, go in whole and
    // are packed at once on another thread (packedRows()); others as writeRow.
    QVector<int> writeRows(int nFirstRow, const QVector<QStringList> &stRows) override;
    // Rows that go in whole keep only their packed piece; others as writeRows.
    QVector<int> writeFinalRows(int nFirstRow, const QVector<QStringList> &stRows) override;

    // Rows [from, to) written whole by writeRows and not written since, with
    // their piece of the sheet part, made on another thread; in row order.
    struct CPackedRows
    {
        int from = 0;
        int to = 0;
        bool final = false; // the rows' texts are not kept: the piece is all there is of them
        std::shared_future<ZipWriter::Piece> piece;
    };
    const std::vector<CPackedRows> &packedRows() const { return m_packed; }

    const CSheetCells *cells() const { return m_lpCells.get(); }
    // Written texts by row, then column; a null text marks a cell never written.
    const QVector<QStringList> &written() const { return m_written; }

private:
    const QString *writtenAt(int nRow, int nCol) const;
    static bool fits(int nRow, int nCol, const QString &szText);
    // Whether row nRow, not written before, can take stTexts as they are; then
    // putWhole() puts them there, shared, and gives how many cells that is.
    bool takesWhole(int nRow, const QStringList &stTexts) const;
    int putWhole(int nRow, const QStringList &stTexts);
    // Whether rows from nFirstRow on, past those packed ahead, can all go in
    // whole; then packAhead() packs them on another thread.
    bool takeWhole(int nFirstRow, const QVector<QStringList> &stRows) const;
    void packAhead(int nFirstRow, const QVector<QStringList> &stRows, bool blFinal);
    // Whether row nRow was written as a final row.
    bool isFinal(int nRow) const;

    QString m_szName;
    std::unique_ptr<CSheetCells> m_lpCells;
    QVector<QStringList> m_written;
    int m_nWrittenFirstCol = -1;
    std::vector<CPackedRows> m_packed;
};
