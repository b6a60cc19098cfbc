#pragma once

class QString;
struct FileInfo;
struct OperParam;

// The new names a record's spreadsheet rule file gives its entries.

// Sets stInfo's imported name from the rule file of the record's rule type:
// by match the row that the name index holds for the entry's complete base
// name, by order sheet row nOrderRow (none at all when the sheet has more rows
// than are read). An entry without a name keeps its complete base name, and by
// match its path joins the record's unmatched paths. Without a loaded rule file
// with rows nothing changes. The caller holds the record's mutex.
void applyRuleFileName(OperParam &stRec, FileInfo &stInfo, int nOrderRow);

// The text of sheet row nRow of the rule file of the record's rule type, in its
// name column; null when no rule file with rows is loaded. The caller holds the
// record's mutex.
QString ruleFileNameAt(const OperParam &stRec, int nRow);
