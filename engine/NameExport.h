#pragma once

#include "RuleCodes.h"
#include "platform/EntryId.h"

#include <QString>

// Pieces of the export of name lists (business types 5 and 6).

// What an export writes besides the name, fixed per run from the record.
struct ExportSwitches
{
    bool withExtension = false;
    bool location = false;
    bool created = false;
    bool modified = false;

    // From OperParam::ruleFlags, ext.ruleKind and timeAttrFlags.
    static ExportSwitches fromRecord(RuleFlags ruleFlags, EmRuleKind emExtRuleKind, TimeAttrs timeAttrs);
};

// The name of an entry as exported: the whole file name for a folder on disk or
// with the extension switch on, else everything before the last dot.
QString exportedName(const QString &szPath, bool blWithExtension);

// A row's line for Word and text exports: the name, then each switched-on cell
// text after two blanks.
QString exportLine(const QString &szName, const ExportSwitches &stSwitches, const QString &szLocation,
                   const QString &szCreated, const QString &szModified);

// The export path "dir/name.ext", or the first free "dir/name(n).ext" (no dot
// when the extension is empty). With blReserve the path is created as a new
// empty file, exclusively, so nothing existing is ever overwritten, and lpReserved
// (when given) gets that file's identity, the only entry the export may write
// into; an empty result means no path could be taken.
QString freeExportPath(const QString &szDir, const QString &szName, const QString &szExt, bool blReserve,
                       CEntryId *lpReserved = nullptr);

// After a failed export into the file freeExportPath reserved at szPath (stReserved):
// removes that file, only while it is still the entry made for the export, so that
// no cut-short file is left under the export's name; whatever has taken its place
// stays.
void dropReservedExport(const QString &szPath, const CEntryId &stReserved);
