#include "XlsxWriter.h"

#include "BlocksAhead.h"
#include "CExcelSheet.h"
#include "XlsxParts.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <vector>
#include <xlsxwriter.h>

namespace XlsxWriter {
namespace {

// The writer library escapes control characters only. A text that already reads
// as an "_xHHHH_" escape keeps its underscore escaped, so readers do not turn it
// into another character, and U+FFFE/U+FFFF, which XML cannot carry, travel as escapes.
QString escapedText(const QString &szText)
{
    QString szOut;
    bool blChanged = false;
    for (int i = 0; i < szText.size(); ++i) {
        const ushort ch = szText.at(i).unicode();
        ushort nCode = 0;
        if (ch < 0xFFFE && !XlsxParts::escapeAt(szText, i, nCode)) {
            if (blChanged)
                szOut += szText.at(i);
            continue;
        }
        if (!blChanged)
            szOut = szText.left(i);
        blChanged = true;
        szOut += QLatin1String("_x") + QString::number(ch, 16).toUpper().rightJustified(4, QLatin1Char('0'))
                 + QLatin1Char('_');
    }
    return blChanged ? szOut : szText;
}

// A block of rows made ready for the writer library: texts escaped and in
// UTF-8, each ended by a zero byte in one buffer.
struct PreparedRows
{
    struct Cell
    {
        int row;
        int col;
        bool number;
        double num;
        int textAt; // into texts
    };
    std::vector<Cell> cells;
    QByteArray texts;

    void addText(int nRow, int nCol, const QString &szText)
    {
        cells.push_back({nRow, nCol, false, 0.0, texts.size()});
        texts += escapedText(szText).toUtf8();
        texts += '\0';
    }
};

PreparedRows prepareRows(const CExcelSheet &stSheet, int nFrom, int nTo)
{
    // Within a row read cells and written texts are merged by column.
    PreparedRows stOut;
    const CSheetCells *lpCells = stSheet.cells();
    const auto &stWritten = stSheet.written();
    for (int r = nFrom; r < nTo; ++r) {
        static const QVector<QString> kNone;
        const QVector<QString> &stRow = r < stWritten.size() ? stWritten[r] : kNone;
        const CSheetCells::Cell *lpCell = nullptr;
        const CSheetCells::Cell *lpEnd = nullptr;
        if (lpCells)
            lpCells->rowCells(r, lpCell, lpEnd);
        int w = 0;
        for (;;) {
            while (w < stRow.size() && stRow[w].isNull())
                ++w;
            const int nWrittenCol = w < stRow.size() ? w : INT_MAX;
            const int nReadCol = lpCell != lpEnd ? lpCell->col : INT_MAX;
            if (nWrittenCol == INT_MAX && nReadCol == INT_MAX)
                break;
            if (nWrittenCol <= nReadCol) {
                stOut.addText(r, w, stRow[w]);
                if (nReadCol == nWrittenCol)
                    ++lpCell;
                ++w;
                continue;
            }
            if (lpCell->type == 1)
                stOut.cells.push_back({r, nReadCol, true, lpCell->num, 0});
            else if (lpCell->type == 2)
                stOut.addText(r, nReadCol, lpCells->text(*lpCell));
            ++lpCell;
        }
    }
    return stOut;
}

bool writeRows(lxw_worksheet *lpOut, const PreparedRows &stRows)
{
    for (const PreparedRows::Cell &stCell : stRows.cells) {
        const lxw_error emError =
            stCell.number ? worksheet_write_number(lpOut, lxw_row_t(stCell.row), lxw_col_t(stCell.col), stCell.num, nullptr)
                          : worksheet_write_string(lpOut, lxw_row_t(stCell.row), lxw_col_t(stCell.col),
                                                   stRows.texts.constData() + stCell.textAt, nullptr);
        if (emError != LXW_NO_ERROR)
            return false;
    }
    return true;
}

bool writeCells(lxw_worksheet *lpOut, const CExcelSheet &stSheet)
{
    // Escaping and converting the texts costs about as much as handing them to
    // the library, so blocks of rows are made ready on other threads while the
    // block in hand is written. Rows still go out in order.
    return forBlocksAhead(
        stSheet.lastRow(), 4096, [&stSheet](int nFrom, int nTo) { return prepareRows(stSheet, nFrom, nTo); },
        [lpOut](const PreparedRows &stRows) { return writeRows(lpOut, stRows); });
}

} // namespace

bool writeBook(const QString &szPath, const QVector<const CExcelSheet *> &stSheets)
{
    const QByteArray path = QFile::encodeName(szPath);
    lxw_workbook_options stOptions = {};
    stOptions.constant_memory = LXW_FALSE;
    lxw_workbook *lpBook = workbook_new_opt(path.constData(), &stOptions);
    if (!lpBook)
        return false;
    bool blOk = true;
    for (const CExcelSheet *lpSheet : stSheets) {
        const QByteArray name = lpSheet->name().toUtf8();
        lxw_worksheet *lpOut = workbook_add_worksheet(lpBook, name.constData());
        if (!lpOut || !writeCells(lpOut, *lpSheet)) {
            blOk = false;
            break;
        }
    }
    // Closing writes the package; it also frees the book on failure.
    const lxw_error emClose = workbook_close(lpBook);
    return blOk && emClose == LXW_NO_ERROR && QFileInfo(szPath).isFile();
}

} // namespace XlsxWriter

