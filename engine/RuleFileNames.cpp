/*
 * Looks up an entry's new name in the sheet loaded for the record's current rule type. Both public
 * functions first ask hasRuleRows(), then read the cell through cellText(), which takes book,
 * library type and sheet name from containers keyed by that same rule type. By match, row and
 * column come from the name index; by order, from the entry's position and the type's name column.
 */
#include "RuleFileNames.h"

#include "OperParamStore.h"
#include "RuleFile.h"

namespace {
bool hasRuleRows(const OperParam &stRec)
{
    const EmRuleType emRuleType = stRec.ruleFileType;
    return stRec.ruleFileBooks.value(emRuleType) && !stRec.ruleFileRows.value(emRuleType).isEmpty();
}

QString cellText(const OperParam &stRec, int nRow, int nColumn)
{
    const EmRuleType emRuleType = stRec.ruleFileType;
    return readExcelCellText(stRec.ruleFileBooks.value(emRuleType), stRec.ruleFileLibTypes.value(emRuleType), nRow,
                             nColumn, stRec.ruleFileSheets.value(emRuleType));
}
}

void applyRuleFileName(OperParam &stRec, FileInfo &stInfo, int nOrderRow)
{
    if (!hasRuleRows(stRec))
        return;
    const EmRuleType emRuleType = stRec.ruleFileType;
    const int nRuleRows = stRec.ruleFileRows.value(emRuleType).size();
    // -1 means no name was found. By order with 3 rule rows, order row 2 picks sheet row 2, while
    // order row 3 leaves both at -1 and the entry keeps its base name.
    int nRow = -1;
    int nColumn = -1;
    if (emRuleType == EmRuleType::ByMatch) {
        const auto it = stRec.ruleFileNameIndex.constFind(stInfo.completeBaseName);
        if (it != stRec.ruleFileNameIndex.constEnd()) {
            nRow = it->first;
            nColumn = it->second;
        }
    } else if (nOrderRow < nRuleRows && nRuleRows <= kRuleFileMaxRows) {
        // A longer list carries the overflow marker: no entry gets a name by order.
        nRow = nOrderRow;
        nColumn = stRec.ruleFileColumns.value(emRuleType);
    }
    if (nRow >= 0 && nColumn >= 0) {
        // The cell's text is taken as it comes, even when empty; the fallback below covers only a
        // missing row or column.
        stInfo.importedName = cellText(stRec, nRow, nColumn);
        return;
    }
    stInfo.importedName = stInfo.completeBaseName;
    if (emRuleType == EmRuleType::ByMatch)
        stRec.unmatchedPaths.insert(stInfo.absoluteFilePath);
}

QString ruleFileNameAt(const OperParam &stRec, int nRow)
{
    if (!hasRuleRows(stRec))
        return QString();
    return cellText(stRec, nRow, stRec.ruleFileColumns.value(stRec.ruleFileType));
}
