#include "XlsxWriter.h"

#include "CExcelSheet.h"
#include "XlsxParts.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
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

bool writeCell(lxw_worksheet *lpOut, int nRow, int nCol, const QString &szText)
{
    const QByteArray text = escapedText(szText).toUtf8();
    return worksheet_write_string(lpOut, lxw_row_t(nRow), lxw_col_t(nCol), text.constData(), nullptr)
           == LXW_NO_ERROR;
}

bool writeCells(lxw_worksheet *lpOut, const CExcelSheet &stSheet)
{
    // Rows go out in order, as the constant-memory mode requires; within a row
    // read cells and written texts are merged by column.
    const int nRows = stSheet.lastRow();
    const CSheetCells *lpCells = stSheet.cells();
    const auto &stWritten = stSheet.written();
    for (int r = 0; r < nRows; ++r) {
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
                if (!writeCell(lpOut, r, w, stRow[w]))
                    return false;
                if (nReadCol == nWrittenCol)
                    ++lpCell;
                ++w;
                continue;
            }
            if (lpCell->type == 1) {
                if (worksheet_write_number(lpOut, lxw_row_t(r), lxw_col_t(nReadCol), lpCell->num, nullptr)
                    != LXW_NO_ERROR)
                    return false;
            } else if (lpCell->type == 2 && !writeCell(lpOut, r, nReadCol, lpCells->text(*lpCell))) {
                return false;
            }
            ++lpCell;
        }
    }
    return true;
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

