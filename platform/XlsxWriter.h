#pragma once

#include "EntryId.h"

#include <QString>
#include <QVector>

class CExcelSheet;

// Writes worksheets as an .xlsx package of our own making (inline texts, zlib).
namespace XlsxWriter {

// Replaces the content of the file at the path, as saveWholeFile writes it (into
// the reserved file only, with stReserved); false when it could not be written
// whole. A book without sheets is still written as a valid workbook.
bool writeBook(const QString &szPath, const QVector<const CExcelSheet *> &stSheets,
               const CEntryId &stReserved = CEntryId());

} // namespace XlsxWriter
