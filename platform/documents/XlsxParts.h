#pragma once

#include "IExcelBook.h"

#include <QString>
#include <QVector>

class CZipPackage;
class CSheetCells;
class CStringPool;
class QXmlStreamReader;

// Streaming readers of the parts of an .xlsx package. None keeps a document
// tree: a sheet is read token by token straight into its cell store.
namespace XlsxParts {

struct SheetEntry
{
    QString name;
    QString part; // path of the sheet's part inside the package
    int type = SheetWorksheet;
};

// Sheets in workbook order and the shared-strings part (empty when none).
EmBookError readWorkbook(CZipPackage &stZip, QVector<SheetEntry> &stSheets, QString &szSharedStrings);
// The two readers below stop with BookTooLarge once what they keep passes
// nBudget bytes (CStringPool::bytes(), CSheetCells::storedBytes()).
EmBookError readSharedStrings(CZipPackage &stZip, const QString &szPart, CStringPool &stPool, qint64 nBudget);
EmBookError readSheet(CZipPackage &stZip, const QString &szPart, int nSharedCount, qint64 nBudget,
                      CSheetCells &stCells);

// Cell reference such as "B12" to 0-based row and column; false when malformed.
bool parseCellRef(const QStringRef &szRef, int &nRow, int &nCol);
// Whether a "_xHHHH_" escape starts at index i; its character code goes to nCode.
bool escapeAt(const QString &szText, int i, ushort &nCode);
// Undoes the format's "_xHHHH_" escapes of characters XML cannot carry.
QString decodeEscapes(const QString &szText);

} // namespace XlsxParts
