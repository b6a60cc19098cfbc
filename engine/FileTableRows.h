#pragma once

#include "CFileRowBatch.h"
#include "RuleCodes.h"

#include <QString>

class CFileRowBatcher;
class QDateTime;
struct FileInfo;

// Cells of the file tables, shared by the workers that build or rebuild rows.

// A time as the tables write it, "yyyy/MM/dd hh:mm:ss": fixed-width, so the text
// sorts like the time; empty for an invalid time.
QString tableTimeText(const QDateTime &stTime);

// A folder in native separators, ending in one separator.
QString locationText(const QString &szAbsolutePath);

// Writes the full row of an entry as the gathering builds it: name, path and
// folder flag, the cells of the business type, and a pending status with the
// run id. Type 7 rows are the window's: nothing is written.
void writeEntryRow(CFileRowBatcher &stBatcher, EmBusinessType emBusinessType, int nRow, const FileInfo &stInfo,
                   quint32 nRunId);

// What the status cell of a row holds for its outcome: status 2 success or 3
// failure, the run id and the text. Made once, they mark a run of rows.
CFileRowCells statusCells(EmBusinessType emBusinessType, int nStatus, quint32 nRunId, const QString &szText);

// Writes the outcome of a row into its status cell and closes the row in the batch.
void writeStatusCell(CFileRowBatcher &stBatcher, EmBusinessType emBusinessType, int nRow, int nStatus, quint32 nRunId,
                     const QString &szText);
