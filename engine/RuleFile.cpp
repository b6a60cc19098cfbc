/*
 * Reads a rule workbook's rows into an operation record and reports the rows whose names cannot be
 * used. An opened workbook travels as an untyped handle with its EmExcelLibType, and the two must
 * stay together, since each cast relies on the type. chooseSheet turns the pair into a RuleSheet,
 * through which importRuleSheet and readExcelCellText read cells in the same way from either
 * reader. importRuleSheet takes the handle over: it ends up in the record or is released. The
 * record's mutex is held only while its fields change, not while rows are read or hooks are
 * called.
 */
#include "RuleFile.h"

#include "NameLimits.h"
#include "OperParamStore.h"
#include "OperatorTexts.h"
#include "platform/documents/CSheetDocument.h"
#include "platform/documents/ExcelBooks.h"
#include "platform/documents/IExcelBook.h"

#include <QHash>
#include <QStandardItemModel>
#include <cmath>

namespace {

// The sheet an import or a cell read goes to, whichever reader holds it.
struct RuleSheet
{
    // Either book and sheet are set, or doc and docSheet. None is owned, so the workbook must
    // outlive this struct.
    IExcelBook *book = nullptr;
    IExcelSheet *sheet = nullptr;
    CSheetDocument *doc = nullptr;
    QString docSheet;
    int rowsInUse = 0; // one past the last row in use, 0-based
    int firstCol = 0;  // 0-based

    // Rows and columns are 0-based for both readers. Numbers go through numberCellText, so a
    // numeric 12 reads as "12"; a book's cell that is neither number nor string reads as empty.
    QString text(int nRow, int nCol) const
    {
        if (sheet) {
            // The cells of a read sheet never change: only finding the sheet needs the lock.
            switch (sheet->cellType(nRow, nCol)) {
            case CellNumber: return numberCellText(sheet->readNum(nRow, nCol));
            case CellString: return sheet->readStr(nRow, nCol);
            default: return QString();
            }
        }
        if (doc) {
            // The document counts from 1: cell B1 is row 0, column 1 here and is read as 1, 2.
            const QVariant value = doc->read(docSheet, nRow + 1, nCol + 1);
            return value.type() == QVariant::Double ? numberCellText(value.toDouble()) : value.toString();
        }
        return QString();
    }
};

bool keepGoing(const std::function<bool()> &fnKeepGoing)
{
    // An empty function means that nothing stops the work; calling it would throw.
    return !fnKeepGoing || fnKeepGoing();
}

// The sheet of that name, or when it is not there (or no name is given) the
// first worksheet; false when the workbook has none that can be read.
bool chooseSheet(void *lpBook, EmExcelLibType emExcelLibType, const QString &szSheetName,
                 const std::function<bool()> &fnKeepGoing, RuleSheet &stOut)
{
    if (!lpBook)
        return false;
    if (emExcelLibType == EmExcelLibType::Book) {
        auto *lpXl = static_cast<IExcelBook *>(lpBook);
        const std::lock_guard<std::recursive_mutex> lock(lpXl->mutex());
        int nIndex = -1;
        // A stop ends only this search by name. The fallback below still picks a sheet, and the
        // import's own check before each row then ends the reading.
        for (int i = 0; !szSheetName.isEmpty() && i < lpXl->sheetCount() && keepGoing(fnKeepGoing); ++i) {
            if (lpXl->sheetName(i) == szSheetName) {
                nIndex = i;
                break;
            }
        }
        for (int i = 0; nIndex < 0 && i < lpXl->sheetCount(); ++i)
            if (lpXl->sheetType(i) == SheetWorksheet)
                nIndex = i;
        stOut.book = lpXl;
        stOut.sheet = lpXl->getSheet(nIndex);
        if (!stOut.sheet)
            return false;
        stOut.rowsInUse = stOut.sheet->lastRow();
        stOut.firstCol = stOut.sheet->firstCol();
        return true;
    }
    if (emExcelLibType == EmExcelLibType::Document) {
        auto *lpDoc = static_cast<CSheetDocument *>(lpBook);
        QString szName;
        if (!szSheetName.isEmpty() && keepGoing(fnKeepGoing) && lpDoc->sheetType(szSheetName) == SheetWorksheet)
            szName = szSheetName;
        if (szName.isEmpty())
            szName = lpDoc->currentWorksheet();
        if (szName.isEmpty())
            return false;
        const CSheetDocument::Range stRange = lpDoc->dimension(szName);
        stOut.doc = lpDoc;
        stOut.docSheet = szName;
        // A 1-based last row is already one past the 0-based one: 10 here means rows 0 to 9. The
        // first column does need the shift, so column B, 2 in the range, becomes 1.
        stOut.rowsInUse = stRange.lastRow;
        stOut.firstCol = stRange.firstColumn - 1;
        return true;
    }
    return false;
}

// Why a row's new name is listed: a blank cell, or what the run then says of every
// name made from it.
QString reasonOf(const QString &szNewName, EmNameRefusal emRefusal)
{
    return szNewName.isEmpty() ? QStringLiteral("：空白单元格") : QStringLiteral("：") + nameRefusalText(emRefusal);
}

} // namespace

void *createXlsBook()
{
    return ExcelBooks::newXlsBook();
}

void *createXmlBook()
{
    return ExcelBooks::newXmlBook();
}

// The type must be the one the handle was opened with. Null is accepted, so importRuleSheet can
// pass on the result of a failed open.
void releaseExcelBook(void *lpBook, EmExcelLibType emExcelLibType)
{
    if (!lpBook)
        return;
    if (emExcelLibType == EmExcelLibType::Book)
        static_cast<IExcelBook *>(lpBook)->release();
    else if (emExcelLibType == EmExcelLibType::Document)
        delete static_cast<CSheetDocument *>(lpBook);
}

void *openRuleWorkbook(const QString &szPath, EmExcelLibType &emExcelLibType)
{
    emExcelLibType = EmExcelLibType::Book;
    // Each reader that fails to load is released before the next is tried, and the document reader
    // comes last. The type handed back tells which kind succeeded; the caller then owns the handle
    // and frees it with releaseExcelBook.
    for (auto fnMake : {&createXlsBook, &createXmlBook}) {
        auto *lpBook = static_cast<IExcelBook *>(fnMake());
        if (lpBook && lpBook->load(szPath))
            return lpBook;
        if (lpBook)
            lpBook->release();
    }
    auto *lpDoc = new CSheetDocument(szPath);
    if (lpDoc->isLoadPackage()) {
        emExcelLibType = EmExcelLibType::Document;
        return lpDoc;
    }
    delete lpDoc;
    emExcelLibType = EmExcelLibType::None;
    return nullptr;
}

QStringList listWorksheets(void *lpBook, EmExcelLibType emExcelLibType)
{
    QStringList stNames;
    if (!lpBook)
        return stNames;
    if (emExcelLibType == EmExcelLibType::Book) {
        auto *lpXl = static_cast<IExcelBook *>(lpBook);
        const std::lock_guard<std::recursive_mutex> lock(lpXl->mutex());
        for (int i = 0; i < lpXl->sheetCount(); ++i)
            if (lpXl->sheetType(i) == SheetWorksheet)
                stNames.append(lpXl->sheetName(i));
    } else if (emExcelLibType == EmExcelLibType::Document) {
        auto *lpDoc = static_cast<CSheetDocument *>(lpBook);
        for (const QString &szName : lpDoc->sheetNames())
            if (lpDoc->sheetType(szName) == SheetWorksheet)
                stNames.append(szName);
    }
    return stNames;
}

// The sheet is looked up anew at each call. A name that is not found reads the cell from the first
// worksheet rather than giving an empty text.
QString readExcelCellText(void *lpBook, EmExcelLibType emExcelLibType, int nRow, int nColumn, const QString &szSheetName)
{
    RuleSheet stSheet;
    if (!chooseSheet(lpBook, emExcelLibType, szSheetName, {}, stSheet))
        return QString();
    return stSheet.text(nRow, nColumn);
}

QString numberCellText(double dValue)
{
    if (!std::isfinite(dValue))
        return QString();
    if (dValue == 0)
        return QStringLiteral("0");
    if (dValue == std::floor(dValue))
        return QString::number(dValue, 'f', 0);
    // The position of the leading digit sets the decimals so that 15 significant digits remain,
    // which hides binary rounding: 0.1 + 0.2 has its lead at -1, gets 15 decimals, and
    // "0.300000000000000" is trimmed to "0.3". 1234.5 has its lead at 3 and gets 11 decimals.
    const int nLead = int(std::floor(std::log10(std::fabs(dValue))));
    QString szText = QString::number(dValue, 'f', qBound(0, 14 - nLead, 340));
    // Zeros are cut only behind a decimal point; with no decimals left, those at the end belong to
    // the number itself.
    if (szText.contains(QLatin1Char('.'))) {
        int nEnd = szText.size();
        while (szText.at(nEnd - 1) == QLatin1Char('0'))
            --nEnd;
        if (szText.at(nEnd - 1) == QLatin1Char('.'))
            --nEnd;
        szText.truncate(nEnd);
    }
    return szText == QLatin1String("-0") ? QStringLiteral("0") : szText;
}

bool importRuleSheet(const QString &szPath, void *lpBook, EmExcelLibType emExcelLibType, const QString &szSheetName,
                     EmRuleType emRuleType, OperParam &stRecord, const RuleImportHooks &stHooks)
{
    const bool blByMatch = emRuleType != EmRuleType::ByOrder;
    if (stHooks.fnClearErrors)
        stHooks.fnClearErrors();
    void *lpOld = nullptr;
    EmExcelLibType nOldType = EmExcelLibType::None;
    {
        // Path, rows, index and workbook change under one lock, so no other holder of it finds the
        // new path with the old rows. From here until the new workbook is stored the record has
        // none, and a failed import leaves it so.
        const CRecordLock lock(stRecord);
        stRecord.ruleFileRows[emRuleType].clear();
        if (blByMatch)
            stRecord.ruleFileNameIndex.clear();
        stRecord.ruleFilePaths[emRuleType] = szPath;
        lpOld = stRecord.ruleFileBooks.value(emRuleType);
        nOldType = stRecord.ruleFileLibTypes.value(emRuleType);
        stRecord.ruleFileBooks[emRuleType] = nullptr;
        stRecord.ruleFileLibTypes[emRuleType] = EmExcelLibType::None;
    }
    // Importing another sheet of the workbook already held passes the same handle, which must
    // survive to be read below. Any other old workbook is freed here, outside the lock.
    if (lpOld != lpBook)
        releaseExcelBook(lpOld, nOldType);

    RuleSheet stSheet;
    if (!chooseSheet(lpBook, emExcelLibType, szSheetName, stHooks.fnKeepGoing, stSheet)) {
        // The record never received this handle, so it is freed here. One total and one failed row
        // are then reported, so that progress still reaches its end.
        releaseExcelBook(lpBook, emExcelLibType);
        if (stHooks.fnTotal)
            stHooks.fnTotal(1);
        if (stHooks.fnRowDone)
            stHooks.fnRowDone(false);
        return false;
    }
    const int nRows = std::min(stSheet.rowsInUse, kRuleFileMaxRows);
    const int nNameCol = stSheet.firstCol;
    const int nNewCol = nNameCol + 1;
    {
        // The workbook belongs to the record from here on, while its rows and name index stay
        // empty until the reading ends.
        const CRecordLock lock(stRecord);
        stRecord.ruleFileLibTypes[emRuleType] = emExcelLibType;
        stRecord.ruleFileBooks[emRuleType] = lpBook;
        stRecord.ruleFileSheets[emRuleType] = szSheetName;
        stRecord.ruleFileColumns[emRuleType] = nNameCol;
    }
    if (stHooks.fnTotal)
        stHooks.fnTotal(nRows);

    QVector<bool> stFlags;
    stFlags.reserve(nRows + 1);
    // Old name → (row, new-name column) of its first row; also tells repeats apart.
    QHash<QString, QPair<int, int>> stIndex;
    if (blByMatch)
        stIndex.reserve(nRows);
    for (int i = 0; i < nRows && keepGoing(stHooks.fnKeepGoing); ++i) {
        const int nRowNumber = i + 1;
        const QString szFirst = stSheet.text(i, nNameCol);
        QString szNew = szFirst;
        int nDuplicateOf = 0;
        if (blByMatch) {
            // The first row of an old name wins. With "a.txt" in rows 3 and 7, the index keeps row
            // index 2, and row 7 is reported as repeating row 3. A blank old name is neither
            // indexed nor compared.
            if (!szFirst.isEmpty()) {
                auto it = stIndex.constFind(szFirst);
                if (it == stIndex.constEnd())
                    stIndex.insert(szFirst, qMakePair(i, nNewCol));
                else
                    nDuplicateOf = it.value().first + 1;
            }
            szNew = stSheet.text(i, nNewCol);
        }
        // Only a name the run refuses whatever entry it goes to is listed, with the
        // run's reason; the rest ("aux" becoming "aux.txt") is the preview's to tell.
        const EmNameRefusal emRefusal = textRefusal(szNew);
        const bool blValid = !szNew.isEmpty() && emRefusal == EmNameRefusal::None;
        // The flag judges the new name alone: a row repeating an old name is listed as an error
        // below, yet keeps true if its new name is usable.
        stFlags.append(blValid);
        if (blValid && nDuplicateOf == 0) {
            if (stHooks.fnRowDone)
                stHooks.fnRowDone(true);
            continue;
        }
        const QString szError =
            nDuplicateOf > 0
                ? QStringLiteral("第%1行原文件名有误：与第%2行文件名重复").arg(nRowNumber).arg(nDuplicateOf)
                : (blByMatch ? QStringLiteral("第%1行新文件名有误") : QStringLiteral("第%1行格式有误")).arg(nRowNumber)
                      + reasonOf(szNew, emRefusal);
        if (stHooks.fnErrorLine)
            stHooks.fnErrorLine(szError);
        if (stHooks.fnRowDone)
            stHooks.fnRowDone(false);
    }
    // One false flag stands for all the rows beyond the limit, hence the room for one more than
    // nRows.
    if (stSheet.rowsInUse > kRuleFileMaxRows)
        stFlags.append(false);

    // Flags and index are built without the lock and stored together under it, so a holder of the
    // lock sees both or neither. A stopped import stores the rows it reached and still returns
    // true.
    const CRecordLock lock(stRecord);
    stRecord.ruleFileRows[emRuleType] = stFlags;
    if (blByMatch)
        stRecord.ruleFileNameIndex.swap(stIndex); // emptied above, when the import began
    return true;
}

bool parseRuleFileSync(const QString &szPath, const QString &szSheetName, EmRuleType emRuleType,
                       QStandardItemModel *lpModel, OperParam *lpRecord)
{
    if (!lpRecord)
        return false;
    // No stop hook is set, so the import runs through on the calling thread, and the model
    // captured by pointer needs to live only until this call returns. Without a model the rows are
    // imported but no error is listed.
    RuleImportHooks stHooks;
    if (lpModel) {
        stHooks.fnClearErrors = [lpModel] { lpModel->removeRows(0, lpModel->rowCount()); };
        stHooks.fnErrorLine = [lpModel](const QString &szLine) {
            auto *lpItem = new QStandardItem(szLine);
            lpItem->setEditable(false);
            lpModel->appendRow(lpItem);
        };
    }
    // The record's earlier state goes first, even when the file no longer opens.
    EmExcelLibType nType = EmExcelLibType::None;
    void *lpBook = openRuleWorkbook(szPath, nType);
    return importRuleSheet(szPath, lpBook, nType, szSheetName, emRuleType, *lpRecord, stHooks);
}
