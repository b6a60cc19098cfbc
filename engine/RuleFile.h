#pragma once

#include "RuleCodes.h"

#include <QString>
#include <QStringList>
#include <functional>

class QStandardItemModel;
struct OperParam;

// Spreadsheet rule files: opening workbooks, listing and choosing sheets,
// reading cells and importing a sheet into a rule record.

// At most this many rows of a sheet are read.
constexpr int kRuleFileMaxRows = 12580888;

// A new, empty book for the .xls or for the .xlsx format (null when none can be made).
void *createXlsBook();
void *createXmlBook();
// Frees a workbook handle of the given EmExcelLibType; null or unknown types are ignored.
void releaseExcelBook(void *lpBook, EmExcelLibType emExcelLibType);

// Tries the .xls book, then the .xlsx book, then the document reader; the
// extension plays no part. Null with type 0 when nothing reads the file.
void *openRuleWorkbook(const QString &szPath, EmExcelLibType &emExcelLibType);
// Names of the worksheets (chart sheets left out), in workbook order.
QStringList listWorksheets(void *lpBook, EmExcelLibType emExcelLibType);

// Text of one cell, row and column from 0, of the sheet chosen by name. Readers of
// a record's stored workbook hold the record's mutex meanwhile: an import on the
// rule-file worker's thread frees the workbook it replaces.
QString readExcelCellText(void *lpBook, EmExcelLibType emExcelLibType, int nRow, int nColumn,
                          const QString &szSheetName);
// A number cell as text: whole numbers as their digits, others with up to 15
// significant digits, never in exponent form.
QString numberCellText(double dValue);

// What a caller of importRuleSheet may watch and steer. Every member is optional.
struct RuleImportHooks
{
    std::function<bool()> fnKeepGoing;                  // false stops before the next row
    std::function<void(int)> fnTotal;                   // rows that will be read
    std::function<void(bool)> fnRowDone;                // per row: true when it gave no error line
    std::function<void()> fnClearErrors;                // empty the error list
    std::function<void(const QString &)> fnErrorLine;   // append one error line
};

// The import of a rule file into the record's fields of the rule type, from a
// workbook already opened (which the record then owns, or which is freed when
// it has no usable sheet). The path is stored whatever happens. True when a
// sheet was found and read.
bool importRuleSheet(const QString &szPath, void *lpBook, EmExcelLibType emExcelLibType, const QString &szSheetName,
                     EmRuleType emRuleType, OperParam &stRecord, const RuleImportHooks &stHooks);

// The import on the calling thread, opening the file itself; the error lines go
// into the model.
bool parseRuleFileSync(const QString &szPath, const QString &szSheetName, EmRuleType emRuleType,
                       QStandardItemModel *lpModel, OperParam *lpRecord);
