#pragma once

#include "ZipWriter.h"

#include <QByteArray>
#include <QStringList>
#include <QVector>

class CExcelSheet;

// Writes worksheets as an .xlsx package of our own making (inline texts, zlib).
namespace XlsxWriter {

// The whole package of the worksheets, made in memory (the parts are, compressed,
// anyway); false when it could not be made. A book without sheets is still a
// valid workbook.
bool packBook(QByteArray &szOut, const QVector<const CExcelSheet *> &stSheets);

// The sheet XML of rows written whole (their texts from column 0 on, none
// null), the first at row nFirstRow, as one piece of the sheet part: what
// packBook makes of the same rows of a sheet that holds nothing else there.
ZipWriter::Piece writtenRowsPiece(int nFirstRow, const QVector<QStringList> &stRows);

} // namespace XlsxWriter
