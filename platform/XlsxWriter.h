#pragma once

#include <QByteArray>
#include <QVector>

class CExcelSheet;

// Writes worksheets as an .xlsx package of our own making (inline texts, zlib).
namespace XlsxWriter {

// The whole package of the worksheets, made in memory (the parts are, compressed,
// anyway); false when it could not be made. A book without sheets is still a
// valid workbook.
bool packBook(QByteArray &szOut, const QVector<const CExcelSheet *> &stSheets);

} // namespace XlsxWriter
